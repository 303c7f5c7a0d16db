#pragma once

#include <QLoggingCategory>

// Messages of the API client and the records ("lurra.api").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
