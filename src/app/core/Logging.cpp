#include "app/core/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "lurra.app", QtInfoMsg)
