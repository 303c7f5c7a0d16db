#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// An e-mail sign-in link that arrived from outside (a mail program, a web
// page). Signed out, it signs in at once: the service checks the link's
// token, and a failure becomes the sign-in screen's notice. Signed in, it
// first asks, since any web page can hand the application such a link and
// would otherwise move the person's future captures into another account:
// declining changes nothing. A link that arrives before the stored session
// has been read waits for that read.
class EmailLinkSignIn : public QObject
{
    Q_OBJECT
    // The question is up.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY askingChanged)
    Q_PROPERTY(QString confirmButton READ confirmButton CONSTANT)
    Q_PROPERTY(QString cancelButton READ cancelButton CONSTANT)

public:
    explicit EmailLinkSignIn(AppModel &model, QObject *parent = nullptr);

    bool asking() const { return m_asking; }
    QString title() const;
    QString message() const;
    QString confirmButton() const;
    QString cancelButton() const;

    // A link's token arrived. A newer link replaces one still waiting.
    void open(const QString &token);
    // The person's answer to the question; false forgets the link.
    Q_INVOKABLE void answer(bool signIn);

    // Checks the token with the service and signs in with the answer.
    QCoro::Task<> signIn(QString token);

    static QString expiredText();

Q_SIGNALS:
    void askingChanged();
    // A sign-in with a link ended, well or not.
    void finished();

private:
    void decide();
    void setAsking(bool asking);

    AppModel &m_model;
    std::optional<QString> m_token;
    bool m_asking = false;
};
