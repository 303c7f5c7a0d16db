import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Projects

// The service's suggested project: Zib, "Zib found … saves for a … project"
// over the suggestion's summary, and "Create", which opens the new-project
// sheet with the suggestion's name and saves.
Rectangle {
    id: row

    required property ProjectsModel model

    implicitHeight: Math.max(40, texts.implicitHeight, create.implicitHeight) + 28
    radius: 20
    color: Lu.colors.tint

    Zib {
        id: zib
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        mood: Zib.Awake
        bob: true
        land: false
        sparks: false
        glow: false
        Accessible.ignored: true
    }
    Column {
        id: texts
        anchors.left: zib.right
        anchors.leftMargin: 14
        anchors.right: create.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        LuText {
            objectName: "suggestionTitle"
            width: parent.width
            style: Lu.text.subStrong
            text: row.model.suggestionTitle
            wrapMode: Text.Wrap
        }
        LuText {
            objectName: "suggestionSummary"
            width: parent.width
            style: Lu.text.caption
            color: Lu.colors.emberDark
            text: row.model.suggestionSummary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    InkPillStyle {
        id: create
        objectName: "suggestionCreate"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: row.model.suggestionButton
        Accessible.name: row.model.suggestionButtonName
        onClicked: row.model.createSuggestion()
    }
}
