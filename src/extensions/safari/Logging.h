#pragma once

#include <QLoggingCategory>

// Messages of the browser extension's native-messaging host ("lurra.safari").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcSafari)
