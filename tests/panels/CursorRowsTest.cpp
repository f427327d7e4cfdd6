// The rows shared by the cursor table and the dual cursor panel: the band and the sheet carry the
// ids and states their owner asks for, a blank number field copies as nothing, and a copied
// absolute time keeps or blanks the character after its date as asked while a span is copied as
// shown.
#include <gtest/gtest.h>

#include <string>

#include "panels/CursorRows.h"
#include "platform/TextCodec.h"
#include "tests/panels/PanelsFixture.h"
#include "ui/framework/Digital.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::U8;

// A masked field stays visible but shows no text, whatever value it holds. The second constant
// does the same for an enabled field.
constexpr uint32_t kBlank = CG_STATE_VISIBLE | CG_STATE_MASKED_TEXT;
constexpr uint32_t kBlankEnabled = CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT;

TEST(CursorRows, BandAndSheetCarryTheOwnersIdsAndStates) {
  struct SCase {
    SCursorBandIds ids;
    SCursorBandStates states;
  };
  // Across the two cases each of the four states gets a different pair of values, so handing any
  // two to the wrong parts fails in at least one case. The second case also passes 0 as an id for
  // several parts.
  const SCase cases[] = {
      {{0, 1033, 1034, 1035, 1036, 1039, 1040, 1041, 1028, 1037, 1038},
       {kBlank, kBlank, CG_STATE_ACTIVE, CG_STATE_ACTIVE}},
      {{1036, 1039, 1040, 1041, 1037, 0, 0, 0, 1038, 0, 0}, {kBlank, kBlankEnabled, kBlank, kBlankEnabled}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.ids.headA);
    // A new parent for each case keeps the second band from being built beside the first.
    CGSkGroup parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, 0);
    const SCursorBand band = BuildCursorBand(&parent, 12, c.ids, c.states);
    EXPECT_EQ(band.title->GetId(), c.ids.title);
    EXPECT_EQ(band.headDiff->GetId(), c.ids.headDiff);
    EXPECT_EQ(band.numberA->GetId(), c.ids.numberA);
    EXPECT_EQ(band.numberDiff->GetId(), c.ids.numberDiff);
    EXPECT_EQ(band.timeB->GetId(), c.ids.timeB);
    EXPECT_EQ(band.numberB->GetState(), c.states.numbers);
    EXPECT_EQ(band.numberDiff->GetState(), c.states.numberDiff);
    EXPECT_EQ(band.timeA->GetState(), c.states.times);
    EXPECT_EQ(band.timeDiff->GetState(), c.states.timeDiff);
    EXPECT_EQ(band.headB->Rect().left, 313);
    EXPECT_EQ(band.timeDiff->Rect().top, 49);
    // Covers cursor A, cursor B and their difference; all three start out masked, so each must
    // copy as an empty string.
    for (int which = 0; which < 3; ++which) EXPECT_EQ(CursorFieldText(CursorNumberField(band, which)), CString());
    band.numberA->SetValue(42);
    // Setting the value does not lift the mask; replacing the state does, and then 42 can be
    // copied.
    band.numberA->SetState(CG_STATE_ACTIVE);
    EXPECT_EQ(U8(CursorFieldText(band.numberA)), "42");

    // Starts as null so the check after the call proves that BuildCursorSheet filled it in.
    CGSkDynSheet* sheet = nullptr;
    const SCursorColumns columns = BuildCursorSheet(&parent, 12, 200, {1029, 1030, 1031, 1032}, sheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetId(), 1029);
    EXPECT_EQ(sheet->Rect().top, 80);
    EXPECT_EQ(columns.valueB->GetId(), 1031);
    EXPECT_EQ(columns.valueDiff->GetId(), 1032);
  }
  EXPECT_EQ(CountCursorChannels(nullptr), 0);
}

TEST(CursorRows, CopiedTimesKeepOrBlankTheCharacterAfterTheDate) {
  CGSkGroup parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, 0);
  const SCursorBand band =
      BuildCursorBand(&parent, 12, {}, {CG_STATE_ACTIVE, CG_STATE_ACTIVE, CG_STATE_ACTIVE, CG_STATE_ACTIVE});
  // Sets both readings of the field: an absolute time with 250 ms, and a span of 3723 s and 5 ms,
  // which is 1 h 2 min 3 s. ShowSpan picks the one that is shown.
  band.timeA->SetTimes(1700000000, 250, 3723, 5);
  band.timeA->ShowSpan(0);
  const std::string kept = U8(CursorTimeText(band.timeA, false));
  const std::string blanked = U8(CursorTimeText(band.timeA, true));
  // The date fills indexes 0 to 9, so index 10 must exist before it is read.
  ASSERT_GT(kept.size(), 10u) << kept;
  // If this character were already a blank, both texts would be equal and the next check would
  // prove nothing.
  EXPECT_NE(kept[10], ' ') << kept;
  EXPECT_EQ(blanked, kept.substr(0, 10) + " " + kept.substr(11));
  band.timeA->ShowSpan(1);
  EXPECT_EQ(U8(CursorTimeText(band.timeA, false)), "01:02:03.005");
  // Index 10 of a span is a digit of the milliseconds. Blanking it would give "01:02:03.0 5", so
  // the request has to be ignored for spans.
  EXPECT_EQ(U8(CursorTimeText(band.timeA, true)), "01:02:03.005");
}

}  // namespace
}  // namespace ost
