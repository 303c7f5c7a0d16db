import QtQuick
import Lurra.Design
import Lurra.UI

// One calendar; the test hands it its rules (a fixed today and language).
Item {
    width: 380
    height: 380
    property alias calendar: calendar
    MonthCalendar {
        id: calendar
        objectName: "calendar"
        x: 20
        y: 20
        width: 340
    }
}
