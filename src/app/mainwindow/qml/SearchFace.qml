import QtQuick
import Lurra.Search

// The search screen of the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
SearchView {
    id: search
    // qmllint disable unqualified
    model: view.home.newSearch(search)
    // qmllint enable unqualified
}
