// The Search Open view's element tree on a headless screen: every control where the layout puts
// it in both font size modes, the condition toggles and what they enable, the lot number field,
// the calendars' limits, the folder chooser, the page tabs with the Link View's toggles, the
// Open button's rule, the search disabling the conditions until the engine has ended, a resize
// that keeps the back buffer, and the view as drawn (golden images looked at once when made,
// tests/search/views/golden/<name>.png, written instead with OST_WRITE_GOLDEN set).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "model/params/Conditions.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "reports/widgets/StyleDistribution.h"
#include "search/views/FileSearchLayout.h"
#include "search/views/FileSearchLists.h"
#include "search/views/FileSearchRoot.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

constexpr SIZE kNormalClient{884, 611};
constexpr SIZE kLargeClient{1754, 891};

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A language file with an English and a French column, French current, for the length of a test.
class FrenchScope {
 public:
  FrenchScope() {
    SetRegistryRoot(temp_.path() + "/registry");
    savedSystem_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
    app_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    app_->SetRegistryKey(u"TARVESKO");
    const std::string path = temp_.path() + "/Ostrevan.txt";
    const std::u16string text =
        u"\t\t\tEnglish [en-US]\tFrench [fr-FR]\n"
        u"\t\t\tEnglish\tFrancais\n"
        u"\t\t\t\tArial\n"
        u"\t\t\t\t12\n"
        u"\t\t\t0\t0\n"
        u"IDS_SOV_INCLUDE_SUB_FOLDER\t\tstring (x-stringtable)\tInclude Sub Folder\tInclure les sous-dossiers\n"
        u"IDS_SOV_SEARCH_CONDITION\t\tstring (x-stringtable)\tSearch Condition\tCondition de recherche\n"
        u"IDS_SOV_DATE_TIME\t\tstring (x-stringtable)\tDate & Time\tDate et heure\n"
        u"IDS_SOV_SEARCH\t\tstring (x-stringtable)\tSearch\tRechercher\n"
        u"IDS_SOV_SHOW_INTEGRATED\t\tstring (x-stringtable)\tShow integrated link view\tVue des liaisons integree\n"
        u"IDS_SOV_SHOW_DUAL\t\tstring (x-stringtable)\tShow dual interval integrated link view\tVue des "
        u"liaisons a double intervalle\n";
    std::ofstream(path, std::ios::binary) << Utf16ToUtf8(text);
    CMLLanguageManager::DeleteInstance();
    SetLanguageFilePath(CString(Utf8ToUtf16(path)));
    started_ =
        CMLLanguageManager::GetInstance()->Initialize() && CMLLanguageManager::GetInstance()->SwitchLanguage(0x040C);
  }
  ~FrenchScope() {
    CMLLanguageManager::DeleteInstance();
    app_.reset();
    SetRegistryRoot("");
    SetSystemDefaultLangID(savedSystem_);
    SetThreadLocale(LOCALE_USER_DEFAULT);
    SetThreadUILanguage(0);
  }
  bool started() const { return started_; }

 private:
  test::TempFolder temp_{"search_language"};
  LANGID savedSystem_ = 0;
  std::unique_ptr<CWinAppProfile> app_;
  bool started_ = false;
};

void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/search/views/golden", screen, name, 50);
}

class SearchControlsTest : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    ASSERT_TRUE(test::UsePinnedFonts());
  }
  void TearDown() override {
    SetSystemFolderDialog(nullptr);
    CGFontSizeType::SetMode(0);
    CGApplySkinStyle(CGSkinStyleKind::light);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
    test::SkinTest::TearDown();
  }
  // The view built and shown on a screen of the client size, in the font size mode.
  CGFileSearchRoot* Open(test::TestScreen& screen, int mode) {
    CGFontSizeType::SetMode(mode);
    CDialog::ApplyBaseFontSize(nullptr);
    auto* view = screen.Show<CGFileSearchRoot>(nullptr);
    CDialog::ApplyBaseFontSize(view);
    screen.Invalidate();
    return view;
  }
  static RECT RectOf(CGFileSearchRoot* view, int id) {
    RECT r{};
    if (CGPrimitive* e = view->GetControl(id)) e->GetRectInRoot(&r);
    return r;
  }
  static bool Enabled(CGFileSearchRoot* view, int id) {
    CGPrimitive* e = view->GetControl(id);
    return e && (e->GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE;
  }
  static bool Shown(CGFileSearchRoot* view, int id) {
    CGPrimitive* e = view->GetControl(id);
    return e && (e->GetState() & CG_STATE_VISIBLE) != 0;
  }
};

// Every control of the tree is the widget the view needs, where the layout puts it, in the
// Normal and the Large mode.
TEST_F(SearchControlsTest, EveryControlIsItsWidgetWhereTheLayoutPutsIt) {
  const struct {
    int id;
    const CGClassDesc* kind;
  } kinds[] = {
      {1025, &CGSkGroup::kClassDesc},         {1026, &CGSkGroup::kClassDesc},
      {1033, &CGSkFilePathText::kClassDesc},  {1032, &CGSkPushButton::kClassDesc},
      {1034, &CGSkTogIconButton::kClassDesc}, {1035, &CGSkTogIconButton::kClassDesc},
      {1036, &CGSkCalendar::kClassDesc},      {1037, &CGSkIntValue::kClassDesc},
      {1038, &CGSkLabel::kClassDesc},         {1039, &CGSkIntValue::kClassDesc},
      {1040, &CGSkCalendar::kClassDesc},      {1044, &CGSkParenthesesTogIconButton::kClassDesc},
      {1046, &CGSkComboBox::kClassDesc},      {1047, &CGSkText::kClassDesc},
      {1050, &CGSkText::kClassDesc},          {1059, &CGSkComboBox::kClassDesc},
      {1060, &CGSkPushButton::kClassDesc},    {1031, &CGSkPageController::kClassDesc},
      {1065, &CGSkTabPage::kClassDesc},       {1066, &CGSkTabPage::kClassDesc},
      {1063, &CGSkTogIconButton::kClassDesc}, {1064, &CGSkTogIconButton::kClassDesc},
      {1061, &CGSkPushButton::kClassDesc},    {1062, &CGSkPushButton::kClassDesc},
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const SIZE client = mode ? kLargeClient : kNormalClient;
    test::TestScreen screen({.client = client, .screen = {1920, 1080}});
    CGFileSearchRoot* view = Open(screen, mode);
    for (const auto& k : kinds) {
      CGPrimitive* e = view->GetControl(k.id);
      ASSERT_NE(e, nullptr) << k.id;
      EXPECT_TRUE(CGIsKindOf(e, k.kind)) << k.id;
    }
    const std::map<int, RECT> layout = ComputeFileSearchLayout(client, mode == 1, CurrentUiPrimaryLanguage());
    for (int id : {1026, 1029, 1033, 1032, 1034, 1036, 1037, 1039, 1040, 1043, 1044, 1046, 1047,
                   1057, 1049, 1050, 1052, 1054, 1055, 1059, 1060, 1027, 1028, 1061, 1062})
      EXPECT_EQ(Show(RectOf(view, id)), Show(layout.at(id))) << id;
    // The page controller fills the result area; the two lists fill their pages.
    EXPECT_EQ(Show(RectOf(view, 1031)), Show(layout.at(1027)));
    CGSheet* files = view->GetListSheet(kFileList);
    ASSERT_NE(files, nullptr);
    EXPECT_GT(files->GetWidth(), 0);
    // The initial states: Open visible but disabled, Cancel enabled, the link toggles hidden.
    EXPECT_TRUE(Shown(view, 1061));
    EXPECT_FALSE(Enabled(view, 1061));
    EXPECT_TRUE(Enabled(view, 1062));
    EXPECT_FALSE(Shown(view, 1063));
    EXPECT_FALSE(Shown(view, 1064));
  }
}

// With French as the user-interface language the value fields start at 266 and the channel
// choice is 123 wide (532 and 246 in the Large mode); the Link View's toggles are wider and
// further right; the texts are the language's.
TEST_F(SearchControlsTest, FrenchMovesTheValueFieldsAndWidensTheToggles) {
  FrenchScope french;
  ASSERT_TRUE(french.started());
  ASSERT_EQ(CurrentUiPrimaryLanguage(), kLangFrench);
  CGApplySkinStyle(CGSkinStyleKind::light);
  ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const int k = mode ? 2 : 1;
    test::TestScreen screen({.client = mode ? kLargeClient : kNormalClient, .screen = {1920, 1080}});
    CGFileSearchRoot* view = Open(screen, mode);
    EXPECT_EQ(RectOf(view, 1036).left, (20 + 266) * k);
    EXPECT_EQ(RectOf(view, 1047).left, (20 + 266) * k);
    EXPECT_EQ(RectOf(view, 1046).right - RectOf(view, 1046).left, 123 * k);
    EXPECT_EQ(RectOf(view, 1063).right - RectOf(view, 1063).left, 250 * k);
    EXPECT_EQ(RectOf(view, 1064).left, 268 * k);
    CString caption;
    view->GetControl(1060)->GetText(&caption);
    EXPECT_EQ(caption, u"Rechercher");
    if (mode == 0) ExpectGolden(screen, "search_normal_light_french");
  }
}

// A condition toggle enables its dependent controls when turned on and disables them (still
// shown) when turned off; the "-" between the dates stays enabled. The form follows the toggle.
TEST_F(SearchControlsTest, EachConditionToggleEnablesItsDependentControls) {
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}});
  CGFileSearchRoot* view = Open(screen, 0);
  const struct {
    int toggle;
    int SFileSearchForm::*flag;
  } toggles[] = {{1035, &SFileSearchForm::timeCondUse},      {1045, &SFileSearchForm::chCondUse},
                 {1048, &SFileSearchForm::batchCondUse},     {1051, &SFileSearchForm::batchCommentCondUse},
                 {1053, &SFileSearchForm::batchTextCondUse}, {1056, &SFileSearchForm::messageUse},
                 {1058, &SFileSearchForm::signinCondUse}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.toggle);
    ASSERT_EQ(view->Form().*t.flag, 0);
    for (int id : SearchDependentControls(t.toggle)) EXPECT_FALSE(Enabled(view, id)) << id;
    screen.Click(Centre(RectOf(view, t.toggle)));
    EXPECT_EQ(view->Form().*t.flag, 1);
    for (int id : SearchDependentControls(t.toggle)) EXPECT_TRUE(Enabled(view, id)) << id;
    screen.Click(Centre(RectOf(view, t.toggle)));
    EXPECT_EQ(view->Form().*t.flag, 0);
    for (int id : SearchDependentControls(t.toggle)) {
      EXPECT_FALSE(Enabled(view, id)) << id;
      EXPECT_TRUE(Shown(view, id)) << id;
    }
  }
  EXPECT_TRUE(Enabled(view, 1093));
}

// The lot field keeps a number without leading zeros and empties anything else; a calendar set
// past 2037 holds 2037-12-31, one before 1990 holds 1990-01-01, and the form takes both.
TEST_F(SearchControlsTest, TheLotFieldAndTheCalendarsHoldTheirValues) {
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}, .scripted = true});
  CGFileSearchRoot* view = Open(screen, 0);
  screen.Click(Centre(RectOf(view, 1048)));
  for (const auto& [typed, kept] :
       {std::pair{u"00012", u"12"}, std::pair{u"12x", u""}, std::pair{u"0", u"0"}, std::pair{u"-5", u""}}) {
    screen.Click(Centre(RectOf(view, 1050)));
    screen.CommitEdit(typed, 1);
    CString text;
    view->GetControl(1050)->GetEditText(&text);
    EXPECT_EQ(text, kept) << Utf16ToUtf8(typed);
    EXPECT_EQ(view->Form().lotNo, kept);
  }
  const struct {
    int year, month, day, heldYear, heldMonth, heldDay;
  } dates[] = {{2038, 6, 1, 2037, 12, 31}, {1989, 12, 31, 1990, 1, 1}, {2024, 3, 31, 2024, 3, 31}};
  for (const auto& d : dates) {
    auto* calendar = CGCast<CGCalendar>(view->GetControl(1040));
    ASSERT_NE(calendar, nullptr);
    calendar->SetDate(d.year, d.month, d.day);
    calendar->FireEvent(CG_EVENT_VALUE_CHANGED);
    int y = 0, m = 0, day = 0;
    calendar->GetDate(&y, &m, &day);
    EXPECT_EQ(y * 10000 + m * 100 + day, d.heldYear * 10000 + d.heldMonth * 100 + d.heldDay) << d.year;
    EXPECT_EQ(view->Form().end.year, d.heldYear);
    EXPECT_EQ(view->Form().end.day, d.heldDay);
  }
}

// In the PC's zone mode a start hour that the daylight-saving start skips moves one hour on,
// whichever of its fields changed; in the file's zone mode it stays. A text longer than its
// field keeps the field's length.
TEST_F(SearchControlsTest, AStartHourTheClockSkipsMovesOnAndLongTextsKeepTheirFieldsLength) {
  test::ScopedTz zone("Europe/Berlin");
  for (int mode : {2, 1}) {
    SCOPED_TRACE(mode);
    test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}, .scripted = true});
    CGFileSearchRoot* view = Open(screen, 0);
    view->SetTimeZoneMode(mode);
    auto* date = CGCast<CGCalendar>(view->GetControl(1036));
    ASSERT_NE(date, nullptr);
    date->SetDate(2024, 3, 31);
    date->FireEvent(CG_EVENT_VALUE_CHANGED);
    CGPrimitive* hour = view->GetControl(1037);
    hour->SetValue(2);
    hour->FireEvent(CG_EVENT_VALUE_CHANGED);
    int shown = -1;
    hour->GetValue(&shown);
    EXPECT_EQ(view->Form().start.hour, mode == 2 ? 3 : 2);
    EXPECT_EQ(shown, mode == 2 ? 3 : 2);
    EXPECT_EQ(view->Form().start.day, 31);
  }
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}, .scripted = true});
  CGFileSearchRoot* view = Open(screen, 0);
  screen.Click(Centre(RectOf(view, 1045)));
  screen.Click(Centre(RectOf(view, 1047)));
  screen.CommitEdit(CString(std::u16string(300, u'c')), 1);
  EXPECT_EQ(view->Form().chNo.GetLength(), 64);
  screen.Click(Centre(RectOf(view, 1056)));
  screen.Click(Centre(RectOf(view, 1057)));
  screen.CommitEdit(CString(std::u16string(300, u'm')), 1);
  EXPECT_EQ(view->Form().messageText.GetLength(), 70);
}

// "..." asks the folder chooser, starting at the field's folder; the chosen folder becomes the
// field's text and the form's. A cancelled chooser changes nothing.
TEST_F(SearchControlsTest, TheFolderButtonTakesTheChosenFolder) {
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}});
  CGFileSearchRoot* view = Open(screen, 0);
  view->GetControl(1033)->SetEditText(u"/data/first");
  view->OnControlChanged(1033);
  EXPECT_EQ(view->Form().folder, u"/data/first");
  CScriptedFolderDialog chooser(true, u"/data/second");
  SetSystemFolderDialog(&chooser);
  screen.Click(Centre(RectOf(view, 1032)));
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].initialFolder, u"/data/first");
  CString text;
  view->GetControl(1033)->GetEditText(&text);
  EXPECT_EQ(text, u"/data/second");
  EXPECT_EQ(view->Form().folder, u"/data/second");
  CScriptedFolderDialog cancelled(false, u"/elsewhere");
  SetSystemFolderDialog(&cancelled);
  screen.Click(Centre(RectOf(view, 1032)));
  EXPECT_EQ(view->Form().folder, u"/data/second");
}

// The Link View's tab shows the two link toggles and makes the page 2; the File View's hides
// them again. "Open" follows the selection of the list in front.
TEST_F(SearchControlsTest, ThePagesShowTheLinkTogglesAndOpenFollowsTheSelection) {
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}});
  CGFileSearchRoot* view = Open(screen, 0);
  const RECT pages = RectOf(view, 1031);
  // The tabs lie along the top of the controller, 120 wide each.
  screen.Click(POINT{pages.left + 180, pages.top + 8});
  EXPECT_EQ(view->GetCurrentPage(), kLinkViewPage);
  EXPECT_TRUE(Enabled(view, 1063));
  EXPECT_TRUE(Enabled(view, 1064));
  CGSheet* links = view->GetListSheet(kLinkList);
  ASSERT_NE(links, nullptr);
  links->SetRowCount(2);
  links->SetSelection(1, 1);
  view->UpdateOpenButton();
  EXPECT_TRUE(Enabled(view, 1061));
  // A link toggle empties the Link List and disables "Open" until a row is chosen again.
  screen.Click(Centre(RectOf(view, 1063)));
  EXPECT_EQ(view->Form().linkDispMode, 1);
  EXPECT_EQ(links->GetRowCount(), 0);
  EXPECT_FALSE(Enabled(view, 1061));
  screen.Click(POINT{pages.left + 60, pages.top + 8});
  EXPECT_EQ(view->GetCurrentPage(), kFileViewPage);
  EXPECT_FALSE(Shown(view, 1063));
  EXPECT_FALSE(Shown(view, 1064));
  EXPECT_FALSE(Enabled(view, 1061));
}

// Search disables the Search and Open buttons and the condition area until the engine has
// ended; a folder that does not exist starts nothing and disables nothing.
TEST_F(SearchControlsTest, ASearchDisablesTheConditionsUntilTheEngineHasEnded) {
  test::TempFolder dir("search_controls");
  ASSERT_TRUE(dir.ok());
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}});
  CGFileSearchRoot* view = Open(screen, 0);
  view->GetControl(1033)->SetEditText(CString(Utf8ToUtf16(dir.path() + "/missing")));
  view->OnControlChanged(1033);
  screen.Click(Centre(RectOf(view, 1060)));
  EXPECT_TRUE(Enabled(view, 1060));
  EXPECT_FALSE(view->IsSearchTimerRunning());

  view->GetControl(1033)->SetEditText(CString(Utf8ToUtf16(dir.path())));
  view->OnControlChanged(1033);
  screen.Click(Centre(RectOf(view, 1060)));
  EXPECT_FALSE(Enabled(view, 1060));
  EXPECT_FALSE(Enabled(view, 1026));
  EXPECT_FALSE(Enabled(view, 1061));
  for (int i = 0; i < 200 && view->IsSearchTimerRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    screen.Advance(100, 100);
  }
  EXPECT_FALSE(view->IsSearchTimerRunning());
  EXPECT_TRUE(Enabled(view, 1060));
  EXPECT_TRUE(Enabled(view, 1026));
  // Nothing found, nothing selected: Open stays disabled.
  EXPECT_FALSE(Enabled(view, 1061));
}

// A resize lays the tree out anew on the buffer made at the first paint.
TEST_F(SearchControlsTest, AResizeKeepsTheBackBufferAndPlacesTheControlsAnew) {
  test::TestScreen screen({.client = kNormalClient, .screen = {1920, 1080}});
  CGFileSearchRoot* view = Open(screen, 0);
  EXPECT_EQ(view->GetBackSize().cx, 1024);
  EXPECT_EQ(view->GetBackSize().cy, 768);
  CDC* buffer = view->GetBackDC();
  screen.Resize(1000, 700);
  EXPECT_EQ(view->GetBackDC(), buffer);
  EXPECT_EQ(view->GetWidth(), 1000);
  EXPECT_EQ(RectOf(view, 1060).right, 980);
  EXPECT_EQ(RectOf(view, 1062).top, 670);
}

// A view whose back buffer cannot be made until the test lets it.
class CNoBufferView : public CGFileSearchRoot {
 public:
  using CGFileSearchRoot::CGFileSearchRoot;
  bool refuse = true;

 protected:
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override {
    return !refuse && CGFileSearchRoot::CreateBackBuffer(paintDC, size);
  }
};

// A buffer that cannot be made shows the out-of-memory message naming "AllocateBackDC()" and
// leaves the view unpainted; the next paint makes it, at the fixed size of the mode.
TEST_F(SearchControlsTest, ABackBufferThatCannotBeMadeIsTriedAgainAtTheNextPaint) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CGFontSizeType::SetMode(mode);
    test::TestScreen screen({.client = mode ? kLargeClient : kNormalClient, .screen = {1920, 1080}});
    auto* view = screen.Show<CNoBufferView>(nullptr);
    EXPECT_EQ(view->GetBackDC(), nullptr);
    const auto boxes = screen.Boxes().Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().text.Find(u"AllocateBackDC()"), -1);
    view->refuse = false;
    screen.Invalidate();
    ASSERT_NE(view->GetBackDC(), nullptr);
    EXPECT_EQ(view->GetBackSize().cx, mode ? 1920 : 1024);
    EXPECT_EQ(view->GetBackSize().cy, mode ? 1080 : 768);
    EXPECT_EQ(view->GetWidth(), (mode ? kLargeClient : kNormalClient).cx);
  }
}

// The view as drawn in both modes and both styles, with conditions on and off.
TEST_F(SearchControlsTest, TheViewMatchesItsReviewedImages) {
  const struct {
    int mode;
    CGSkinStyleKind style;
    const char* name;
  } cases[] = {{0, CGSkinStyleKind::light, "search_normal_light"},
               {1, CGSkinStyleKind::light, "search_large_light"},
               {0, CGSkinStyleKind::dark, "search_normal_dark"},
               {1, CGSkinStyleKind::dark, "search_large_dark"}};
  test::ScopedTz zone("UTC");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGApplySkinStyle(c.style);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(c.style));
    test::TestScreen screen({.client = c.mode ? kLargeClient : kNormalClient, .screen = {1920, 1080}});
    CGFileSearchRoot* view = Open(screen, c.mode);
    // Conditions in use, stored as the dialog would hand them over (times in UTC here).
    CFileSearchCondManager stored;
    stored.SetFolder(u"/data/recorder/2024");
    stored.SetRecursive(1);
    stored.SetTimeCondUse(1);
    stored.SetStartTime(1709281800);  // 2024-03-01 08:30
    stored.SetEndTime(1711907100);    // 2024-03-31 17:45
    stored.SetBatchCondUse(1);
    stored.SetBatchNo(u"BATCH-7");
    stored.SetLotNo(u"42");
    stored.SetSigninCondUse(1);
    stored.SetSigninStatus(4);
    view->LoadConditions(stored);
    view->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, c.name);
    if (c.mode == 0 && c.style == CGSkinStyleKind::light) {
      // The Link View in front, with its two toggles.
      const RECT pages = RectOf(view, 1031);
      screen.Click(POINT{pages.left + 180, pages.top + 8});
      screen.Move(POINT{2, 2});
      ExpectGolden(screen, "search_link_view_normal_light");
    }
  }
}

}  // namespace
}  // namespace ost
