import QtQuick
import Lurra.Projects

// The invite sheet over the main shell, for the token the router's sheet
// names. Made by the sheet host, whose context names the home view (`view`).
InviteSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newInvite(sheet)
    // qmllint enable unqualified
}
