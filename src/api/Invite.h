#pragma once

// Sharing a project by an invite link: the link, the preview behind a token, and the
// answer of accepting it. PersonRef names a person in an answer.

#include "api/JSONCoding.h"
#include "api/Project.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A project's invite link.
struct Invite
{
    QString token;
    QString url; // the link to share, as text
    std::optional<QDateTime> expiresAt = {};
    qint64 memberLimit = 0;
    qint64 members = 0;

    static constexpr auto jsonFields()
    {
        using R = Invite;
        return std::tuple{json::field("token", &R::token), json::field("url", &R::url),
                          json::field("expiresAt", &R::expiresAt), json::field("memberLimit", &R::memberLimit),
                          json::field("members", &R::members)};
    }
    LURRA_JSON_CODING(Invite)
    LURRA_JSON_VALUE(Invite)
};

// A person named in an answer; both keys required.
struct PersonRef
{
    QString id;
    QString name;

    static constexpr auto jsonFields()
    {
        using R = PersonRef;
        return std::tuple{json::field("id", &R::id), json::field("name", &R::name)};
    }
    LURRA_JSON_CODING(PersonRef)
    LURRA_JSON_VALUE(PersonRef)
};

// The answer of looking up an invite token.
struct InvitePreview
{
    // The project behind the invite.
    struct Project
    {
        QString id;
        QString name;
        QString tone;
        std::optional<QList<QString>> tones = {}; // absent and empty differ
        std::optional<QString> due = {}; // the due day as text
        std::optional<QDateTime> dueAt = {};
        qint64 saves = 0;
        qint64 acted = 0;

        static constexpr auto jsonFields()
        {
            using R = Project;
            using json::field;
            return std::tuple{field("id", &R::id),       field("name", &R::name),  field("tone", &R::tone),
                              field("tones", &R::tones), field("due", &R::due),    field("dueAt", &R::dueAt),
                              field("saves", &R::saves), field("acted", &R::acted)};
        }
        LURRA_JSON_DECODING(Project)
    };

    // A member of the project behind the invite.
    struct Member
    {
        QString id;
        QString name;
        std::optional<QString> role = {};

        static constexpr auto jsonFields()
        {
            using R = Member;
            return std::tuple{json::field("id", &R::id), json::field("name", &R::name), json::field("role", &R::role)};
        }
        LURRA_JSON_DECODING(Member)
    };

    QString status; // free text: "owner", "member" and "full" mean something to the app
    Project project;
    PersonRef invitedBy;
    QList<Member> members;
    qint64 memberLimit = 0;
    std::optional<QDateTime> expiresAt = {};

    // The viewer is already in: status "member" or "owner", exactly.
    bool isIn() const { return status == QLatin1StringView("member") || status == QLatin1StringView("owner"); }

    static constexpr auto jsonFields()
    {
        using R = InvitePreview;
        using json::field;
        return std::tuple{field("status", &R::status),           field("project", &R::project),
                          field("invitedBy", &R::invitedBy),     field("members", &R::members),
                          field("memberLimit", &R::memberLimit), field("expiresAt", &R::expiresAt)};
    }
    LURRA_JSON_DECODING(InvitePreview)
};

// The answer of accepting an invite.
struct InviteAccepted
{
    bool joined = false; // false when the user was already in the project
    Project project;

    static constexpr auto jsonFields()
    {
        using R = InviteAccepted;
        return std::tuple{json::field("joined", &R::joined), json::field("project", &R::project)};
    }
    LURRA_JSON_DECODING(InviteAccepted)
};
