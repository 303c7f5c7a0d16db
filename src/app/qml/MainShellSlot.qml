import QtQuick
import Lurra.Design
import Lurra.App

// Stands where the signed-in main shell goes until it is part of this build:
// it says so and names who is signed in and the tab the router selected.
Rectangle {
    id: slot

    // Set by the home view once it has made this face.
    property HomeModel home: null

    readonly property var tabTitles: ({
        library: "Library",
        projects: "Projects",
        digest: "Digest",
        search: "Search",
        profile: "Profile"
    })

    color: Lu.colors.paper
    Accessible.role: Accessible.Pane
    Accessible.name: "Main window"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        spacing: 12

        LuText {
            objectName: "tabTitle"
            width: parent.width
            style: Lu.text.title
            horizontalAlignment: Text.AlignHCenter
            text: slot.home ? (slot.tabTitles[slot.home.tab] || "") : ""
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LuText {
            width: parent.width
            style: Lu.text.sub
            color: Lu.colors.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Signed in as " + (slot.home ? slot.home.email : "") + ". The library screens are not part of this build yet."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
