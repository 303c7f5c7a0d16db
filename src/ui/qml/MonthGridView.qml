pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// The six rows of day cells of MonthCalendar. A frozen grid (the month that
// is leaving) only draws.
Column {
    id: grid

    property MonthCalendarModel calendar
    property var cells: []
    property bool frozen

    spacing: 2

    Repeater {
        model: 6
        Row {
            id: row
            required property int index
            Repeater {
                model: 7
                Item {
                    id: cell
                    required property int index
                    readonly property int at: row.index * 7 + index
                    readonly property var info: grid.cells[at] || ({ blank: true })
                    width: grid.width / 7
                    height: 38

                    PressScale {
                        anchors.fill: parent
                        visible: !cell.info.blank
                        enabled: !grid.frozen && !!cell.info.enabled
                        pressedScale: 1
                        focusPolicy: Qt.NoFocus
                        Accessible.name: cell.info.label || ""
                        Accessible.selectable: true
                        Accessible.selected: !!cell.info.selected
                        onClicked: grid.calendar.select(cell.at)
                        onHoveredChanged: if (!grid.frozen) grid.calendar.hover(cell.at, hovered)
                        contentItem: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: 36
                                height: 36
                                radius: 18
                                color: cell.info.fill && cell.info.fill !== "clear" ? Lu.colors[cell.info.fill] : "transparent"
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 18
                                    color: "transparent"
                                    border.width: 2
                                    border.color: Lu.colors.ember
                                    opacity: cell.info.ring ? 1 : 0
                                }
                                Text {
                                    anchors.centerIn: parent
                                    text: cell.info.number || ""
                                    textFormat: Text.PlainText
                                    font.family: Lu.fontFamily
                                    font.pixelSize: 15
                                    font.weight: cell.info.bold ? Font.Bold : Font.Medium
                                    color: cell.info.text ? Lu.colors[cell.info.text] : Lu.colors.ink
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
