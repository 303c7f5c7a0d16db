#pragma once

#include <QLoggingCategory>

// Messages of the capture flow, the capture sheet and dropped items
// ("lurra.app.capture"). Nothing logged here may carry a token, a code or any
// other secret, nor the person's links or notes.
Q_DECLARE_LOGGING_CATEGORY(lcCaptureFlow)
