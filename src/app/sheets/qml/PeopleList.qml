pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The people of a shared project: "People" with the count against the
// capacity, then a card of one row per person (avatar, name, role or joining
// day) with "Remove" on the rows the owner may remove.
//
//   PeopleList { model: share; width: … }
Column {
    id: section

    required property ShareProjectModel model

    spacing: 10

    Item {
        width: section.width
        height: heading.implicitHeight

        LuText {
            id: heading
            text: "People"
            style: Lu.text.captionStrong
            color: Lu.colors.secondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SkeletonText {
            anchors.right: parent.right
            anchors.baseline: heading.baseline
            visible: !section.model.projectShown
            textStyle: "caption"
            width: 36
            lineWidth: 36
        }
        LuText {
            objectName: "peopleCount"
            anchors.right: parent.right
            anchors.baseline: heading.baseline
            visible: section.model.projectShown
            text: section.model.countText
            style: Lu.text.caption
            color: Lu.colors.secondary
        }
    }

    LuCard {
        width: section.width
        radius: 20
        padding: 0

        Column {
            width: section.width

            Repeater {
                model: section.model.people

                Column {
                    id: entry

                    required property var modelData

                    width: section.width

                    Item {
                        objectName: "personRow"
                        width: section.width
                        height: Math.max(36, names.implicitHeight) + 24
                        Accessible.role: Accessible.ListItem
                        Accessible.name: entry.modelData.nameLine + ", " + entry.modelData.secondLine

                        Avatar {
                            id: avatar
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            size: 36
                            person: ({ id: entry.modelData.id, name: entry.modelData.name })
                            me: entry.modelData.me
                        }
                        Column {
                            id: names
                            anchors.left: avatar.right
                            anchors.leftMargin: 12
                            anchors.right: remove.visible ? remove.left : parent.right
                            anchors.rightMargin: remove.visible ? 12 : 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1

                            LuText {
                                width: parent.width
                                text: entry.modelData.nameLine
                                style: Lu.text.subStrong
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.ignored: true
                            }
                            LuText {
                                width: parent.width
                                text: entry.modelData.secondLine
                                style: Lu.text.caption
                                color: Lu.colors.secondary
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                        InkPillStyle {
                            id: remove
                            objectName: "removeButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            visible: entry.modelData.removable
                            outline: true
                            text: "Remove"
                            Accessible.name: entry.modelData.removeLabel
                            onClicked: section.model.remove(entry.modelData.id)
                        }
                    }
                    RowDivider {
                        width: section.width
                        visible: entry.modelData.divider
                    }
                }
            }
        }
    }
}
