import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// An item of a LuMenu: its text plain (a name that looks like markup shows as
// typed), before it a symbol of Glyph when given (`glyph`), a key sequence at
// the right when given (`shortcutText`), a chevron when it opens a submenu;
// `destructive` draws it (and its symbol) in the warning colour.
T.MenuItem {
    id: control

    property string shortcutText
    property bool destructive
    property string glyph
    readonly property real glyphRoom: glyph !== "" ? 22 : 0

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 5
    bottomPadding: 5
    font.family: Lu.fontFamily
    font.pixelSize: 13
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: shortcutText

    // The texts are the item's children rather than parts of the deferred
    // contentItem, which only gives their size.
    contentItem: Item {
        implicitWidth: control.glyphRoom + title.implicitWidth + (keys.text !== "" ? keys.implicitWidth + 32 : 0)
                       + (control.subMenu ? 24 : 0)
        implicitHeight: Math.max(18, title.implicitHeight)
    }
    Glyph {
        x: control.leftPadding + (14 - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        visible: control.glyph !== ""
        name: control.glyph
        size: 14
        weight: 500
        color: title.color
    }
    Text {
        id: title
        x: control.leftPadding + control.glyphRoom
        width: control.availableWidth - control.glyphRoom
               - (keys.text !== "" ? keys.implicitWidth + 32 : (control.subMenu ? 24 : 0))
        anchors.verticalCenter: parent.verticalCenter
        text: control.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: control.font
        color: !control.enabled ? Lu.colors.mute
               : control.destructive ? Lu.colors.emberDark : Lu.colors.ink
    }
    Text {
        id: keys
        x: control.width - control.rightPadding - width
        anchors.verticalCenter: parent.verticalCenter
        text: control.shortcutText
        textFormat: Text.PlainText
        font.family: Lu.fontFamily
        font.pixelSize: 12
        color: Lu.colors.secondary
    }

    arrow: Glyph {
        x: control.width - width - 10
        y: (control.height - height) / 2
        visible: control.subMenu
        name: "chevron.right"
        size: 10
        weight: 700
        color: control.enabled ? Lu.colors.secondary : Lu.colors.mute
    }

    background: Item {
        implicitWidth: 200
        implicitHeight: 28

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Lu.colors.tint
            visible: control.highlighted && control.enabled
        }
    }
}
