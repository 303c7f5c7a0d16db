import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// A quick action of the details: a button whose face is a QuickActionLabel,
// shrinking to 92 % while pressed; its accessible name is its label.
PressScale {
    id: action

    property string label
    property string symbol
    property color tint: Lu.colors.ink

    pressedScale: 0.92
    implicitWidth: face.width
    implicitHeight: face.implicitHeight
    Accessible.name: label

    QuickActionLabel {
        id: face
        label: action.label
        icon: action.symbol
        tint: action.tint
    }
}
