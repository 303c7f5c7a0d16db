// The coding members of every record of the service (JSONCoding.h): each record's
// header declares them, and they are instantiated here once for the whole program.
#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/ErrorEnvelope.h"
#include "api/Invite.h"
#include "api/LinkCapture.h"
#include "api/MoveResult.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "api/SearchResult.h"
#include "api/User.h"

// One line for each record type, with three macros to choose from. Most records use the coding
// one; the patches and NewProject use the encoding one, and records such as ErrorEnvelope,
// MoveResult, ProjectDetail and Me the decoding one. Nested types have lines of their own, placed
// before the type that holds them: MePatch::PrefsPatch::NotifyPatch, then MePatch::PrefsPatch,
// then MePatch. A new record needs its header among the includes above and one line here, with the
// macro that fits what the header declares; a second line for the same type would define its
// members twice.
LURRA_JSON_CODING_DEFINE(AuthResponse)

LURRA_JSON_CODING_DEFINE(CaptureResult)
LURRA_JSON_CODING_DEFINE(CaptureStatus)
LURRA_JSON_CODING_DEFINE(CapturePreview)

LURRA_JSON_CODING_DEFINE(DayStreak)
LURRA_JSON_CODING_DEFINE(TodayPick)
LURRA_JSON_CODING_DEFINE(TodayDay)
LURRA_JSON_CODING_DEFINE(Today)
LURRA_JSON_CODING_DEFINE(DigestStreak)
LURRA_JSON_CODING_DEFINE(Digest)
LURRA_JSON_DECODING_DEFINE(DigestCurrent)
LURRA_JSON_DECODING_DEFINE(OutcomeResult::StreakAfter)
LURRA_JSON_DECODING_DEFINE(OutcomeResult::ProjectProgress)
LURRA_JSON_DECODING_DEFINE(OutcomeResult)

LURRA_JSON_DECODING_DEFINE(ErrorEnvelope::Body)
LURRA_JSON_DECODING_DEFINE(ErrorEnvelope)

LURRA_JSON_CODING_DEFINE(Invite)
LURRA_JSON_CODING_DEFINE(PersonRef)
LURRA_JSON_DECODING_DEFINE(InvitePreview::Project)
LURRA_JSON_DECODING_DEFINE(InvitePreview::Member)
LURRA_JSON_DECODING_DEFINE(InvitePreview)
LURRA_JSON_DECODING_DEFINE(InviteAccepted)

LURRA_JSON_CODING_DEFINE(CaptureHints)
LURRA_JSON_CODING_DEFINE(LinkCapture)
LURRA_JSON_CODING_DEFINE(ImageCapture::Bytes)
LURRA_JSON_CODING_DEFINE(ImageCapture::Page)
LURRA_JSON_CODING_DEFINE(ImageCapture)

LURRA_JSON_DECODING_DEFINE(MoveResult::Progress)
LURRA_JSON_DECODING_DEFINE(MoveResult)

LURRA_JSON_ENCODING_DEFINE(SavePatch)
LURRA_JSON_ENCODING_DEFINE(ProjectPatch)
LURRA_JSON_ENCODING_DEFINE(MePatch::PrefsPatch::NotifyPatch)
LURRA_JSON_ENCODING_DEFINE(MePatch::PrefsPatch)
LURRA_JSON_ENCODING_DEFINE(MePatch)
LURRA_JSON_ENCODING_DEFINE(NewProject)

LURRA_JSON_CODING_DEFINE(ProjectMember)
LURRA_JSON_CODING_DEFINE(Project)
LURRA_JSON_DECODING_DEFINE(ProjectDetail)
LURRA_JSON_CODING_DEFINE(Suggestion)

LURRA_JSON_CODING_DEFINE(SaveSource)
LURRA_JSON_CODING_DEFINE(SaveImage)
LURRA_JSON_CODING_DEFINE(DigestHint)
LURRA_JSON_CODING_DEFINE(Save)

LURRA_JSON_CODING_DEFINE(SearchHit::ProjectRef)
LURRA_JSON_CODING_DEFINE(SearchHit)
LURRA_JSON_CODING_DEFINE(SearchResult)

LURRA_JSON_CODING_DEFINE(NotifyPrefs)
LURRA_JSON_CODING_DEFINE(Prefs)
LURRA_JSON_CODING_DEFINE(User)
LURRA_JSON_CODING_DEFINE(Streak::Freezes)
LURRA_JSON_CODING_DEFINE(Streak)
LURRA_JSON_CODING_DEFINE(MeStats)
LURRA_JSON_DECODING_DEFINE(Me)
