import QtQuick
import Lurra.Design
import Lurra.UI

// Cards, titles, chips in every style and size, segmented chips, and a chip
// row that overflows.
Item {
    width: 720
    height: 640

    Column {
        x: 20
        y: 20
        width: 680
        spacing: 14

        ScreenTitle {
            objectName: "title"
            width: parent.width
            title: "Library"
            subtitle: "128 saves · 12 acted on"
            PillButton { text: "Save a link" }
        }
        ScreenTitle {
            objectName: "loadingTitle"
            width: parent.width
            title: "Projects"
            subtitle: "hidden while loading"
            loading: true
        }
        SectionTitle {
            objectName: "section"
            width: parent.width
            title: "This week"
            LuButton { text: "See all"; kind: "ghost"; minHeight: 32 }
        }
        Row {
            spacing: 10
            Chip { objectName: "inkOn"; label: "All"; selected: true; style: "ink" }
            Chip { objectName: "inkOff"; label: "Buy"; style: "ink" }
            Chip { objectName: "tintOn"; label: "Visit"; selected: true; style: "tint" }
            Chip { objectName: "tintOff"; label: "Try"; style: "tint" }
            Chip { objectName: "mdGlyph"; label: "New project"; size: "md"; glyph: "checkmark" }
            Chip { objectName: "md"; label: "Inspire"; size: "md" }
            Chip { objectName: "compact"; label: "Compact"; size: "compact"; style: "tint" }
        }
        Row {
            spacing: 10
            SegmentedChips {
                objectName: "segments"
                options: [{ label: "System", value: "system" }, { label: "Light", value: "light" }, { label: "Dark", value: "dark" }]
                selection: "light"
                accessibilityLabel: "Appearance"
            }
            SegmentedChips {
                objectName: "compactSegments"
                compact: true
                options: [{ label: "Grid", value: 1 }, { label: "List", value: 2 }]
                selection: 2
                accessibilityLabel: "Layout"
            }
        }
        SegmentedChips {
            objectName: "fillSegments"
            width: 500
            fill: true
            options: [{ label: "Saves", value: "s" }, { label: "Projects", value: "p" }]
            selection: "s"
            accessibilityLabel: "Scope"
        }
        ChipRow {
            objectName: "row"
            width: 420
            Repeater {
                model: ["All", "Buy", "Visit", "Try", "Inspire", "Unsorted", "Balcony", "Lisbon in May", "Reading list"]
                Chip { required property string modelData; label: modelData; selected: modelData === "All" }
            }
        }
        Row {
            spacing: 20
            LuCard {
                objectName: "card"
                radius: 20
                padding: 16
                LuText { text: "A card with its shadow"; style: Lu.text.subStrong }
            }
            Item {
                objectName: "dashed"
                width: 200
                height: 60
                LuDashed { anchors.fill: parent; radius: 20; color: Lu.colors.dash }
                LuText { anchors.centerIn: parent; text: "Drop a picture"; style: Lu.text.caption; color: Lu.colors.secondary }
            }
        }
    }
}
