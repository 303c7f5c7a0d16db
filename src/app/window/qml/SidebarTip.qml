import QtQuick
import QtQuick.Controls

// The tooltip of a sidebar button while the pointer is on it (the button
// makes it, parents it and gives it its text).
ToolTip {
    delay: 600
    visible: true
}
