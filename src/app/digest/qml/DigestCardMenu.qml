import QtQuick
import QtQuick.Controls
import Lurra.Digest

// A pick's context menu: open it (its picture or its link) and its details.
Menu {
    id: root

    required property DigestCardModel card

    MenuItem {
        text: root.card.sourceLabel
        Accessible.name: text
        onTriggered: root.card.open()
    }
    MenuItem {
        text: root.card.detailsText
        Accessible.name: text
        onTriggered: root.card.showDetails()
    }
}
