import QtQuick
import QtQuick.Controls
import Lurra.UI
import Lurra.Window

// A screen's vertical scroller: a column centred in the width, `columnWidth`
// wide (the content sizes itself from it), 52 below the top and 56 above the
// bottom. With `reportsEnd`, `reachedEnd()` is emitted every time the end of
// the content comes into view; the caller ignores what it does not need.
// PageUp, PageDown, Home and End scroll it while the keys are on the screen,
// and a control that takes them out of sight is scrolled into view.
Flickable {
    id: scroll

    // The widest the column may be; 0 means no limit.
    property real maxWidth: 0
    property bool reportsEnd: false
    readonly property real columnWidth: rule.width
    default property alias content: column.data
    signal reachedEnd()

    ScreenColumn {
        id: rule
        available: scroll.width
        maxWidth: scroll.maxWidth
    }

    contentWidth: width
    contentHeight: column.implicitHeight + rule.topInset + rule.bottomInset + (reportsEnd ? 1 : 0)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    ScrollKeys { flickable: scroll }

    Column {
        id: column
        x: (scroll.width - rule.width) / 2
        y: rule.topInset
        width: rule.width
        spacing: 0
    }

    // The end marker: 1 high, after the content.
    Item {
        id: endMarker
        objectName: "endMarker"
        readonly property bool inView: scroll.reportsEnd && y <= scroll.contentY + scroll.height
        visible: scroll.reportsEnd
        y: column.y + column.height
        width: 1
        height: 1
        onInViewChanged: if (inView) scroll.reachedEnd()
        Component.onCompleted: if (inView) scroll.reachedEnd()
    }
}
