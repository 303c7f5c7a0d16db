#pragma once

#include <QLoggingCategory>

// Messages of the shared view rules and components ("lurra.ui").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
