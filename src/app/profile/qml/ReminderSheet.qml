pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.Sheets
import Lurra.Profile

// A save's reminder, 412 wide: "Remind me" with how far away the moment is,
// the hint of what the reminder will do, the quick moments, the month
// calendar, the time, and "Remind me …" (Return) over "Clear reminder" or
// "Cancel" (Escape: on a save with a moment it clears it, as the button
// says).
//
//   ReminderSheet { model: home.newReminder(sheet) }
SheetFrame {
    id: sheet

    required property ReminderModel model

    objectName: "reminderSheet"
    frameWidth: 412
    sidePadding: 20
    endPadding: 20
    defaultButton: remindButton
    cancelButton: secondButton

    ColumnLayout {
        width: sheet.contentWidth
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            SheetTitle {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: "Remind me"
            }
            DistancePill {
                objectName: "distancePill"
                visible: !sheet.model.past
                Layout.alignment: Qt.AlignBaseline
                text: sheet.model.distance
            }
        }

        LuText {
            objectName: "remindHint"
            Layout.fillWidth: true
            Layout.topMargin: 4
            style: Lu.text.caption
            color: sheet.model.past ? Lu.colors.emberDark : Lu.colors.secondary
            wrapMode: Text.Wrap
            text: sheet.model.hint
        }

        FlowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8
            Repeater {
                model: sheet.model.chips
                Chip {
                    required property var modelData
                    required property int index
                    objectName: "quickMoment" + index
                    label: modelData.label
                    selected: modelData.selected
                    style: "tint"
                    size: "sm"
                    onClicked: sheet.model.pickChip(index)
                }
            }
        }

        MonthCalendar {
            objectName: "monthCalendar"
            Layout.fillWidth: true
            Layout.topMargin: 14
            model: sheet.model.calendar
            day: sheet.model.at
            earliest: sheet.model.now
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 10
            implicitHeight: Math.max(56, timeRow.implicitHeight + 16)
            radius: 20
            color: Lu.colors.well
            RowLayout {
                id: timeRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 10
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 10
                Glyph {
                    name: "clock"
                    size: 15
                    color: Lu.colors.secondary
                }
                LuText {
                    style: Lu.text.sub
                    text: "Time"
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
                TimeField {
                    objectName: "timeField"
                    clockHour: sheet.model.clockHour
                    minute: sheet.model.minute
                    pm: sheet.model.pm
                    spoken: sheet.model.clockText
                    onEdited: (clockHour, minute, pm) => sheet.model.setClock(clockHour, minute, pm)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8
            LuButton {
                id: remindButton
                objectName: "remindButton"
                Layout.fillWidth: true
                kind: "primary"
                minHeight: 48
                enabled: !sheet.model.past
                text: sheet.model.remindLabel
                Accessible.name: text
                onClicked: sheet.model.remind()
            }
            LuButton {
                id: secondButton
                objectName: "secondButton"
                Layout.fillWidth: true
                kind: "ghost"
                minHeight: 44
                text: sheet.model.secondLabel
                Accessible.name: text
                onClicked: sheet.model.second()
            }
        }
    }
}
