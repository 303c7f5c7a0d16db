pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.Sheets
import Lurra.Profile

// The digest's slot, 480 wide: Zib with the summary of the chosen slot, the
// seven weekday chips, the hour chips in three rows (6 AM to 10 PM), "Set …"
// (Return) and "Cancel" (Escape). Nothing is sent while chips are tapped.
//
//   DigestSlotSheet { model: home.newDigestSlot(sheet) }
SheetFrame {
    id: sheet

    required property DigestSlotModel model

    objectName: "digestSlotSheet"
    frameWidth: 480
    defaultButton: confirmButton
    cancelButton: cancelButton

    Column {
        width: sheet.contentWidth
        spacing: 0

        SheetHeader {
            id: header
            objectName: "digestSlotHeader"
            width: parent.width
            title: "Your digest"
            caption: sheet.model.summary
            Component.onCompleted: summaryFade.target = header.captionItem
        }
        // A new summary eases in over 0.18 s.
        LuEaseAnimation {
            id: summaryFade
            property: "opacity"
            from: 0.35
            to: 1
            length: 180
        }
        Connections {
            target: sheet.model
            function onSlotChanged() {
                if (!Lu.reduceMotion)
                    summaryFade.restart()
            }
        }

        Item { width: 1; height: 20 }
        LuText {
            style: Lu.text.captionStrong
            color: Lu.colors.secondary
            text: "Day"
        }
        Item { width: 1; height: 10 }

        RowLayout {
            width: parent.width
            spacing: 6
            Repeater {
                model: sheet.model.weekdays
                Chip {
                    required property var modelData
                    objectName: "weekday" + modelData.weekday
                    Layout.fillWidth: true
                    label: modelData.label
                    accessibilityText: modelData.name
                    selected: modelData.weekday === sheet.model.weekday
                    style: "tint"
                    size: "sm"
                    flex: true
                    onClicked: sheet.model.pickWeekday(modelData.weekday)
                }
            }
        }

        Item { width: 1; height: 18 }
        LuText {
            style: Lu.text.captionStrong
            color: Lu.colors.secondary
            text: "Time"
        }
        Item { width: 1; height: 10 }

        Column {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.model.hourRows
                RowLayout {
                    id: hourRow
                    required property var modelData
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: hourRow.modelData
                        Chip {
                            required property var modelData
                            objectName: "hour" + modelData.hour
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: modelData.label
                            selected: modelData.hour === sheet.model.hour
                            style: "tint"
                            size: "sm"
                            flex: true
                            onClicked: sheet.model.pickHour(modelData.hour)
                        }
                    }
                    // The evening row keeps the chips as wide as those above.
                    Item {
                        visible: hourRow.modelData.length < 6
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 1
                    }
                }
            }
        }

        Item { width: 1; height: 18 }

        Column {
            width: parent.width
            spacing: 8
            LuButton {
                id: confirmButton
                objectName: "confirmSlot"
                width: parent.width
                kind: "primary"
                minHeight: 48
                text: sheet.model.confirmLabel
                Accessible.name: text
                onClicked: sheet.model.confirm()
            }
            LuButton {
                id: cancelButton
                objectName: "cancelSlot"
                width: parent.width
                kind: "ghost"
                minHeight: 44
                text: "Cancel"
                Accessible.name: text
                onClicked: sheet.model.cancel()
            }
        }
    }
}
