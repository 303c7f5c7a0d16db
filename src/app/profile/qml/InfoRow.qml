import QtQuick
import Lurra.Design
import Lurra.UI

// A read-only fact: the label at the left, the value at the right (one line,
// selectable so it can be copied), a placeholder bar while the value is
// undefined; what the caller puts inside (an icon) stands before the value
// while `iconShown`. One accessible element: the label, then the value.
Item {
    id: row

    property string label
    // undefined: still loading.
    property var value
    readonly property bool hasValue: value !== undefined && value !== null
    property bool iconShown
    default property alias icon: iconRow.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 28
    Accessible.role: Accessible.StaticText
    Accessible.name: hasValue ? label + ", " + value : label

    LuText {
        id: labelText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        style: Lu.text.subStrong
        text: row.label
        Accessible.ignored: true
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Row {
            id: iconRow
            anchors.verticalCenter: parent.verticalCenter
            visible: row.iconShown
        }
        TextEdit {
            id: valueText
            objectName: "infoValue"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.hasValue
            width: Math.min(implicitWidth, row.width - labelText.implicitWidth - 16 - 16 - 8
                            - (iconRow.visible ? iconRow.width + 12 : 0))
            clip: true
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: true
            wrapMode: TextEdit.NoWrap
            textFormat: TextEdit.PlainText
            text: row.hasValue ? row.value : ""
            color: Lu.colors.secondary
            selectionColor: Lu.colors.tint
            selectedTextColor: Lu.colors.ink
            font.family: Lu.fontFamily
            font.weight: Lu.text.sub.fontWeight
            font.pixelSize: Lu.text.sub.size
            font.letterSpacing: Lu.text.sub.tracking
            Accessible.ignored: true
        }
        SkeletonText {
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.hasValue
            textStyle: "sub"
            lineWidth: 120
            width: 120
        }
    }
}
