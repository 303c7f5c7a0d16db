/*
 * Parses the held bytes into a JSONValue and writes that value.
 */
#include "api/RawJSON.h"

#include "api/JSONValue.h"

void RawJSON::writeJson(JSONWriter &w) const
{
    decodeJson<JSONValue>(data).writeJson(w);
}
