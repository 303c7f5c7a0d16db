#pragma once

#include <QLoggingCategory>

// Messages of the tray icon, its popover and the updater ("lurra.app.tray").
// Nothing logged here may carry a token, a code or any other secret, nor the
// person's links.
Q_DECLARE_LOGGING_CATEGORY(lcTray)
