#pragma once

// The request bodies that change data on the service: partial edits of a save, a project
// and the signed-in person, and a new project. All are written only, never read.

#include "api/JSONCoding.h"
#include "api/OpenEnum.h"

#include <QList>
#include <QString>

#include <optional>

// One field of a partial edit that the user can erase. Held as an optional field, it has
// three states: absent (leave the field alone: the key is left out), set (the key with
// the value), clear (the key with null).
template<class T> class Patch
{
public:
    static Patch set(T value) { return Patch(std::move(value)); }
    static Patch clear() { return Patch(std::nullopt); }

    bool isClear() const { return !m_value; }
    // The value to set; absent for clear.
    const std::optional<T> &value() const { return m_value; }

    void writeJson(JSONWriter &w) const
    {
        if (m_value)
            json::Coder<T>::write(w, *m_value);
        else
            w.null();
    }

private:
    explicit Patch(std::optional<T> value)
        : m_value(std::move(value))
    { }
    std::optional<T> m_value = {};
};

// A partial edit of a save. An empty text in `set` is written as an empty string; erasing
// is `clear`.
struct SavePatch
{
    std::optional<Intent> intent = {};
    std::optional<Patch<QString>> why = {};
    std::optional<Patch<QString>> when = {}; // the moment as text, as the save carries it
    std::optional<Patch<QString>> projectId = {}; // clear takes the save out of its project
    std::optional<QString> title = {};
    std::optional<QList<QString>> tags = {};

    static constexpr auto jsonFields()
    {
        using R = SavePatch;
        return std::tuple{json::field("intent", &R::intent), json::field("title", &R::title),
                          json::field("tags", &R::tags),     json::field("why", &R::why),
                          json::field("when", &R::when),     json::field("projectId", &R::projectId)};
    }
    LURRA_JSON_ENCODING(SavePatch)
};

// A partial edit of a project.
struct ProjectPatch
{
    std::optional<QString> name = {};
    std::optional<QString> tone = {};
    std::optional<Patch<QString>> due = {};
    std::optional<Patch<QString>> dueAt = {};

    static constexpr auto jsonFields()
    {
        using R = ProjectPatch;
        return std::tuple{json::field("name", &R::name), json::field("tone", &R::tone), json::field("due", &R::due),
                          json::field("dueAt", &R::dueAt)};
    }
    LURRA_JSON_ENCODING(ProjectPatch)
};

// A partial edit of the signed-in person. A nested object that is present with every
// field absent is written as an empty object.
struct MePatch
{
    struct PrefsPatch
    {
        struct NotifyPatch
        {
            std::optional<bool> digest = {};
            std::optional<bool> reminders = {};
            std::optional<bool> streak = {};
            std::optional<bool> shared = {};
            std::optional<bool> email = {};

            static constexpr auto jsonFields()
            {
                using R = NotifyPatch;
                return std::tuple{json::field("digest", &R::digest), json::field("reminders", &R::reminders),
                                  json::field("streak", &R::streak), json::field("shared", &R::shared),
                                  json::field("email", &R::email)};
            }
            LURRA_JSON_ENCODING(NotifyPatch)
            bool operator==(const NotifyPatch &) const = default;
        };

        std::optional<qint64> digestWeekday = {};
        std::optional<qint64> digestHour = {};
        std::optional<QString> nudges = {};
        std::optional<NotifyPatch> notify = {};

        static constexpr auto jsonFields()
        {
            using R = PrefsPatch;
            return std::tuple{json::field("digestWeekday", &R::digestWeekday),
                              json::field("digestHour", &R::digestHour), json::field("nudges", &R::nudges),
                              json::field("notify", &R::notify)};
        }
        LURRA_JSON_ENCODING(PrefsPatch)
        bool operator==(const PrefsPatch &) const = default;
    };

    std::optional<QString> name = {};
    std::optional<QString> timezone = {};
    std::optional<QString> appearance = {}; // "system", "light" or "dark"
    std::optional<PrefsPatch> prefs = {};

    static constexpr auto jsonFields()
    {
        using R = MePatch;
        return std::tuple{json::field("name", &R::name), json::field("timezone", &R::timezone),
                          json::field("appearance", &R::appearance), json::field("prefs", &R::prefs)};
    }
    LURRA_JSON_ENCODING(MePatch)
    bool operator==(const MePatch &) const = default;
};

// A project to create.
struct NewProject
{
    QString name;
    QString tone;
    std::optional<QString> dueAt = {}; // the due date as text
    std::optional<QList<QString>> saveIds = {};

    static constexpr auto jsonFields()
    {
        using R = NewProject;
        return std::tuple{json::field("name", &R::name), json::field("tone", &R::tone), json::field("dueAt", &R::dueAt),
                          json::field("saveIds", &R::saveIds)};
    }
    LURRA_JSON_ENCODING(NewProject)
    bool operator==(const NewProject &) const = default;
};
