import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Search

// One search hit: the picture, the title with the query's words marked, the
// text that matched (after the name of its field) or the source line, the
// facts line, and the circle button that opens the link or the picture.
// Clicking anywhere else opens the save's details.
Item {
    id: root

    required property SearchViewModel screen
    required property int row
    // The hit's roles (SearchHitList): title and snippet are escaped markup.
    required property var hit
    // The roles as the row reads them, copied out of the hit: a row on its
    // way out, whose hit the list has already taken back (a property holding
    // the gone object reads null, and nothing tells the readers), reads
    // blanks until it goes.
    readonly property var h: root.hit ? ({
        title: root.hit.title, snippet: root.hit.snippet, spark: root.hit.spark, meta: root.hit.meta,
        intent: root.hit.intent, project: root.hit.project, shared: root.hit.shared, addedBy: root.hit.addedBy,
        similar: root.hit.similar, tone: root.hit.tone, picture: root.hit.picture,
        topAligned: root.hit.topAligned, accessibleName: root.hit.accessibleName, sourceLabel: root.hit.sourceLabel
    }) : ({
        title: "", snippet: "", spark: false, meta: "", intent: "", project: "", shared: false,
        addedBy: "", similar: false, tone: "", picture: "", topAligned: false, accessibleName: "",
        sourceLabel: ""
    })

    implicitHeight: Math.max(56, texts.implicitHeight) + 24

    PressScale {
        id: main
        objectName: "searchRow"
        x: 0
        y: 12
        width: parent.width - circle.width - 12
        height: parent.height - 24
        pressedScale: 0.985
        Accessible.role: Accessible.Button
        Accessible.name: root.h.accessibleName
        Accessible.description: "Shows the details"
        onClicked: root.screen.showDetails(root.row)

        ToneImage {
            id: picture
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
            tone: root.h.tone
            url: root.h.picture
            radius: 12
            topAligned: root.h.topAligned
            blur: false
            maxPixel: 160
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            x: picture.width + 12
            width: parent.width - x
            spacing: 2

            Text {
                objectName: "rowTitle"
                width: parent.width
                text: root.h.title
                textFormat: Text.StyledText
                font.family: Lu.fontFamily
                font.weight: Lu.text.subStrong.fontWeight
                font.pixelSize: Lu.text.subStrong.size
                color: Lu.colors.ink
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Row {
                width: parent.width
                visible: root.h.snippet !== ""
                spacing: 5
                SparkShape {
                    id: spark
                    visible: root.h.spark
                    y: 3
                    width: 10
                    height: 10
                    color: Lu.colors.ember
                }
                Text {
                    objectName: "rowSnippet"
                    width: parent.width - (spark.visible ? spark.width + 5 : 0)
                    text: root.h.snippet
                    textFormat: Text.StyledText
                    font.family: Lu.fontFamily
                    font.weight: Lu.text.caption.fontWeight
                    font.pixelSize: Lu.text.caption.size
                    color: Lu.colors.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            LuText {
                objectName: "rowMeta"
                width: parent.width
                visible: root.h.snippet === ""
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: root.h.meta
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Item {
                width: parent.width
                height: facts.height + 3
                Row {
                    id: facts
                    objectName: "rowFacts"
                    y: 3
                    spacing: 4
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.micro
                        color: Lu.colors.secondary
                        text: root.h.intent
                        Accessible.ignored: true
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.h.project !== ""
                        style: Lu.text.micro
                        color: Lu.colors.secondary
                        text: "·"
                        Accessible.ignored: true
                    }
                    Glyph {
                        objectName: "sharedMark"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.h.project !== "" && root.h.shared
                        width: 11
                        height: 9
                        name: "person.2"
                        size: 9
                        color: Lu.colors.secondary
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.h.project !== ""
                        style: Lu.text.micro
                        color: Lu.colors.secondary
                        text: root.h.project
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.h.addedBy !== ""
                        style: Lu.text.micro
                        color: Lu.colors.secondary
                        text: root.h.addedBy
                        Accessible.ignored: true
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.h.similar
                        width: pill.width + 2
                        height: 18
                        Rectangle {
                            id: pill
                            objectName: "similarPill"
                            x: 2
                            width: similarText.implicitWidth + 14
                            height: 18
                            radius: 9
                            color: Lu.colors.tint
                            LuText {
                                id: similarText
                                anchors.centerIn: parent
                                style: Lu.text.micro
                                color: Lu.colors.emberDark
                                text: "Similar"
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }

    PressScale {
        id: circle
        objectName: "openSource"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        pressedScale: 0.9
        Accessible.role: Accessible.Button
        Accessible.name: root.h.sourceLabel
        onClicked: root.screen.openSource(root.row)

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Lu.colors.card
            border.width: 1
            border.color: Lu.colors.line
        }
        Glyph {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: "arrow.up.right"
            size: 12
            weight: 600
            color: Lu.colors.ink
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Lu.colors.lineFaint
    }
}
