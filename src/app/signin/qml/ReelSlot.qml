import QtQuick
import Lurra.Design

// Where the demo reel plays beside the sign-in card. Until the reel is
// built this is its area on the plain page colour, and nothing else.
Rectangle {
    objectName: "reelSlot"
    color: Lu.colors.paper
    clip: true
    Accessible.ignored: true
}
