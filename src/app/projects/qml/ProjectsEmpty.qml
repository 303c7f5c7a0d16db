pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The Projects tab before there are projects: "Group your saves", the three
// template rows, "Something else" (the new-project sheet), and Zib's word on
// how many projects there are now.
ScreenScroll {
    id: scroll

    required property ProjectsEmptyModel model

    objectName: "projectsEmpty"
    maxWidth: model.maxWidth

    ScreenTitle {
        width: scroll.columnWidth
        title: scroll.model.title
        subtitle: scroll.model.subtitle
    }
    Item { width: 1; height: 28 }
    Column {
        width: scroll.columnWidth
        spacing: 6
        LuText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: Lu.text.title
            text: scroll.model.heading
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        LuText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: Lu.text.sub
            color: Lu.colors.secondary
            text: scroll.model.message
            wrapMode: Text.Wrap
        }
    }
    Item { width: 1; height: 22 }
    Column {
        width: scroll.columnWidth
        spacing: 12
        Repeater {
            model: scroll.model.templates
            TemplateRow {
                required property var modelData
                objectName: "template" + modelData.name
                width: scroll.columnWidth
                name: modelData.name
                created: modelData.created
                busy: modelData.busy
                caption: modelData.caption
                accessibleLabel: modelData.accessibleLabel
                onClicked: scroll.model.press(modelData.name)
            }
        }
        PressScale {
            id: somethingElse
            objectName: "somethingElse"
            width: scroll.columnWidth
            height: 52
            pressedScale: 0.98
            Accessible.role: Accessible.Button
            Accessible.name: scroll.model.somethingElseName
            onClicked: scroll.model.somethingElse()
            background: LuDashed {
                radius: 20
                color: Lu.colors.dash
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "plus"
                    size: 13
                    weight: 600
                    color: Lu.colors.secondary
                }
                LuText {
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.ignored: true
                    style: Lu.text.subStrong
                    color: Lu.colors.secondary
                    text: scroll.model.somethingElseText
                }
            }
        }
    }
    Item { width: 1; height: 22 }
    ZibBubble {
        objectName: "projectsBubble"
        width: scroll.columnWidth
        size: 40
        text: scroll.model.bubbleText
    }
}
