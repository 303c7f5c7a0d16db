/*
 * Defines the logging category the native-messaging host writes its warnings to.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcSafari, "lurra.safari")
