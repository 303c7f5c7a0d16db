pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// "By continuing you agree to the Terms and Privacy Policy. Your saves stay
// private.", wrapped word by word; the two links open in the browser and are
// reached with Tab like any other control.
Flow {
    id: root

    required property SignInModel model

    spacing: space.advanceWidth
    Accessible.role: Accessible.StaticText
    Accessible.name: model.termsText

    TextMetrics {
        id: space
        font.family: Lu.fontFamily
        font.pixelSize: Lu.text.caption.size
        text: " "
    }

    Repeater {
        model: root.model.termsWords
        delegate: Row {
            required property var modelData
            Repeater {
                model: parent.modelData.pieces
                delegate: LuText {
                    id: piece
                    required property var modelData
                    readonly property bool isLink: modelData.link !== ""
                    style: Lu.text.caption
                    text: modelData.text
                    color: isLink ? Lu.colors.ink : Lu.colors.secondary
                    font.underline: isLink && (hover.hovered || activeFocus)
                    activeFocusOnTab: isLink
                    Accessible.role: isLink ? Accessible.Link : Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !isLink
                    Accessible.onPressAction: open()
                    Keys.onReturnPressed: open()
                    Keys.onEnterPressed: open()
                    Keys.onSpacePressed: open()
                    function open() {
                        if (isLink)
                            root.model.openLink(modelData.link)
                    }
                    FocusRing {
                        cornerRadius: 3
                        spread: 2
                        shown: piece.activeFocus
                    }
                    HoverHandler {
                        id: hover
                        enabled: piece.isLink
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        enabled: piece.isLink
                        onTapped: piece.open()
                    }
                }
            }
        }
    }
}
