import QtQuick
import Lurra.Window
import Lurra.Projects

// The first load of the projects failed: the error's box and its retry.
ErrorBox {
    id: box

    required property ProjectsModel model

    objectName: "projectsError"
    boxed: true
    hasError: box.model.hasError
    code: box.model.errorCode
    status: box.model.errorStatus
    onRetry: box.model.retry()
}
