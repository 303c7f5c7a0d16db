import QtQuick
import Lurra.Design
import Lurra.App

// The window's content by the home model's face: the page colour alone while
// the stored session is read, then the sign-in screen or the main shell.
Rectangle {
    id: view

    required property HomeModel home

    color: Lu.colors.paper

    Loader {
        anchors.fill: parent
        active: view.home.face !== HomeModel.Blank
        sourceComponent: view.home.face === HomeModel.SignedIn ? shellFace : signInFace
        onLoaded: item.home = view.home
    }

    Component {
        id: signInFace

        SignInSlot {}
    }

    Component {
        id: shellFace

        MainShellSlot {}
    }
}
