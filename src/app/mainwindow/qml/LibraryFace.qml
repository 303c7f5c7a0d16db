import QtQuick
import Lurra.Library

// The library screen of the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
LibraryView {
    id: library
    // qmllint disable unqualified
    model: view.home.newLibrary(library)
    // qmllint enable unqualified
}
