#include "platform/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

LoginItem::LoginItem(QString folder, QString program)
    : m_folder(std::move(folder))
    , m_program(std::move(program))
{ }

LoginItem LoginItem::forApplication()
{
    return LoginItem(autostartFolder(), QCoreApplication::applicationFilePath());
}

QString LoginItem::autostartFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString config = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + "/.config"_L1;
    return config + "/autostart"_L1;
}

QString LoginItem::path() const
{
    return m_folder + u'/' + QLatin1StringView(fileName);
}

QString LoginItem::quotedArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += u'"';
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // The string escapes apply before the quoting rule: each backslash once more.
    quoted.replace(u"\\"_s, u"\\\\"_s);
    quoted.replace(u"%"_s, u"%%"_s);
    return quoted;
}

QByteArray LoginItem::entryFor(const QString &program)
{
    if (!QDir::isAbsolutePath(program))
        return {};
    for (QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    QFile shape(u":/lurra/autostart/lurra-autostart.desktop.in"_s);
    if (!shape.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(shape.readAll());
    // The template's own comments are not part of the entry.
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.first().startsWith(u'#'))
        lines.removeFirst();
    text = lines.join(u'\n');
    text.replace(u"@LURRA_EXEC@"_s, quotedArgument(program));
    return text.toUtf8();
}

bool LoginItem::isEnabled() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray expected = entryFor(m_program);
    return !expected.isEmpty() && file.read(expected.size() + 1) == expected;
}

bool LoginItem::enable() const
{
    const QByteArray entry = entryFor(m_program);
    if (entry.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size())
        return false;
    return file.commit();
}

bool LoginItem::disable() const
{
    const QString entry = path();
    if (!QFileInfo::exists(entry) && !QFileInfo(entry).isSymLink())
        return true;
    return QFile::remove(entry);
}
