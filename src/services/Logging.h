#pragma once

#include <QLoggingCategory>

// Messages of the service container and its configuration ("lurra.services").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcServices)
