import QtQuick
import Lurra.Details

// The details of the save the router inspects, made afresh for each save; in
// a file of its own so that the window's first frame does not wait for its
// types. Made by the home view's shell, whose names (`view`) it reads.
SaveDetailsView {
    id: details
    // qmllint disable unqualified
    model: view.home.newDetails(details)
    // qmllint enable unqualified
}
