import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets
import Lurra.Profile

// The notifications sheet, 480 wide: Zib and the title, the note that this
// computer sends nothing itself, the five channel switches, the footnote and
// "Done". Every switch shows the store's record; a flip sends that channel
// and the switch follows the record (back again when the service refuses).
//
//   NotificationsSheet { model: home.newNotifications(sheet) }
SheetFrame {
    id: sheet

    required property NotificationsModel model

    objectName: "notificationsSheet"
    frameWidth: 480
    defaultButton: doneButton

    Column {
        width: sheet.contentWidth
        spacing: 0

        SheetHeader {
            width: parent.width
            title: "Notifications"
            caption: "Pick what Zib can send you."
        }

        Item { width: 1; height: 18 }

        Rectangle {
            objectName: "notificationsNote"
            width: parent.width
            height: note.implicitHeight + 24
            radius: 16
            color: Lu.colors.tint
            Accessible.role: Accessible.StaticText
            Accessible.name: note.text
            Glyph {
                x: 12
                y: 12
                name: "iphone"
                size: 15
                color: Lu.colors.emberDark
            }
            LuText {
                id: note
                x: 12 + 15 + 12
                y: 12
                width: parent.width - 24 - 15 - 12
                style: Lu.text.caption
                color: Lu.colors.secondary
                wrapMode: Text.Wrap
                text: "Zib sends these to your phone and your inbox. Lurra on this computer doesn’t send notifications yet."
                Accessible.ignored: true
            }
        }

        Item { width: 1; height: 18 }

        RowsCard {
            width: parent.width
            Repeater {
                model: sheet.model.rows
                Column {
                    id: channel
                    required property var modelData
                    required property int index
                    width: parent ? parent.width : 0
                    ToggleRow {
                        objectName: "channel" + channel.index
                        width: parent.width
                        label: channel.modelData.label
                        sub: channel.modelData.sub
                        checked: channel.modelData.on
                        onToggled: on => sheet.model.setChannel(channel.index, on)
                    }
                    RowDivider {
                        visible: channel.index < 4
                        width: parent.width
                    }
                }
            }
        }

        Item { width: 1; height: 14 }

        LuText {
            x: 12
            width: parent.width - 24
            style: Lu.text.caption
            color: Lu.colors.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "At most 3 pushes from Zib a week. Reminders you set always come through."
        }

        Item { width: 1; height: 8 }

        LuButton {
            id: doneButton
            objectName: "doneButton"
            width: parent.width
            kind: "ghost"
            minHeight: 44
            text: "Done"
            Accessible.name: text
            onClicked: sheet.model.done()
        }
    }
}
