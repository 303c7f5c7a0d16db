#pragma once

#include <QLoggingCategory>

// Messages of the outbox of captures ("lurra.capture").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
