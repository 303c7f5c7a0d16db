import QtQuick
import Lurra.Sheets

// The new project sheet over the main shell, with the suggestion the router's
// sheet names. Made by the sheet host, whose context names the home view
// (`view`).
NewProjectSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newNewProject(sheet)
    // qmllint enable unqualified
}
