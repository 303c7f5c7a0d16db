import QtQuick
import QtQuick.Templates as T
import Lurra.Design

// The page every project sheet is drawn on, and the keys every sheet answers.
//
//   SheetFrame {
//       frameWidth: 440                 // the sheet's width; padding lies inside it
//       frameHeight: 560                // optional: a fixed height (content sits at the top)
//       defaultButton: createButton     // Return and Enter press it, while it is enabled
//       cancelButton: notNowButton      // Escape presses it, while it is enabled
//       holdsInput: model.holdsInput    // picks or typed text: a click beside the sheet keeps it
//       Column { … }                    // the content: frameWidth − 2 × sidePadding wide
//   }
//
// Look: the content padded 24 at the sides and 22 at the top and bottom
// (sidePadding, endPadding), on the paper colour, in a frame exactly
// `frameWidth` wide and as tall as the padded content or `frameHeight`. The
// paper's corners follow the sheet host's card (`radius`); no title, shadow
// or border of its own.
//
// Keys, for the whole sheet (the frame takes keyboard focus when shown):
// - Return or Enter presses `defaultButton`, once a press (held keys do not
//   repeat it); a disabled or hidden default button ignores it, so a button
//   that is disabled while its work runs cannot start it twice.
// - Escape presses `cancelButton`. Without one, or while it is disabled,
//   Escape is left to whatever holds the frame: the sheet host then closes
//   the sheet without an answer.
// - A control inside that acts on Return itself takes the key and the
//   default action does not run as well: a text field does so with
//   `Keys.onReturnPressed` / `Keys.onEnterPressed` (a TextInput's
//   `onAccepted` alone passes the key on, so act there only on what the
//   default button should do anyway). A multi-line text takes Return for its
//   new line.
FocusScope {
    id: frame

    property real frameWidth: 440
    // Negative: as tall as the padded content.
    property real frameHeight: -1
    property real sidePadding: 24
    property real endPadding: 22
    property real radius: 24
    property T.AbstractButton defaultButton: null
    property T.AbstractButton cancelButton: null
    // The sheet holds what the person picked or typed: the sheet host does
    // not close it for a click beside it.
    property bool holdsInput: false
    default property alias content: body.data
    // The width the content gets.
    readonly property real contentWidth: frameWidth - 2 * sidePadding

    implicitWidth: frameWidth
    implicitHeight: frameHeight >= 0 ? frameHeight : body.childrenRect.height + 2 * endPadding
    width: implicitWidth
    height: implicitHeight
    focus: true

    function usable(button: T.AbstractButton): bool {
        return button !== null && button.enabled && button.visible
    }

    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (!plain)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (!event.isAutoRepeat && frame.usable(frame.defaultButton))
                frame.defaultButton.clicked()
        } else if (event.key === Qt.Key_Escape && frame.usable(frame.cancelButton)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                frame.cancelButton.clicked()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: frame.radius
        color: Lu.colors.paper
    }

    Item {
        id: body
        x: frame.sidePadding
        y: frame.endPadding
        width: frame.contentWidth
        height: frame.frameHeight >= 0 ? frame.frameHeight - 2 * frame.endPadding : childrenRect.height
    }
}
