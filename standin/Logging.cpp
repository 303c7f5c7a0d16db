/*
 * Defines the category that Logging.h declares, once for the program.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcStandin, "lurra.standin")
