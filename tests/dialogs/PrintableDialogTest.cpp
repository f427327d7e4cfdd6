// The printable dialog's job on our PDF printer, judged by poppler's tools: the page order of
// All, of a range past the last page and of a backwards range, one page for a root without a
// page count, nothing at all on Cancel, a refused job, a page that cannot start, and the job's
// name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "dialogs/AppPrinter.h"
#include "dialogs/PrintableDialog.h"
#include "model/document/CommonDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/FileFaults.h"
#include "platform/MessageBox.h"
#include "platform/gdi/PrintDialog.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/Core.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// A root of `pages` pages (0: the default count) that writes "Page n" on each.
class PagedRoot : public CGRoot {
 public:
  PagedRoot(CGCore* parent, int pages) : CGRoot(parent, 0, CG_STATE_ACTIVE, 1, RGB(255, 255, 255), nullptr, 0), pages_(pages) {}
  // With 0 the base class answers, so the tests also cover a root that never states a page count.
  int GetPageCount(CDC* dc) override { return pages_ > 0 ? pages_ : CGRoot::GetPageCount(dc); }
  void PrintContents(CDC* dc, CPrintInfo* info) override {
    printed.push_back(info->m_nCurPage);
    // Window state and size mode are sampled during the page because DoPrint puts both back before
    // it returns, when a test could no longer see them.
    mainEnabledWhilePrinting = IsWindowEnabled(CGGetMainWindow());
    modeWhilePrinting = CGFontSizeType::GetMode();
    CString text;
    text.Format(u"Page %u", info->m_nCurPage);
    CGDrawTextInRect(dc, RECT{600, 600, 4000, 1200}, CG_ALIGN_LEFT, RGB(0, 0, 0), CGGetFont(200, 0, 0), text, 1);
  }
  std::vector<uint32_t> printed;
  // This and the -1 below are values the tests do not expect, so a check on them fails if no page
  // was printed at all.
  bool mainEnabledWhilePrinting = true;
  int modeWhilePrinting = -1;

 private:
  int pages_;
};

// Passes the printing hooks on to a root that the test owns, counts begin and end, and can make
// one page start or page end fail. The rest of the job runs through the base class.
class PagedDialog : public CPrintableDialog {
 public:
  PagedDialog(HWND parent, PagedRoot* root) : CPrintableDialog(0, parent), root_(root) {}
  int begins = 0, ends = 0;
  int failPageStartAt = 0;  // the page start that fails (1 for the first), 0 none
  int failPageEndAt = 0;    // the page end that reports failure, 0 none

 protected:
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    ++begins;
    root_->Print(dc, info);
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override {
    ++ends;
    root_->EndPrint();
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override { root_->PrintContents(dc, info); }
  int StartJobPage(CDC& dc) override {
    // The counter moves only when a failure is asked for. With failPageStartAt 2 the first page
    // starts normally, and the second returns SP_ERROR without reaching the base class, so that
    // page is never opened.
    if (failPageStartAt > 0 && ++pageStarts_ == failPageStartAt) return SP_ERROR;
    return CPrintableDialog::StartJobPage(dc);
  }
  int EndJobPage(CDC& dc) override {
    // The page is really ended before the failure is reported, so its content is already in the
    // job. This is what lets a test find page 2 in the PDF although its end failed.
    const int ended = CPrintableDialog::EndJobPage(dc);
    return failPageEndAt > 0 && ++pageEnds_ == failPageEndAt ? SP_ERROR : ended;
  }

 private:
  PagedRoot* root_;
  // Neither counter is reset between jobs, so a dialog with a planned failure serves for one
  // DoPrint.
  int pageStarts_ = 0;
  int pageEnds_ = 0;
};

// A null active document is the case of an application with no document open.
class ActiveDocumentApplication : public IDataDocApplication {
 public:
  CGCommonDoc* GetActiveDocument() const override { return active; }
  CGCommonDoc* active = nullptr;
};

class PrintableDialogTest : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
    // Printing disables the application's main window. Making it the test's frame lets the tests
    // check that on frame_.
    CGSetMainWindow(frame_);
    SetSystemMessageBox(&boxes_);
    SetDataDocApplication(&application_);
    // The printer settings belong to the application and outlast a dialog, so without this reset a
    // test would start from the printer and orientation of the one before.
    AppPrinterSettings() = SAppPrinterSettings{};
  }
  void TearDown() override {
    // The hooks hold plain pointers to the fixture's members and to print dialogs local to a test
    // body, so they are cleared before those objects could be used after their end.
    SetSystemPrintDialog(nullptr);
    SetDataDocApplication(nullptr);
    SetSystemMessageBox(nullptr);
    SetFileFaultHook({});
    CGSetMainWindow(nullptr);
    DialogTest::TearDown();
  }
  std::string Pdf() const { return dir_.path() + "/job.pdf"; }
  // One OK press on our PDF printer into the job's file: all pages, or From-To.
  SPrintDialogAnswer Press(const char16_t* from = nullptr, const char16_t* to = nullptr) const {
    SPrintDialogAnswer answer;
    answer.printer = u"Microsoft Print to PDF";
    answer.outputFile = CString(Utf8ToUtf16(Pdf()));
    // from alone decides whether a range is given, so to must be passed with it. Both are texts,
    // as a user would type them.
    if (from) {
      answer.pageRange = true;
      answer.fromText = from;
      answer.toText = to;
    }
    return answer;
  }
  // The "Page n" numbers in the PDF's text, in page order.
  std::string PrintedText() const {
    std::string text = test::RunCommand("pdftotext '" + Pdf() + "' -");
    std::string pages;
    // Takes a single character after "Page ", so it suits roots of at most nine pages. Pages 3, 2,
    // 1 in the file give "321".
    for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 5))
      pages += text.substr(at + 5, 1);
    return pages;
  }

  test::TempFolder dir_{"printable"};
  RecordingMessageBox boxes_;
  ActiveDocumentApplication application_;
};

TEST_F(PrintableDialogTest, PagesFollowTheRangeClampedToTheRootsPagesAndBackwardsInReverse) {
  struct Row {
    int pages;
    const char16_t* from;
    const char16_t* to;
    std::vector<uint32_t> printed;
    std::string text;
  } rows[] = {
      {3, nullptr, nullptr, {1, 2, 3}, "123"},
      {3, u"2", u"9", {2, 3}, "23"},
      {3, u"3", u"1", {3, 2, 1}, "321"},
      {0, u"1", u"5", {1}, "1"},  // the default page count: one page whatever the range
      {0, nullptr, nullptr, {1}, "1"},
  };
  for (const Row& r : rows) {
    // Every row prints to the same path, so an old file would otherwise pass for the result of a
    // row that printed nothing.
    std::filesystem::remove(Pdf());
    CScriptedPrintDialog printDialog({Press(r.from, r.to)});
    SetSystemPrintDialog(&printDialog);
    auto* root = new PagedRoot(CGRootMaster::GetInstance(), r.pages);
    PagedDialog dialog(frame_, root);
    dialog.DoPrint();
    // What the root was asked for and what the PDF holds are checked separately: the first shows
    // the order of the calls, the second that the pages reached the file in that order.
    EXPECT_EQ(root->printed, r.printed) << r.pages << " " << (r.from ? "range" : "all");
    EXPECT_EQ(PrintedText(), r.text);
    EXPECT_FALSE(root->mainEnabledWhilePrinting) << "the main window is disabled while the job runs";
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(dialog.begins, 1);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_EQ(CGGetPrintScale(), 1);
    ASSERT_EQ(printDialog.requests.size(), 1u);
    EXPECT_EQ(printDialog.requests[0].minPage, 1u);
    // The print dialog is offered 1 to 0xFFFF and not the root's own count, so an entry such as 2
    // to 9 gets through it and is cut to pages 2 and 3 only afterwards.
    EXPECT_EQ(printDialog.requests[0].maxPage, 0xFFFFu);
    delete root;
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrintableDialogTest, PagesAreLaidOutInTheNormalSizesAndTheModeComesBack) {
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 2);
  PagedDialog dialog(frame_, root.get());
  // Set to large before the job, so that 0 during the page and 1 after it prove both the switch
  // and the return.
  CGFontSizeType::SetMode(1);
  dialog.DoPrint();
  EXPECT_EQ(root->modeWhilePrinting, 0);
  EXPECT_EQ(CGFontSizeType::GetMode(), 1);
  CGFontSizeType::SetMode(0);
}

TEST_F(PrintableDialogTest, CancelCallsNeitherBeginNorEnd) {
  // A script without answers makes the print dialog behave as cancelled.
  CScriptedPrintDialog printDialog({});
  SetSystemPrintDialog(&printDialog);
  auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 3);
  PagedDialog dialog(frame_, root.get());
  dialog.DoPrint();
  // Shows that the dialog was really asked; otherwise the zero counts below would also hold if
  // DoPrint had returned early.
  EXPECT_EQ(printDialog.requests.size(), 1u);
  EXPECT_EQ(dialog.begins, 0);
  EXPECT_EQ(dialog.ends, 0);
  EXPECT_TRUE(root->printed.empty());
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrintableDialogTest, ARefusedJobShowsItsMessageOverAnEnabledMainWindow) {
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  // The job's file cannot be made: the printer refuses the job.
  SetFileFaultHook([](FileStep step) { return step == FileStep::create ? ENOSPC : 0; });
  auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 3);
  PagedDialog dialog(frame_, root.get());
  dialog.DoPrint();
  SetFileFaultHook({});
  EXPECT_EQ(dialog.begins, 1);
  // Begin has already run when the job is refused, so end must still follow once, or the root
  // would be left in its printing state.
  EXPECT_EQ(dialog.ends, 1);
  EXPECT_TRUE(root->printed.empty());
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, CString(u"Could not start print job."));
  // The low four bits hold the button set, so the check does not depend on the icon.
  EXPECT_EQ(boxes_.Boxes()[0].type & 0x0F, MB_OK);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

TEST_F(PrintableDialogTest, APageThatCannotStartAbortsTheJobAndLeavesNoFile) {
  for (int failAt : {1, 2}) {
    CScriptedPrintDialog printDialog({Press()});
    SetSystemPrintDialog(&printDialog);
    auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 3);
    PagedDialog dialog(frame_, root.get());
    dialog.failPageStartAt = failAt;
    dialog.DoPrint();
    // The failing page is never drawn: 0 pages for a failure at the first start, 1 for the second.
    EXPECT_EQ(root->printed.size(), size_t(failAt - 1));
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    // Also holds when page 1 was complete: an aborted job discards its finished pages too.
    EXPECT_FALSE(std::filesystem::exists(Pdf())) << failAt;
    // Counts whatever is in the job's folder, so a leftover under any name is noticed and not just
    // job.pdf.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 0) << "no temporary left";
  }
  EXPECT_TRUE(boxes_.Boxes().empty()) << "no message for an aborted job";
}

TEST_F(PrintableDialogTest, APageThatCannotEndClosesTheJobWithThePagesFinished) {
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 3);
  PagedDialog dialog(frame_, root.get());
  dialog.failPageEndAt = 2;
  dialog.DoPrint();
  // Page 2 is drawn before its end fails, and page 3 is not begun.
  EXPECT_EQ(root->printed, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(dialog.ends, 1);
  EXPECT_EQ(PrintedText(), "12") << "the job is closed, not aborted";
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrintableDialogTest, TheJobIsNamedByTheActiveDocumentAndUnnamedWithoutOne) {
  CGCommonDoc doc(nullptr, 0, nullptr);
  doc.SetPathName(u"/data/Boiler line 3.tsd", 0);
  // With an empty title the search below would match the bare label and prove nothing.
  ASSERT_FALSE(doc.GetTitle().IsEmpty());
  // The cast gives both entries of the list the same type; a plain nullptr would keep the loop
  // from compiling.
  for (CGCommonDoc* active : {&doc, static_cast<CGCommonDoc*>(nullptr)}) {
    application_.active = active;
    CScriptedPrintDialog printDialog({Press()});
    SetSystemPrintDialog(&printDialog);
    auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 1);
    PagedDialog dialog(frame_, root.get());
    // The caption is set in both rounds, so the missing title in the second shows that it does not
    // step in as the job's name.
    dialog.SetCaption(u"Statistics");
    dialog.DoPrint();
    const std::string info = test::RunCommand("pdfinfo '" + Pdf() + "'");
    if (active) {
      EXPECT_NE(info.find("Title:           " + Utf16ToUtf8(doc.GetTitle().view())), std::string::npos) << info;
    } else {
      EXPECT_EQ(info.find("Title:"), std::string::npos) << info;
    }
  }
}

TEST_F(PrintableDialogTest, ThePrintDialogStartsFromTheApplicationsLastChoice) {
  SPrintDialogAnswer landscape = Press();
  landscape.mode.dmOrientation = DMORIENT_LANDSCAPE;
  CScriptedPrintDialog first({landscape});
  SetSystemPrintDialog(&first);
  auto root = std::make_unique<PagedRoot>(CGRootMaster::GetInstance(), 1);
  PagedDialog dialog(frame_, root.get());
  dialog.DoPrint();
  // No answer is needed this time: the request is recorded before the cancel, and it alone shows
  // what the dialog was opened with.
  CScriptedPrintDialog second({});
  SetSystemPrintDialog(&second);
  dialog.DoPrint();
  ASSERT_EQ(second.requests.size(), 1u);
  EXPECT_EQ(second.requests[0].printer, CString(u"Microsoft Print to PDF"));
  EXPECT_EQ(second.requests[0].mode.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST(PrintPageOrder, StopValuesOfForwardBackwardAndUnstatedRanges) {
  struct Row {
    // A range of 0 to 0 is an unstated one and gives the first page only: start 1, stop 2.
    uint32_t from, to, minPage, maxPage;
    uint32_t start;
    int step;
    // The first page number not to be printed, in the direction of step: 4 for pages 1 to 3, and 0
    // for 3 down to 1. At the upper limit it stays 0xFFFF and does not go on to 0x10000.
    uint32_t stop;
  } rows[] = {
      {1, 0xFFFF, 1, 3, 1, 1, 4},  {2, 9, 1, 3, 2, 1, 4},           {3, 1, 1, 3, 3, -1, 0},
      {0, 0, 1, 3, 1, 1, 2},       {1, 0xFFFF, 1, 0xFFFF, 1, 1, 0xFFFF},
  };
  for (const Row& r : rows) {
    const SPrintPageOrder o = PrintPageOrder(r.from, r.to, r.minPage, r.maxPage);
    EXPECT_EQ(o.start, r.start);
    EXPECT_EQ(o.step, r.step);
    EXPECT_EQ(o.stop, r.stop) << r.from << "-" << r.to;
  }
}

}  // namespace
}  // namespace ost
