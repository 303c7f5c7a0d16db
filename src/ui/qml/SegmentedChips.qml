pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// A segmented control: one "seg" chip per option in cells of equal width on
// a ghost capsule; the chosen option is raised. `selection` belongs to the
// caller; a tap writes the option's value and tells picked(value), also for
// the option already chosen (a choice all the same):
//
//   SegmentedChips { options: [{ label: "Light", value: "light" }, …]
//                    selection: appearance; onSelectionChanged: …; accessibilityLabel: "Appearance" }
//
// With `fill` the cells share the width the control is given.
Item {
    id: root

    property var options: []
    property var selection
    property bool fill
    property bool compact
    property string accessibilityLabel
    readonly property real inset: compact ? 4 : 8

    signal picked(var value)

    implicitWidth: cells.implicitWidth + 2 * inset
    implicitHeight: cells.implicitHeight + 2 * inset
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibilityLabel

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Lu.colors.ghost
    }
    EqualCells {
        id: cells
        x: root.inset
        y: root.inset
        width: root.fill ? root.width - 2 * root.inset : implicitWidth
        height: implicitHeight
        fill: root.fill
        spare: 12
        Repeater {
            model: root.options
            Chip {
                required property var modelData
                label: modelData.label
                selected: root.selection === modelData.value
                style: "seg"
                size: root.compact ? "compact" : "sm"
                flex: true
                onClicked: {
                    root.selection = modelData.value
                    root.picked(modelData.value)
                }
            }
        }
    }
}
