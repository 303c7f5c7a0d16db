// The parts made by loaders and repeaters read this file's ids.
// qmllint disable unqualified
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The saves the service names as next: "Before Mar 3" (or "Up next") with
// the due label at the right, over the rows in a card, a hairline between
// rows.
Column {
    id: upNext

    required property ProjectPageModel model
    readonly property real cardWidth: Math.min(width, 640)

    spacing: 0

    Item { width: 1; height: 26 }
    Rise {
        delay: 0.12
        width: upNext.cardWidth
        height: inner.implicitHeight
        Column {
            id: inner
            width: upNext.cardWidth
            spacing: 12
            Item {
                width: inner.width
                height: heading.implicitHeight
                LuText {
                    id: heading
                    objectName: "upNextTitle"
                    style: Lu.text.title
                    text: upNext.model.upNextTitle
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LuText {
                    objectName: "upNextDue"
                    anchors.right: parent.right
                    anchors.baseline: heading.baseline
                    visible: text !== ""
                    style: Lu.text.captionStrong
                    color: Lu.colors.emberDark
                    text: upNext.model.upNextDue
                }
            }
            LuCard {
                id: card
                objectName: "upNextCard"
                width: inner.width
                radius: 20
                padding: 0
                Column {
                    id: rows
                    width: card.width
                    Repeater {
                        model: upNext.model.upNext
                        delegate: Column {
                            id: item
                            required property var modelData
                            required property int index
                            width: rows.width
                            UpNextRow {
                                width: rows.width
                                row: item.modelData
                                model: upNext.model
                            }
                            Rectangle {
                                visible: item.index < upNext.model.upNext.length - 1
                                width: rows.width
                                height: 1
                                color: Lu.colors.lineFaint
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }
}
