import QtQuick
import Lurra.Design
import Lurra.UI

// The save preview without and with a save, reading, and two capture forms.
Item {
    width: 900
    height: 560
    property alias withSave: withSave

    Column {
        x: 20
        y: 20
        spacing: 16
        width: 400
        SavePreview {
            objectName: "empty"
            width: 400
            preview.fallbackTitle: "Your save"
        }
        SavePreview {
            id: withSave
            objectName: "withSave"
            width: 400
            preview.fallbackTitle: "example.com"
        }
        SavePreview {
            objectName: "reading"
            width: 400
            reading: true
            preview.fallbackTitle: "Reading the page…"
        }
        CaptureForm {
            objectName: "fresh"
            width: 400
        }
    }
    CaptureForm {
        objectName: "filled"
        x: 460
        y: 20
        width: 420
        intent: "Buy"
        note: "A linen armchair for the balcony corner, the one with the oak legs"
        when: "Payday"
        projects: [{ id: "p1", name: "Balcony" }, { id: "p2", name: "Lisbon in May" }, { id: "p3", name: "Reading list" }]
        projectId: "p2"
    }
}
