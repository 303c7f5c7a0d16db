import QtQuick
import Lurra.UI

// The tooltip of a sidebar button while the pointer is on it (the button
// makes it, parents it and gives it its text): beside the button, out over
// the content, so that it covers none of the rail's other buttons.
LuToolTip {
    x: parent ? parent.width + 8 : 0
    y: parent ? (parent.height - implicitHeight) / 2 : 0
    delay: 600
    visible: true
}
