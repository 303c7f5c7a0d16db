#pragma once

#include <QStringView>

namespace capture {

// Whether `label` (any case) is a top-level domain name ("org", "de", "рф").
bool isTopLevelDomain(QStringView label);

} // namespace capture
