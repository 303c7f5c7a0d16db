#include "store/StoreErrors.h"

APIError unknownLoadError()
{
    return APIError(0, QStringLiteral("UNKNOWN"), QStringLiteral("Can’t reach Lurra right now"));
}
