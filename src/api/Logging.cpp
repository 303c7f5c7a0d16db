/*
 * Defines the logging category that the API client's messages go through.
 */
#include "api/Logging.h"

Q_LOGGING_CATEGORY(lcApi, "lurra.api")
