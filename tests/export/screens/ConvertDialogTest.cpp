/*
 * Drives the Convert dialog through its root widget and compares what it reports. A typical test
 * loads a CConvertDocument, hands it to InitForDataDoc, puts values into widgets and then calls
 * the matching On... handler, since the handlers do the clamping and recalculation that the tests
 * look for. Results come back through GetConvertParam or GetRequest, where channels and groups
 * count from one while the channel widgets count from zero. Tests of layout or pixels run the
 * dialog modally and do their work in a Scripted step while the window is open. File dialog,
 * channel selection, font size, skin and integration folder are shared settings, so a test that
 * changes one puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>
#include <utility>

#include "export/screens/ConvertDialog.h"
#include "model/params/SummationOpenCond.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/params/DisplayParams.h"
#include "model/params/DocumentParams.h"
#include "platform/FileDialog.h"
#include "tests/export/screens/ConvertDocument.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/CStringPrinter.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::CConvertDocument;
using test::ScreenDialogTest;
using test::Scripted;

class ConvertScreen : public ScreenDialogTest {
 protected:
  // The scripted save dialogs are locals of the tests, so the hook is cleared here before a later
  // test could reach one that has gone out of scope.
  void TearDown() override {
    SetSystemSaveFileDialog(nullptr);
    ScreenDialogTest::TearDown();
  }
  // The start value -99 is one that no test expects, so a widget that writes nothing shows up as a
  // mismatch and not as a plausible 0.
  static int Value(CGConvertRoot* root, int id) {
    int v = -99;
    root->Widget(id)->GetValue(&v);
    return v;
  }
  // Reads the range of the partition widget, which has to be a CGIntValue because the cast result
  // is used directly.
  static void Limits(CGConvertRoot* root, int& minimum, int& maximum) {
    CGCast<CGIntValue>(root->Widget(kConvPartitionId))->GetLimits(&minimum, &maximum);
  }
};

TEST_F(ConvertScreen, DefaultsOfADataFileNameTheOutputBesideItWithTheKindsSuffix) {
  CConvertDocument doc(u"/data/A0001.tsd", 2, 50);
  ASSERT_TRUE(doc.Loaded());
  // The suffix goes behind the complete file name, so ".tsd" stays in it: kind 1 turns A0001.tsd
  // into A0001.tsd.Alarm.xlsx, while kind 0 adds the extension alone.
  struct Case {
    int kind;
    const char16_t* path;
  } const cases[] = {{0, u"/data/A0001.tsd.xlsx"},      {1, u"/data/A0001.tsd.Alarm.xlsx"},
                     {5, u"/data/A0001.tsd.CtrlStatus.xlsx"}, {8, u"/data/A0001.tsd.Stat.xlsx"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new dialog for each kind keeps the values of one kind from reaching the next.
    CConvertDialog dialog(frame_, c.kind);
    dialog.InitForDataDoc(c.kind, &doc.Doc());
    SConvertParam param;
    dialog.GetConvertParam(c.kind, param);
    EXPECT_EQ(param.outputPath, CString(c.path));
    EXPECT_EQ(param.fileType, 1);
    EXPECT_EQ(param.rowsPerPart, 65536);
    if (c.kind == 0) {
      // No cursors: the whole data, every scan, the current group.
      EXPECT_EQ(param.start, 0);
      // Data numbers count from zero, so 50 scans end at 49.
      EXPECT_EQ(param.end, 49);
      EXPECT_EQ(param.step, 1);
      // The document's group index counts from zero and the parameter from one. The channel range
      // below is one-based as well, which is why its end equals the channel count.
      EXPECT_EQ(param.firstGroup, doc.Doc().GetCurrentGroupIndex() + 1);
      EXPECT_EQ(param.lastGroup, param.firstGroup);
      EXPECT_EQ(param.firstChannel, 1);
      EXPECT_EQ(param.lastChannel, doc.Doc().GetTotalChannelCount());
    }
  }
}

TEST_F(ConvertScreen, CursorsGiveTheRangeAndEndBelowStartIsSwapped) {
  CConvertDocument doc(u"/data/A0001.tsd", 1, 50);
  ASSERT_TRUE(doc.Loaded());
  SCursorParam& cursors = doc.Doc().GetDisplayParams().GetCursorParam();
  // Cursor A lies after cursor B on purpose. They are set before InitForDataDoc, which fills the
  // dialog from the document, and have to come out as 10 to 30.
  cursors.cursorA = 30;
  cursors.cursorB = 10;
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  SConvertRequest request;
  dialog.GetRequest(request);
  EXPECT_EQ(request.start, 10);
  EXPECT_EQ(request.end, 30);
  EXPECT_EQ(request.passedValue, 1);
  // The partition bounds ride along as the two settings.
  EXPECT_EQ(request.settingA, 10000);
  EXPECT_EQ(request.settingB, 1048576);

  // Values typed in are clamped to the data.
  CGConvertRoot* root = dialog.GetConvertRoot();
  root->Widget(kConvStartId)->SetValue(700);
  // SetValue puts in the raw number and the handler then corrects it. 700 becomes 49, the last of
  // 50 scans; 49 is above the end of 30 taken from the cursors, so the limit is the data and not
  // the other end of the range.
  root->OnRangeEntered(kConvStartId);
  EXPECT_EQ(Value(root, kConvStartId), 49);
  root->Widget(kConvStepId)->SetValue(900);
  root->OnStepEntered();
  // The step is limited by the number of scans, 50, and not by the last index, 49.
  EXPECT_EQ(Value(root, kConvStepId), 50);
}

TEST_F(ConvertScreen, ADocumentWithoutDataKeepsStartEndAndStepAtZeroZeroOne) {
  // With no scans the last index would work out as -1, so start and end have to rest at 0.
  CConvertDocument doc(u"/data/empty.tsd", 1, 0);
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  // Typed numbers must not get through either: the end of 25 goes back to 0 and the step of 5 to
  // 1. The step never becomes 0 here, although there is nothing to step over.
  root->Widget(kConvEndId)->SetValue(25);
  root->OnRangeEntered(kConvEndId);
  root->Widget(kConvStepId)->SetValue(5);
  root->OnStepEntered();
  SConvertParam param;
  dialog.GetConvertParam(0, param);
  EXPECT_EQ(param.start, 0);
  EXPECT_EQ(param.end, 0);
  EXPECT_EQ(param.step, 1);
}

TEST_F(ConvertScreen, WithAlarmMessageIsOfferedForOneGroupAndSwapsWithWithAlarm) {
  CConvertDocument doc(u"/data/A0001.tsd", 2, 10);
  ASSERT_TRUE(doc.Loaded());
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  // The steps run in order on one dialog, so each starts from the mode and value set that the step
  // before left behind. Mode 0 selects by groups and mode 1 by channels. The additional value is 0
  // for None, 1 for "With Alarm/Message" and 2 for "With Alarm".
  struct Step {
    int mode, first, last, before;
    int set, after;  // value set 0 {0, 1}, 1 {0, 2}
  } const steps[] = {
      {0, 1, 1, 1, 0, 1},  // one group keeps "With Alarm/Message"
      {0, 1, 3, 1, 1, 2},  // a second group turns it into "With Alarm"
      {0, 2, 2, 2, 0, 1},  // back to one group: "With Alarm/Message" again
      {0, 1, 2, 0, 1, 0},  // None stays None
      {1, 1, 1, 1, 1, 2},  // by channels: never "With Alarm/Message"
      {0, 1, 1, 2, 0, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.mode << " " << s.first << "-" << s.last << " " << s.before);
    // The old choice goes in first, so the handler called below finds it together with the new
    // range and has to translate it. In the second step, value 1 with groups 1 to 3 becomes value
    // 2 of set 1.
    root->Widget(kConvAdditionalId)->SetValue(s.before);
    root->Widget(kConvFirstGroupId)->SetValue(s.first);
    root->Widget(kConvLastGroupId)->SetValue(s.last);
    const int modeBefore = Value(root, kConvModeId);
    root->Widget(kConvModeId)->SetValue(s.mode);
    // One handler is called per step, the one for the control that changed. The fifth step moves
    // to channels and the sixth back to groups, so both go through OnModeChanged; the steps
    // between that change just the groups use OnGroupEntered.
    if (modeBefore != s.mode)
      root->OnModeChanged();
    else
      root->OnGroupEntered();
    EXPECT_EQ(root->GetAdditionalValueSet(), s.set);
    EXPECT_EQ(Value(root, kConvAdditionalId), s.after);
    // The row that the mode does not use stays on the screen but is not active.
    EXPECT_EQ(root->Widget(kConvGroupRowId)->GetState(), s.mode == 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    EXPECT_EQ(root->Widget(kConvChannelRowId)->GetState(), s.mode == 1 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  }
}

TEST_F(ConvertScreen, TheXlsxPartitionIsEstimatedFromTheSelectedChannels) {
  // For 1000 channels, setting the second argument, or passing 2 as the third, cuts the rows to
  // about half: 20909 falls to 10470 and 10465.
  EXPECT_EQ(EstimateConvertMaxRows(1000, false, 0), 20909);
  EXPECT_EQ(EstimateConvertMaxRows(1000, true, 0), 10470);
  EXPECT_EQ(EstimateConvertMaxRows(1000, false, 2), 10465);

  CConvertDocument doc(u"/data/wide.tsd", 1000, 10);
  ASSERT_TRUE(doc.Loaded());
  // The estimate expected below is the one for a false second argument, so the test first makes
  // sure that this bit of the file kind is clear.
  ASSERT_EQ(doc.Doc().GetFileKindCode() & 2, 0u);
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  int minimum = 0, maximum = 0;
  Limits(root, minimum, maximum);
  EXPECT_EQ(maximum, 1048576);  // the full range until a change asks for the estimate
  // These widgets count from zero, so 0 to 999 selects all 1000 channels. Mode 1 then makes the
  // channel range count instead of the groups.
  root->Widget(kConvFirstChannelId)->SetValue(0);
  root->Widget(kConvLastChannelId)->SetValue(999);
  root->Widget(kConvModeId)->SetValue(1);
  root->OnModeChanged();
  Limits(root, minimum, maximum);
  // The lower limit has to come down as well, because the usual 10000 would leave little room
  // below an estimate of 20909.
  EXPECT_EQ(minimum, 100);
  EXPECT_EQ(maximum, 20909);
  // The value was above the new maximum and is pulled down to it.
  EXPECT_EQ(Value(root, kConvPartitionId), 20909);

  // One channel: far above a sheet, the whole range again; the value stays clamped.
  root->Widget(kConvLastChannelId)->SetValue(0);
  // This handler also works out the estimate again, so it picks up the new last channel without a
  // change of mode.
  root->OnAdditionalChanged();
  Limits(root, minimum, maximum);
  EXPECT_EQ(minimum, 10000);
  EXPECT_EQ(maximum, 1048576);
  // 20909 lies inside the wider range, so nothing moves it; the earlier, larger value is not
  // restored.
  EXPECT_EQ(Value(root, kConvPartitionId), 20909);
}

TEST_F(ConvertScreen, AFileTypeChangeRebuildsTheExtensionAndThePartitionRange) {
  CConvertDocument doc(u"/data/A0001.tsd", 1, 10);
  ASSERT_TRUE(doc.Loaded());
  CConvertDialog dialog(frame_, 1);
  dialog.InitForDataDoc(1, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  // 500000 fits the 1048576 rows of an xlsx sheet but not the 65536 of an xls sheet, so the change
  // to xls below has something to cut.
  root->Widget(kConvPartitionId)->SetValue(500000);
  // The steps build on each other. Text output keeps 500000 and turns the partition field off, xls
  // cuts the value to 65536, and xlsx widens the maximum again but leaves the value at 65536.
  struct Step {
    int type;
    const char16_t* path;
    int value, maximum;
    bool enabled;
  } const steps[] = {{2, u"/data/A0001.tsd.Alarm.txt", 500000, 1048576, false},
                     {0, u"/data/A0001.tsd.Alarm.xls", 65536, 65536, true},
                     {1, u"/data/A0001.tsd.Alarm.xlsx", 65536, 1048576, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.type);
    root->Widget(kConvFileTypeId)->SetValue(s.type);
    root->OnFileTypeChanged();
    SConvertParam param;
    dialog.GetConvertParam(1, param);
    EXPECT_EQ(param.fileType, s.type);
    EXPECT_EQ(param.outputPath, CString(s.path));
    EXPECT_EQ(param.rowsPerPart, s.value);
    EXPECT_EQ(param.partitionMax, s.maximum);
    // A field that is turned off is still visible, so the test compares with the active state and
    // does not look for a hidden one.
    EXPECT_EQ(root->Widget(kConvPartitionId)->GetState() == CG_STATE_ACTIVE, s.enabled);
  }
}

TEST_F(ConvertScreen, TheBrowsedPathGetsTheTypesExtensionAndAPathTooLongIsRefused) {
  CConvertDocument doc(u"/data/A0001.tsd", 1, 10);
  ASSERT_TRUE(doc.Loaded());
  const std::u16string folder = u"/d/";
  // Builds a path of exactly the given number of UTF-16 units by filling up with 'n'. For 259
  // units and ".xlsx" that is 3 for the folder, 251 letters and 5 for the extension. The count
  // must not be below folder plus extension, as the subtraction is unsigned.
  const auto longName = [&](int units, const char16_t* extension) {
    const std::u16string ext = extension;
    return CString((folder + std::u16string(units - folder.size() - ext.size(), u'n') + ext).c_str());
  };
  // The extension is added unless the path already ends in it, whatever its case, so "out.csv"
  // becomes "out.csv.xlsx" and "OUT.XLSX" stays. The length is judged after that: 259 units pass
  // and 260 are refused, which leaves the old path in place.
  struct Case {
    bool ok;
    CString answer;
    CString expected;  // empty: unchanged
  } const cases[] = {
      {true, CString(u"/out/out.csv"), CString(u"/out/out.csv.xlsx")},
      {true, CString(u"/out/out"), CString(u"/out/out.xlsx")},
      {true, CString(u"/out/OUT.XLSX"), CString(u"/out/OUT.XLSX")},
      {true, longName(259, u".xlsx"), longName(259, u".xlsx")},
      {true, longName(260, u".xlsx"), CString()},
      {true, longName(255, u""), CString()},  // 255 units and ".xlsx": 260, refused
      {false, CString(u"/out/never.xlsx"), CString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.GetLength());
    // Each case needs a new dialog, because a path accepted in one case would otherwise be the
    // name proposed in the next.
    CConvertDialog dialog(frame_, 0);
    dialog.InitForDataDoc(0, &doc.Doc());
    CScriptedSaveFileDialog save(c.ok, c.answer);
    SetSystemSaveFileDialog(&save);
    dialog.GetConvertRoot()->OnBrowse();
    // Exactly one request also proves that a refused path does not open the file dialog a second
    // time.
    ASSERT_EQ(save.requests.size(), 1u);
    EXPECT_EQ(save.requests[0].proposedName, CString(u"/data/A0001.tsd.xlsx"));
    EXPECT_EQ(save.requests[0].filter, CString(u"Excel Files (*.xlsx) |*.xlsx||"));
    EXPECT_EQ(save.requests[0].flags, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE);
    EXPECT_EQ(save.requests[0].title, CString(u"Change the file name"));
    // The path dialog's OK button reads "OK" whatever the language says.
    EXPECT_EQ(save.requests[0].acceptLabel, CString(u"OK"));
    SConvertParam param;
    dialog.GetConvertParam(0, param);
    // A refused or cancelled answer leaves the default path that InitForDataDoc made.
    EXPECT_EQ(param.outputPath, c.expected.IsEmpty() ? CString(u"/data/A0001.tsd.xlsx") : c.expected);
  }
}

TEST_F(ConvertScreen, ListKindsHideTheRangeAndOpen175PixelsLower) {
  CConvertDocument doc(u"/data/A0001.tsd", 1, 10);
  ASSERT_TRUE(doc.Loaded());
  for (int kind : {0, 1, 4, 8, 9}) {
    SCOPED_TRACE(kind);
    Scripted<CConvertDialog> dialog(frame_, kind);
    // Kind 9 is integration data and takes no data document, so its dialog opens without one.
    if (kind < 9) dialog.InitForDataDoc(kind, &doc.Doc());
    SIZE client{};
    RECT output{}, ok{};
    // Sizes are taken inside the step, while the window exists, and compared after DoModal has
    // returned.
    dialog.steps = {[&](auto& d) {
      RECT r{};
      GetClientRect(d.GetSafeHwnd(), &r);
      client = SIZE{r.right, r.bottom};
      CGConvertRoot* root = d.GetConvertRoot();
      root->Widget(kConvOutputSectionId)->GetRectInRoot(&output);
      root->Widget(kConvOkId)->GetRectInRoot(&ok);
      // The click ends the modal loop with IDOK, which also shows that the button still works in
      // the smaller layout.
      d.Click(root->Widget(kConvOkId));
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    if (kind == 0) {
      EXPECT_EQ(client.cx, 544);
      EXPECT_EQ(client.cy, 351);
      EXPECT_EQ(output.top, 10 + 175);
    } else {
      EXPECT_EQ(client.cx, dialog.GetTemplateSize().cx);
      // At most 175 lower, and never so low that OK and Cancel are cut at the bottom edge.
      EXPECT_EQ(client.cy, std::max<int>(dialog.GetTemplateSize().cy - 175, ok.bottom + 10));
      EXPECT_EQ(output.top, 10);
      // State 0 means neither visible nor active, so the range section is gone and not just turned
      // off.
      EXPECT_EQ(dialog.GetConvertRoot()->Widget(kConvRangeSectionId)->GetState(), 0u);
    }
    // OK moves with the output section: its top is 265 when the range is shown, from 185 + 75 + 5,
    // and 90 when it is hidden, from 10 + 75 + 5.
    EXPECT_EQ(ok.top, output.top + 75 + 5);
    EXPECT_LE(ok.bottom, client.cy);
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The data dialog in both font size modes against tests/export/screens/golden/<name>.png
// (OST_WRITE_GOLDEN=1 writes them).
TEST_F(ConvertScreen, GoldenImages) {
  CConvertDocument doc(u"/data/A0001.tsd", 2, 50);
  ASSERT_TRUE(doc.Loaded());
  test::TempFolder folder{"convert_golden"};
  for (const auto& c : {std::pair{"convert_normal", 0}, std::pair{"convert_large", 1}}) {
    SCOPED_TRACE(c.first);
    // The mode is set before the dialog is built, so the whole layout is made in that size.
    CGFontSizeType::SetMode(c.second);
    const std::string actual = folder.path() + "/" + c.first + ".png";
    bool written = false;
    CGApplySkinStyle(CGSkinStyleKind::light);
    {
      // The inner scope destroys the dialog before the skins are reset below.
      Scripted<CConvertDialog> dialog(frame_, 0);
      dialog.InitForDataDoc(0, &doc.Doc());
      dialog.SetTitle(u"Convert Data");
      dialog.steps = {[&](auto& d) {
        InvalidateRect(d.GetSafeHwnd(), nullptr, true);
        // The window is painted and the message queue emptied before the capture, so the image
        // does not show a half drawn state.
        UpdateWindow(d.GetSafeHwnd());
        desktop_.PumpUntilIdle();
        written = desktop_.WritePng(d.GetSafeHwnd(), actual);
        d.EndDialog(IDCANCEL);
      }};
      dialog.DoModal();
    }
    // The shared settings go back before the first ASSERT that follows, because a failing ASSERT
    // leaves the function and would pass the large font on to later tests.
    CGFontSizeType::SetMode(0);
    CGResetWidgetSkins();
    ASSERT_TRUE(written);
    const std::string golden = test::SourceDir() + "/tests/export/screens/golden/" + c.first + ".png";
    // In writing mode the new image replaces the golden one and the comparison is skipped, as it
    // would compare the image with itself.
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
      std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    const long differing = test::DifferingPixels(golden, actual, 5);
    // A negative result means that the images could not be compared, which has to fail on its own
    // since it would pass the upper limit below.
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << c.first;
  }
}

// The small dialogs of the lists and of integration data in both font size modes: every control
// inside the client area, against tests/export/screens/golden/<name>.png.
TEST_F(ConvertScreen, TheSmallDialogsHoldEveryControlInBothSizes) {
  CConvertDocument doc(u"/data/A0001.tsd", 2, 50);
  ASSERT_TRUE(doc.Loaded());
  test::TempFolder folder{"convert_small"};
  for (const auto& c : {std::pair{"convert_alarm_normal", 0}, std::pair{"convert_alarm_large", 1}}) {
    SCOPED_TRACE(c.first);
    CGFontSizeType::SetMode(c.second);
    CGApplySkinStyle(CGSkinStyleKind::light);
    const std::string actual = folder.path() + "/" + c.first + ".png";
    bool written = false;
    // Kinds 1 and 9 both get the bounds test, but just kind 1 is captured, as there is one golden
    // image for each font size.
    for (int kind : {1, 9}) {
      Scripted<CConvertDialog> dialog(frame_, kind);
      if (kind < 9) dialog.InitForDataDoc(kind, &doc.Doc());
      dialog.SetTitle(u"Convert Alarm");
      dialog.steps = {[&](auto& d) {
        RECT client{};
        GetClientRect(d.GetSafeHwnd(), &client);
        // Walks the widget tree with a stack of its own instead of recursion, starting from the
        // root.
        std::vector<CGCore*> nodes{d.GetConvertRoot()};
        while (!nodes.empty()) {
          CGCore* n = nodes.back();
          nodes.pop_back();
          for (CGCore* ch = n->GetFirstChild(); ch; ch = ch->GetNextSibling()) {
            // A hidden node is skipped together with everything below it, so controls that the
            // kind does not show cannot fail the test.
            auto* e = CGCast<CGPrimitive>(ch);
            if (!e || !(e->GetEffectiveState() & CG_STATE_VISIBLE)) continue;
            // Containers are opened but not measured; the bounds apply to the nodes without
            // children.
            if (e->GetFirstChild()) {
              nodes.push_back(e);
              continue;
            }
            CGRect64 r;
            e->GetRectInRoot(&r);
            // Touching the edge is allowed, crossing it is not. EXPECT lets the walk go on, so one
            // run names all the controls that stick out.
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << kind << " control " << e->GetId() << " " << r.right << "," << r.bottom;
          }
        }
        if (kind == 1) {
          InvalidateRect(d.GetSafeHwnd(), nullptr, true);
          UpdateWindow(d.GetSafeHwnd());
          desktop_.PumpUntilIdle();
          written = desktop_.WritePng(d.GetSafeHwnd(), actual);
        }
        d.EndDialog(IDCANCEL);
      }};
      dialog.DoModal();
    }
    CGFontSizeType::SetMode(0);
    CGResetWidgetSkins();
    ASSERT_TRUE(written);
    const std::string golden = test::SourceDir() + "/tests/export/screens/golden/" + c.first + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    const long differing = test::DifferingPixels(golden, actual, 5);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << c.first;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Offers what it is given and answers with a chosen entry, or cancels.
class CScriptedChannelSelect : public IChannelSelectDialog {
 public:
  // Records a copy of the request before the selection is changed, so a test sees what the dialog
  // offered and not the answer. Values below -1 cancel; -1 itself is passed on as a selection.
  int Run(SChannelSelectRequest& request) override {
    requests.push_back(request);
    if (answer < -1) return IDCANCEL;
    request.selection = answer;
    return IDOK;
  }
  // Cancels unless a test sets a choice.
  int answer = -2;
  std::vector<SChannelSelectRequest> requests;
};

TEST_F(ConvertScreen, AChannelButtonTakesTheChannelChosenInTheSelection) {
  CConvertDocument doc(u"/data/A0001.tsd", 3, 10);
  ASSERT_TRUE(doc.Loaded());
  CConvertDialog dialog(frame_, 0);
  // Name mode 0 matches the mode given to GetLabel further down, so both labels are made the same
  // way.
  dialog.SetChannelNameMode(0);
  dialog.InitForDataDoc(0, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  CScriptedChannelSelect select;
  SetChannelSelectDialog(&select);
  select.answer = 2;
  root->OnChannelButton(kConvLastChannelId);
  select.answer = -2;  // cancelled: the button keeps its channel
  root->OnChannelButton(kConvLastChannelId);
  // The hook is cleared before the ASSERT below, which could leave the test while the hook still
  // pointed at a local object.
  SetChannelSelectDialog(nullptr);
  ASSERT_EQ(select.requests.size(), 2u);
  EXPECT_GE(select.requests[0].indexes.size(), 3u);
  EXPECT_EQ(select.requests[0].indexes[2], 2);
  // The second request opens on channel 2, which shows that the first choice was stored and is
  // offered again.
  EXPECT_EQ(select.requests[1].selection, 2);
  CString label;
  root->Widget(kConvLastChannelId)->GetText(&label);
  CString expected;
  doc.Doc().GetChannelManager()->GetChannelSetting(2)->GetLabel(0, &expected);
  EXPECT_EQ(label, expected);
  SConvertParam param;
  dialog.GetConvertParam(0, param);
  // Index 2 in the selection is channel 3 in the parameter.
  EXPECT_EQ(param.lastChannel, 3);
}

// Gives a text file type and 30000 rows, which differ from the xlsx type and 65536 rows of a data
// document, so the test can tell where the values came from.
class CSummationSource : public IConvertSummationSource {
 public:
  int GetFileTypeDefault() const override { return 2; }
  int GetRowsPerPart() const override { return 30000; }
  CString GetOutputName() const override { return CString(u"Integration"); }
};

TEST_F(ConvertScreen, IntegrationDataGoesToTheIntegrationFolder) {
  GetSummationOpenCondManager().SetFolder(u"/sums");
  CSummationSource source;
  // The dialog is built with kind 0; InitForSummationDoc is what changes it to 9.
  CConvertDialog dialog(frame_, 0);
  dialog.InitForSummationDoc(&source);
  // The folder is emptied before the request is read, so the path below has to have been put
  // together during InitForSummationDoc.
  GetSummationOpenCondManager().SetFolder(u"");
  EXPECT_EQ(dialog.GetKind(), 9);
  SConvertRequest request;
  dialog.GetRequest(request);
  EXPECT_EQ(request.outputPath, CString(u"/sums/Integration.txt"));
  EXPECT_EQ(request.fileType, 2);
  EXPECT_EQ(request.partition, 30000);
  // Text output has no use for a partition, so the field is shown but not active, as after a
  // change to text in a data dialog.
  EXPECT_EQ(dialog.GetConvertRoot()->Widget(kConvPartitionId)->GetState(), CG_STATE_VISIBLE);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ConvertScreen, HeaderItemsTheFileCannotFillAreClearedForGood) {
  CConvertDocument doc(u"/data/A0001.tsd", 2, 10);
  ASSERT_TRUE(doc.Loaded());
  uint8_t all[kConvertHeaderItemCount];
  // Every item starts switched on, so each 0 found later was cleared by the dialog.
  std::fill(std::begin(all), std::end(all), 1);
  doc.Doc().SetHeaderItems(all);
  const CGFileBlockManager* blocks = doc.Doc().GetFileBlockManager();
  // The index of the last block is the count less one, so there has to be at least one block.
  ASSERT_GT(blocks->GetBlockCount(), 0);
  const CGFileBlock* last = blocks->GetBlock(blocks->GetBlockCount() - 1);
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  uint8_t items[kConvertHeaderItemCount] = {};
  // The flags are read from the document and not from the dialog, which shows that InitForDataDoc
  // writes the cleared items back.
  doc.Doc().GetHeaderItems(items);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[24], 0);
  for (int i : {2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 19, 68, 69, 70, 71}) EXPECT_EQ(items[i], 1) << i;
  // What the last block holds decides which items must be off. Without batch information, or with
  // batch off, items 25 to 53 are cleared; the two tests below do the same for sign information
  // and the file comment.
  if (!last->GetBatchInfo() || !last->GetBatchInfo()->IsBatchOn()) {
    for (int i = 25; i <= 53; ++i) EXPECT_EQ(items[i], 0) << i;
  }
  if (!last->GetSignInfo()) {
    for (int i = 54; i <= 59; ++i) EXPECT_EQ(items[i], 0) << i;
  }
  if (!last->GetFileComment() || !last->GetFileComment()->IsLoaded()) {
    for (int i = 60; i <= 67; ++i) EXPECT_EQ(items[i], 0) << i;
  }
  // A list conversion leaves the header alone.
  doc.Doc().SetHeaderItems(all);
  CConvertDialog alarms(frame_, 1);
  alarms.InitForDataDoc(1, &doc.Doc());
  doc.Doc().GetHeaderItems(items);
  // Item 0 was cleared by the data conversion above, so finding it still set shows that kind 1 did
  // not touch the flags.
  EXPECT_EQ(items[0], 1);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ConvertScreen, RelativeTimesBesideStartAndEndCountHoursWithoutABound) {
  CConvertDocument doc(u"/data/A0001.tsd", 1, 100000);
  ASSERT_TRUE(doc.Loaded());
  STimeAxisParam& axis = doc.Doc().GetDisplayParams().GetTimeAxisParam();
  // Replaces the four bits 12 to 15 with 2 and keeps the rest of the mode. This has to come before
  // InitForDataDoc, which fills in the time texts.
  axis.mode = (axis.mode & ~0xF000u) | 0x2000u;
  CConvertDialog dialog(frame_, 0);
  dialog.InitForDataDoc(0, &doc.Doc());
  CGConvertRoot* root = dialog.GetConvertRoot();
  // Hours do not wrap into days: 90061 seconds are 25 hours, 1 minute and 1 second, shown as
  // 25:01:01.
  struct Case {
    int64_t dataNumber;
    const char16_t* text;
  } const cases[] = {{0, u"00:00:00.000"}, {61, u"00:01:01.000"}, {90061, u"25:01:01.000"}};
  for (const Case& c : cases) EXPECT_EQ(root->FormatDataNoTime(c.dataNumber), CString(c.text)) << c.dataNumber;
  CString end;
  root->Widget(kConvEndTimeId)->GetText(&end);
  // The last of 100000 scans is number 99999, one second apart, which gives 27 hours, 46 minutes
  // and 39 seconds.
  EXPECT_EQ(end, CString(u"27:46:39.000"));
}

}  // namespace
}  // namespace ost
