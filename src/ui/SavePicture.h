#pragma once
// Where a save's picture is: the picture record's address when the save has
// one, otherwise its imageUrl; nothing when the chosen text is absent or is
// no URL. (The save preview reads imageUrl alone: CaptureRules.)

#include <QUrl>

#include <optional>

struct Save;

std::optional<QUrl> pictureURL(const Save &save);
