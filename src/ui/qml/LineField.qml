import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// The one-line text field every screen styles as its own (padding, font,
// background). What is typed or pasted into it never holds a line break or
// a tab: each becomes a space as it comes in, before the field's own
// onTextEdited handlers read the text (Return is the field's accept and a
// Tab key moves the focus on, as in every one-line field). The text is
// edited in place, so a `text` binding of the screen stays. It draws its
// placeholder itself, as plain text in its font:
//
//   LineField { text: model.name; placeholderText: "Garden"; onTextEdited: model.name = text }
T.TextField {
    id: field

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    verticalAlignment: TextInput.AlignVCenter
    font.family: Lu.fontFamily
    color: Lu.colors.ink
    selectionColor: Lu.colors.tint
    selectedTextColor: Lu.colors.ink
    placeholderTextColor: Lu.colors.placeholder
    Accessible.role: Accessible.EditableText

    onTextEdited: {
        const clean = SingleLine.clean(field.text)
        if (clean === field.text)
            return
        const at = SingleLine.clean(field.text.substring(0, field.cursorPosition)).length
        field.remove(0, field.length)
        field.insert(0, clean)
        field.cursorPosition = at
    }

    Text {
        id: placeholder
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        verticalAlignment: field.verticalAlignment
        horizontalAlignment: field.horizontalAlignment
        visible: field.text === "" && field.preeditText === "" && field.placeholderText !== ""
        text: field.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.font
        color: field.placeholderTextColor
        Accessible.ignored: true
    }
}
