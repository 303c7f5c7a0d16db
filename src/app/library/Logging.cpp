#include "app/library/Logging.h"

Q_LOGGING_CATEGORY(lcLibrary, "lurra.app.library")
