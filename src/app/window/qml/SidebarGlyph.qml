import QtQuick
import Lurra.Design
import Lurra.Window

// The sidebar symbol: a panel with its leading column, 14 points, semibold,
// always in the secondary colour. Decorative.
ShellSymbol {
    name: "sidebar.left"
    size: 14
    bold: false
    color: Lu.colors.secondary
    Accessible.ignored: true
}
