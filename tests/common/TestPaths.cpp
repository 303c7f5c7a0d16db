#include "TestPaths.h"

namespace testpaths {

namespace {
QString under(const QString &root, const QString &relative)
{
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}
} // namespace

QString build(const QString &relative)
{
    return under(QStringLiteral(LURRA_BINARY_DIR), relative);
}

QString data(const QString &relative)
{
    return under(QStringLiteral(LURRA_TEST_DATA), relative);
}

} // namespace testpaths
