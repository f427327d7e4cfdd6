// The display-setting gadgets: prefix fitting against the plain one-character-at-a-time rule,
// the Title column's clicks, the paste toggle's release inside and outside, the channel
// column's value storage, and the setters that reach the style copies and the feeds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/DC.h"
#include "screens/settings/DisplaySettingGadgets.h"
#include "screens/settings/DisplaySettingSkins.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using test::SheetScreen;

// The plain rule: prefixes grow one character at a time until one is too wide.
int LinearPrefix(CDC* dc, CGFont* font, const CString& text, int room) {
  // The previous font goes back into the DC before returning, so the caller's DC is the same for
  // the next measurement.
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  int best = 0;
  for (int k = 1; k <= text.GetLength(); ++k) {
    // A prefix may not end on the high half of a surrogate pair, so that length is passed over
    // without being measured or accepted. The last length is exempt: a lone high half at the end
    // of the text still counts.
    if (k < text.GetLength() && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF) continue;  // inside a pair
    // Six pixels are kept free and an exact fit counts: a 44 pixel prefix fits a room of 50 but
    // not 49. The first prefix that is too wide ends the search, so the result is the longest one
    // before it.
    if (dc->GetTextExtentPoint32(text.c_str(), k).cx + 6 > room) break;
    best = k;
  }
  dc->SelectObject(old);
  return best;
}

using DisplaySettingGadgets = test::SkinTest;
using DisplaySettingFitting = test::SkinWithMasterTest;

TEST_F(DisplaySettingFitting, FittingByBinarySearchEqualsTheLinearRule) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CGFont* font = CGGetFont(12, 0, 0);
  ASSERT_NE(font, nullptr);
  // The fixed seed gives the same texts and rooms on every run, so the text number and room in a
  // failure message are enough to repeat it.
  std::mt19937 random(20261227);
  const char16_t alphabet[] = u"aWiIl .,-_0123456789MmQ\u00e9\u3042\u6f22\u4e2d";
  // One less than the array size, to leave out the literal's terminating null.
  const int letters = static_cast<int>(std::size(alphabet)) - 1;
  for (int i = 0; i < 1000; ++i) {
    std::u16string text;
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) {
      // A pair adds two code units for one step, so a text can be longer than the drawn length, up
      // to 78 units for 39 steps.
      if (random() % 16 == 0) {
        text += u"\U0001F600";  // a surrogate pair
      } else {
        text += alphabet[random() % letters];
      }
    }
    const CString t(text.c_str());
    // Rooms run from -10 to 249. Those below the six pixel margin must give 0 for every text.
    const int room = static_cast<int>(random() % 260) - 10;
    ASSERT_EQ(CGDSFittingPrefixLength(&dc, font, t, room), LinearPrefix(&dc, font, t, room))
        << "text " << i << " room " << room;
  }
  EXPECT_EQ(CGDSFittingPrefixLength(&dc, font, CString(), 100), 0);
}

// One click on a row: its check and state before, where the click lands, and the check and editor
// expected after it.
struct ClickCase {
  const char* what;
  int checked;
  uint32_t rowState;
  bool onBox;
  int checkAfter;
  bool editorOpens;
};

// In an active row only a click on the box of a checked row clears the check. Each other click
// leaves the row checked and opens the title editor, so ticking the box goes straight on to
// typing. A row that is merely visible changes nothing.
TEST_F(DisplaySettingGadgets, TitleCellClicks) {
  const ClickCase cases[] = {
      {"checked, on the box", 1, CG_STATE_ACTIVE, true, 0, false},
      {"checked, on the text", 1, CG_STATE_ACTIVE, false, 1, true},
      {"unchecked, on the box", 0, CG_STATE_ACTIVE, true, 1, true},
      {"unchecked, on the text", 0, CG_STATE_ACTIVE, false, 1, true},
      {"disabled, checked, on the box", 1, CG_STATE_VISIBLE, true, 1, false},
      {"disabled, unchecked, on the text", 0, CG_STATE_VISIBLE, false, 0, false},
  };
  for (const ClickCase& c : cases) {
    // Filled in by the column callback while the sheet is being built, and used only while this
    // pass's screen exists. A new sheet per case keeps checks and opened editors from carrying
    // over.
    CGDSSkSCheckTexts* titles = nullptr;
    SheetScreen s(test::SkinnedSheet({.rows = 4, .rowHeight = 20, .bars = false, .lineWidth = 0, .scripted = true,
                                      .columns = [&](CGSheetScreen* screen) {
                                        titles = new CGDSSkSCheckTexts(screen, 7, CG_STATE_ACTIVE, 1, 150, 1, 12,
                                                                       u"Title", 30);
                                      }}));
    int beginEvents = 0;
    // The event data is this pointer itself, with the pointer's size, so the handler receives the
    // address of a pointer and dereferences twice to reach the count.
    int* counter = &beginEvents;
    titles->AddEventHandler(
        CG_EVENT_EDIT_BEGINS, [](CGPrimitive*, int, void* data) { ++**static_cast<int**>(data); }, sizeof(counter),
        &counter);
    titles->SetRowText(2, CString(u"Pressure"));
    titles->SetRowInt(2, c.checked);
    titles->SetRowState(2, c.rowState);
    s.Refresh();
    RECT cell;
    titles->GetRowRect(2, &cell);
    const RECT box = titles->CheckBoxOf(cell);
    // Either the middle of the box, or a point halfway between the box's right edge and the
    // cell's, which is clear of the box.
    const POINT at = c.onBox ? POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}
                             : POINT{(box.right + cell.right) / 2, (cell.top + cell.bottom) / 2};
    s.screen.Click(at);
    int check = -1;
    titles->GetRowInt(2, &check);
    EXPECT_EQ(check, c.checkAfter) << c.what;
    const auto& opened = s.screen.Scripted()->opened;
    // Fatal on a mismatch, because the checks below read the first opened editor.
    ASSERT_EQ(opened.size(), c.editorOpens ? 1u : 0u) << c.what;
    EXPECT_EQ(beginEvents, c.editorOpens ? 1 : 0) << c.what;
    if (c.editorOpens) {
      // The editor starts two pixels past the box's width, so the box stays visible beside the
      // text being edited.
      EXPECT_EQ(opened[0].rect.left, cell.left + (box.right - box.left) + 2) << c.what;
      EXPECT_EQ(opened[0].text, CString(u"Pressure")) << c.what;
    }
  }
}

class ToggleScreen : public CGSkRoot {
 public:
  explicit ToggleScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    toggle = new CGDSSkTogChangableIcon(this, 2, CG_STATE_ACTIVE, 10, 10, 40, 14, 0, 0, 0, 0, 0, 0, 1);
    // The handler captures nothing; it finds this screen again through the root of the gadget that
    // fired.
    toggle->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) {
      ++static_cast<ToggleScreen*>(CGGetRoot(e))->changes;
    });
  }
  CGDSSkTogChangableIcon* toggle = nullptr;
  int changes = 0;
};

TEST_F(DisplaySettingGadgets, PasteToggleFlipsOnlyOnAReleaseInside) {
  test::TestScreen screen;
  auto* root = screen.Show<ToggleScreen>();
  int value = -1;
  // The toggle covers 10 to 50 across and 10 to 24 down, so this is its centre. It starts on,
  // hence 0 after the first click.
  screen.Click({30, 17});
  root->toggle->GetValue(&value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(root->changes, 1);
  // Pressed, dragged off and released outside: unchanged, nothing fired.
  screen.Press({30, 17});
  screen.Move({120, 90});
  screen.Release({120, 90});
  root->toggle->GetValue(&value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(root->changes, 1);
  screen.Click({30, 17});
  root->toggle->GetValue(&value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(root->changes, 2);
  // Set by the program: no event.
  root->toggle->SetValue(0);
  EXPECT_EQ(root->changes, 2);
}

TEST_F(DisplaySettingGadgets, ValueButtonsIgnoreRowsOutsideTheColumn) {
  CGDSSkSValueButtons* channels = nullptr;
  SheetScreen s(test::SkinnedSheet({.rows = 5, .bars = false, .lineWidth = 0, .columns = [&](CGSheetScreen* screen) {
                                      channels = new CGDSSkSValueButtons(screen, 3, CG_STATE_ACTIVE, 1, 140, 1, 1, 12,
                                                                         u"Channel");
                                    }}));
  // 77 tells two answers apart: a row of the column without a value writes -1, while a row outside
  // the column leaves the caller's variable as it was.
  int out = 77;
  channels->GetRowInt(0, &out);
  EXPECT_EQ(out, -1);
  // Row 4 is the last of five, the highest index that stores a value.
  channels->SetRowInt(4, 9);
  channels->SetRowInt(5, 12);   // the row count: ignored
  channels->SetRowInt(-1, 12);
  channels->GetRowInt(4, &out);
  EXPECT_EQ(out, 9);
  out = 77;
  channels->GetRowInt(5, &out);
  EXPECT_EQ(out, 77);
  channels->GetRowInt(-1, &out);
  EXPECT_EQ(out, 77);
}

// The feeds below are lambdas without captures, so what they receive is left here for the test to
// read.
uint64_t g_axes[2];
CString g_lastTimeText;

TEST_F(DisplaySettingGadgets, SettersReachTheStyleCopiesAndTheFeeds) {
  // The style record is shared, so it is reset before the setters run and again after the checks;
  // otherwise the sample values would stay for whatever reads it next.
  CGGetDisplaySettingStyleRecord()->Reset();
  SetCheckTextsSkin(CheckTextsIconStyle{22322, 22321, 16, 16});
  EXPECT_EQ(CGGetDisplaySettingStyleRecord()->checkTexts.imageId, 22322);
  EXPECT_EQ(CGGetDisplaySettingStyleRecord()->checkTexts.width, 16);
  MeterRadioIconStyle meter;
  meter.first.width = 5;
  SetMeterRadioSkin(meter);
  EXPECT_EQ(CGGetDisplaySettingStyleRecord()->meterRadio.first.width, 5);
  ToolBarIconEntry tools[kToolBarIconCount];
  // One entry away from the start is filled, which shows that the whole array is copied and not
  // just its first element.
  tools[3].maskId = 4;
  SetToolButtonSkin(tools);
  EXPECT_EQ(CGGetDisplaySettingStyleRecord()->toolBar[3].maskId, 4);
  TogChangableIconStyle tog;
  tog.onFace.insetLeft = 3;
  SetTogChangableIconSkin(tog);
  EXPECT_EQ(CGGetDisplaySettingStyleRecord()->togChangable.onFace.insetLeft, 3);
  CGGetDisplaySettingStyleRecord()->Reset();

  // Without a feed the values are dropped; with one they arrive unchanged.
  SetCircleAxisSkins(1, 2);
  SetCircleAxisSkinsFeed([](uint64_t a, uint64_t b) {
    g_axes[0] = a;
    g_axes[1] = b;
  });
  // Bits at both ends of the 64 are set: a feed that narrowed the value to 32 bits would deliver
  // 1.
  SetCircleAxisSkins(0x8000000000000001ull, 42);
  EXPECT_EQ(g_axes[0], 0x8000000000000001ull);
  EXPECT_EQ(g_axes[1], 42u);
  // Setting a feed returns the one it replaces, so the result is the lambda installed above.
  // Passing null also removes it, so later calls no longer write to the globals.
  EXPECT_NE(SetCircleAxisSkinsFeed(nullptr), nullptr);
  CString texts[kGraphTimeTextCount];
  texts[19] = u"sec";
  SetGraphTimeTextsFeed([](const CString (&t)[kGraphTimeTextCount]) { g_lastTimeText = t[19]; });
  SetGraphTimeTexts(texts);
  EXPECT_EQ(g_lastTimeText, CString(u"sec"));
  // Removed again so that later text updates do not reach this test's lambda.
  SetGraphTimeTextsFeed(nullptr);
}

}  // namespace
}  // namespace ost
