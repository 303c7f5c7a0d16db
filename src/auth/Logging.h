#pragma once

#include <QLoggingCategory>

// Messages of the session and the token stores ("lurra.auth").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
