#pragma once

#include <QLoggingCategory>

// Messages of the design system and its painters ("lurra.design").
// Nothing logged here may carry a token, a code or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcDesign)
