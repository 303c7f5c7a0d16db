#pragma once

#include <QLoggingCategory>

// Messages of the desktop layers: portals, settings ("lurra.platform").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
