#include "StoreFixtures.h"

namespace fixtures {

namespace {

// Runs one load with the service answering `value` at once, leaving the
// test's own script and call log as they were.
template<class T> void seed(FakeStoreAPI &api, const QString &op, T value, const std::function<QCoro::Task<>()> &load)
{
    const auto before = api.calls().size();
    api.pushHandler(op, [value](const FakeStoreAPI::Call &) { return std::any(value); });
    load();
    api.popHandler(op);
    api.dropCallsAfter(before);
}

} // namespace

QDateTime epoch()
{
    return QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc());
}

Save save(const QString &id, std::optional<QString> projectId, Intent intent)
{
    Save s;
    s.id = id;
    s.origin = QStringLiteral("link");
    s.url = QStringLiteral("https://example.com/") + id;
    s.title = QStringLiteral("Save ") + id;
    s.meta = QStringLiteral("example.com");
    s.kind = QStringLiteral("page");
    s.intent = intent;
    s.tone = QStringLiteral("sage");
    s.projectId = std::move(projectId);
    s.source = SaveSource{QStringLiteral("Web"), QStringLiteral("example.com")};
    s.status = SaveStatus::Ready;
    s.createdAt = epoch().addDays(-1);
    return s;
}

Project project(const QString &id, const QString &name)
{
    Project p;
    p.id = id;
    p.name = name.isEmpty() ? QStringLiteral("Project ") + id : name;
    p.tone = QStringLiteral("sage");
    return p;
}

Me me(const QString &userId)
{
    Me m;
    m.user.id = userId;
    m.user.name = QStringLiteral("Ada");
    m.user.email = QStringLiteral("ada@example.com");
    m.user.provider = QStringLiteral("email");
    m.user.timezone = QStringLiteral("Europe/Berlin");
    m.user.appearance = QStringLiteral("system");
    return m;
}

DigestCurrent readyDigest(QList<Save> picks)
{
    Digest d;
    d.id = QStringLiteral("d1");
    d.weekKey = QStringLiteral("2026-W02");
    d.dateLabel = QStringLiteral("Sunday");
    d.picks = std::move(picks);
    return DigestCurrent{std::move(d)};
}

DigestCurrent emptyDigest()
{
    return DigestCurrent{DigestCurrent::Empty{std::nullopt, 1, 3}};
}

Page<Save> page(QList<Save> items, std::optional<QString> cursor)
{
    return Page<Save>{std::move(items), std::move(cursor)};
}

QList<Save> saves(const QString &prefix, int from, int to, std::optional<QString> projectId)
{
    QList<Save> out;
    for (int i = from; i <= to; ++i)
        out.append(save(prefix + QString::number(i), projectId));
    return out;
}

ProjectDetail detail(const Project &project, QList<Save> items, QList<Save> upNext, std::optional<QString> cursor)
{
    return ProjectDetail{project, std::move(upNext), page(std::move(items), std::move(cursor))};
}

APIError error(qint64 status, const QString &code, const QString &message)
{
    return APIError(status, code, message);
}

SaveFilters filters(std::optional<QString> projectId, std::optional<Intent> intent, std::optional<QString> q,
                    std::optional<QString> excludeProjectId)
{
    SaveFilters f;
    f.projectId = std::move(projectId);
    f.intent = std::move(intent);
    f.q = std::move(q);
    f.excludeProjectId = std::move(excludeProjectId);
    return f;
}

QStringList ids(const QList<Save> &saves)
{
    QStringList out;
    for (const Save &s : saves)
        out.append(s.id);
    return out;
}

QStringList ids(const QList<Project> &projects)
{
    QStringList out;
    for (const Project &p : projects)
        out.append(p.id);
    return out;
}

Bench::Bench()
    : store(
        api, [this] { return clock; }, sleeper.sleeper())
{ }

void Bench::seedList(const SaveFilters &filters, const QList<Save> &items, std::optional<QString> cursor)
{
    seed(*api, QStringLiteral("saves"), page(items, cursor), [&] { return store.loadList(filters, true); });
}

void Bench::seedPage(const Project &project, const QList<Save> &items, const QList<Save> &upNext)
{
    seed(*api, QStringLiteral("project"), detail(project, items, upNext),
         [&] { return store.loadProject(project.id, true); });
}

void Bench::seedProjects(const QList<Project> &projects)
{
    seed(*api, QStringLiteral("projects"), projects, [&] { return store.loadProjects(true); });
}

void Bench::seedMe(const Me &me)
{
    seed(*api, QStringLiteral("me"), me, [&] { return store.loadMe(true); });
}

void Bench::seedDigest(const DigestCurrent &digest)
{
    seed(*api, QStringLiteral("digest"), digest, [&] { return store.loadDigest(true); });
}

} // namespace fixtures
