pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Search

// Before any query: the recent searches, the hint card and the most used
// tags of the library, rising into place.
Rise {
    id: root

    required property SearchViewModel model

    delay: 0
    distance: 16
    duration: 0.42
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            width: 1
            height: 8
            visible: recentHeader.visible
        }
        Item {
            id: recentHeader
            width: root.width
            height: recentTitle.height
            visible: root.model.recents.length > 0

            LuText {
                id: recentTitle
                style: Lu.text.captionStrong
                color: Lu.colors.secondary
                text: "Recent"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PressScale {
                id: clearRecents
                objectName: "clearRecents"
                anchors.right: parent.right
                width: clearLabel.implicitWidth
                height: clearLabel.implicitHeight
                pressedScale: 1
                focusRadius: 4
                Accessible.role: Accessible.Button
                Accessible.name: "Clear recent searches"
                onClicked: root.model.clearRecents()
                LuText {
                    id: clearLabel
                    style: Lu.text.captionStrong
                    color: Lu.colors.secondary
                    text: "Clear"
                }
            }
        }
        Repeater {
            model: root.model.recents
            PressScale {
                id: recentRow
                required property string modelData
                objectName: "recentRow"
                width: root.width
                height: Math.max(48, recentLine.implicitHeight)
                pressedScale: 0.99
                Accessible.role: Accessible.Button
                Accessible.name: root.model.recentName(modelData)
                onClicked: root.model.searchFor(modelData)

                Row {
                    id: recentLine
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 12
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        name: "clock"
                        weight: 300
                        size: 13
                        color: Lu.colors.secondary
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 25
                        style: Lu.text.sub
                        text: recentRow.modelData
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Lu.colors.lineFaint
                }
            }
        }

        Item { width: 1; height: 20 }
        Rectangle {
            id: hint
            objectName: "hintCard"
            width: root.width
            height: hintRow.height + 28
            radius: 20
            color: Lu.colors.tint
            Accessible.role: Accessible.StaticText
            Accessible.name: hintTitle.text + ". " + hintLine.text

            Row {
                id: hintRow
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 14
                Zib {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    size: 44
                    mood: Zib.Awake
                    bob: true
                    land: false
                    sparks: false
                    glow: false
                    flip: 0
                    Accessible.ignored: true
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 58
                    spacing: 2
                    LuText {
                        id: hintTitle
                        width: parent.width
                        style: Lu.text.subStrong
                        wrapMode: Text.Wrap
                        text: "Zib reads every save, pictures too"
                        Accessible.ignored: true
                    }
                    LuText {
                        id: hintLine
                        width: parent.width
                        style: Lu.text.caption
                        color: Lu.colors.emberDark
                        wrapMode: Text.Wrap
                        text: "Search for what you remember: “green armchair”, “ramen in Tokyo”, “for the balcony”."
                        Accessible.ignored: true
                    }
                }
            }
        }

        Item {
            width: 1
            height: 24
            visible: tags.visible
        }
        LuText {
            id: tags
            visible: root.model.suggestedTags.length > 0
            style: Lu.text.captionStrong
            color: Lu.colors.secondary
            text: "From your saves"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            width: 1
            height: 10
            visible: tags.visible
        }
        FlowLayout {
            objectName: "tagChips"
            width: root.width
            visible: tags.visible
            spacing: 8
            Repeater {
                model: root.model.suggestedTags
                Chip {
                    required property string modelData
                    objectName: "tagChip"
                    label: modelData
                    selected: false
                    style: "tint"
                    size: "sm"
                    onClicked: root.model.searchFor(modelData)
                }
            }
        }
    }
}
