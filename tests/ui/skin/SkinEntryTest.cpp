// The skinned entry fields: skin and Disabled colours by the whole path, the password mask, the
// path field keeping its full text, the narrow drop-down, the date field's parts by the font
// size mode, and the up/down field's skinned buttons.
#include <gtest/gtest.h>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Group.h"
#include "ui/framework/Label.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using SkinEntries = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }

const CGTextEditStyle kStyle{1, 0, 0, CG_ALIGN_LEFT, 12};

class EntryScreen : public CGSkRoot {
 public:
  explicit EntryScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    group = new CGGroup(this, 2, CG_STATE_ACTIVE, 0, 0, 320, 40);
    password = new CGSkText(group, 3, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, 10, 10, 120, 22, kStyle, u"abcde", 32);
    path = new CGSkFilePathText(this, 4, CG_STATE_ACTIVE, 10, 50, 80, 22, kStyle,
                                u"C:\\Data\\Plant\\Line 4\\Recorder\\2026\\December\\trend.dat", 260);
    narrow =
        new CGSkComboBox(this, 5, CG_STATE_ACTIVE, 150, 10, 14, 22, 100, 0, 0, CG_ALIGN_LEFT, 12, 0, nullptr, nullptr);
    calendar = new CGSkCalendar(this, 6, CG_STATE_ACTIVE, 10, 90, 200, 24, 1, 16, 12);
    volume = new CGSkDigitalVolume(this, 7, CG_STATE_ACTIVE, 220, 90, 80, 24);
  }
  CGGroup* group = nullptr;
  CGSkText* password = nullptr;
  CGSkFilePathText* path = nullptr;
  CGSkComboBox* narrow = nullptr;
  CGSkCalendar* calendar = nullptr;
  CGSkDigitalVolume* volume = nullptr;
};

TEST_F(SkinEntries, ColoursFollowTheWholePathAndThePasswordIsMasked) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<EntryScreen>();
  const SSkEntrySkin& s = CGSkText::GetSkin();
  EXPECT_EQ(screen.Pixel(12, 12), Plain(s.FillColor));
  EXPECT_EQ(screen.Pixel(10, 20), Plain(s.BorderColor));
  // The password's five characters are five asterisks: the edit text stays the word.
  CString text;
  root->password->GetEditText(&text);
  EXPECT_EQ(text, CString(u"abcde"));
  // A disabled ancestor switches the field to the Disabled colours.
  root->group->SetState(CG_STATE_VISIBLE);
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(10, 20), Plain(s.DisabledBorderColor));

  // The narrow drop-down still has its frame.
  EXPECT_EQ(screen.Pixel(150, 20), Plain(CGSkComboBox::GetSkin().BorderColor));
  // The path field draws shortened and keeps the full path.
  root->path->GetEditText(&text);
  EXPECT_EQ(text, CString(u"C:\\Data\\Plant\\Line 4\\Recorder\\2026\\December\\trend.dat"));

  // The up/down field's buttons are the skinned ones.
  EXPECT_TRUE(CGIsKindOf(root->volume->GetUpButton(), &CGSkVolumeUpButton::kClassDesc));
  EXPECT_TRUE(CGIsKindOf(root->volume->GetDownButton(), &CGSkVolumeDownButton::kClassDesc));
  EXPECT_EQ(root->volume->GetChildCount(), 2);
}

TEST_F(SkinEntries, CalendarPartsByTheFontSizeMode) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<EntryScreen>();
  struct Case {
    int mode;
    int64_t gap, year, separator, month, day;
  } cases[] = {{0, 3, 32, 5, 16, 16}, {1, 6, 64, 10, 32, 32}};
  for (const Case& c : cases) {
    CGFontSizeType::SetMode(c.mode);
    root->calendar->Redraw();
    const int64_t frame = root->calendar->GetMargin();
    int64_t x = frame + c.gap;
    const struct {
      CGPrimitive* part;
      int64_t width;
    } parts[] = {{root->calendar->GetYearField(), c.year},
                 {root->calendar->GetFirstSeparator(), c.separator},
                 {root->calendar->GetMonthField(), c.month},
                 {root->calendar->GetSecondSeparator(), c.separator},
                 {root->calendar->GetDayField(), c.day}};
    for (const auto& p : parts) {
      ASSERT_NE(p.part, nullptr);
      EXPECT_EQ(p.part->Rect(), CGRect64(x, frame, x + p.width, 24 - frame)) << c.mode;
      x += p.width + c.gap;
    }
  }
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
