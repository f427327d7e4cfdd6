// The geometry of the Search Open view's controls and the rules its handlers apply: where every
// control of the condition area, the result area and the bottom bar lies for a client size, a
// font-size mode and a user-interface language; which controls a condition toggle enables; the
// lot number field's text; and the dates the calendars accept.
#pragma once

#include <map>
#include <vector>

#include "foundation/ZoneTime.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace ost {

// Primary language ids the widths depend on.
enum SearchLayoutLanguage : int { kLangGerman = 7, kLangFrench = 12, kLangItalian = 16, kLangRussian = 25 };

// The primary language of the language pack's current language (0 when none is current).
int CurrentUiPrimaryLanguage();

// V, the left edge of the value fields, and W, the width of the channel field choice.
int SearchValueLeft(int primaryLanguage, bool large);
int SearchChannelChoiceWidth(int primaryLanguage, bool large);

// The rectangles of the view's controls by id, in client coordinates: the root group 1025, the
// condition area 1026 and its rows (1029, 1091, 1092, 1030), every control with an id, the
// result area 1027 with its page controller 1031, the bottom bar 1028 and its controls.
std::map<int, RECT> ComputeFileSearchLayout(SIZE client, bool large, int primaryLanguage);

// The controls a condition toggle (1035, 1045, 1048, 1051, 1053, 1056, 1058) enables when on and
// disables when off; none for any other id.
std::vector<int> SearchDependentControls(int toggleId);

// What the lot number field keeps of a typed text: a number of 0 or more without leading zeros,
// else nothing.
CString NormalizeLotText(const CString& text);

// A calendar date held within 1990-01-01 00:00:00 and 2037-12-31 23:59:59 of the PC's zone.
DateFields ClampSearchDate(const DateFields& fields);

}  // namespace ost
