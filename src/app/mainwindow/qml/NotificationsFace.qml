import QtQuick
import Lurra.Profile

// The notifications sheet, over the main shell. Made by the sheet host, whose context names the
// home view (`view`).
NotificationsSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newNotifications(sheet)
    // qmllint enable unqualified
}
