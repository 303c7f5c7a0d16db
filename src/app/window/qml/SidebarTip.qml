import QtQuick
import Lurra.UI

// The tooltip of a sidebar button while the pointer is on it (the button
// makes it, parents it and gives it its text).
LuToolTip {
    delay: 600
    visible: true
}
