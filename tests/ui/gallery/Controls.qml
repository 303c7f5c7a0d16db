import QtQuick
import Lurra.Design
import Lurra.UI

// The capture chips, the wrapping row, the caption and the whole-point layout.
Item {
    width: 520
    height: 260

    Column {
        x: 20
        y: 20
        spacing: 14
        Eyebrow { objectName: "eyebrow"; text: "When? optional" }
        Row {
            spacing: 8
            LuChip { objectName: "standardOn"; label: "Buy"; selected: true }
            LuChip { objectName: "standardOff"; label: "Visit" }
            LuChip { objectName: "whenOn"; label: "Payday"; selected: true; look: "when" }
            LuChip { objectName: "whenOff"; label: "🔔 Tonight"; look: "when" }
        }
        Rectangle {
            width: 260
            height: flow.height
            color: "transparent"
            border.color: Lu.colors.lineSoft
            FlowLayout {
                id: flow
                objectName: "flow"
                width: 260
                spacing: 8
                Repeater {
                    model: ["No project", "Balcony", "Lisbon in May", "Reading list", "Gifts"]
                    LuChip { required property string modelData; label: modelData; selected: modelData === "No project" }
                }
            }
        }
        WholePoints {
            objectName: "whole"
            Rectangle { implicitWidth: 120.2; implicitHeight: 30.5; color: Lu.colors.tint; radius: 8 }
        }
    }
}
