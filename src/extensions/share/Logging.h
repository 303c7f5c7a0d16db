#pragma once

#include <QLoggingCategory>

// Messages of the share target ("lurra.share"). Nothing logged here may carry
// a token or any other secret; shared links are not logged either.
Q_DECLARE_LOGGING_CATEGORY(lcShare)
