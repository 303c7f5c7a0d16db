/*
 * Holds a save with its fallbacks and works out the preview's values through CaptureRules whenever
 * they are read. No result is stored, so the one changed signal serves all the properties.
 */
#include "ui/qml/SavePreviewModel.h"

#include "ui/CaptureRules.h"

SavePreviewModel::SavePreviewModel(QObject *parent)
    : QObject(parent)
{ }

void SavePreviewModel::setSave(const std::optional<Save> &save)
{
    // Signals without comparing, so even an equal save makes bindings read again.
    m_save = save;
    Q_EMIT changed();
}

void SavePreviewModel::setFallbackTitle(const QString &title)
{
    if (title == m_fallbackTitle)
        return;
    m_fallbackTitle = title;
    Q_EMIT changed();
}

void SavePreviewModel::setFallbackImage(const QUrl &image)
{
    if (image == m_fallbackImage)
        return;
    m_fallbackImage = image;
    Q_EMIT changed();
}

QUrl SavePreviewModel::picture() const
{
    // An empty address counts as no fallback, and no picture comes back as an empty address.
    const auto fallback = m_fallbackImage.isEmpty() ? std::nullopt : std::optional<QUrl>(m_fallbackImage);
    return CaptureRules::previewPicture(m_save, fallback).value_or(QUrl());
}

QString SavePreviewModel::tone() const
{
    return CaptureRules::previewTone(m_save);
}

QString SavePreviewModel::title() const
{
    return CaptureRules::previewTitle(m_save, m_fallbackTitle);
}

QString SavePreviewModel::source() const
{
    return CaptureRules::previewSource(m_save);
}

#include "moc_SavePreviewModel.cpp"
