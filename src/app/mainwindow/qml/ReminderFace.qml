import QtQuick
import Lurra.Profile

// The reminder sheet of the save the router's sheet names, over the main
// shell. Made by the sheet host, whose context names the home view (`view`).
ReminderSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newReminder(sheet)
    // qmllint enable unqualified
}
