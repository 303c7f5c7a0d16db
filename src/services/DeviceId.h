#pragma once

#include <QString>

// This installation's device identifier, kept in the file "device-id" of the
// storage directory and sent with every sign-in and refresh. The stored text
// is given as it stands; when there is none (missing, unreadable, not UTF-8
// or empty) a new "mac-" identifier is made, stored atomically when
// possible, and given. Never fails.
QString deviceId(const QString &storageDirectory);
