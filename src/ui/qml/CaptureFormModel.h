#pragma once
// What the capture form shows for the caller's values, and what a tap writes
// back. The form (CaptureForm.qml) holds the values (intent, note, when and
// project, none being null) and hands them to this model, which gives the
// chip rows, the hint, the placeholder and the counter:
//
//   CaptureFormModel { intent: form.intent; note: form.note; when: form.when
//                      projectId: form.projectId; projects: form.projects }
//
// `projects` is a list of { id, name } in the order shown.

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class CaptureFormModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant intent READ intent WRITE setIntent NOTIFY intentChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QVariant when READ when WRITE setWhen NOTIFY whenChanged)
    Q_PROPERTY(QVariant projectId READ projectId WRITE setProjectId NOTIFY projectIdChanged)
    Q_PROPERTY(QVariantList projects READ projects WRITE setProjects NOTIFY projectsChanged)
    Q_PROPERTY(int noteMax READ noteMax CONSTANT)
    Q_PROPERTY(QVariantList intentChips READ intentChips NOTIFY intentChanged)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY intentChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY intentChanged)
    Q_PROPERTY(QString counter READ counter NOTIFY noteChanged)
    Q_PROPERTY(QVariantList whenChips READ whenChips NOTIFY whenChipsChanged)
    Q_PROPERTY(QVariantList projectChips READ projectChips NOTIFY projectChipsChanged)
public:
    explicit CaptureFormModel(QObject *parent = nullptr);
    // Tests: the clock and zone the "when" chips are computed with.
    CaptureFormModel(std::function<QDateTime()> now, QTimeZone zone, QObject *parent = nullptr);

    QVariant intent() const;
    void setIntent(const QVariant &intent);
    QString note() const { return m_note; }
    void setNote(const QString &note);
    QVariant when() const;
    void setWhen(const QVariant &when);
    QVariant projectId() const;
    void setProjectId(const QVariant &projectId);
    QVariantList projects() const { return m_projects; }
    void setProjects(const QVariantList &projects);

    int noteMax() const;
    QVariantList intentChips() const;
    bool showsHint() const;
    QString placeholder() const;
    // The characters left while the note has 60 or more, else empty.
    QString counter() const;
    // Computed with the current instant on every read.
    QVariantList whenChips() const;
    QVariantList projectChips() const;

    // The note after an edit: its first 80 characters when it is longer.
    Q_INVOKABLE QString cutNote(const QString &note) const;
    // What tapping the "when" chip of that id writes (null: none).
    Q_INVOKABLE QVariant tapWhen(const QString &chipId) const;
    // Recompute the "when" chips (the form shows again; time moved on).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void intentChanged();
    void noteChanged();
    void whenChanged();
    void projectIdChanged();
    void projectsChanged();
    void whenChipsChanged();
    void projectChipsChanged();

private:
    static std::optional<QString> optional(const QVariant &v);

    std::function<QDateTime()> m_now;
    QTimeZone m_zone;
    std::optional<QString> m_intent;
    QString m_note;
    std::optional<QString> m_when;
    std::optional<QString> m_projectId;
    QVariantList m_projects;
};
