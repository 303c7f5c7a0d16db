/*
 * Defines, once for the program, the logging category its header declares.
 */
#include "app/capture/Logging.h"

Q_LOGGING_CATEGORY(lcCaptureFlow, "lurra.app.capture")
