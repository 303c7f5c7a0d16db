import QtQuick
import Lurra.Design

// Hours and minutes on the interface's 12-hour clock, "7 : 00 PM", in the
// ember colour: type a number (it takes effect on Return, Tab or leaving the
// field), or step it with the Up and Down keys or the wheel; the AM/PM part
// flips with Up, Down, Space, A or P, or a click. Emits `edited` with the new
// time; shows `clockHour`, `minute` and `pm` again afterwards, so it always
// shows what its owner holds. `spoken` ("7:00 PM") is what a screen reader
// hears for the whole field, as the owner writes it elsewhere; each number
// is a spin box with its number as its value.
Row {
    id: field

    property int clockHour: 12
    property int minute
    property bool pm
    property string spoken
    signal edited(int clockHour, int minute, bool pm)

    spacing: 2
    Accessible.role: Accessible.Grouping
    Accessible.name: "Time"
    Accessible.description: spoken

    component Part: Rectangle {
        id: part
        property int number
        property int smallest
        property int largest
        property bool padded
        property string spoken
        signal picked(int number)
        function shown(n: int): string {
            return (padded && n < 10 ? "0" : "") + n
        }
        function step(by: int) {
            const range = part.largest - part.smallest + 1
            part.picked(((part.number - part.smallest + by) % range + range) % range + part.smallest)
        }
        implicitWidth: 40
        implicitHeight: 32
        radius: 8
        color: input.activeFocus ? Lu.colors.card : "transparent"
        TextInput {
            id: input
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font.family: Lu.fontFamily
            font.pixelSize: Lu.text.subStrong.size
            font.weight: Lu.text.subStrong.fontWeight
            color: Lu.colors.ember
            selectByMouse: true
            maximumLength: 2
            validator: IntValidator { bottom: 0; top: part.largest }
            text: part.shown(part.number)
            activeFocusOnTab: true
            Accessible.role: Accessible.SpinBox
            Accessible.name: part.spoken
            // What a screen reader reads as the field's value (and may set).
            property int value: part.number
            readonly property int from: part.smallest
            readonly property int to: part.largest
            readonly property int stepSize: 1
            onValueChanged: {
                if (value === part.number)
                    return
                const wanted = Math.max(part.smallest, Math.min(value, part.largest))
                value = Qt.binding(() => part.number)
                part.picked(wanted)
            }
            function commit() {
                const typed = parseInt(input.text, 10)
                if (!isNaN(typed) && typed !== part.number)
                    part.picked(Math.max(part.smallest, Math.min(typed, part.largest)))
                input.text = Qt.binding(() => part.shown(part.number))
            }
            onEditingFinished: commit()
            Keys.onReturnPressed: event => { input.commit(); event.accepted = false }
            Keys.onEnterPressed: event => { input.commit(); event.accepted = false }
            Keys.onUpPressed: part.step(1)
            Keys.onDownPressed: part.step(-1)
            onActiveFocusChanged: if (activeFocus) selectAll()
        }
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => part.step(event.angleDelta.y > 0 ? 1 : -1)
        }
    }

    Part {
        objectName: "hourField"
        spoken: "Hour"
        smallest: 1
        largest: 12
        number: field.clockHour
        onPicked: number => field.edited(number, field.minute, field.pm)
    }
    LuText {
        anchors.verticalCenter: parent.verticalCenter
        style: Lu.text.subStrong
        color: Lu.colors.ember
        text: ":"
        Accessible.ignored: true
    }
    Part {
        objectName: "minuteField"
        spoken: "Minute"
        smallest: 0
        largest: 59
        padded: true
        number: field.minute
        onPicked: number => field.edited(field.clockHour, number, field.pm)
    }
    Rectangle {
        id: meridiem
        objectName: "meridiemField"
        implicitWidth: 44
        implicitHeight: 32
        radius: 8
        color: half.activeFocus ? Lu.colors.card : "transparent"
        function flip() {
            field.edited(field.clockHour, field.minute, !field.pm)
        }
        TextInput {
            id: half
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font.family: Lu.fontFamily
            font.pixelSize: Lu.text.subStrong.size
            font.weight: Lu.text.subStrong.fontWeight
            color: Lu.colors.ember
            readOnly: true
            cursorVisible: false
            activeFocusOnTab: true
            text: field.pm ? "PM" : "AM"
            Accessible.role: Accessible.SpinBox
            Accessible.name: "AM or PM"
            Keys.onUpPressed: meridiem.flip()
            Keys.onDownPressed: meridiem.flip()
            Keys.onSpacePressed: meridiem.flip()
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_A && field.pm) || (event.key === Qt.Key_P && !field.pm)) {
                    meridiem.flip()
                    event.accepted = true
                }
            }
        }
        TapHandler {
            onTapped: {
                half.forceActiveFocus()
                meridiem.flip()
            }
        }
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: meridiem.flip()
        }
    }
}
