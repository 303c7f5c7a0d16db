/*
 * Defines the one category object behind the declaration of lcAuth.
 */
#include "auth/Logging.h"

Q_LOGGING_CATEGORY(lcAuth, "lurra.auth")
