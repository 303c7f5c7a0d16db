import QtQuick
import Lurra.Sheets

// The share sheet over the main shell, for the project the router's sheet
// names. Made by the sheet host, whose context names the home view (`view`).
ShareProjectSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newShare(sheet)
    // qmllint enable unqualified
}
