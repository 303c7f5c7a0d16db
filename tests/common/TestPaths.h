#pragma once

#include <QString>

// Where a test finds its build and its kept data. The folders are compiled
// into the test-support library only, so a test's own object code does not
// depend on where the checkout lies (and a compiler cache shares it between
// checkouts).
namespace testpaths {

// `relative` under the build folder, e.g. "screenshots/app".
QString build(const QString &relative = QString());
// `relative` under tests/data, e.g. "ui/picture.png".
QString data(const QString &relative = QString());

} // namespace testpaths
