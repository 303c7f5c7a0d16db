#include "extensions/share/ShareCommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// An argument that begins with a scheme ("https:", "file:", "mailto:") is a
// URL as written; anything else names a file.
bool hasScheme(const QString &argument)
{
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]*:"_s);
    return scheme.match(argument).hasMatch();
}

} // namespace

ShareCommandLine ShareCommandLine::parse(const QStringList &arguments, const QString &workingDirectory,
                                         ShareProviderPtr input)
{
    QCommandLineParser parser;
    const QCommandLineOption title(u"title"_s, u"The title of what is shared."_s, u"T"_s);
    const QCommandLineOption text(u"text"_s, u"Text shared with it; a web link in it is saved."_s, u"T"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s}, u"Show this help."_s);
    parser.addOption(title);
    parser.addOption(text);
    parser.addOption(help);

    ShareCommandLine line;
    if (!parser.parse(QStringList{u"lurra-share"_s} + arguments)) {
        line.problem = parser.errorText();
        return line;
    }
    if (parser.isSet(help)) {
        line.help = true;
        return line;
    }

    ShareItem item;
    if (parser.isSet(title))
        item.title = parser.value(title);
    if (parser.isSet(text))
        item.contentText = parser.value(text);
    const QDir here(workingDirectory);
    for (const QString &argument : parser.positionalArguments()) {
        if (argument.isEmpty())
            continue;
        const QString written = hasScheme(argument)
            ? argument
            : QUrl::fromLocalFile(here.absoluteFilePath(argument)).toString(QUrl::FullyEncoded);
        item.attachments.append(std::make_shared<UrlProvider>(written));
    }
    if (item.contentText)
        item.attachments.append(std::make_shared<TextProvider>(*item.contentText));
    if (input)
        item.attachments.append(std::move(input));
    line.items = QList<ShareItem>{std::move(item)};
    return line;
}

QString ShareCommandLine::usage()
{
    return u"usage: lurra-share [--title T] [--text T] [URL|FILE]...\n"
           u"Saves a web link or a picture to Lurra: the first web link among the arguments, else the first\n"
           u"picture (a picture file, or picture bytes on standard input), else the first web link in the text.\n"_s;
}
