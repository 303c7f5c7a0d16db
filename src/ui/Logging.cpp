/*
 * Defines the logging category that the header declares, exactly once.
 */
#include "ui/Logging.h"

Q_LOGGING_CATEGORY(lcUi, "lurra.ui")
