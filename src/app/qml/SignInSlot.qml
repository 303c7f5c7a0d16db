import QtQuick
import Lurra.Design
import Lurra.App

// Stands where the sign-in screen goes until it is part of this build: it
// says so, and shows the notice the sign-in screen would show.
Rectangle {
    id: slot

    // Set by the home view once it has made this face.
    property HomeModel home: null

    color: Lu.colors.paper
    Accessible.role: Accessible.Pane
    Accessible.name: "Sign in"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        spacing: 12

        LuText {
            width: parent.width
            style: Lu.text.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Sign in to Lurra"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LuText {
            width: parent.width
            style: Lu.text.sub
            color: Lu.colors.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "The sign-in screen is not part of this build yet."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        LuText {
            width: parent.width
            visible: slot.home !== null && slot.home.notice !== ""
            style: Lu.text.sub
            color: Lu.colors.emberDark
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: slot.home ? slot.home.notice : ""
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
