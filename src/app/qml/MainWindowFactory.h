#pragma once

// The main window: MainWindow.qml of Lurra.App with its home and menu models.

class AppDelegate;
class QQmlEngine;
class QQuickWindow;

// Made hidden, for AppDelegate::Environment::makeWindow; null (with a
// warning) when the view does not load.
QQuickWindow *createMainWindow(QQmlEngine &engine, AppDelegate &delegate);
