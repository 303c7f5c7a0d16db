import QtQuick
import Lurra.Design
import Lurra.UI

// A small upper-case caption over a section: `Eyebrow { text: "When? optional" }`.
LuText {
    style: Lu.text.eyebrow
    color: Lu.colors.secondary
}
