import QtQuick
import Lurra.Design

// Hours and minutes as two small fields, "09 : 30", in the ember colour:
// type a number (it takes effect on Return, Tab or leaving the field), or
// step it with the Up and Down keys or the wheel. Emits `edited` with the
// new time; shows `hour` and `minute` again afterwards, so it always shows
// what its owner holds. To a screen reader each field is a spin box with
// its number as its value.
Row {
    id: field

    property int hour
    property int minute
    signal edited(int hour, int minute)

    spacing: 2
    Accessible.role: Accessible.Grouping
    Accessible.name: "Time"

    component Part: Rectangle {
        id: part
        property int number
        property int largest
        property string spoken
        signal picked(int number)
        function step(by: int) {
            part.picked((part.number + by + part.largest + 1) % (part.largest + 1))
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
            text: (part.number < 10 ? "0" : "") + part.number
            activeFocusOnTab: true
            Accessible.role: Accessible.SpinBox
            Accessible.name: part.spoken
            // What a screen reader reads as the field's value (and may set).
            property int value: part.number
            readonly property int from: 0
            readonly property int to: part.largest
            readonly property int stepSize: 1
            onValueChanged: {
                if (value === part.number)
                    return
                const wanted = Math.max(0, Math.min(value, part.largest))
                value = Qt.binding(() => part.number)
                part.picked(wanted)
            }
            function commit() {
                const typed = parseInt(input.text, 10)
                if (!isNaN(typed) && typed !== part.number)
                    part.picked(Math.min(typed, part.largest))
                input.text = Qt.binding(() => (part.number < 10 ? "0" : "") + part.number)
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
        largest: 23
        number: field.hour
        onPicked: number => field.edited(number, field.minute)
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
        largest: 59
        number: field.minute
        onPicked: number => field.edited(field.hour, number)
    }
}
