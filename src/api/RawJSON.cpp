#include "api/RawJSON.h"

#include "api/JSONValue.h"

QJsonValue RawJSON::toJson() const
{
    return JSONValue::fromJson(json::parse(data)).toJson();
}
