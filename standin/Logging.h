#pragma once

#include <QLoggingCategory>

// Messages of the stand-in service ("lurra.standin").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcStandin)
