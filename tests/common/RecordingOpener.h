#pragma once
// A link opener for the tests: opens nothing and keeps every link it was
// asked to open. Tests that include it link lurra_app_core.

#include "app/core/LinkHelpers.h"

#include <QList>
#include <QUrl>

class RecordingOpener final : public LinkOpener
{
public:
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened.append(url); }
};
