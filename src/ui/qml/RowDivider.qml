import QtQuick
import Lurra.Design

// The hairline between the rows of a card of rows, as wide as the card.
Rectangle {
    implicitHeight: 1
    color: Lu.colors.lineFaint
    Accessible.ignored: true
}
