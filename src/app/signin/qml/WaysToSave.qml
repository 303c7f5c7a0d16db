import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The how step: Zib's line and the card of the four ways to save. Only
// informs: no row reacts to clicks.
ColumnLayout {
    id: root

    required property WelcomeModel model
    // The leading frames are 64 wide, or as wide as the key cap when the
    // hot key's words need more.
    readonly property real leadWidth: Math.max(64, keyText.advanceWidth + 22)

    spacing: 0

    TextMetrics {
        id: keyText
        font.family: Lu.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        text: root.model.ways.length > 0 ? root.model.ways[0].keycap : ""
    }

    ZibBubble {
        Layout.topMargin: 18
        Layout.fillWidth: true
        text: root.model.howBubble
        size: 52
    }

    Rectangle {
        id: card
        objectName: "waysCard"
        Layout.topMargin: 20
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: 20
        color: Lu.colors.card
        opacity: rise.progress
        transform: Translate { y: rise.offset }

        Rise { id: rise; delay: 0.1 }
        LuShadow {
            anchors.fill: parent
            shadow: "card"
            radius: 20
            z: -1
        }

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 0
            Repeater {
                model: root.model.ways
                delegate: ColumnLayout {
                    id: way
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    RowDivider {
                        Layout.fillWidth: true
                        visible: way.index > 0
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Layout.topMargin: 13
                        Layout.bottomMargin: 13
                        spacing: 14
                        Accessible.role: Accessible.StaticText
                        Accessible.name: way.modelData.accessibleName

                        Item {
                            Layout.preferredWidth: root.leadWidth
                            Layout.preferredHeight: Math.max(keycap.implicitHeight, icon.implicitHeight)
                            Keycap {
                                id: keycap
                                anchors.centerIn: parent
                                visible: way.modelData.keycap !== ""
                                text: way.modelData.keycap
                                off: way.modelData.keycapOff
                                Accessible.ignored: true
                            }
                            WayIcon {
                                id: icon
                                anchors.centerIn: parent
                                visible: way.modelData.keycap === ""
                                symbol: way.modelData.icon
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            LuText {
                                Layout.fillWidth: true
                                style: Lu.text.subStrong
                                text: way.modelData.title
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            LuText {
                                Layout.fillWidth: true
                                style: Lu.text.caption
                                color: Lu.colors.secondary
                                text: way.modelData.subtitle
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }

    Item { Layout.fillHeight: true }
}
