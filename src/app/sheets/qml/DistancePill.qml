import QtQuick
import Lurra.Design

// A small tinted capsule with a short text (how far away a day is), 28
// high, its width following the text; a new text cross-fades with the old
// over 0.2 s (at once with reduce motion).
Rectangle {
    id: pill

    property string text

    implicitWidth: shown.implicitWidth + 20
    implicitHeight: 28
    radius: height / 2
    color: Lu.colors.tint
    baselineOffset: shown.y + shown.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    LuText {
        id: leaving
        anchors.centerIn: parent
        style: Lu.text.captionStrong
        color: Lu.colors.emberDark
        opacity: 0
        Accessible.ignored: true
    }
    LuText {
        id: shown
        anchors.centerIn: parent
        style: Lu.text.captionStrong
        color: Lu.colors.emberDark
        text: pill.text
        Accessible.ignored: true
    }

    property string previous: text
    onTextChanged: {
        if (!Lu.reduceMotion && previous !== "") {
            leaving.text = previous
            fade.restart()
        }
        previous = text
    }
    ParallelAnimation {
        id: fade
        LuEaseAnimation { target: leaving; property: "opacity"; from: 1; to: 0; length: 200 }
        LuEaseAnimation { target: shown; property: "opacity"; from: 0; to: 1; length: 200 }
    }
}
