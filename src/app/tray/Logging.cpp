#include "app/tray/Logging.h"

Q_LOGGING_CATEGORY(lcTray, "lurra.app.tray")
