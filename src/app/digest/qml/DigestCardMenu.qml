import QtQuick
import Lurra.UI
import Lurra.Digest

// A pick's context menu, in the application's look: open it (its picture or
// its link) and its details.
LuMenu {
    id: root

    required property DigestCardModel card

    LuMenuItem {
        text: root.card.sourceLabel
        onTriggered: root.card.open()
    }
    LuMenuItem {
        text: root.card.detailsText
        onTriggered: root.card.showDetails()
    }
}
