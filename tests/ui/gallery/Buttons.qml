import QtQuick
import Lurra.Design
import Lurra.UI

// Buttons, toggles, progress, pulse, the mascot's bubble, avatars, skeletons,
// ink pills and mosaics.
Item {
    width: 720
    height: 700

    Column {
        x: 20
        y: 20
        spacing: 16

        Row {
            spacing: 12
            CircleButton { objectName: "circleLight"; size: 40; glyph: "chevron.left"; accessibilityText: "Back" }
            CircleButton { objectName: "circleDark"; size: 40; dark: true; glyph: "checkmark"; glyphWeight: 800; accessibilityText: "Done" }
            PillButton { objectName: "pill"; text: "Save a link" }
            PillButton { objectName: "pillOutline"; text: "Not now"; outline: true }
        }
        Row {
            spacing: 12
            LuButton { objectName: "primary"; text: "Continue"; kind: "primary" }
            LuButton { objectName: "ember"; text: "Save"; kind: "ember" }
            LuButton { objectName: "secondary"; text: "Cancel"; kind: "secondary" }
            LuButton { objectName: "ghost"; text: "Skip"; kind: "ghost" }
            LuButton { objectName: "disabled"; text: "Disabled"; kind: "primary"; enabled: false }
        }
        Column {
            spacing: 8
            width: 360
            LuToggle { objectName: "toggleOn"; width: 360; text: "Launch at login"; checked: true }
            LuToggle { objectName: "toggleOff"; width: 360; text: "Show in the tray" }
        }
        Row {
            spacing: 20
            Column {
                spacing: 12
                width: 200
                anchors.verticalCenter: parent.verticalCenter
                ProgressBar { objectName: "bar"; width: 200; pct: 0.4 }
                ProgressBar { objectName: "barFull"; width: 200; pct: 1.7 }
            }
            ProgressRing { objectName: "ringEmpty"; acted: 0; total: 0; size: 64 }
            ProgressRing { objectName: "ring"; acted: 3; total: 4; size: 64 }
            ProgressRing { objectName: "ringOver"; acted: 5; total: 4; size: 64 }
            Pulse { objectName: "pulse"; size: 10; anchors.verticalCenter: parent.verticalCenter }
        }
        ZibBubble {
            objectName: "bubble"
            width: 420
            size: 44
            text: "Save anything with Ctrl+Alt+K, and I’ll keep it safe."
        }
        Row {
            spacing: 16
            Avatar { objectName: "avatarMe"; size: 42; me: true; person: ({ id: "u1", name: "Maya Lind" }) }
            Avatar { objectName: "avatar"; size: 42; person: ({ id: "u2", name: "Jonas Berg" }) }
            Avatar { objectName: "avatarRing"; size: 42; ring: Lu.colors.ember; person: ({ id: "u3", name: "Ana" }) }
            Avatar { objectName: "avatarEmpty"; size: 28; person: ({ id: "u4", name: "" }) }
            AvatarStack {
                objectName: "stack"
                size: 32
                max: 3
                meId: "a"
                people: [{ id: "a", name: "Maya Lind" }, { id: "b", name: "Jonas Berg" }, { id: "c", name: "Ana" },
                         { id: "d", name: "Olu" }, { id: "e", name: "Kim" }]
            }
            AvatarStack {
                objectName: "stackNone"
                size: 32
                max: 0
                people: [{ id: "a", name: "Maya" }, { id: "b", name: "Jonas" }]
            }
        }
        Row {
            spacing: 20
            Skeleton { objectName: "skeleton"; width: 160; height: 90; radius: 16 }
            SkeletonText { objectName: "skeletonText"; width: 220; textStyle: "body"; lines: 3; lineWidth: 200; lastWidth: 120 }
            Column {
                spacing: 0
                LuText { objectName: "realText"; style: Lu.text.body; text: "One line of body" }
            }
        }
        Row {
            spacing: 16
            InkPillStyle { objectName: "inkPill"; text: "Create"; anchors.verticalCenter: parent.verticalCenter }
            InkPillStyle { objectName: "inkPillOutline"; text: "Add saves"; outline: true; anchors.verticalCenter: parent.verticalCenter }
            Mosaic { objectName: "mosaic"; size: 64; tones: ["clay", "sand", "slate"] }
            Mosaic { objectName: "mosaicOne"; size: 64; tones: ["blush"] }
            Mosaic { objectName: "mosaicNone"; size: 64; tones: [] }
            Mosaic { objectName: "mosaicGhost"; size: 64; tones: ["sage", "sage", "sage"]; ghost: true }
        }
    }
}
