pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.Details

// The details while the save is on its way: the header and a shimmering
// outline of the sections, read out as "Loading the details".
ColumnLayout {
    id: loading

    signal closeRequested()

    spacing: 0

    DetailsHeader {
        Layout.topMargin: 44
        Layout.fillWidth: true
        onCloseRequested: loading.closeRequested()
    }
    ColumnLayout {
        objectName: "detailsSkeleton"
        Layout.fillWidth: true
        spacing: 0
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading the details"

        Skeleton {
            Layout.topMargin: 14
            Layout.preferredWidth: 360
            Layout.preferredHeight: 200
            radius: 20
        }
        SkeletonText {
            Layout.topMargin: 18
            Layout.preferredWidth: 90
            textStyle: "eyebrow"
            lineWidth: 90
        }
        SkeletonText {
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            Layout.preferredWidth: 280
            textStyle: "title"
            lineWidth: 280
        }
        Skeleton {
            Layout.topMargin: 16
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            radius: 16
        }
        Row {
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            Accessible.ignored: true
            QuickActionLabel { icon: "checkmark"; tint: Lu.colors.ember }
            QuickActionLabel { label: "Share"; icon: "square.and.arrow.up"; tint: Lu.colors.ink }
            QuickActionLabel { label: "Delete"; icon: "trash"; tint: Lu.colors.emberDark }
        }
        SectionHeading {
            Layout.topMargin: 24
            Layout.fillWidth: true
            title: "Why you saved it"
        }
        Row {
            id: chips
            Layout.topMargin: 10
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: ["Buy", "Visit", "Try", "Inspire"]
                Chip {
                    required property string modelData
                    width: (chips.width - 24) / 4
                    height: 44
                    label: modelData
                    style: "ink"
                    size: "md"
                    flex: true
                    enabled: false
                    Accessible.ignored: true
                }
            }
        }
        InsetFrame {
            Layout.topMargin: 10
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 14
            fill: Lu.colors.card
            stroke: Lu.colors.line
            SkeletonText {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 170
                textStyle: "sub"
                lineWidth: 170
            }
        }
        SectionHeading {
            Layout.topMargin: 24
            Layout.fillWidth: true
            title: "When"
        }
        MomentChip {
            Layout.topMargin: 10
            label: "Remind me"
            symbol: "bell"
            enabled: false
            Accessible.ignored: true
        }
        SkeletonText {
            Layout.topMargin: 8
            Layout.preferredWidth: 230
            textStyle: "caption"
            lineWidth: 230
        }
        SectionHeading {
            Layout.topMargin: 24
            Layout.fillWidth: true
            title: "Project"
        }
        Row {
            Layout.topMargin: 12
            Layout.bottomMargin: 2
            spacing: 8
            Repeater {
                model: [128, 112, 96]
                Skeleton {
                    required property int modelData
                    width: modelData
                    height: 52
                    radius: 16
                }
            }
        }
        SkeletonText {
            Layout.topMargin: 28
            Layout.fillWidth: true
            textStyle: "caption"
            lineWidth: 120
            alignment: Qt.AlignHCenter
        }
    }
}
