// The two styles applied to every skinned class: each class's copy equals its style record,
// images and masks resolve through the bitmap cache, nothing accumulates over style changes,
// and the placeholder art has the sizes, depths and frames the records give.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/Widgets.h"

namespace ost {
namespace {

// Skin records are all 32-bit fields, so two are equal when their bytes are.
template <class Record>
bool Same(const Record& a, const Record& b) {
  static_assert(std::has_unique_object_representations_v<Record>);
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// One row per skinned class: its name, whether its copy equals what the style gives it, and
// whether its resolved bitmaps carry the record's ids.
struct ClassRow {
  const char* name;
  std::function<bool(const SSkinStyle&, const SSkListSkins&)> equal;
  std::function<bool()> resolved;
};

template <class Class>
bool ResolvedAsRecorded() {
  const auto& state = Class::SkinState();
  size_t n = 0;
  bool ok = true;
  ForEachSkinImage(state.Get(), [&](const SSkinImage& image) {
    const int32_t imageId = image.ImageId, maskId = image.MaskId;
    const CGSkinImageBitmaps& b = state.Images(n++);
    ok = ok && CGBitmap::GetResourceId(b.image.entry) == imageId && CGBitmap::GetResourceId(b.mask.entry) == maskId;
    // Every id of a style has its placeholder, so every nonzero id loads.
    ok = ok && (imageId == 0 || b.Image() != nullptr) && (maskId == 0 || b.Mask() != nullptr);
  });
  return ok;
}

#define ROW(Class, expr)                                                                                    \
  ClassRow {                                                                                                \
#Class, [](const SSkinStyle& s,                                                                         \
               const SSkListSkins& l) { return Same(Class::GetSkin(), expr); }, ResolvedAsRecorded < Class> \
  }

std::vector<ClassRow> Rows() {
  return {
      ROW(CSkTextEdit, s.Edit),
      ROW(CSkPasswdEdit, s.Edit),
      ROW(CSkCombo, s.Combo),
      ROW(CGSkProgressBar, s.ProgressBar),
      ROW(CGSkText, s.Entry),
      ROW(CGSkValue, s.Entry),
      ROW(CGSkIntValue, s.Entry),
      ROW(CGSkIntValueEx, s.Entry),
      ROW(CGSkComboBox, s.ComboBox),
      ROW(CGSkComboBoxEx, s.ComboBox),
      ROW(CGSkPushButton, s.PushButton),
      ROW(CGSkIconButton, s.IconButton),
      ROW(CGSkRadioIconButton, s.RadioIconButton),
      ROW(CGSkTogIconButton, s.TogIconButton),
      ROW(CGSkTabPage, s.TabPage),
      ROW(CGSkLeftSpreader, s.Spreader),
      ROW(CGSkRightSpreader, s.Spreader),
      ROW(CGSkHSplitter, s.HSplitter),
      ROW(CGSkVSplitter, s.VSplitter),
      ROW(CGSkHThinScrollBar, s.HThinScrollBar),
      ROW(CGSkVThinScrollBar, s.VThinScrollBar),
      ROW(CGSkHScrollBar, s.HScrollBar),
      ROW(CGSkVScrollBar, s.VScrollBar),
      ROW(CGSkThinScrollLeftButton, s.HThinScrollBar.FirstButton),
      ROW(CGSkThinScrollRightButton, s.HThinScrollBar.SecondButton),
      ROW(CGSkThinScrollUpButton, s.VThinScrollBar.FirstButton),
      ROW(CGSkThinScrollDownButton, s.VThinScrollBar.SecondButton),
      ROW(CGSkScrollLeftButton, s.HScrollBar.FirstButton),
      ROW(CGSkScrollRightButton, s.HScrollBar.SecondButton),
      ROW(CGSkScrollUpButton, s.VScrollBar.FirstButton),
      ROW(CGSkScrollDownButton, s.VScrollBar.SecondButton),
      ROW(CGSkRoot, s.Root),
      ROW(CGSkButtonLabel, s.ButtonLabel),
      ROW(CGSkGroupBox, s.GroupBox),
      ROW(CGSkDigitalVolume, s.DigitalVolume),
      ROW(CGSkDigitalVolume64, s.DigitalVolume),
      ROW(CGSkVolumeUpButton, s.DigitalVolume.UpButton),
      ROW(CGSkVolumeDownButton, s.DigitalVolume.DownButton),
      ROW(CGSkRadioGroupBox, s.RadioGroupBox),
      ROW(CGSkTogGroupBox, s.TogGroupBox),
      ROW(CGSkPageController, s.PageController),
      ROW(CGSkPageFastController, s.PageFastController),
      // Both controllers give the left and right tab buttons the same values.
      ROW(CGSkTabButtonLeft, s.PageController.LeftButton),
      ROW(CGSkTabButtonLeft, s.PageFastController.LeftButton),
      ROW(CGSkTabButtonRight, s.PageController.RightButton),
      ROW(CGSkTabButtonRight, s.PageFastController.RightButton),
      ROW(CGSkFastTabButtonLeft, s.PageFastController.FastLeftButton),
      ROW(CGSkFastTabButtonRight, s.PageFastController.FastRightButton),
      ROW(CGSkLabel, s.Label),
      ROW(CGSkCalendar, s.Calendar),
      ROW(CGSkShowButton, s.ShowButton),
      ROW(CGSkHideButton, s.HideButton),
      ROW(CGSkColorizeIconBtn, s.ColorizeIconBtn),
      ROW(CGSkTimeLabel, s.Entry),
      ROW(CGSkSpanLabel, s.Entry),
      ROW(CGSkIntDigital, s.Entry),
      ROW(CGSkListColumnBtn, l.ListColumnBtn),
      ROW(CGSkFilterButton, l.FilterButton),
      ROW(CGSkLogDispButton, l.LogDispButton),
  };
}

using SkinStyles = test::SkinWithMasterTest;

COLORREF BrushColor(const CBrush& brush) {
  LOGBRUSH lb{};
  return brush.GetLogBrush(&lb) ? lb.lbColor : 0xFFFFFFFF;
}

TEST_F(SkinStyles, EveryClassEndsWithTheLastStyleApplied) {
  const SSkinStyle zero{};
  const SSkListSkins zeroList{};
  for (const ClassRow& row : Rows()) EXPECT_TRUE(row.equal(zero, zeroList)) << row.name << " before any style";
  EXPECT_TRUE(CSkTextEdit::GetBrush().IsEmpty());

  struct Step {
    CGSkinStyleKind kind;
    const char* name;
  } steps[] = {
      {CGSkinStyleKind::light, "light"}, {CGSkinStyleKind::dark, "dark"}, {CGSkinStyleKind::light, "light again"}};
  for (const Step& step : steps) {
    CGApplySkinStyle(step.kind);
    const SSkinStyle& style = CGGetSkinStyle(step.kind);
    const SSkListSkins& lists = CGGetListSkins(step.kind);
    for (const ClassRow& row : Rows()) {
      EXPECT_TRUE(row.equal(style, lists)) << row.name << " after " << step.name;
      EXPECT_TRUE(row.resolved()) << row.name << " after " << step.name;
    }
    // One brush per edit and combo class, of the style's BackColor.
    EXPECT_EQ(BrushColor(CSkTextEdit::GetBrush()), style.Edit.BackColor) << step.name;
    EXPECT_EQ(BrushColor(CSkPasswdEdit::GetBrush()), style.Edit.BackColor) << step.name;
    EXPECT_EQ(BrushColor(CSkCombo::GetBrush()), style.Combo.BackColor) << step.name;
    EXPECT_EQ(CGSkListScroll::GetListScreenSkin().RowColor, lists.ListScreen.RowColor) << step.name;
  }
  // Switching back resolved nothing new: each id was cached once.
  const int cached = master_.GetBitmapManager()->GetChildCount();
  CGApplyDarkSkin();
  CGApplyLightSkin();
  EXPECT_EQ(master_.GetBitmapManager()->GetChildCount(), cached);
}

TEST_F(SkinStyles, TableValuesAndMasksOfBothStyles) {
  const SSkinStyle& light = CGGetLightSkinStyle();
  const SSkinStyle& dark = CGGetDarkSkinStyle();
  // Spot checks across the records, one per shape.
  EXPECT_EQ(light.Label.BackColor, 0x02EFEDE8u);
  EXPECT_EQ(dark.Root.BackColor, 0x02242424u);
  EXPECT_EQ(light.Combo.Button.EdgeBottom, 5);
  EXPECT_EQ(dark.Combo.Arrow.FrameHeight, 5);  // the arrow bitmap is 6 high; 5 rows are drawn
  EXPECT_EQ(light.PushButton.Face.ImageId, 20011);
  EXPECT_EQ(dark.PushButton.Face.FrameWidth, 50);
  EXPECT_EQ(light.VScrollBar.SecondButton.Icon.MaskId, 20056);
  EXPECT_EQ(dark.HThinScrollBar.Bar.Thumb.MaskId, 21124);
  EXPECT_EQ(light.DigitalVolume.DownButton.Frame.FrameHeight, 8);
  EXPECT_EQ(dark.DigitalVolume.DisabledFillColor, 0x021A1A1Au);
  EXPECT_EQ(light.PageFastController.FastRightButton.Icon.ImageId, 20087);
  EXPECT_EQ(dark.ShowButton.Image.ImageId, 22316);
  EXPECT_EQ(light.ColorizeIconBtn.TintColor, 0x02FF993Fu);
  EXPECT_EQ(dark.TabPage.ShadowOffsetX, 1);
  // Within a style the two controllers agree on the shared tab buttons.
  for (const SSkinStyle* s : {&light, &dark}) {
    EXPECT_TRUE(Same(s->PageController.LeftButton, s->PageFastController.LeftButton));
    EXPECT_TRUE(Same(s->PageController.RightButton, s->PageFastController.RightButton));
    EXPECT_TRUE(Same(s->ComboBox, s->Calendar));
  }

  // Mask ids of 0 resolve to no mask; the images are drawn opaque then.
  CGApplyDarkSkin();
  EXPECT_EQ(CSkCombo::SkinState().Images(0).Mask(), nullptr);
  EXPECT_NE(CSkCombo::SkinState().Images(0).Image(), nullptr);
  EXPECT_NE(CSkCombo::SkinState().Images(1).Mask(), nullptr);
}

TEST(ListColumnWidths, TableOfNineAndZeroOutside) {
  const int expected[] = {120, 60, 54, 78, 30, 192, 222, 96, 108};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetListColumnWidth(i, 7), expected[i]) << i;
  for (int i : {-1, 9, -2147483647 - 1, 2147483647}) EXPECT_EQ(GetListColumnWidth(i), 0) << i;
}

// The three mask kinds over a black background. The placeholder masks are black on the border
// and white inside, 24-bit ones with a grey ring one pixel in; the images have a darker border.
TEST_F(SkinStyles, MasksLeaveBlendOrCoverTheBackground) {
  const COLORREF background = RGB(0, 0, 0);
  CGApplyLightSkin();
  const CGSkinImageBitmaps button = CSkCombo::SkinState().Images(0);  // 24-bit mask
  const CGSkinImageBitmaps arrow = CSkCombo::SkinState().Images(1);   // 1-bit mask
  CGApplyDarkSkin();
  const CGSkinImageBitmaps opaque = CSkCombo::SkinState().Images(0);  // no mask
  struct Case {
    const char* name;
    const CGSkinImageBitmaps* bitmaps;
    int width, height;
    bool borderShowsBackground;
    bool ringBlends;
  } cases[] = {
      {"24-bit mask", &button, 16, 16, true, true},
      {"1-bit mask", &arrow, 8, 5, true, false},
      {"no mask", &opaque, 15, 15, false, false},
  };
  for (const Case& c : cases) {
    test::Canvas canvas(c.width, c.height, background);
    RECT r{0, 0, c.width, c.height};
    CGDrawStripImageMasked(&canvas.dc, &r, c.bitmaps->Image(), c.bitmaps->Mask(), c.width, c.height, 0);
    const int y = c.height / 2;
    const COLORREF middle = canvas.At(c.width / 2, y);
    EXPECT_NE(middle, background) << c.name;
    EXPECT_EQ(canvas.At(0, y) == background, c.borderShowsBackground) << c.name;
    const COLORREF ring = canvas.At(1, y);
    if (c.ringBlends) {
      // Half the image, half the black background.
      EXPECT_NEAR(GetRValue(ring), GetRValue(middle) / 2, 2) << c.name;
    } else {
      EXPECT_EQ(ring, middle) << c.name;
    }
  }
}

}  // namespace
}  // namespace ost
