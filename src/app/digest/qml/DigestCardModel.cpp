/*
 * Adapts one save to the properties and commands of a QML card. The getters work from the held
 * copy at each read, mostly through DigestRules, so one changed signal is enough to refresh them
 * all. Commands go out to the actions, the router or the link opener and do not assign that copy;
 * a new state arrives through setSave.
 */
#include "app/digest/qml/DigestCardModel.h"

#include "app/core/AppActions.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/digest/DigestRules.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

using namespace Qt::StringLiterals;

DigestCardModel::DigestCardModel(Parts parts, Save save, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_save(std::move(save))
{ }

void DigestCardModel::setSave(const Save &save)
{
    // An equal copy stays silent, so a refresh that brought nothing new does not make the bindings
    // read again.
    if (m_save == save)
        return;
    m_save = save;
    Q_EMIT changed();
}

QString DigestCardModel::reason() const
{
    return DigestRules::hint(m_save).reason;
}

QString DigestCardModel::yesLabel() const
{
    return DigestRules::hint(m_save).yesLabel;
}

QString DigestCardModel::answer() const
{
    switch (DigestRules::answer(m_save)) {
    case DigestRules::Answer::open: return u"open"_s;
    case DigestRules::Answer::yes: return u"yes"_s;
    case DigestRules::Answer::other: break;
    }
    return u"other"_s;
}

QString DigestCardModel::answeredText() const
{
    return DigestRules::answeredText(m_save);
}

QString DigestCardModel::intentChip() const
{
    return DigestRules::intentChip(m_save);
}

QUrl DigestCardModel::pictureUrl() const
{
    return pictureURL(m_save).value_or(QUrl());
}

bool DigestCardModel::topAligned() const
{
    return m_save.origin == u"image"_s;
}

QString DigestCardModel::sourceLabel() const
{
    return Phrases::sourceLabel(m_save);
}

void DigestCardModel::answerYes(double x, double y, double width, double height)
{
    m_parts.actions.answer(m_save, u"yes"_s, DigestRules::burstPoint(QRectF(x, y, width, height)));
}

void DigestCardModel::notInterested()
{
    // DigestRules reads "no" as other, so the answered card then says "Archived". No burst point
    // is passed, unlike for a yes.
    m_parts.actions.answer(m_save, u"no"_s);
}

void DigestCardModel::undo()
{
    AppActions &actions = m_parts.actions;
    // The lambda captures a copy of the pick, because setSave can replace m_save while the task is
    // pending. An outcome of nullopt is what DigestRules reads as open.
    const Save save = m_save;
    actions.run([&actions, save]() -> QCoro::Task<> { co_await actions.recordOutcome(save, std::nullopt); });
}

void DigestCardModel::open()
{
    if (DigestRules::opensPicture(m_save)) {
        m_parts.actions.openPicture(m_save);
        return;
    }
    // Only a web link (http or https) is handed to the desktop.
    openLink(m_save, m_parts.opener ? *m_parts.opener : LinkOpener::desktop());
}

void DigestCardModel::showDetails()
{
    Router &router = m_parts.router;
    // Emptied before the new id is set, so that code reacting to the id does not find the value of
    // an earlier inspection.
    if (!router.inspectedFrom().isEmpty())
        router.setInspectedFrom(QString());
    router.setInspected(m_save.id);
}

#include "moc_DigestCardModel.cpp"
