#pragma once

#include "extensions/share/ShareItems.h"

#include <QString>
#include <QStringList>

// The share target's command line:
//
//   lurra-share [--title T] [--text T] [URL|FILE]…   (picture bytes on standard input)
//
// becomes one item: its title and content text, a provider for each link or
// file (a file by its file URL, relative names from the working directory),
// one for the text and one for the picture bytes of standard input.
struct ShareCommandLine
{
    bool help = false;
    // What was wrong with the command line; empty when nothing was.
    QString problem;
    // The items; none when the command line could not be read.
    std::optional<QList<ShareItem>> items;

    // `arguments` without the program's name; `input` the provider of
    // standard input, or none when it holds nothing to read.
    static ShareCommandLine parse(const QStringList &arguments, const QString &workingDirectory,
                                  ShareProviderPtr input);

    static QString usage();
};
