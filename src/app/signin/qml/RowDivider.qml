import QtQuick
import Lurra.Design

// The hairline between the rows of a card of rows.
Rectangle {
    implicitHeight: 1
    color: Lu.colors.lineFaint
    Accessible.ignored: true
}
