import QtQuick
import Lurra.Profile

// The profile screen of the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
ProfileView {
    id: profile
    // qmllint disable unqualified
    model: view.home.newProfile(profile)
    // qmllint enable unqualified
}
