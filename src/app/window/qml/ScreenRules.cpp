/*
 * Gives QML live values computed by ScreenBlocks. The two types store only their inputs, and the
 * derived getters call ScreenBlocks again on each read, so no cached result can go stale. A setter
 * emits changed() after storing a different value, which makes bindings read again.
 */
#include "app/window/qml/ScreenRules.h"

#include "app/window/ScreenBlocks.h"

#include <optional>

void ScreenColumn::setAvailable(double available)
{
    if (available != m_available) {
        m_available = available;
        Q_EMIT changed();
    }
}

void ScreenColumn::setMaxWidth(double maxWidth)
{
    if (maxWidth != m_maxWidth) {
        m_maxWidth = maxWidth;
        Q_EMIT changed();
    }
}

double ScreenColumn::width() const
{
    // A limit of 0 or below is passed as no limit: 640 caps the column, 0 leaves it uncapped.
    return ScreenBlocks::column(m_available, m_maxWidth > 0 ? std::optional(m_maxWidth) : std::nullopt).width;
}

double ScreenColumn::margin() const
{
    // The limit is left out on purpose of this call, so changing maxWidth never moves the margin.
    return ScreenBlocks::column(m_available, std::nullopt).margin;
}

double ScreenColumn::topInset() const
{
    return ScreenBlocks::topInset;
}

double ScreenColumn::bottomInset() const
{
    return ScreenBlocks::bottomInset;
}

void ErrorWording::setHasError(bool hasError)
{
    if (hasError != m_hasError) {
        m_hasError = hasError;
        Q_EMIT changed();
    }
}

void ErrorWording::setCode(const QString &code)
{
    if (code != m_code) {
        m_code = code;
        Q_EMIT changed();
    }
}

void ErrorWording::setStatus(int status)
{
    if (status != m_status) {
        m_status = status;
        Q_EMIT changed();
    }
}

QString ErrorWording::title() const
{
    // Title, line and offline come from the same three inputs, so they agree once all are set.
    return ScreenBlocks::errorWording(m_hasError, m_code, m_status).title;
}

QString ErrorWording::line() const
{
    return ScreenBlocks::errorWording(m_hasError, m_code, m_status).line;
}

bool ErrorWording::offline() const
{
    return ScreenBlocks::errorWording(m_hasError, m_code, m_status).offline;
}

#include "moc_ScreenRules.cpp"
