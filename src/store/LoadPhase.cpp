/*
 * Builds load phases so that a failed one carries an error, and gives the text of that error or an
 * empty string.
 */
#include "store/LoadPhase.h"

#include "store/StoreErrors.h"

LoadPhase::LoadPhase(Kind kind)
    : m_kind(kind)
{
    if (kind == Kind::Failed)
        m_error = unknownLoadError();
}

LoadPhase LoadPhase::failed(APIError error)
{
    LoadPhase phase;
    phase.m_kind = Kind::Failed;
    phase.m_error = std::move(error);
    return phase;
}

QString LoadPhase::errorText() const
{
    return m_error ? m_error->copy() : QString();
}

#include "moc_LoadPhase.cpp"
