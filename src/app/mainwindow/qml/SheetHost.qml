import QtQuick

// The one place where a sheet kind meets its view. The main shell shows the
// sheet Router.sheet names in its sheet layer, on the paper colour; it asks
// `sheets` for the kind's component, and a kind without one shows the shell's
// named placeholder.
//
// To add a sheet: a face file in this module that makes the sheet view with
// its model from the home model (`view.home`, see ProjectDateFace.qml), and
// one line in `faces` below: kind (MainShellModel.sheetKind) → face file.
// Each face is compiled the first time its sheet comes up.
QtObject {
    id: host

    readonly property var faces: ({
        welcome: "WelcomeFace.qml",
        projectDate: "ProjectDateFace.qml",
        invite: "InviteFace.qml",
        share: "ShareFace.qml",
        addSaves: "AddSavesFace.qml",
        newProject: "NewProjectFace.qml",
        nameProject: "NameProjectFace.qml",
        notifications: "NotificationsFace.qml",
        digestSlot: "DigestSlotFace.qml",
        reminder: "ReminderFace.qml"
    })

    // The shell's `sheets`: kind → component.
    readonly property var sheets: {
        const made = {}
        const table = {}
        for (const kind in host.faces) {
            const url = Qt.resolvedUrl(host.faces[kind])
            Object.defineProperty(table, kind, {
                enumerable: true,
                get: () => {
                    if (!made[kind])
                        made[kind] = Qt.createComponent(url, Component.PreferSynchronous, host)
                    return made[kind]
                }
            })
        }
        return table
    }
}
