import QtQuick
import Lurra.Library

// The saves of a screen as a masonry of tiles, as wide as it is given and as
// tall as its columns; tiles exist only near the visible part of `viewport`
// (the screen's scroller).
MasonryGrid {
    id: grid

    objectName: "masonry"
    height: implicitHeight
    delegate: Component {
        SaveTile {}
    }
}
