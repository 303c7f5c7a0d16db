import QtQuick
import Lurra.Projects

// The projects screen of the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
ProjectsView {
    id: projects
    // qmllint disable unqualified
    model: view.home.newProjects(projects)
    // qmllint enable unqualified
}
