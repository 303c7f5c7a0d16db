import QtQuick
import Lurra.Sheets

// The project date sheet: the day picker for one project's day, nothing
// around it. Its model sets or clears the date and closes the sheet.
//
//   ProjectDateSheet { model: home.newProjectDate(sheet) }
FocusScope {
    id: sheet

    required property ProjectDateModel model

    objectName: "projectDateSheet"
    implicitWidth: picker.implicitWidth
    implicitHeight: picker.implicitHeight
    width: implicitWidth
    height: implicitHeight

    DayPicker {
        id: picker
        focus: true
        model: sheet.model.picker
    }
}
