#pragma once

// The main window: MainWindow.qml of Lurra.MainWindow with its home and menu models.

class AppDelegate;
class QQmlEngine;
class QQuickWindow;

// Starts compiling the window's types on Qt's loading thread, so that
// createMainWindow() later finds them ready while this thread does other work
// in the meantime. Optional; once per engine.
void preloadMainWindow(QQmlEngine &engine);

// Made hidden, for AppDelegate::Environment::makeWindow; null (with a
// warning) when the view does not load.
QQuickWindow *createMainWindow(QQmlEngine &engine, AppDelegate &delegate);
