/*
 * Defines the category the outbox uses to report unreadable entry files.
 */
#include "capture/Logging.h"

Q_LOGGING_CATEGORY(lcCapture, "lurra.capture")
