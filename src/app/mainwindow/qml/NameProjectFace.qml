import QtQuick
import Lurra.Sheets

// The name project sheet over the main shell, for the save the router's
// sheet names. Made by the sheet host, whose context names the home view
// (`view`).
NameProjectSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newNameProject(sheet)
    // qmllint enable unqualified
}
