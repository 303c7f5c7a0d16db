import QtQuick
import Lurra.Design
import Lurra.UI

// Chip rows: one that fits, one at its start, one scrolled to its middle.
Item {
    width: 480
    height: 200

    readonly property var labels: ["All", "Buy", "Visit", "Try", "Inspire", "Unsorted", "Balcony", "Lisbon in May", "Reading list"]

    Column {
        x: 20
        y: 20
        spacing: 16
        ChipRow {
            objectName: "fits"
            width: 440
            Repeater {
                model: ["All", "Buy", "Visit"]
                Chip { required property string modelData; label: modelData }
            }
        }
        ChipRow {
            objectName: "start"
            width: 440
            Repeater {
                model: labels
                Chip { required property string modelData; label: modelData; selected: modelData === "All" }
            }
        }
        ChipRow {
            objectName: "middle"
            width: 440
            Repeater {
                model: labels
                Chip { required property string modelData; label: modelData; selected: modelData === "All" }
            }
        }
    }
}
