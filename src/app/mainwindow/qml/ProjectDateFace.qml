import QtQuick
import Lurra.Sheets

// The project date sheet over the main shell, for the project the router's
// sheet names. Made by the sheet host, whose context names the home view
// (`view`).
ProjectDateSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newProjectDate(sheet)
    // qmllint enable unqualified
}
