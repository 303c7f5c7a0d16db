#pragma once

// Small builders of records and a store over the scripted service, shared by
// the store's tests.

#include "FakeStoreAPI.h"

#include "store/LibraryStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace fixtures {

QDateTime epoch();

Save save(const QString &id, std::optional<QString> projectId = std::nullopt, Intent intent = Intent::Buy);
Project project(const QString &id, const QString &name = {});
Me me(const QString &userId = QStringLiteral("u1"));
DigestCurrent readyDigest(QList<Save> picks);
DigestCurrent emptyDigest();
Page<Save> page(QList<Save> items, std::optional<QString> cursor = std::nullopt);
// Saves "<prefix>1" … "<prefix>n".
QList<Save> saves(const QString &prefix, int from, int to, std::optional<QString> projectId = std::nullopt);
ProjectDetail detail(const Project &project, QList<Save> items, QList<Save> upNext = {},
                     std::optional<QString> cursor = std::nullopt);
APIError error(qint64 status, const QString &code, const QString &message = QStringLiteral("refused"));
SaveFilters filters(std::optional<QString> projectId = std::nullopt, std::optional<Intent> intent = std::nullopt,
                    std::optional<QString> q = std::nullopt, std::optional<QString> excludeProjectId = std::nullopt);

QStringList ids(const QList<Save> &saves);
QStringList ids(const QList<Project> &projects);

// A store over a scripted service, with a clock and a sleeper the test moves.
struct Bench
{
    Bench();

    std::shared_ptr<FakeStoreAPI> api = std::make_shared<FakeStoreAPI>();
    ManualSleeper sleeper;
    QDateTime clock = epoch();
    LibraryStore store;

    void advance(qint64 seconds) { clock = clock.addSecs(seconds); }
    // Fills the store's library list (loaded now) with the given saves.
    void seedList(const SaveFilters &filters, const QList<Save> &items, std::optional<QString> cursor = std::nullopt);
    void seedPage(const Project &project, const QList<Save> &items, const QList<Save> &upNext = {});
    void seedProjects(const QList<Project> &projects);
    void seedMe(const Me &me);
    void seedDigest(const DigestCurrent &digest);
};

} // namespace fixtures
