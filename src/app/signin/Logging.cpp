/*
 * Defines the category under which sign-in messages can be filtered.
 */
#include "app/signin/Logging.h"

Q_LOGGING_CATEGORY(lcSignIn, "lurra.signin")
