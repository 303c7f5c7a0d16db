#include "app/library/qml/SaveTileModel.h"

#include "app/core/AppActions.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/library/Masonry.h"
#include "app/library/TileRules.h"
#include "app/library/qml/MasonryModel.h"
#include "store/LibraryStore.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

using namespace Qt::StringLiterals;

SaveTileModel::SaveTileModel(MasonryModel &grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{ }

void SaveTileModel::show(const Save &save, std::optional<Person> by, int column, int row, double width, bool risen)
{
    if (width != m_width) {
        m_width = width;
        Q_EMIT maxPixelChanged();
    }
    m_save = save;
    m_by = std::move(by);
    m_column = column;
    m_row = row;
    m_risen = risen;
    Q_EMIT changed();
}

bool SaveTileModel::reading() const
{
    return TileRules::isReading(m_save, m_grid.parts().store.reading().contains(m_save.id));
}

QString SaveTileModel::metaLine() const
{
    return TileRules::metaLine(m_save, reading());
}

QString SaveTileModel::intentName() const
{
    return TileRules::intentName(m_save);
}

bool SaveTileModel::showsDone() const
{
    return TileRules::showsDone(m_save, m_grid.showOutcome());
}

QString SaveTileModel::outcomeWord() const
{
    return TileRules::outcomeWord(m_save);
}

QUrl SaveTileModel::pictureUrl() const
{
    return pictureURL(m_save).value_or(QUrl());
}

double SaveTileModel::mediaHeight() const
{
    return Masonry::mediaHeight(m_save, m_width);
}

QVariantMap SaveTileModel::byPerson() const
{
    if (!m_by)
        return {{u"id"_s, QString()}, {u"name"_s, QString()}};
    return {{u"id"_s, m_by->id}, {u"name"_s, m_by->name}};
}

bool SaveTileModel::inspected() const
{
    return !m_save.id.isEmpty() && m_grid.parts().router.inspected() == m_save.id;
}

QString SaveTileModel::accessibleText() const
{
    return TileRules::accessibleText(m_save, reading(), m_grid.showOutcome(), m_by);
}

QString SaveTileModel::sourceLabel() const
{
    return Phrases::sourceLabel(m_save);
}

QString SaveTileModel::toggleTitle() const
{
    return TileRules::toggleTitle(m_save);
}

bool SaveTileModel::mine() const
{
    return TileRules::isMine(m_save, m_grid.parts().store.userId());
}

namespace {
QVariantList toVariant(const QList<TileRules::MenuItem> &items)
{
    using K = TileRules::MenuItem::Kind;
    QVariantList out;
    for (const auto &item : items) {
        const QString kind = item.kind == K::divider ? u"divider"_s
            : item.kind == K::submenu                ? u"submenu"_s
                                                     : u"action"_s;
        out.append(QVariantMap{{u"kind"_s, kind},
                               {u"action"_s, item.action},
                               {u"title"_s, item.title},
                               {u"enabled"_s, item.enabled},
                               {u"destructive"_s, item.destructive},
                               {u"projectId"_s, item.projectId},
                               {u"children"_s, toVariant(item.children)}});
    }
    return out;
}
} // namespace

QVariantList SaveTileModel::menu() const
{
    return toVariant(TileRules::menu(m_save, mine(), m_grid.parts().store.projects()));
}

double SaveTileModel::riseDelay() const
{
    return Masonry::riseDelay(m_column, m_row);
}

void SaveTileModel::showDetails()
{
    Router &router = m_grid.parts().router;
    router.setInspectedFrom(m_grid.projectId());
    router.setInspected(m_save.id);
}

void SaveTileModel::open()
{
    if (m_save.isScreenshot()) {
        m_grid.parts().actions.openPicture(m_save);
        return;
    }
    // Only a web link (http or https) is handed to the desktop.
    if (LinkOpener *opener = m_grid.parts().opener)
        openLink(m_save, *opener);
    else
        openLink(m_save);
}

void SaveTileModel::toggleDone()
{
    if (m_save.status.value() != SaveStatus::Ready)
        return;
    m_grid.parts().actions.toggleDone(m_save);
}

void SaveTileModel::askDelete()
{
    if (!mine())
        return;
    m_grid.parts().actions.router().setConfirm(RouterConfirm::deleteSave(m_save.id));
}

void SaveTileModel::moveOut()
{
    if (!m_save.projectId)
        return;
    AppActions &actions = m_grid.parts().actions;
    const Save save = m_save;
    actions.run([&actions, save]() -> QCoro::Task<> { co_await actions.performMove(save, std::nullopt); });
}

void SaveTileModel::moveTo(const QString &projectId)
{
    if (projectId.isEmpty())
        return;
    m_grid.parts().actions.move(m_save, projectId);
}

void SaveTileModel::copyTheLink()
{
    if (copyLink(m_save))
        m_grid.parts().actions.toaster().show(u"Link copied"_s);
}

void SaveTileModel::trigger(const QString &action, const QString &projectId)
{
    if (action == u"open"_s)
        open();
    else if (action == u"details"_s)
        showDetails();
    else if (action == u"toggleDone"_s)
        toggleDone();
    else if (action == u"moveOut"_s)
        moveOut();
    else if (action == u"move"_s)
        moveTo(projectId);
    else if (action == u"copyLink"_s)
        copyTheLink();
    else if (action == u"delete"_s)
        askDelete();
}

void SaveTileModel::markRisen()
{
    m_grid.noteRisen(m_save.id, m_column);
    m_risen = true;
}

#include "moc_SaveTileModel.cpp"
