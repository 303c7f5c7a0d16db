/*
 * Defines the logging category object that the header's declaration names.
 */
#include "store/Logging.h"

Q_LOGGING_CATEGORY(lcStore, "lurra.store")
