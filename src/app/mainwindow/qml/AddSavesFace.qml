import QtQuick
import Lurra.Sheets

// The add-saves sheet over the main shell, for the project the router's
// sheet names. Made by the sheet host, whose context names the home view
// (`view`).
AddSavesSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newAddSaves(sheet)
    // qmllint enable unqualified
}
