#pragma once

// One tile of the masonry grid: what it shows of its save and what it does.
// The grid keeps a tile (and this model) alive only while the save is near
// the visible part of the screen, and hands a recycled tile its next save.

#include "api/Save.h"
#include "ui/Person.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MasonryModel;

class SaveTileModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The masonry grid makes its tiles' models.")

    Q_PROPERTY(QString saveId READ saveId NOTIFY changed)
    Q_PROPERTY(int column READ column NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    Q_PROPERTY(QString intentName READ intentName NOTIFY changed)
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    Q_PROPERTY(bool showsDone READ showsDone NOTIFY changed)
    Q_PROPERTY(QString outcomeWord READ outcomeWord NOTIFY changed)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(bool topAligned READ topAligned NOTIFY changed)
    Q_PROPERTY(double mediaHeight READ mediaHeight NOTIFY changed)
    // Told before the rest: a picture view takes its size before its address,
    // so that a tile's first picture is asked for at its shown size.
    Q_PROPERTY(int maxPixel READ maxPixel NOTIFY maxPixelChanged)
    Q_PROPERTY(bool video READ video NOTIFY changed)
    Q_PROPERTY(bool hasBy READ hasBy NOTIFY changed)
    Q_PROPERTY(QVariantMap by READ byPerson NOTIFY changed)
    Q_PROPERTY(bool inspected READ inspected NOTIFY changed)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString toggleTitle READ toggleTitle NOTIFY changed)
    Q_PROPERTY(QString deleteName READ deleteName CONSTANT)
    // The context menu: { kind: "action"|"divider"|"submenu", action, title,
    // enabled, destructive, projectId, children }.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    // Entrance: the delay, and whether this save has already come in here.
    Q_PROPERTY(double riseDelay READ riseDelay NOTIFY changed)
    Q_PROPERTY(bool risen READ risen NOTIFY changed)

public:
    explicit SaveTileModel(MasonryModel &grid, QObject *parent = nullptr);

    // The save shown, who added it (when marked), and its cell.
    void show(const Save &save, std::optional<Person> by, int column, int row, double width, bool risen);
    const Save &save() const { return m_save; }
    int column() const { return m_column; }
    int row() const { return m_row; }
    double width() const { return m_width; }
    // What the store or the router said changed.
    void refresh() { Q_EMIT changed(); }

    QString saveId() const { return m_save.id; }
    QString title() const { return m_save.title; }
    QString metaLine() const;
    QString intentName() const;
    bool reading() const;
    bool showsDone() const;
    QString outcomeWord() const;
    bool dimmed() const { return showsDone(); }
    QString tone() const { return m_save.tone; }
    QString label() const { return m_save.label.value_or(QString()); }
    QUrl pictureUrl() const;
    bool topAligned() const { return m_save.origin == QLatin1StringView("image"); }
    double mediaHeight() const;
    int maxPixel() const { return int(m_width * 2); }
    bool video() const { return m_save.isVideo(); }
    bool hasBy() const { return m_by.has_value(); }
    QVariantMap byPerson() const;
    bool inspected() const;
    QString accessibleText() const;
    QString hint() const { return QStringLiteral("Shows the details"); }
    QString sourceLabel() const;
    QString toggleTitle() const;
    QString deleteName() const { return QStringLiteral("Delete"); }
    QVariantList menu() const;
    double riseDelay() const;
    bool risen() const { return m_risen; }
    bool mine() const;

    Q_INVOKABLE void showDetails();
    Q_INVOKABLE void open();
    Q_INVOKABLE void toggleDone();
    Q_INVOKABLE void askDelete();
    Q_INVOKABLE void moveOut();
    Q_INVOKABLE void moveTo(const QString &projectId);
    Q_INVOKABLE void copyTheLink();
    // A menu item chose `action` (TileRules' names).
    Q_INVOKABLE void trigger(const QString &action, const QString &projectId = QString());
    // The entrance has played.
    Q_INVOKABLE void markRisen();

Q_SIGNALS:
    void changed();
    void maxPixelChanged();

private:
    MasonryModel &m_grid;
    Save m_save;
    std::optional<Person> m_by;
    int m_column = 0;
    int m_row = 0;
    double m_width = 0;
    bool m_risen = false;
};
