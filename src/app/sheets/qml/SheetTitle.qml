import QtQuick
import Lurra.Design

// A sheet's heading, in the title style, read out as a heading.
LuText {
    style: Lu.text.title
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
