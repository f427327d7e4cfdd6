// The Open dialog's panel as a model: fitting texts to their controls on the panel font, the
// selection rules (a file twice reads once, a folder empties panel and name box), the page member
// through the tabs and the dialog's run on the platform dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/OpenFileDialog.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/dialogs/DialogsTestFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

using namespace ost::test;

// Gives UTF-8, so that texts compare with plain literals and a failure prints them readably.
std::string U8(const CString& s) { return Utf16ToUtf8(s.view()); }

// Each test gets a fresh dialog that is already initialised. The fonts are pinned first, so that
// text widths do not depend on the fonts of the machine.
class OpenDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePinnedFonts();
    dialog.OnInitDialog();
    // Has to match the panel's font: the tests compare widths measured with it against what the
    // dialog fits, down to one pixel.
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  }
  int Width(const CString& text) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&font);
    return dc.GetTextExtentPoint32(text.c_str(), text.GetLength()).cx;
  }
  // Moves the right edge only. The id must name a control of the panel.
  void SetControlWidth(int id, int width) {
    SOpenPanelControl* c = dialog.Control(id);
    c->rect.right = c->rect.left + width;
  }
  // Writes the sample again on each call but to the same path, so two calls with one name give
  // equal paths. An unknown name gives an empty path.
  CString FileOf(const std::string& name) {
    for (const SBuiltFile& f : PreviewSampleFiles())
      if (f.name == name) return WriteBuiltFile(folder.path(), f.name, f.bytes);
    return CString();
  }
  TempFolder folder{"opendialog"};
  CFont font;
  COpenFileDialog dialog{true, CString(), CString(), 0x100E, CString(), nullptr};
};

TEST_F(OpenDialog, TextsFitTheirControlWholeOrCutWithAnEllipsisOrNotAtAll) {
  const int id = IDC_OPEN_VALUE_FIRST + 2;
  const CString message(u"Line 4 boiler house");
  const int exact = Width(message);
  SetControlWidth(id, exact);
  CString text = message;
  dialog.FitTextToControl(id, text);
  EXPECT_EQ(text, message) << "exactly the control's width stays whole";

  // One pixel too narrow for the whole text, the smallest change that forces a cut.
  SetControlWidth(id, exact - 1);
  text = message;
  dialog.FitTextToControl(id, text);
  // At least one character of the text and the three dots.
  ASSERT_GE(text.GetLength(), 4);
  EXPECT_EQ(U8(text.Right(3)), "...");
  EXPECT_LE(Width(text), exact - 1);
  // The longest cut that fits: one more character would not.
  const CString longer = message.Left(text.GetLength() - 3 + 1) + u"...";
  EXPECT_GT(Width(longer), exact - 1);

  // One pixel less than the shortest possible cut, the first letter with the dots. The text must
  // then become empty, not a bare ellipsis.
  SetControlWidth(id, Width(u"L...") - 1);
  text = message;
  dialog.FitTextToControl(id, text);
  EXPECT_TRUE(text.IsEmpty()) << "not one character fits with the ellipsis";
}

TEST_F(OpenDialog, AFittingTakenAgainIsTheOneMeasured) {
  // Texts of every fitting (whole, cut, none) fitted again, in another control of the same
  // width, and after more texts than the dialog keeps: each as a fresh dialog measures it.
  const int id = IDC_OPEN_VALUE_FIRST + 7, twin = IDC_OPEN_VALUE_FIRST + 8;
  std::vector<CString> texts = {u"Short", u"Line 4 boiler house, the long way round the yard", u"WWWWWWWWWWWWWWWWWWWW"};
  // Seventy more texts, each one x longer than the last, bring the list to 73.
  for (int i = 0; i < 70; ++i) texts.push_back(CString(u"text number ") + CString(std::u16string(size_t(i), u'x')));
  // Measures in a new dialog that has fitted nothing yet. The control's rectangle is copied, so
  // both dialogs fit to the same width.
  const auto fittedFresh = [&](int control, const CString& given) {
    COpenFileDialog fresh{true, CString(), CString(), 0x100E, CString(), nullptr};
    fresh.Control(control)->rect = dialog.Control(control)->rect;
    CString text = given;
    fresh.FitTextToControl(control, text);
    return text;
  };
  std::vector<CString> expected;
  for (const CString& given : texts) expected.push_back(fittedFresh(id, given));
  // Makes sure the expected texts really include a whole one and a cut one; otherwise the
  // comparison below would prove less than it says.
  ASSERT_EQ(U8(expected[0]), "Short");
  ASSERT_EQ(U8(expected[1]).substr(U8(expected[1]).size() - 3), "...");
  // The first round fits each text for the first time, and its twin straight after; the second
  // asks again once all the other texts have gone through.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < texts.size(); ++i)
      for (const int control : {id, twin}) {
        CString text = texts[i];
        dialog.FitTextToControl(control, text);
        EXPECT_EQ(U8(text), U8(expected[i])) << round << " " << U8(texts[i]);
      }
  // A control made narrower fits anew.
  SetControlWidth(id, Width(u"Short") - 1);
  CString text = texts[0];
  dialog.FitTextToControl(id, text);
  EXPECT_EQ(U8(text), U8(fittedFresh(id, texts[0])));
  EXPECT_NE(U8(text), "Short");
}

TEST_F(OpenDialog, TheSameFileTwiceReadsOnceAndAFolderEmptiesPanelAndNameBox) {
  const CString file = FileOf("nkt.TSD");
  // The result tells whether the name box is to be emptied: false for a readable file, true for a
  // folder or a missing file.
  EXPECT_FALSE(dialog.OnFileNameChange(file));
  EXPECT_EQ(dialog.RefreshCount(), 1);
  EXPECT_FALSE(dialog.Caption().IsEmpty());
  EXPECT_FALSE(dialog.OnFileNameChange(file));
  EXPECT_EQ(dialog.RefreshCount(), 1) << "the same path is not read again";

  const CString folderPath(Utf8ToUtf16(folder.path()));
  EXPECT_TRUE(dialog.OnFileNameChange(folderPath)) << "the name box is emptied";
  EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());
  EXPECT_TRUE(dialog.Caption().IsEmpty());
  EXPECT_TRUE(dialog.Value(0).IsEmpty());
  EXPECT_EQ(dialog.VisibleTabs(), 0);
  EXPECT_FALSE(dialog.CommentEdit().visible);

  EXPECT_TRUE(dialog.OnFileNameChange(folderPath + u"/missing.TSD"));
  EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());
  // The file that was skipped as a repeat above is accepted again once the selection has been
  // emptied.
  EXPECT_FALSE(dialog.OnFileNameChange(file));
  EXPECT_EQ(dialog.GetSelectedPath(), file);
}

TEST_F(OpenDialog, ThePageMemberShowsItsTabAndAClickOnATabChangesIt) {
  COpenFileDialog paged(true, CString(), CString(), 0, CString(), nullptr);
  // Set before OnInitDialog, which puts the page on both tab controls.
  paged.m_page = 1;
  paged.OnInitDialog();
  EXPECT_EQ(paged.Tabs(IDC_OPEN_TAB_TWO)->current, 1);
  EXPECT_EQ(paged.Tabs(IDC_OPEN_TAB_THREE)->current, 1);
  paged.OnFileNameChange(FileOf("nkt.TSD"));
  ASSERT_EQ(paged.VisibleTabs(), IDC_OPEN_TAB_TWO);
  EXPECT_EQ(U8(paged.Label(9)), "Batch No.") << "the batch page of a file with a batch";

  // The page is 1 at this point, so the first tab is clicked first: a click on the second would
  // change nothing. Label 9 tells the pages apart, "Time Correct." on page 0 and "Batch No." on
  // page 1.
  const RECT first = paged.Tabs(IDC_OPEN_TAB_TWO)->ItemRect(0);
  paged.OnPanelClick(POINT{first.left + 5, first.top + 5});
  EXPECT_EQ(paged.m_page, 0);
  EXPECT_EQ(U8(paged.Label(9)), "Time Correct.");
  const RECT second = paged.Tabs(IDC_OPEN_TAB_TWO)->ItemRect(1);
  paged.OnPanelClick(POINT{second.left + 5, second.top + 5});
  EXPECT_EQ(paged.m_page, 1);
  EXPECT_EQ(U8(paged.TabItemText(IDC_OPEN_TAB_TWO, 1)), "Batch Info.");
}

// The Open filter's first page lists files of its extensions in any case: "*.TSD" lists "x.tsd".
TEST_F(OpenDialog, TheFirstFilterPageMatchesExtensionsInAnyCase) {
  const char16_t* list = FindModuleString(999);
  ASSERT_NE(list, nullptr);
  const std::vector<SFileFilterPage> pages = ParseFileFilter(LoadLangString(1000) + u" " + CString(list));
  ASSERT_GE(pages.size(), 2u);
  // A page lists a name as soon as one of its patterns matches.
  auto listed = [&](const SFileFilterPage& page, const char16_t* name) {
    for (const CString& pattern : page.patterns)
      if (FileFilterPatternMatches(pattern, CString(name))) return true;
    return false;
  };
  EXPECT_TRUE(listed(pages[0], u"x.tsd"));
  EXPECT_TRUE(listed(pages[0], u"x.TSD"));
  EXPECT_TRUE(listed(pages[0], u"r.k3r")) << "the '?' of \"*.k?r\"";
  // Shows that the first page has no pattern that takes everything.
  EXPECT_FALSE(listed(pages[0], u"x.txt"));
}

TEST_F(OpenDialog, TheDialogRunsTheRestrictedPlatformDialogWithItsPanel) {
  CScriptedOpenFileDialog platform(true, FileOf("kta.KAD"));
  // The folder between the two files is the one selection that empties the name box, hence the
  // count of 1 below.
  platform.selections = {FileOf("nkt.TSD"), CString(Utf8ToUtf16(folder.path())), FileOf("kta.KAD")};
  SetSystemOpenFileDialog(&platform);
  dialog.SetInitialFolder(CString(Utf8ToUtf16(folder.path())));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Taken back before the first ASSERT, which leaves the test when it fails: the pointer would
  // then outlive the local platform object.
  SetSystemOpenFileDialog(nullptr);
  ASSERT_EQ(platform.requests.size(), 1u);
  EXPECT_TRUE(platform.requests[0].restricted);
  ASSERT_NE(platform.requests[0].panel, nullptr);
  EXPECT_EQ(platform.requests[0].flags, 0x100Eu);
  EXPECT_EQ(platform.nameBoxEmptied, 1);
  EXPECT_EQ(dialog.GetPathName(), FileOf("kta.KAD"));
  // The model of kta.KAD, so the panel shows the last selection and nothing of nkt.TSD.
  EXPECT_EQ(U8(dialog.Value(0)), "RZ1000");
  const SIZE size = platform.requests[0].panel->GetPanelSize();
  EXPECT_GT(size.cx, 500);
  EXPECT_GT(size.cy, 250);
}

}  // namespace
}  // namespace ost
