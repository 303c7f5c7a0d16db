import QtQuick
import Lurra.Profile

// The digest slot sheet, over the main shell. Made by the sheet host, whose context names the
// home view (`view`).
DigestSlotSheet {
    id: sheet
    // qmllint disable unqualified
    model: view.home.newDigestSlot(sheet)
    // qmllint enable unqualified
}
