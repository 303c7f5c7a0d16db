pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Reel

// The caption under the reel's window: the running chapter's title and line,
// and one progress segment per chapter that starts that chapter when clicked.
Column {
    id: root

    required property ReelClock clock

    spacing: 18
    leftPadding: 32
    rightPadding: 32

    Item {
        id: texts
        width: root.width - root.leftPadding - root.rightPadding
        height: Math.max(52, tallest())
        Accessible.role: Accessible.StaticText
        Accessible.name: root.clock.captionText

        function tallest() {
            let h = 0
            for (let i = 0; i < chapterRepeater.count; ++i) {
                const block = chapterRepeater.itemAt(i)
                if (block)
                    h = Math.max(h, block.implicitHeight)
            }
            return h
        }

        Repeater {
            id: chapterRepeater
            model: root.clock.titles.length

            Column {
                id: block
                required property int index
                readonly property real shown: root.clock.shown[block.index]

                width: texts.width
                spacing: 6
                opacity: shown
                y: (1 - shown) * 8
                Accessible.ignored: true

                LuText {
                    width: parent.width
                    style: Lu.text.title
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.clock.titles[block.index]
                }
                LuText {
                    width: parent.width
                    style: Lu.text.sub
                    color: Lu.colors.secondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.clock.lines[block.index]
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Repeater {
            model: root.clock.titles.length

            PressScale {
                id: segment
                required property int index

                implicitWidth: 34
                implicitHeight: 20
                focusPolicy: Qt.TabFocus
                pressedScale: 1
                focusRadius: 6
                Accessible.role: Accessible.Button
                Accessible.name: "Show “" + root.clock.titles[segment.index] + "”"
                onClicked: root.clock.jump(segment.index)

                contentItem: Item {
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        height: 4
                        radius: 2
                        color: Lu.colors.dotOff
                        Rectangle {
                            width: 34 * root.clock.fill[segment.index]
                            height: 4
                            radius: 2
                            color: Lu.colors.ember
                        }
                    }
                }
            }
        }
    }
}
