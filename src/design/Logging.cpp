/*
 * Defines the logging category lurra.design that the design code shares.
 */
#include "design/Logging.h"

Q_LOGGING_CATEGORY(lcDesign, "lurra.design")
