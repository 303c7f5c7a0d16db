import QtQuick.Controls

// The line between groups of a menu's items.
MenuSeparator {}
