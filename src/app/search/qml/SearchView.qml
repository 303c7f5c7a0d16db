import QtQuick
import Lurra.Design
import Lurra.Window
import Lurra.Search

// The Search tab: the title, the search field, the filter row and, below
// them, what the model's state asks for: recent searches and suggestions,
// placeholder rows, the answer or the error box.
Item {
    id: view

    required property SearchViewModel model

    Binding {
        target: view.model
        property: "markColor"
        value: Lu.colors.emberDark
    }

    ScreenScroll {
        id: scroll
        anchors.fill: parent
        maxWidth: 820

        LuText {
            width: scroll.columnWidth
            style: Lu.text.display
            text: "Search"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 18 }
        SearchField {
            id: field
            width: scroll.columnWidth
            model: view.model
        }
        Item { width: 1; height: 14 }
        SearchFilters {
            width: scroll.columnWidth
            model: view.model
        }
        Item { width: 1; height: 8 }
        // One of SearchIdle, SearchLoading, SearchAnswer or SearchError, as
        // the model's state says. A new answer (another query, intent or
        // scope) is built anew, so that its rows enter again; the same one
        // is updated in place.
        Loader {
            id: content
            objectName: "searchContent"
            width: scroll.columnWidth

            readonly property string shows: view.model.content
            readonly property string identity: view.model.answerIdentity
            onShowsChanged: view.showContent()
            onIdentityChanged: if (shows === "answer" && identity !== "") view.showContent()
        }
    }

    function showContent() {
        const files = { idle: "SearchIdle.qml", loading: "SearchLoading.qml",
                        answer: "SearchAnswer.qml", error: "SearchError.qml" }
        const state = view.model.content
        content.setSource(files[state], state === "loading" ? {} : { model: view.model })
    }

    Connections {
        target: view.model
        function onFocusRequested() { field.focusField() }
    }

    Component.onCompleted: {
        showContent()
        model.appeared()
    }
    Component.onDestruction: model.disappeared()
}
