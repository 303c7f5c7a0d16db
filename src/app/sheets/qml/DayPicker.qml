pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The day picker, 412 wide on the paper colour: the title with the distance
// pill, the reminder line, the quick-day chips, the month calendar, and the
// Set and Cancel (or Clear date) buttons. It answers through its model
// (DayPickerModel.answered); what holds it closes it.
//
//   DayPicker { model: sheetModel.picker }
SheetFrame {
    id: picker

    required property DayPickerModel model

    objectName: "dayPicker"
    // 372 for the content, 20 of padding all round.
    frameWidth: 412
    sidePadding: 20
    endPadding: 20
    defaultButton: setButton
    // Escape presses the second button, whether it reads "Cancel" or "Clear date".
    cancelButton: secondButton

    Component.onCompleted: model.appear()
    onVisibleChanged: if (visible) model.appear()

    ColumnLayout {
        width: picker.contentWidth
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            SheetTitle {
                objectName: "dayPickerTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: picker.model.title
            }
            DistancePill {
                objectName: "distancePill"
                Layout.alignment: Qt.AlignBaseline
                text: picker.model.distance
            }
        }

        LuText {
            objectName: "remindHint"
            Layout.fillWidth: true
            Layout.topMargin: 4
            style: Lu.text.caption
            color: Lu.colors.secondary
            wrapMode: Text.Wrap
            text: picker.model.hint
        }

        FlowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8
            Repeater {
                model: picker.model.chips
                Chip {
                    required property var modelData
                    required property int index
                    objectName: "quickDay" + index
                    label: modelData.label
                    selected: modelData.selected
                    style: "tint"
                    size: "sm"
                    onClicked: picker.model.pickChip(index)
                }
            }
        }

        MonthCalendar {
            objectName: "monthCalendar"
            Layout.fillWidth: true
            Layout.topMargin: 14
            // The picker's model keeps the calendar's day and its own together.
            model: picker.model.calendar
            day: picker.model.date
            earliest: picker.model.earliest
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8
            LuButton {
                id: setButton
                objectName: "setDay"
                Layout.fillWidth: true
                kind: "primary"
                minHeight: 48
                text: picker.model.setLabel
                Accessible.name: text
                onClicked: picker.model.set()
            }
            LuButton {
                id: secondButton
                objectName: "secondButton"
                Layout.fillWidth: true
                kind: "ghost"
                minHeight: 44
                text: picker.model.secondLabel
                Accessible.name: text
                onClicked: picker.model.second()
            }
        }
    }
}
