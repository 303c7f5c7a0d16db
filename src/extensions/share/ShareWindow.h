#pragma once

#include <QQuickWindow>

class CaptureViewModel;
class QQmlEngine;
class QQuickItem;

// The share target's window: the capture sheet and nothing else, exactly as
// large as the sheet (440 wide, as tall as its phase needs), following it
// from one phase to the next. Closing it from the desktop asks the sheet's
// way out (closeRequested()) instead of going away at once.
class ShareWindow final : public QQuickWindow
{
    Q_OBJECT

public:
    ShareWindow(QQmlEngine &engine, CaptureViewModel *model);
    ~ShareWindow() override;

    // The sheet; none when it could not be made (the reason was logged).
    QQuickItem *sheet() const { return m_sheet; }

    // The size the sheet asks for, which the window keeps.
    QSize sheetSize() const;

Q_SIGNALS:
    void closeRequested();

protected:
    bool event(QEvent *event) override;

private:
    void followSheet();

    QQuickItem *m_sheet = nullptr;
};
