pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The six tone swatches in a row, 12 apart, each a disc `size` across in a
// face 4 wider; the swatch whose name equals `tone` (exactly) wears an ink
// ring and a paper ring, which never change the layout. A tone that is none
// of the six marks no swatch. `tone` is the sheet's: a click tells it which
// swatch through picked(), and the sheet writes it back (a click on the one
// already marked tells it again):
//
//   TonePicker { tone: model.tone; onPicked: name => model.tone = name }
Row {
    id: picker

    property string tone
    property real size: 28

    signal picked(string name)

    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: "Color"

    Repeater {
        model: SheetLooks.swatches
        PressScale {
            id: swatch
            required property string modelData
            readonly property bool selected: picker.tone === modelData
            objectName: "swatch-" + modelData
            width: picker.size + 4
            height: picker.size + 4
            pressedScale: 0.9
            text: SheetLooks.swatchName(modelData)
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.selected: selected
            onClicked: picker.picked(modelData)

            TonePicture {
                x: 2
                y: 2
                width: picker.size
                height: picker.size
                radius: picker.size / 2
                tone: swatch.modelData
                Accessible.ignored: true
            }
            Rectangle {
                x: 2
                y: 2
                width: picker.size
                height: picker.size
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: swatch.selected ? Lu.colors.paper : "transparent"
                Accessible.ignored: true
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: swatch.selected ? Lu.colors.ink : "transparent"
                Accessible.ignored: true
            }
        }
    }
}
