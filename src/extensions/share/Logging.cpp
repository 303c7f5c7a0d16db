#include "extensions/share/Logging.h"

Q_LOGGING_CATEGORY(lcShare, "lurra.share")
