import QtQuick
import Lurra.Design
import Lurra.Sheets

// The head of a settings sheet: Zib, awake and still, beside the sheet's
// title over a caption line.
Row {
    id: header

    property string title
    property string caption
    // The caption's text, for a caller that animates it.
    readonly property alias captionItem: captionText

    spacing: 12

    Zib {
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        size: 44
        mood: Zib.Awake
        Accessible.ignored: true
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: header.width - 44 - header.spacing
        spacing: 2
        SheetTitle {
            width: parent.width
            text: header.title
        }
        LuText {
            id: captionText
            width: parent.width
            style: Lu.text.caption
            color: Lu.colors.secondary
            wrapMode: Text.Wrap
            text: header.caption
        }
    }
}
