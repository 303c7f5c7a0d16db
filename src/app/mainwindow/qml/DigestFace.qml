import QtQuick
import Lurra.Digest

// The digest screen of the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`) it reads.
DigestView {
    id: digest
    // qmllint disable unqualified
    model: view.home.newDigest(digest)
    // qmllint enable unqualified
}
