// Qt's and QCoro's headers that most of our code reads, parsed once per build
// for every library and program instead of once per file.
//
// Nothing here may depend on which Qt modules a target links (no QtTest
// module header, no QT_*_LIB test), so every target can share it whatever it
// links. Our own headers stay out: they change too often.
#pragma once

#include <QtCore/QtCore>

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQml/qqmlextensionplugin.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>
#include <QCoroTimer>
