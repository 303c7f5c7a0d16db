import QtQuick
import Lurra.Projects

// A project's page in the projects tab, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
ProjectPageView {
    id: page
    // qmllint disable unqualified
    model: view.home.newProjectPage(page)
    // qmllint enable unqualified
}
