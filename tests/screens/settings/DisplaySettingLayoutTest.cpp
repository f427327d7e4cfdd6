// The display-setting sheet's construction and layout: the collapsed start, the toolbar items
// following column widths and shown states, the meter flag, the Large font mode, the column
// layout record and its keeping by name, and golden images of the sheet in both font modes and
// both styles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/settings/DisplaySettingGadgets.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/DisplaySettingSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::DisplaySettingOptions;
using test::DisplaySettingRoot;
using DisplaySettingLayout = test::DisplaySettingTest;

// A screen showing one display-setting sheet, with lookups for the toolbar items by id. The screen
// must outlive each use of the two pointers, as they are taken from what it shows.
struct Hosted {
  explicit Hosted(DisplaySettingOptions o = {}) : screen({.client = o.client}) {
    root = screen.Show<DisplaySettingRoot>(o);
    ds = root->element;
  }
  // An id that is not found, or is not a primitive, gives -1, so a missing item fails the width
  // comparison instead of crashing the test.
  int64_t ItemWidth(int id) const {
    auto* p = CGCast<CGPrimitive>(ds->GetSheet()->FindById(id));
    return p ? p->GetWidth() : -1;
  }
  // 99 stands for a missing item, because 0 is a real state here: the one of a hidden item.
  uint32_t ItemState(int id) const {
    auto* p = CGCast<CGPrimitive>(ds->GetSheet()->FindById(id));
    return p ? p->GetState() : 99;
  }
  test::TestScreen screen;
  DisplaySettingRoot* root = nullptr;
  CGDisplaySetting* ds = nullptr;
};

// Entries are positions in the sheet's control table. The tests name items by position and leave
// the ids themselves to the sheet.
int Id(int entry) { return CGDisplaySetting::GetControlIds()[entry]; }

TEST_F(DisplaySettingLayout, ANewSheetStartsWithGridAndTripsThreeAndFourCollapsed) {
  Hosted h;
  // Trip groups sit four entries apart from 15 on: 15 is trip 1, 15 + 4 trip 2, 15 + 8 trip 3 and
  // 15 + 12 trip 4.
  for (int entry : {static_cast<int>(kIdGridGroup), 15 + 8, 15 + 12}) {
    EXPECT_EQ(h.ds->Column(entry)->GetState(), 0u) << entry;
    const int index = h.ds->Column(entry)->GetIndex();
    // A collapsed column has an active button to bring it back. The button's id is built from the
    // column's index in the sheet, not from its entry number.
    EXPECT_EQ(h.ItemState(CG_SHOW_BUTTON_ID_BASE + index), CG_STATE_ACTIVE) << entry;
  }
  for (int entry : {static_cast<int>(kIdChannel), static_cast<int>(kIdYAxisGroup), 15, 15 + 4}) {
    EXPECT_EQ(h.ds->Column(entry)->GetState(), CG_STATE_ACTIVE) << entry;
  }
  // The toolbar items under the collapsed groups are hidden with them.
  EXPECT_EQ(h.ItemState(Id(60)), 0u);
  EXPECT_EQ(h.ItemState(kPasteToggleBaseId + 24), 0u);
  EXPECT_EQ(h.ItemState(Id(54)), 0u);
  EXPECT_EQ(h.ItemState(Id(48)), CG_STATE_ACTIVE);
  // The content is what stays shown: 1670 less the grid group and two trip groups.
  EXPECT_EQ(h.ds->GetToolBar()->GetContentSize().cx, 1670 - 100 - 150 - 150);
  // Rows are labelled from the row format.
  EXPECT_EQ(h.ds->GetSheet()->GetRowHeight(), 16);
}

// One sheet serves all the cases, so their changes add up; each case resizes a different column,
// which keeps the expected widths independent. In the title column, widened from 150 to 200, the
// two upper items take 30 and 170, and the paste toggle spans the full 200.
TEST_F(DisplaySettingLayout, ToolbarItemsFollowColumnWidths) {
  Hosted h;
  const struct {
    int entry;
    int64_t delta;
    int ids[3];
    int64_t widths[3];
  } cases[] = {
      {kIdAxisNo, 100, {Id(34), Id(35), Id(36)}, {50, 60, 90}},
      {kIdTitle, 50, {Id(39), Id(40), kPasteToggleBaseId + 5}, {30, 170, 200}},
      {kIdChannel, -40, {Id(33), kPasteToggleBaseId + 1, 0}, {100, 100, -1}},
  };
  for (const auto& c : cases) {
    const int64_t before = h.ds->GetToolBar()->GetContentSize().cx;
    h.ds->Column(c.entry)->ResizeBy(c.delta);
    for (int i = 0; i < 3; ++i) {
      // An id of 0 marks an unused slot: the channel column has just two items to check.
      if (c.ids[i] == 0) continue;
      EXPECT_EQ(h.ItemWidth(c.ids[i]), c.widths[i]) << c.entry << " item " << i;
    }
    // Compared with the width just before this resize, since earlier cases have already changed
    // the total.
    EXPECT_EQ(h.ds->GetToolBar()->GetContentSize().cx, before + c.delta) << c.entry;
  }
  // The axis column's paste toggle spans the column, matching its three buttons: 50 + 60 + 90.
  EXPECT_EQ(h.ItemWidth(kPasteToggleBaseId + 2), 200);
}

TEST_F(DisplaySettingLayout, TheMeterOffStaysOffWhateverTheRecordHolds) {
  SDisplaySettingVisibility visibility;
  // Flag 3 is the meter's. It has to hold against a layout record too, not just at construction.
  visibility.shown[3] = false;
  Hosted h({.visibility = &visibility});
  EXPECT_EQ(h.ds->ColumnById(kMeterBoxId)->GetState(), 0u);
  for (int id : {Id(42), Id(43), kPasteToggleBaseId + 7}) EXPECT_EQ(h.ItemState(id), 0u) << id;
  SDisplaySettingLayout layout;
  // The sheet's own layout is taken as the base, so the count and widths are valid and only the
  // states are forced below.
  h.ds->GetSheetInfo(&layout);
  EXPECT_EQ(layout.count, kDisplaySettingLayoutCount);
  // Asks for each column to be shown, the meter included. Applying it must bring back the
  // collapsed groups, yet leave the meter and its toolbar items hidden.
  for (int i = 0; i < kDisplaySettingLayoutCount; ++i) layout.state[i] = CG_STATE_ACTIVE;
  h.ds->ApplySheetInfo(layout);
  EXPECT_EQ(h.ds->ColumnById(kMeterBoxId)->GetState(), 0u);
  for (int id : {Id(42), Id(43), kPasteToggleBaseId + 7}) EXPECT_EQ(h.ItemState(id), 0u) << id;
  // The other groups come back.
  EXPECT_EQ(h.ds->Column(kIdGridGroup)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(h.ItemState(Id(60)), CG_STATE_ACTIVE);
}

TEST_F(DisplaySettingLayout, SheetInfoRoundTripsThroughTheNamedLayout) {
  Hosted h;
  // The scale minimum goes from 80 to 100 and the title from 150 to 200, so neither can be
  // mistaken for a default after the restore.
  h.ds->Column(kIdScaleMin)->ResizeBy(20);
  h.ds->Column(kIdTitle)->ResizeBy(50);
  CSheetDispParamManager manager;
  h.ds->StoreSheetLayout(&manager);
  SSheetDispParamInfo entry;
  ASSERT_TRUE(manager.GetSheetLayout(kGroupSettingSheetLayoutName, entry));
  EXPECT_EQ(entry.columnCount, kDisplaySettingLayoutCount);
  // Element 12 is the scale minimum: state 3 low, width 100 high; element 33 the collapsed grid.
  EXPECT_EQ(static_cast<uint64_t>(entry.widths[12]), (uint64_t{100} << 32) | 3u);
  // Each element packs the width in the upper 32 bits and the state in the lower. A collapsed
  // column keeps its width of 100 beside state 0, so it can reopen at its old size.
  EXPECT_EQ(static_cast<uint64_t>(entry.widths[33]), (uint64_t{100} << 32) | 0u);

  // A second sheet with default widths, so the restored values can only have come from the
  // manager.
  Hosted other;
  EXPECT_EQ(other.ds->Column(kIdScaleMin)->GetWidth(), 80);
  ASSERT_TRUE(other.ds->RestoreSheetLayout(manager));
  EXPECT_EQ(other.ds->Column(kIdScaleMin)->GetWidth(), 100);
  EXPECT_EQ(other.ds->Column(kIdTitle)->GetWidth(), 200);
  // Restoring must also move the toolbar: the item under the scale minimum takes the column's 100,
  // and the title's second item 170 of 200.
  EXPECT_EQ(other.ItemWidth(Id(44)), 100);
  EXPECT_EQ(other.ItemWidth(Id(40)), 170);
  EXPECT_EQ(other.ds->Column(kIdGridGroup)->GetState(), 0u);
  // A record of another count is refused.
  entry.columnCount = 36;
  SDisplaySettingLayout layout;
  EXPECT_FALSE(UnpackDisplaySettingLayout(entry, &layout));
  // A manager that holds no layout under the sheet's name makes the restore return false.
  EXPECT_FALSE(other.ds->RestoreSheetLayout(CSheetDispParamManager()));
}

TEST_F(DisplaySettingLayout, LargeModeDoublesEverySize) {
  // Built before the mode changes. Its sizes are read afterwards, so the test also shows that a
  // sheet already open keeps the sizes it was built with.
  Hosted normal;
  CGFontSizeType::SetMode(1);
  Hosted large;
  // The order here must match the expected list below: sheet parts first, then the toolbar height,
  // the columns and two toolbar items.
  const auto sizes = [](const Hosted& h) {
    const CGSkDynSheet* s = h.ds->GetSheet();
    return std::vector<int64_t>{s->GetRowHeight(),
                                s->GetColumnTitleBar()->GetHeight(),
                                s->GetTitleBar()->GetHeight(),
                                s->GetBarThickness(),
                                s->GetRowTitleGadget()->GetWidth(),
                                h.ds->GetToolBar()->GetHeight(),
                                h.ds->ColumnById(kMeterBoxId)->GetWidth(),
                                h.ds->ColumnById(kMeterFirstId)->GetWidth(),
                                h.ds->Column(kIdScaleGroup)->GetWidth(),
                                h.ds->Column(15)->GetWidth(),
                                h.ItemWidth(h.ds->GetControlIds()[33]),
                                h.ItemWidth(kPasteToggleBaseId + 1)};
  };
  const std::vector<int64_t> n = sizes(normal), l = sizes(large);
  const std::vector<int64_t> expected{16, 30, 20, 10, 48, 28, 80, 40, 160, 150, 140, 140};
  EXPECT_EQ(n, expected);
  // Doubling is checked size by size: a 16 pixel row becomes 32, the 140 pixel channel toggle 280.
  for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(l[i], 2 * n[i]) << i;
  int64_t lo = 0, hi = 0;
  // The limits on dragging a column are read in Large mode as well: the form column may go from 60
  // to 800.
  large.ds->Column(kIdForm)->GetWidthLimits(&lo, &hi);
  EXPECT_EQ(lo, 60);
  EXPECT_EQ(hi, 800);
}

// The sheet with 8 rows of sample records, grid and trips 3 and 4 collapsed, in each font mode
// and style, against tests/screens/settings/golden/<name>.png (OST_WRITE_GOLDEN=1 writes them).
TEST_F(DisplaySettingLayout, GoldenImages) {
  const struct {
    const char* name;
    int mode;
    CGSkinStyleKind style;
  } cases[] = {{"sheet_normal_light", 0, CGSkinStyleKind::light},
               {"sheet_normal_dark", 0, CGSkinStyleKind::dark},
               {"sheet_large_light", 1, CGSkinStyleKind::light},
               {"sheet_large_dark", 1, CGSkinStyleKind::dark}};
  test::TempFolder folder{"display_setting_golden"};
  for (const auto& c : cases) {
    // The mode comes first, since a sheet takes its sizes from the mode in force when it is built.
    CGFontSizeType::SetMode(c.mode);
    CGDisplaySetting::LoadTexts();
    // Large mode doubles the sheet's sizes, so its picture gets a bigger client area.
    Hosted h({.client = {c.mode ? 980 : 900, c.mode ? 560 : 300}});
    // The styles resolve their bitmaps in the screen's caches.
    CGApplySkinStyle(c.style);
    const bool dark = c.style == CGSkinStyleKind::dark;
    ApplyDisplaySettingSheetIconStyle(dark ? kDarkDisplaySettingSheetIconStyle : kLightDisplaySettingSheetIconStyle);
    ApplyDisplaySettingIconStyle(dark ? kDarkDisplaySettingIconStyle : kLightDisplaySettingIconStyle);
    test::ChannelTable channels({u"V", u"V", u"mA", u"degC"});
    h.ds->SetChannelTable(channels.Count(), channels.Table());
    auto records = test::Records(8);
    // Only the first four records are tied to the four channels of the table. The next lines vary
    // axis, title and type, so that the picture shows more than identical rows.
    for (int i = 0; i < 4; ++i) records[i].channel = i;
    records[1].yAxisNo = 0;
    records[2].titleOn = 1;
    std::u16string title = u"Current of the second pump";
    std::copy(title.begin(), title.end(), records[2].title);
    records[3].type = 1;
    h.ds->SetRows(8, records.data());
    h.ds->SetSelection(1, 2);
    // Layout, invalidation and redraw come before the pump, so that the PNG is written from a
    // finished picture.
    h.ds->LayoutAll();
    h.screen.Invalidate();
    h.ds->GetSheet()->Redraw();
    h.screen.Pump();
    const std::string actual = folder.path() + "/" + c.name + ".png";
    // The result is kept and asserted only after the styles are reset. A fatal assertion leaves
    // the test at once, and an earlier one would leave the shared styles holding bitmaps of a
    // screen that is gone.
    const bool written = h.screen.WritePng(actual);
    // The styles' bitmaps belong to this screen's caches, which go with it.
    CGGetDisplaySettingStyleRecord()->Reset();
    CGResetWidgetSkins();
    ASSERT_TRUE(written);
    const std::string golden = test::SourceDir() + "/tests/screens/settings/golden/" + c.name + ".png";
    // In writing mode the new picture replaces the golden one and the comparison is skipped, so
    // such a run says nothing about whether the drawing changed.
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
      std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    // A negative result means the two pictures could not be compared. It is ruled out first,
    // because it would otherwise pass the upper limit below.
    const long differing = test::DifferingPixels(golden, actual, 5);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << c.name;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(DisplaySettingLayout, ALanguageSwitchRetitlesFromTheTables) {
  Hosted h;
  DisplaySettingTexts texts;
  // Starts from the loaded texts, so those not replaced below stay valid.
  CGLoadDisplaySettingTexts(&texts);
  texts.columns.channel = u"Kanal";
  texts.columns.tagNo = u"Tag";
  texts.columns.tripFormat = u"Grenze %d";
  texts.choices.detail = u"Detail-x";
  ApplyDisplaySettingTexts(texts);
  // Applying the texts sets the tables; this call carries them to the titles and cells of the
  // sheet already open.
  h.ds->ReloadTexts();
  CString text;
  h.ds->Column(kIdChannel)->GetText(&text);
  EXPECT_EQ(text, CString(u"Kanal"));
  h.ds->Column(15 + 4)->GetText(&text);
  // The format receives the trip's number counted from 1, so the second group, at 15 + 4, reads 2.
  EXPECT_EQ(text, CString(u"Grenze 2"));
  h.ds->Column(kIdMode)->GetRowText(0, &text);
  EXPECT_EQ(text, CString(u"Detail-x"));
  // In name mode 1 the channel column is titled with the tag number text instead of the channel
  // text.
  h.ds->SetChannelNameMode(1);
  h.ds->Column(kIdChannel)->GetText(&text);
  EXPECT_EQ(text, CString(u"Tag"));
  // A trip format whose conversions are not the built-in one's is not used as a format.
  texts.columns.tripFormat = u"Trip %s";
  ApplyDisplaySettingTexts(texts);
  h.ds->ReloadTexts();
  h.ds->Column(15)->GetText(&text);
  // The built-in form is used instead: a %s would read the trip number as a string pointer.
  EXPECT_EQ(text, CString(u"Trip1"));
  // Widths from a record outside every mode's layout are held within it.
  SDisplaySettingLayout layout;
  h.ds->GetSheetInfo(&layout);
  layout.width[1] = -50;
  layout.width[4] = 0x7FFFFFFF;
  h.ds->ApplySheetInfo(layout);
  // Width elements 1 and 4 belong to the channel and mode columns. The negative width is raised to
  // 0, and the largest 32-bit value is cut to 20800 rather than reaching the layout sums.
  EXPECT_EQ(h.ds->Column(kIdChannel)->GetWidth(), 0);
  EXPECT_EQ(h.ds->Column(kIdMode)->GetWidth(), 20800);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The toolbar wiring through real clicks: Increment under the channel column, and a paste
// toggle under the mode column that then keeps Paste off that column.
TEST_F(DisplaySettingLayout, ToolbarButtonsActOnClicks) {
  Hosted h;
  test::ChannelTable channels(8, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  auto records = test::Records(8);
  records[0].channel = 2;
  h.ds->SetRows(8, records.data());
  h.ds->SetSelection(0, 3);
  h.screen.Invalidate();
  // Takes the item's rectangle in the root's coordinates, the ones a click needs, and looks it up
  // anew for each click. The id must exist, as the result of the cast is used directly.
  const auto centre = [&](int id) {
    CGRect64 r;
    CGCast<CGPrimitive>(h.ds->GetSheet()->FindById(id))->GetRectInRoot(&r);
    return POINT{static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)};
  };
  h.screen.Click(centre(CGDisplaySetting::GetControlIds()[33]));
  // Increment counts up from the first selected row, which holds channel 2, so rows 0 to 3 become
  // 2, 3, 4 and 5.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(h.ds->RowChannelIndex(r), 2 + r) << r;
  h.screen.Click(centre(kPasteToggleBaseId + 3));
  int on = -1;
  h.ds->PasteToggle(3)->GetValue(&on);
  // The toggle starts on, so one click turns it off and takes the mode column out of later pastes.
  EXPECT_EQ(on, 0);
  std::vector<SChannelDispParam> copied(1);
  copied[0] = test::Record(0);
  copied[0].mode = 1;
  copied[0].type = 1;
  // Two rows are selected for one copied record. Both its mode and its type are 1, so the two
  // columns differ after the paste only through the toggle.
  h.ds->SetSelection(5, 6);
  h.ds->PasteRows(1, copied.data());
  int mode = -1, type = -1;
  h.ds->Column(kIdMode)->GetRowInt(5, &mode);
  h.ds->Column(kIdType)->GetRowInt(6, &type);
  EXPECT_EQ(mode, 0);
  // Read from the second selected row: the single record is repeated over the selection, not
  // pasted just once.
  EXPECT_EQ(type, 1);
}

}  // namespace
}  // namespace ost
