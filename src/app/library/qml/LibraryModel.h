#pragma once

// The Library tab: the title block, the project and intent filters, the
// grid of the filtered list paged in as the person scrolls, and the
// placeholders of a list that loads, fails or holds nothing; while the
// account holds 2 saves or fewer, the first-run face instead (the sleeping
// mascot, three dots, a sample to try and the first saves).
//
// Every list comes from the library store, which decides whether a request
// is needed. The filters start unset each time the tab is shown.

#include "api/OpenEnum.h"
#include "api/SaveFilters.h"
#include "app/library/LibraryRules.h"
#include "app/library/qml/MasonryModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class Defaults;
class LinkOpener;
class Router;

class LibraryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the library's model.")

    Q_PROPERTY(bool firstRun READ firstRun NOTIFY firstRunChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

    Q_PROPERTY(QString projectFilter READ projectFilter NOTIFY changed)
    Q_PROPERTY(QString intentFilter READ intentFilter NOTIFY changed)
    // [{ id, name }] of the projects offered.
    Q_PROPERTY(QVariantList projectChips READ projectChips NOTIFY changed)
    Q_PROPERTY(bool projectsLoading READ projectsLoading NOTIFY changed)
    Q_PROPERTY(bool projectRowShown READ projectRowShown NOTIFY changed)
    Q_PROPERTY(QVariantList placeholderWidths READ placeholderWidths CONSTANT)
    // [{ label, value }]: "All" (value "") and the four intents.
    Q_PROPERTY(QVariantList intentOptions READ intentOptions CONSTANT)
    Q_PROPERTY(QString allLabel READ allLabel CONSTANT)
    Q_PROPERTY(QString projectsName READ projectsName CONSTANT)
    Q_PROPERTY(QString intentsName READ intentsName CONSTANT)

    // "skeleton", "error", "grid" or "empty".
    Q_PROPERTY(QString results READ results NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString loadingMoreName READ loadingMoreName CONSTANT)
    Q_PROPERTY(bool pageFailed READ pageFailed NOTIFY changed)
    Q_PROPERTY(QString pageFailedText READ pageFailedText CONSTANT)
    Q_PROPERTY(QString pageRetryText READ pageRetryText CONSTANT)
    Q_PROPERTY(QString loadingSavesName READ loadingSavesName CONSTANT)

    Q_PROPERTY(QString emptyIllustration READ emptyIllustration NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    // The box's button text; empty when it has none.
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(bool emptyActionOutline READ emptyActionOutline NOTIFY changed)

    Q_PROPERTY(MasonryModel *grid READ grid CONSTANT)

    Q_PROPERTY(bool streakShown READ streakShown NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(QString streakName READ streakName NOTIFY changed)

    // ---- First run ----
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString firstRunSubtitle READ firstRunSubtitle NOTIFY changed)
    Q_PROPERTY(bool awake READ awake NOTIFY changed)
    Q_PROPERTY(bool sparks READ sparks NOTIFY changed)
    Q_PROPERTY(QString zibName READ zibName NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(int dotsFilled READ dotsFilled NOTIFY changed)
    Q_PROPERTY(QString dotsLabel READ dotsLabel NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool sampleShown READ sampleShown NOTIFY changed)
    Q_PROPERTY(QString sampleText READ sampleText CONSTANT)
    Q_PROPERTY(MasonryModel *recent READ recent CONSTANT)
    Q_PROPERTY(bool recentShown READ recentShown NOTIFY changed)

public:
    static constexpr const char *awakeKey = LibraryRules::awakeKey;
    static constexpr const char *sampleKey = LibraryRules::sampleKey;

    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // Opens quick capture with a link.
        std::function<void(const QUrl &)> captureLink;
        LinkOpener *opener = nullptr; // else the desktop
    };

    explicit LibraryModel(Parts parts, QObject *parent = nullptr);

    // The list's key: the two filters.
    SaveFilters filters() const;

    bool firstRun() const;
    QString title() const { return QStringLiteral("Library"); }
    QString subtitle() const;
    bool loading() const;

    QString projectFilter() const { return m_projectFilter.value_or(QString()); }
    QString intentFilter() const { return m_intentFilter ? m_intentFilter->rawValue() : QString(); }
    QVariantList projectChips() const;
    bool projectsLoading() const;
    bool projectRowShown() const;
    QVariantList placeholderWidths() const;
    QVariantList intentOptions() const;
    QString allLabel() const { return QStringLiteral("All"); }
    QString projectsName() const { return QStringLiteral("Projects"); }
    QString intentsName() const { return QStringLiteral("Why you saved it"); }

    QString results() const;
    bool hasError() const;
    QString errorCode() const;
    int errorStatus() const;
    bool loadingMore() const;
    QString loadingMoreName() const { return QStringLiteral("Loading more saves"); }
    bool pageFailed() const;
    QString pageFailedText() const { return QStringLiteral("Couldn’t load more saves"); }
    QString pageRetryText() const { return QStringLiteral("Try again"); }
    QString loadingSavesName() const { return QStringLiteral("Loading saves"); }

    QString emptyIllustration() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptyAction() const;
    bool emptyActionOutline() const;

    MasonryModel *grid() const { return m_grid; }

    bool streakShown() const;
    QString streakText() const;
    QString streakName() const;

    int count() const;
    // The count alone: "2 saves".
    QString firstRunSubtitle() const;
    bool awake() const;
    bool sparks() const { return count() == 0 && awake(); }
    QString zibName() const;
    QString headline() const;
    QString message() const;
    int dotsFilled() const;
    QString dotsLabel() const;
    QString countdown() const;
    bool sampleShown() const;
    QString sampleText() const { return QStringLiteral("Try a sample"); }
    MasonryModel *recent() const { return m_recent; }
    bool recentShown() const { return m_recent->count() > 0; }

    // An empty identifier is "All".
    Q_INVOKABLE void selectProject(const QString &projectId);
    // An empty value is "All".
    Q_INVOKABLE void selectIntent(const QString &intent);
    // The end of the grid came into view: the next page, if there is one.
    Q_INVOKABLE void reachedEnd();
    // The error box's "Try again": the first page again, even if recent.
    Q_INVOKABLE void retry();
    // The row under the grid after a failed page: that page again.
    Q_INVOKABLE void retryPage();
    // The empty-filter box's button.
    Q_INVOKABLE void emptyActionTriggered();
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void wakeZib();
    Q_INVOKABLE void trySample();

Q_SIGNALS:
    void changed();
    // The first-run face and the library trade places.
    void firstRunChanged();
    // A change of the intent filter (a chip, or "Show all") changed what the
    // results area shows (anything but one grid for another): it springs from
    // `before` (a `results` value) to the new content. `leaving` holds the empty-filter box that was shown, when
    // `before` is "empty" (illustration, title, message, action, outline).
    void resultsSprung(const QString &before, const QVariantMap &leaving);

private:
    void load();
    void listsMoved();

    Parts m_parts;
    Defaults &m_defaults;
    std::optional<QString> m_projectFilter;
    std::optional<Intent> m_intentFilter;
    MasonryModel *m_grid;
    MasonryModel *m_recent;
    bool m_firstRun = false;
};
