pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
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
        Loader {
            id: content
            objectName: "searchContent"
            width: scroll.columnWidth
            sourceComponent: view.model.content === "idle" ? idle
                           : view.model.content === "answer" ? answer
                           : view.model.content === "error" ? failure : loading

            // A new answer (another query, intent or scope) is built anew, so
            // its rows enter again; the same one is updated in place.
            property string identity: view.model.answerIdentity
            onIdentityChanged: {
                if (sourceComponent === answer && identity !== "") {
                    sourceComponent = null
                    sourceComponent = answer
                }
            }
        }
    }

    Component {
        id: idle
        Rise {
            delay: 0
            distance: 16
            duration: 0.42
            SearchIdle {
                width: scroll.columnWidth
                model: view.model
            }
        }
    }
    Component {
        id: answer
        SearchAnswer {
            model: view.model
        }
    }
    Component {
        id: failure
        Column {
            Item { width: 1; height: 24 }
            ErrorBox {
                objectName: "searchError"
                width: scroll.columnWidth
                hasError: true
                code: view.model.failureCode
                status: view.model.failureStatus
                titleOverride: "Couldn’t search just now"
                retrying: view.model.searching
                onRetry: view.model.retry()
            }
        }
    }
    Component {
        id: loading
        SearchLoading {}
    }

    Connections {
        target: view.model
        function onFocusRequested() { field.focusField() }
    }

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()
}
