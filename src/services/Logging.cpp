#include "services/Logging.h"

Q_LOGGING_CATEGORY(lcServices, "lurra.services")
