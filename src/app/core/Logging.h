#pragma once

#include <QLoggingCategory>

// Messages of the application's core: links, router, toasts ("lurra.app").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
