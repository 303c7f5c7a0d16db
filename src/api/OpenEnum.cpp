/*
 * Supplies the raw strings of the known cases, each table built on first call.
 */
#include "api/OpenEnum.h"

const std::array<QString, 4> &Intent::rawValues()
{
    // Position is the case: index 2, "Try", is Intent::Try.
    static const std::array<QString, 4> raws
        = {QStringLiteral("Buy"), QStringLiteral("Visit"), QStringLiteral("Try"), QStringLiteral("Inspire")};
    return raws;
}

const QList<Intent> &Intent::all()
{
    static const QList<Intent> intents = {Intent::Buy, Intent::Visit, Intent::Try, Intent::Inspire};
    return intents;
}

const std::array<QString, 3> &SaveStatus::rawValues()
{
    // Must keep the order of SaveStatusCase.
    static const std::array<QString, 3> raws
        = {QStringLiteral("ready"), QStringLiteral("processing"), QStringLiteral("failed")};
    return raws;
}
