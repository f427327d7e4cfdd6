// Line widths on paper and the print dialog's page-range rules.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "screens/ZRRoot.h"
#include "tests/screens/ScreensFixtures.h"

namespace ost {
namespace {

// The fixed cases derive pixels per millimetre from the dpi, 600 / 25.4 = 23.62, and leave the
// paper values at 0. The others divide horzRes by horzSize and leave the dpi at 0.
TEST(PrintLineWidth, CodesGivePrinterPixels) {
  struct Case {
    int code;
    bool fixed;
    int dpi, horzRes, horzSize, pixels;
  };
  // Code 4 shows why the cut matters. At 23.622 px/mm, three times 8.3336 is just over 25, while
  // A4's 4960 / 210 = 23.619 px/mm gives just under 25 and is cut to 24. Code 9 and a paper width
  // of 0 both end at one pixel.
  const std::vector<Case> cases = {
      // 600 dpi on a fixed page: 23.62 px/mm x 0.352788 x factor, cut.
      {0, true, 600, 0, 0, 2},
      {1, true, 600, 0, 0, 4},
      {2, true, 600, 0, 0, 8},
      {3, true, 600, 0, 0, 12},
      {4, true, 600, 0, 0, 25},
      {5, true, 600, 0, 0, 1},
      {9, false, 0, 4960, 210, 1},
      // The printer's own resolution: A4 at 600 dpi.
      {4, false, 0, 4960, 210, 24},
      // A printer that reports no paper width.
      {2, false, 0, 4960, 0, 1},
      // Thin enough to round to nothing: still one pixel.
      {0, true, 72, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " fixed " << c.fixed << " dpi " << c.dpi);
    EXPECT_EQ(PrintLineWidthPixels(c.code, c.fixed, c.dpi, c.horzRes, c.horzSize), c.pixels);
  }
}

TEST(PrintLineWidth, TheRootReadsItsDocumentsPrintParameters) {
  CGDataDoc doc;
  doc.GetPrintParamRecord().SetFixedPageSize(1);
  doc.GetPrintParamRecord().SetOutputDpi(600);
  test::TablePrintRoot root(&doc);
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(u"/tmp/unused.pdf")));
  EXPECT_EQ(root.GetPrintLineWidth(&printer, 4), 25);
  doc.GetPrintParamRecord().SetFixedPageSize(0);
  // With the fixed page off, the document's 600 dpi must no longer count, so the expected width is
  // built from the printer's own capabilities with a dpi of 0.
  EXPECT_EQ(root.GetPrintLineWidth(&printer, 4),
            PrintLineWidthPixels(4, false, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(HORZSIZE)));
}

// One press of the print button, with the page boxes as raw text so that parsing is left to the
// code under test.
SPrintDialogAnswer Press(bool pages, const char16_t* from, const char16_t* to) {
  SPrintDialogAnswer a;
  a.printer = kPdfPrinterName;
  a.pageRange = pages;
  a.fromText = from;
  a.toText = to;
  return a;
}

class RecordingView : public IRootHostView {
 public:
  // The member hides the free function of the same name, so the call needs the ost:: qualifier.
  int DoPreparePrinting(CPrintInfo* info) override { return ost::DoPreparePrinting(nullptr, *info) ? 1 : 0; }
};

// The first two presses are refused and the third is taken. One request with two refusals shows
// that the dialog stayed open instead of being opened again.
TEST(PrintDialogRules, PagesFromZeroKeepsTheDialogOpen) {
  CScriptedPrintDialog dialog({Press(true, u"0", u"3"), Press(true, u"-2", u"3"), Press(true, u"2", u"4")});
  SetSystemPrintDialog(&dialog);
  CGDataDoc doc;
  RecordingView view;
  CGZRRoot root(&doc, 0, 3, nullptr, &view, 0);
  CPrintInfo info;
  info.SetMaxPage(10);
  EXPECT_EQ(root.PreparePrinting(&info), 1);
  // The global pointer refers to a local dialog, so it is taken back before the dialog goes out of
  // scope.
  SetSystemPrintDialog(nullptr);

  EXPECT_EQ(dialog.refused, 2);
  ASSERT_EQ(dialog.requests.size(), 1u);
  // Nothing in this test sets a hook, so the one in the request was put there by PreparePrinting.
  EXPECT_EQ(dialog.requests[0].hook.pageBoxChars, kPrintPageBoxChars);
  EXPECT_EQ(info.GetFromPage(), 2u);
  EXPECT_EQ(info.GetToPage(), 4u);
  EXPECT_EQ(info.m_printer, CString(kPdfPrinterName));
  EXPECT_EQ(GetTypedPrintPageRange().from, 2);
  EXPECT_EQ(GetTypedPrintPageRange().to, 4);
}

// The boxes keep seven characters, so "12345678" is read as 1234567. Leading blanks, a plus sign
// and trailing letters are accepted, and an empty box reads as 0, which is refused as a first
// page.
TEST(PrintDialogRules, AllPagesIgnoresTheBoxesAndTheBoxesHoldSevenCharacters) {
  struct Case {
    SPrintDialogAnswer press;
    bool refused;
    int from, to;
  };
  const std::vector<Case> cases = {
      {Press(false, u"0", u"0"), false, 0, 0},
      {Press(true, u"12345678", u"99999999"), false, 1234567, 9999999},
      {Press(true, u" 7x", u"+8"), false, 7, 8},
      {Press(true, u"", u"5"), true, 0, 5},
  };
  for (const Case& c : cases) {
    CScriptedPrintDialog dialog({c.press});
    SetSystemPrintDialog(&dialog);
    CPrintInfo info;
    // No root prepares this job, so the test installs the page-range hook itself.
    info.m_dialogFlags |= PD_ENABLEPRINTHOOK;
    info.m_dialogHook = MakePrintDialogHook();
    const bool ok = DoPreparePrinting(nullptr, info);
    SetSystemPrintDialog(nullptr);
    EXPECT_EQ(ok, !c.refused);
    EXPECT_EQ(dialog.refused, c.refused ? 1 : 0);
    // The typed range is recorded even for a refused press: the last case leaves 0 and 5.
    EXPECT_EQ(GetTypedPrintPageRange().from, c.from);
    EXPECT_EQ(GetTypedPrintPageRange().to, c.to);
  }
}

TEST(PrintDialogRules, RangesAreClampedToTheJobAndCancelPrintsNothing) {
  CScriptedPrintDialog dialog({Press(true, u"3", u"999")});
  SetSystemPrintDialog(&dialog);
  CPrintInfo info;
  info.SetMaxPage(8);
  ASSERT_TRUE(DoPreparePrinting(nullptr, info));
  EXPECT_EQ(info.GetFromPage(), 3u);
  EXPECT_EQ(info.GetToPage(), 8u);
  EXPECT_TRUE(info.m_dialogFlags & PD_PAGENUMS);
  // The presses ran out: Cancel.
  EXPECT_FALSE(DoPreparePrinting(nullptr, info));

  // A printer the list does not hold is refused.
  SPrintDialogAnswer other = Press(false, u"", u"");
  // This press asks for all pages, so the page boxes play no part in the refusal.
  other.printer = u"Elsewhere";
  CScriptedPrintDialog unknown({other});
  SetSystemPrintDialog(&unknown);
  EXPECT_FALSE(DoPreparePrinting(nullptr, info));
  CString printer;
  DEVMODEW mode;
  EXPECT_FALSE(ShowPrintSetup(nullptr, printer, mode));
  SetSystemPrintDialog(nullptr);

  // Without a view the root prepares nothing.
  CGDataDoc doc;
  CGZRRoot root(&doc, 0, 3, nullptr, nullptr, 0);
  EXPECT_EQ(root.PreparePrinting(&info), 0);
}

}  // namespace
}  // namespace ost
