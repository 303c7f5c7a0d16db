#pragma once

#include <QLoggingCategory>

// Messages of the library store and its models ("lurra.store").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
