// The Calibration Correction page: cell texts by mode, decimals and set-point count, the column
// groups' titles, the No. column that selects nothing, and the copy text with its clipboard
// failures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/transfer/ClipboardText.h"
#include "panels/FileInfoCalibration.h"
#include "panels/FileInfoDlg.h"
#include "platform/window/Clipboard.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/SkinStyles.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/Buttons.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Each inner array is one set point and its four entries are the value columns, so points[j][v] is
// row j, column v. pointCount takes the whole list's size while the copy stops at twelve set
// points, so a list of thirteen would give a count of 13 over twelve filled points.
SCalibrationTable Table(int mode, int decimals, std::vector<std::array<int, 4>> points) {
  SCalibrationTable t;
  t.mode = mode;
  t.decimals = decimals;
  t.pointCount = static_cast<int32_t>(points.size());
  for (size_t j = 0; j < points.size() && j < 12; ++j)
    for (int v = 0; v < 4; ++v) t.points[j][v] = points[j][static_cast<size_t>(v)];
  return t;
}

TEST(CalibrationCells, ByModeDecimalsAndSetPoints) {
  const SCalibrationTable five = Table(3, 0, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {1, 1, 1, 1}, {2, 2, 2, 2}});
  EXPECT_EQ(FormatCalibrationColumn(five, 0, 0), u"1");
  EXPECT_EQ(FormatCalibrationColumn(five, 3, 2), u"12");
  // Column 3 holds 4, 8, 12, 1 and 2. Its widest text, "12", has two characters, so the 1 gets one
  // leading space. Column 0 has single digits only and needs no padding.
  EXPECT_EQ(FormatCalibrationColumn(five, 3, 3), u" 1");  // padded to the column's width
  // Rows past the fifth set point show a bare dash, which is not padded.
  for (int row = 5; row < 12; ++row) EXPECT_EQ(FormatCalibrationColumn(five, 0, row), u"-") << row;

  // Two decimals put the point before the last two digits: -50 reads -0.50 and 1234 reads 12.34.
  // Both are five characters wide, so 7, read as 0.07, gets one leading space.
  const SCalibrationTable wide = Table(1, 2, {{-50, 0, 0, 0}, {1234, 0, 0, 0}, {7, 0, 0, 0}});
  EXPECT_EQ(FormatCalibrationColumn(wide, 0, 0), u"-0.50");
  EXPECT_EQ(FormatCalibrationColumn(wide, 0, 1), u"12.34");
  EXPECT_EQ(FormatCalibrationColumn(wide, 0, 2), u" 0.07");

  // With no set points even the first row is a dash.
  const SCalibrationTable none = Table(1, 1, {});
  EXPECT_EQ(FormatCalibrationColumn(none, 0, 0), u"-");
  SCalibrationTable many = Table(2, 0, std::vector<std::array<int, 4>>(12, {3, 4, 0, 0}));
  // The count is raised after the table is filled, so it disagrees with the twelve points there
  // are. Row 11, the last, must still give its column 1 value, 4.
  many.pointCount = 40;  // more than there are: twelve
  EXPECT_EQ(FormatCalibrationColumn(many, 1, 11), u"4");
}

test::SScriptedFileShape CalibratedFile(int channels) {
  test::SScriptedFileShape file;
  file.dataCount = 10;
  file.storageTypes.assign(static_cast<size_t>(channels), 2);
  return file;
}

class CCalibratedDocument : public test::CScriptedHostDocument {
 public:
  explicit CCalibratedDocument(int channels) : CScriptedHostDocument(CalibratedFile(channels), u"/data/C0001.tsd", {}) {}
};

// Stands in as the application for as long as it is in scope and collects error codes instead of
// showing boxes. The destructor registers null, not the application that was there before, so two
// of these must not overlap.
class RecordingApplication : public IDataDocApplication {
 public:
  RecordingApplication() { SetDataDocApplication(this); }
  ~RecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  std::vector<int> errors;
};

class CalibrationPageTest : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
    // The tests' copies go to this fixture's own clipboard. TearDown detaches it before the member
    // is destroyed, or the system clipboard would be left pointing at a dead object.
    SetSystemClipboard(&clipboard_);
  }
  void TearDown() override {
    SetSystemClipboard(nullptr);
    ScreenDialogTest::TearDown();
  }
  MemoryClipboard clipboard_;
};

TEST_F(CalibrationPageTest, TwoModeOneChannelsCopyExactly) {
  CCalibratedDocument file(3);
  ASSERT_TRUE(file.Loaded());
  ASSERT_TRUE(file.Doc().IsTimeZoneFamily());
  CGChannelManager* channels = file.Doc().GetChannelManager();
  const SCalibrationTable first = Table(1, 1, {{10, 20, 0, 0}, {-5, 100, 0, 0}});
  const SCalibrationTable second = Table(1, 0, {{1, 2, 0, 0}});
  channels->GetChannelSetting(0)->SetCalibrationTable(&first);
  // Channel 1 gets no table, and the expected text goes straight from channel 0 to channel 2: a
  // channel without a calibration takes up no columns.
  channels->GetChannelSetting(2)->SetCalibrationTable(&second);
  CString name0, name2, unit0, unit2;
  channels->GetChannelSetting(0)->GetLabel(0, &name0);
  channels->GetChannelSetting(2)->GetLabel(0, &name2);
  channels->GetChannelSetting(0)->GetUnit(&unit0);
  channels->GetChannelSetting(2)->GetUnit(&unit2);
  const auto titled = [](const CString& name, const CString& unit) {
    return unit.IsEmpty() ? name : name + u"[" + unit + u"]";
  };

  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  CGFileInfoRoot& root = *dialog.GetInfoRoot();
  EXPECT_TRUE(root.GetCalibrationFlag());
  // Each channel covers two columns, Input and Output, so its title is followed by an empty cell.
  // Every line therefore has five cells and four TABs, the No. column included.
  CString expected = u"No.\t" + titled(name0, unit0) + u"\t\t" + titled(name2, unit2) + u"\t\r\n";
  expected += u"\t[Linearizer Approximation]\t\t[Linearizer Approximation]\t\r\n";
  expected += u"\tInput\tOutput\tInput\tOutput\r\n";
  // Channel 0 has one decimal: 10 and -5 read 1.0 and -0.5, 20 and 100 read 2.0 and 10.0. Each
  // column is four characters wide, which pads its first row.
  const char16_t* rows[2][2] = {{u" 1.0", u" 2.0"}, {u"-0.5", u"10.0"}};
  for (int row = 0; row < 12; ++row) {
    CString line;
    line.Format(u"%d", row + 1);
    // Channel 0 has two set points and channel 2 only one, so row 1 mixes values with dashes. The
    // ten rows after it are dashes throughout.
    if (row < 2)
      line += CString(u"\t") + rows[row][0] + u"\t" + rows[row][1] + u"\t" + (row == 0 ? u"1\t2" : u"-\t-");
    else
      line += u"\t-\t-\t-\t-";
    expected += line + u"\r\n";
  }
  EXPECT_EQ(root.GetCalibrationCopyText(), expected);

  RecordingApplication app;
  root.CopyCalibrationTable();
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto text = GetClipboardText();
  CloseClipboard();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(CString(text->c_str()), expected);
  EXPECT_TRUE(app.errors.empty());
}

TEST_F(CalibrationPageTest, ClipboardFailuresShowTheirBoxesAndCloseIt) {
  CCalibratedDocument file(1);
  ASSERT_TRUE(file.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  const std::pair<MemoryClipboard::Step, int> cases[] = {
      {MemoryClipboard::Step::Open, kErrorClipboardOpen},
      {MemoryClipboard::Step::Empty, kErrorClipboardEmpty},
      {MemoryClipboard::Step::Set, kErrorClipboardSet},
  };
  // A new recorder each round keeps the codes apart, and comparing the whole list also rules out a
  // second box after the first.
  for (auto [step, code] : cases) {
    RecordingApplication app;
    clipboard_.FailNext(step);
    dialog.GetInfoRoot()->CopyCalibrationTable();
    EXPECT_EQ(app.errors, std::vector<int>{code});
    // Opening succeeds only if the copy closed the clipboard after its error and, in the Open
    // case, if the copy used up the forced failure. It is closed again for the next round.
    EXPECT_TRUE(OpenClipboard(nullptr)) << "left open after error " << code;
    CloseClipboard();
  }
}

TEST_F(CalibrationPageTest, TheNumberColumnSelectsNothing) {
  CCalibratedDocument file(1);
  ASSERT_TRUE(file.Loaded());
  const SCalibrationTable table = Table(3, 0, {{1, 2, 3, 4}});
  file.Doc().GetChannelManager()->GetChannelSetting(0)->SetCalibrationTable(&table);
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  CGSheet* sheet = dialog.GetInfoRoot()->GetCalibrationSheet();
  ASSERT_NE(sheet, nullptr);
  auto* line = CGCast<CGZRUnselectableSLine>(sheet->FindChildByClass(&CGZRUnselectableSLine::kClassDesc));
  ASSERT_NE(line, nullptr);
  // The handlers are called directly with press and release at one point, a whole click on the
  // line without hit testing.
  line->OnLButtonDown(0, CGPoint64{5, 70});
  line->OnLButtonUp(0, CGPoint64{5, 70});
  EXPECT_EQ(sheet->GetSelectedRowCount(), 0);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A table of 100 channels copies whole, however long its text: the block is sized to it.
TEST_F(CalibrationPageTest, ALongTableCopiesWhole) {
  CCalibratedDocument file(100);
  ASSERT_TRUE(file.Loaded());
  // Three decimals turn -123456 into -123.456, eight characters. That cell alone, over 100
  // channels and twelve rows, makes 9600 characters, already past the 8192 checked below.
  const SCalibrationTable table = Table(3, 3, std::vector<std::array<int, 4>>(12, {-123456, 7654321, -1, 99999}));
  for (int i = 0; i < 100; ++i) file.Doc().GetChannelManager()->GetChannelSetting(i)->SetCalibrationTable(&table);
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  // The expected text is the page's own, so this test covers the way through the clipboard; the
  // cell contents are checked in the tests above.
  const CString expected = dialog.GetInfoRoot()->GetCalibrationCopyText();
  EXPECT_GT(expected.GetLength(), 8192);
  RecordingApplication app;
  dialog.GetInfoRoot()->CopyCalibrationTable();
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto text = GetClipboardText();
  CloseClipboard();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(CString(text->c_str()), expected);
  EXPECT_TRUE(app.errors.empty());
}

// The page's copy and print buttons carry the GUI style's images (its copy and print art with
// their masks, 24 x 24).
TEST_F(CalibrationPageTest, CopyAndPrintButtonsShowTheStylesArt) {
  const CString folder = ResourceFolder();
  SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
  // The skins let go of the art's bitmaps, which go with this test's root master.
  struct SRestore {
    CString folder;
    ~SRestore() {
      CGResetWidgetSkins();
      SetResourceFolder(folder);
    }
  } restore{folder};
  CFileInfoDlg dialog(frame_);
  CGPrimitive* page = dialog.GetInfoRoot()->Widget(kFileInfoCalibrationPageId);
  ASSERT_NE(page, nullptr);
  std::vector<CGSkIconButton*> buttons;
  // The buttons are looked for among the children of the page's first child. A page without
  // children gives an empty list, which the count below catches.
  for (CGCore* c = page->GetFirstChild() ? page->GetFirstChild()->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
    if (auto* b = CGCast<CGSkIconButton>(c)) buttons.push_back(b);
  // Must stop the test on a mismatch, since the loop indexes a table of two rows by button.
  ASSERT_EQ(buttons.size(), 2u);
  // One row per button in child order, the normal image's id and then its mask's.
  const int ids[2][2] = {{419, 420}, {421, 422}};
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CGBitmap::GetResourceId(buttons[i]->GetNormalImage()), ids[i][0]);
    EXPECT_EQ(CGBitmap::GetResourceId(buttons[i]->GetMaskImage()), ids[i][1]);
    EXPECT_NE(CGBitmap::GetBitmap(buttons[i]->GetNormalImage()), nullptr) << "the art is drawn from its file";
    EXPECT_EQ(buttons[i]->GetIconWidth(), 24);
  }
}

}  // namespace
}  // namespace ost
