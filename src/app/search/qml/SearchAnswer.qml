pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Search

// An answer: the count line, the reading notice while the service is still
// reading saves, then one row per hit, or the no-results box.
Column {
    id: root

    required property SearchViewModel model

    spacing: 0

    Item { width: 1; height: 8 }
    LuText {
        objectName: "countLine"
        style: Lu.text.captionStrong
        color: Lu.colors.secondary
        text: root.model.countLine
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        width: 1
        height: 10
        visible: notice.visible
    }
    Rectangle {
        id: notice
        objectName: "readingNotice"
        visible: root.model.readingNotice !== ""
        width: root.width
        height: noticeRow.height + 20
        radius: 12
        color: Lu.colors.ghost
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.readingNotice

        Row {
            id: noticeRow
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 10
            Pulse {
                anchors.verticalCenter: parent.verticalCenter
                size: 7
                color: Lu.colors.ember
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 17
                style: Lu.text.caption
                color: Lu.colors.secondary
                wrapMode: Text.Wrap
                text: root.model.readingNotice
                Accessible.ignored: true
            }
        }
    }

    Repeater {
        model: root.model.hits
        Rise {
            id: entrance
            required property int index
            required property var model
            width: root.width
            height: row.implicitHeight
            delay: Math.min(index, 8) * 0.03
            distance: 10
            duration: 0.42
            SearchRow {
                id: row
                width: entrance.width
                screen: root.model
                row: entrance.index
                hit: entrance.model
            }
        }
    }

    Column {
        width: root.width
        visible: root.model.hits.count === 0
        Item { width: 1; height: 24 }
        // With a way to widen the search, and without one.
        EmptyBox {
            objectName: "noResults"
            visible: root.model.noResultsButton !== ""
            width: root.width
            illustration: "noResults"
            title: root.model.noResultsTitle
            message: root.model.noResultsMessage
            boxed: false

            PillButton {
                objectName: "widenSearch"
                outline: true
                text: root.model.noResultsButton
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: root.model.widen()
            }
        }
        EmptyBox {
            objectName: "noResults"
            visible: root.model.noResultsButton === ""
            width: root.width
            illustration: "noResults"
            title: root.model.noResultsTitle
            message: root.model.noResultsMessage
            boxed: false
        }
    }
}
