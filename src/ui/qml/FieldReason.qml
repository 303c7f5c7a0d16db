import QtQuick
import Lurra.Design

// Under a field whose text the service refused: why, in the caption style
// and the ember of messages, told to screen readers as it appears. Absent
// while there is no reason.
//
//   FieldReason { width: field.width; text: model.titleError }
LuText {
    visible: text !== ""
    style: Lu.text.caption
    color: Lu.colors.emberDark
    wrapMode: Text.Wrap
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
