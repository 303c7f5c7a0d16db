pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// One month as a grid of days, with the month's name, chevrons to page, and
// the keyboard: arrows move a day or a week, Page Up and Page Down a month.
// `day` belongs to the caller; choosing a day writes it at the time of day it
// had, never before `earliest`'s day:
//
//   MonthCalendar { day: sheet.date; onDayChanged: sheet.date = day; earliest: new Date() }
FocusScope {
    id: root

    property date day
    property date earliest
    // Tests: the rules the calendar runs on (the user's calendar by default).
    property MonthCalendarModel model: MonthCalendarModel {}

    implicitWidth: 7 * 44 + 24
    implicitHeight: column.implicitHeight + 20
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: "Calendar"

    Binding { target: root.model; property: "day"; value: root.day }
    Binding { target: root.model; property: "earliest"; value: root.earliest }
    Binding { target: root.model; property: "focused"; value: root.activeFocus }
    Connections {
        target: root.model
        function onDayChanged() {
            if (root.day.getTime() !== root.model.day.getTime())
                root.day = root.model.day
        }
        function onFocusedChanged() {
            if (root.model.focused && !root.activeFocus)
                root.forceActiveFocus()
        }
    }
    Keys.onPressed: event => { event.accepted = root.model.handleKey(event.key) }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Lu.colors.well
    }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        Row {
            id: header
            width: parent.width
            height: 30
            spacing: 4
            LuText {
                id: title
                x: 6
                width: parent.width - 6 - 2 * 30 - 2 * 4
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                style: Lu.text.subStrong
                text: root.model.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: [-1, 1]
                PressScale {
                    id: chevron
                    required property int modelData
                    pressedScale: 0.9
                    width: 30
                    height: 30
                    focusPolicy: Qt.NoFocus
                    enabled: modelData > 0 || root.model.canGoBack
                    Accessible.name: modelData < 0 ? "Previous month" : "Next month"
                    onClicked: root.model.shiftMonth(modelData)
                    contentItem: Item {
                        Glyph {
                            anchors.centerIn: parent
                            name: chevron.modelData < 0 ? "chevron.left" : "chevron.right"
                            size: 13
                            weight: 700
                            color: chevron.enabled ? Lu.colors.ember : Lu.colors.mute
                        }
                    }
                }
            }
        }

        Row {
            width: parent.width
            Accessible.ignored: true
            Repeater {
                model: root.model.weekdays
                Text {
                    required property string modelData
                    width: column.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: Lu.fontFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: 11
                    font.letterSpacing: 0.4
                    color: Lu.colors.mute
                    Accessible.ignored: true
                }
            }
        }

        // The grid of the shown month; a change of month pushes the new grid
        // in from the side it lies on (a cross-fade with reduce motion).
        Item {
            id: stage
            width: parent.width
            height: 6 * 38 + 5 * 2
            clip: true

            property bool ready: false
            Component.onCompleted: ready = true

            MonthGridView {
                id: leaving
                width: stage.width
                visible: false
                calendar: root.model
                frozen: true
            }
            MonthGridView {
                id: current
                width: stage.width
                calendar: root.model
                cells: root.model.cells
            }

            Connections {
                target: root.model
                function onMonthChanged() {
                    // Only a month change on screen moves; the first month just shows.
                    if (!stage.ready || !root.visible || !root.Window.window || !root.Window.window.visible)
                        return
                    leaving.cells = current.cells
                    leaving.visible = true
                    slide.restart()
                }
            }
            ParallelAnimation {
                id: slide
                readonly property real distance: Lu.reduceMotion ? 0 : stage.width * (root.model.forward ? 1 : -1)
                readonly property int length: Lu.reduceMotion ? 150 : Lu.motion.spring.duration
                onStopped: { leaving.visible = false; leaving.x = 0; current.x = 0; current.opacity = 1 }
                NumberAnimation { target: current; property: "x"; from: slide.distance; to: 0; duration: slide.length
                    easing.type: Lu.reduceMotion ? Easing.OutQuad : Easing.BezierSpline
                    easing.bezierCurve: Lu.motion.spring.curve }
                NumberAnimation { target: leaving; property: "x"; from: 0; to: -slide.distance; duration: slide.length
                    easing.type: Lu.reduceMotion ? Easing.OutQuad : Easing.BezierSpline
                    easing.bezierCurve: Lu.motion.spring.curve }
                NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: slide.length; easing.type: Easing.OutQuad }
                NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: slide.length; easing.type: Easing.OutQuad }
            }
        }
    }
}
