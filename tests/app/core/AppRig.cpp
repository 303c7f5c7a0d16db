/*
 * Puts the app model and its actions together over scripted parts and a temporary home folder,
 * then offers the starting states tests need. The constructor wires services, model, toaster,
 * party and actions in dependency order. The session store, the transports and the store service
 * are shared pointers the rig keeps as well, so a test can script and inspect them afterwards.
 * Answers have to be in place before a start: startSignedIn() stores the session, sets the
 * standing answers and then runs the model's start().
 */
#include "AppRig.h"

#include "RunTask.h"

#include "api/APIClient.h"
#include "auth/Storage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

// Searches from the newest call back, so repeated edits of one kind give the latest body. An
// operation that was not recorded gives an empty array.
QByteArray RecordingStoreAPI::lastBody(const QString &op) const
{
    for (auto it = bodies.crbegin(); it != bodies.crend(); ++it) {
        if (it->first == op)
            return it->second;
    }
    return {};
}

// The patch is encoded before it is moved into the fake's call. This is a plain function that
// returns the fake's task, so the body is recorded at the call itself, even while the answer is
// still held back.
QCoro::Task<Save> RecordingStoreAPI::patchSave(QString id, SavePatch patch)
{
    bodies.append({QStringLiteral("patchSave"), APIClient::encode(patch)});
    return FakeStoreAPI::patchSave(std::move(id), std::move(patch));
}

QCoro::Task<Project> RecordingStoreAPI::patchProject(QString id, ProjectPatch patch)
{
    bodies.append({QStringLiteral("patchProject"), APIClient::encode(patch)});
    return FakeStoreAPI::patchProject(std::move(id), std::move(patch));
}

QCoro::Task<User> RecordingStoreAPI::patchMe(MePatch patch)
{
    bodies.append({QStringLiteral("patchMe"), APIClient::encode(patch)});
    return FakeStoreAPI::patchMe(std::move(patch));
}

QCoro::Task<Project> RecordingStoreAPI::createProject(NewProject project)
{
    bodies.append({QStringLiteral("createProject"), APIClient::encode(project)});
    return FakeStoreAPI::createProject(std::move(project));
}

QCoro::Task<std::optional<StoredSession>> TestTokenStore::load()
{
    if (failLoads)
        throw std::runtime_error("the keyring is locked");
    std::optional<StoredSession> copy = session; // co_return of a member would move it out
    co_return copy;
}

// The failure comes before the assignment, so a refused write leaves the earlier session in place.
QCoro::Task<> TestTokenStore::save(std::optional<StoredSession> value)
{
    if (failSaves)
        throw std::runtime_error("the keyring refuses writes");
    session = std::move(value);
    co_return;
}

AppRig::AppRig()
{
    // Set before the services and the appearance are built, so that folders looked up from these
    // variables lie in the temporary home. The variables belong to the whole process, and the next
    // rig overwrites them.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    appearance = std::make_unique<Appearance>(nullptr);
    const Config config
        = Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), QStringLiteral("https://api.lurra.test")}});
    services = std::make_unique<LurraServices>(
        config, LurraServices::Parts{tokens, transport, home.filePath(QStringLiteral("defaults.ini"))});
    AppModel::Environment env;
    env.storeAPI = api;
    // Reads the member at each call, so a test can move `now` after the model is built.
    env.now = [this] { return now; };
    env.clock = &clock;
    env.events = &events;
    env.appearance = appearance.get();
    model = std::make_unique<AppModel>(*services, env);
    toaster = std::make_unique<Toaster>(clock, announcer);
    party = std::make_unique<Party>(clock, announcer);
    AppActions::Environment actionsEnv;
    actionsEnv.opener = &opener;
    actionsEnv.pictureFolder = home.filePath(QStringLiteral("pictures"));
    actionsEnv.pictures = pictures;
    actionsEnv.now = [this] { return now; };
    // A fixed zone gives date tests the same offsets on every machine.
    actionsEnv.calendar = [] { return Calendar(QTimeZone("Europe/Berlin")); };
    actions = std::make_unique<AppActions>(*model, router, *toaster, *party, actionsEnv);
}

AppRig::~AppRig()
{
    // Left to member order, the model would outlive the router, toaster and party, which are
    // declared after it. The actions go first because they were built on the model.
    actions.reset();
    model.reset();
}

namespace {

// An unsigned access token of `userId` that stays fresh for a day.
QString accessToken(const QString &userId)
{
    const auto part = [](const QByteArray &json) {
        return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // The expiry is counted from the system clock, not from the rig's fixed `now`.
    const QJsonObject payload{{QStringLiteral("sub"), userId},
                              {QStringLiteral("exp"), double(QDateTime::currentSecsSinceEpoch() + 86400)}};
    return part(R"({"alg":"none"})") + u'.' + part(QJsonDocument(payload).toJson(QJsonDocument::Compact))
        + QStringLiteral(".sig");
}

} // namespace

StoredSession AppRig::session(const QString &userId)
{
    return StoredSession::from(auth(userId));
}

AuthResponse AppRig::auth(const QString &userId)
{
    AuthResponse response;
    response.accessToken = accessToken(userId);
    response.refreshToken = QStringLiteral("r-") + userId;
    response.user = fixtures::me(userId).user;
    return response;
}

void AppRig::answerRefresh(const Me &me, const QList<Project> &projects, const QList<Save> &library)
{
    api->always(QStringLiteral("me"), me);
    api->always(QStringLiteral("projects"), projects);
    api->always(QStringLiteral("digest"), fixtures::emptyDigest());
    api->always(QStringLiteral("saves"), fixtures::page(library));
    api->always(QStringLiteral("suggestions"), QList<Suggestion>{});
}

// Takes back the standing answers of four operations; suggestions keep theirs.
void AppRig::holdRefresh()
{
    for (const char *op : {"me", "projects", "digest", "saves"})
        api->on(QString::fromLatin1(op), {});
}

void AppRig::startSignedIn(const Me &me, const QList<Project> &projects, const QList<Save> &library)
{
    tokens->session = session(me.user.id);
    answerRefresh(me, projects, library);
    run(model->start());
}

void AppRig::startSignedOut()
{
    run(model->start());
}

void AppRig::keepCapture(const QString &id)
{
    // A 503 makes the delivery fail in a way that keeps the capture. Any other outcome throws, so
    // a test cannot go on from a wrong start.
    transport->on(QStringLiteral("POST v1/capture"), {503, R"({"error":{"code":"UNAVAILABLE","message":"down"}})"});
    LinkCapture capture;
    capture.url = QStringLiteral("https://example.com/") + id;
    capture.clientId = id;
    const CaptureOutcome outcome = run(services->captureLink(capture));
    if (outcome.kind != CaptureOutcome::Kind::Queued)
        throw std::logic_error(("the capture was not kept: " + outcome.message).toStdString());
}

QString AppRig::storage() const
{
    return services->storageDirectory;
}

QByteArray AppRig::projectsFile() const
{
    QFile file(storage() + QStringLiteral("/projects.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
