#include "extensions/share/ShareWindow.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "extensions/share/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <cmath>

ShareWindow::ShareWindow(QQmlEngine &engine, CaptureViewModel *model)
{
    setTitle(QStringLiteral("Save to Lurra"));
    setFlags(Qt::Dialog);
    QQmlComponent component(&engine);
    component.setData("import Lurra.Capture\nCaptureView {}\n", QUrl(QStringLiteral("qrc:/lurra-share/Sheet.qml")));
    QObject *made = component.isReady()
        ? component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}})
        : nullptr;
    m_sheet = qobject_cast<QQuickItem *>(made);
    if (!m_sheet) {
        delete made;
        qCWarning(lcShare).noquote() << "the capture sheet could not be made:" << component.errorString();
        resize(440, 160);
        return;
    }
    m_sheet->setParent(this);
    m_sheet->setParentItem(contentItem());
    connect(m_sheet, &QQuickItem::implicitWidthChanged, this, &ShareWindow::followSheet);
    connect(m_sheet, &QQuickItem::implicitHeightChanged, this, &ShareWindow::followSheet);
    followSheet();
}

ShareWindow::~ShareWindow()
{
    // The sheet goes before the window's scene does.
    delete m_sheet;
}

QSize ShareWindow::sheetSize() const
{
    if (!m_sheet)
        return size();
    return QSize(int(std::ceil(m_sheet->implicitWidth())), int(std::ceil(m_sheet->implicitHeight())));
}

void ShareWindow::followSheet()
{
    const QSize wanted = sheetSize();
    if (wanted.isEmpty())
        return;
    // A fixed size: the window is as large as the sheet, never resized by hand.
    setMinimumSize(wanted);
    setMaximumSize(wanted);
    resize(wanted);
}

bool ShareWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Close) {
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    }
    return QQuickWindow::event(event);
}

#include "moc_ShareWindow.cpp"
