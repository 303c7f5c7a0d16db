#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the stand-in "reads" from a link without fetching it: everything is
// derived from the address itself, so answers are deterministic.
struct LinkReading
{
    QString host; // without a leading "www."
    QString title;
    QString kind; // article, product, place, recipe, video
    QString intent; // the intent the kind suggests
    QString meta;
    QString tone;
    QString media; // "video" or empty
    double h = 180;
    bool failed = false; // the page cannot be read (hosts ending ".invalid")
};

LinkReading readLink(const QString &url, const QString &givenTitle);
QString hostOf(const QString &url);

// How a picture is named: after the page it came from when its capture
// names one (the browser's pictures); else it is a screenshot of this
// computer (a file, a drop, the share target), never a web page's.
struct PictureNaming
{
    QString title;
    QString meta; // the source line under the title
    QString sourceApp;
};
PictureNaming namePicture(const QString &pageUrl, const QString &pageTitle);

extern const QStringList kTones; // sage, clay, sand, blush, slate, olive
QString toneFor(const QString &key);
// The tone, then the palette entries two and four places on.
QStringList toneTrio(const QString &tone);

// What a pick's "yes" answer says for each intent.
QString yesLabel(const QString &intent);
QString yesResult(const QString &intent);

// A small PNG of one colour (the demo account's pictures).
QByteArray solidPng(int width, int height, quint32 rgb);
// The picture types the stand-in serves back; anything else is refused.
bool isPictureType(const QString &mimeType);
