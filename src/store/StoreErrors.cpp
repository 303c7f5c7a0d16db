/*
 * Builds the status 0 load error and the text StoreClosed reports.
 */
#include "store/StoreErrors.h"

APIError unknownLoadError()
{
    return APIError(0, QStringLiteral("UNKNOWN"), QStringLiteral("Can’t reach Lurra right now"));
}

const char *StoreClosed::what() const noexcept
{
    return "the library store was closed while the operation waited";
}
