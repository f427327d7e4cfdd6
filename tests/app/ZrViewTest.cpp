// The root-hosting views: WM_SIZE held back around a print preview, a click into an inactive
// child frame, the print hooks without a root, the learning program's answers, and the preview
// window's zoom, page scroll bar, queued paints and pages drawn on a preview context.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/ViewerDoc.h"
#include "app/views/ZrView.h"
#include "dialogs/AppPrinter.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "tests/app/ErrorRecordingApplication.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/Core.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

// One message as a test window received it. For WM_COPYDATA the wParam holds the structure's
// dwData and lParam is 0, because the sender's pointer means nothing after the call.
struct SSeen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Shared by the windows of this file through WindowProc. The fixtures clear it after making their
// windows, so creation messages don't count.
std::vector<SSeen> g_seen;
// The answer to WM_MDIGETACTIVE. Changing it makes a child frame active or inactive without real
// MDI windows.
HWND g_activeFrame = nullptr;
// Set by a test that wants its view to hold messages back. It points at a fixture member, so
// TearDown must clear it before that view is gone.
CZrViewBase* g_deferringView = nullptr;
// What a window answers to WM_COPYDATA: 1 accepts the learning result, 0 refuses it.
LRESULT g_copyDataAnswer = 1;
std::vector<uint8_t> g_copyData;

// Stands in for the MDI frame, the client and the learning program's window at once. The deferring
// view is asked first, and a message it keeps returns before the switch, so it isn't recorded
// until the view sends it again.
LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_deferringView && hwnd == g_deferringView->GetSafeHwnd() &&
      g_deferringView->DeferMessage(message, wParam, lParam))
    return 0;
  switch (message) {
    case WM_MDIGETACTIVE: return reinterpret_cast<LRESULT>(g_activeFrame);
    case WM_MDIACTIVATE:
    case WM_MDIRESTORE:
    case WM_SIZE: g_seen.push_back({hwnd, message, wParam, lParam}); return 0;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      const auto* bytes = static_cast<const uint8_t*>(data->lpData);
      // The bytes are copied because the sender's buffer is valid just for the duration of the
      // message.
      g_copyData.assign(bytes, bytes + data->cbData);
      g_seen.push_back({hwnd, message, data->dwData, 0});
      return g_copyDataAnswer;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterViewClass() {
  // A function-local static registers the class once per process, however many fixtures ask; a
  // second registration under the same name would fail.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = WindowProc;
    cls.lpszClassName = u"ZrViewTestWindow";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
}

// The default style makes a visible child; callers that pass no parent also pass a style without
// WS_CHILD.
HWND Make(HWND parent, int x, int y, int w, int h, uint32_t style = WS_CHILD | WS_VISIBLE) {
  return CreateWindowEx(0, u"ZrViewTestWindow", u"", style, x, y, w, h, parent, 0, nullptr);
}

// Returns the matching records in order of arrival. They are copies, so they stay usable when
// g_seen is cleared afterwards.
std::vector<SSeen> Seen(UINT message) {
  std::vector<SSeen> out;
  for (const SSeen& s : g_seen)
    if (s.message == message) out.push_back(s);
  return out;
}

// A display root that records what reaches it, and whether its frame was active then.
class RecordingRoot : public CGZRRoot {
 public:
  RecordingRoot(CGCore* parent, HWND host, IRootHostView* view = nullptr) : CGZRRoot(parent, 0, 3, host, view, 0) {}
  // Records the size and doesn't call the base, so no layout work runs in these tests.
  void OnSize(UINT type, int cx, int cy) override { sizes.push_back({cx, cy}); }
  void OnLButtonDown(uint32_t, const CGPoint64& p) override {
    clicks.push_back(p);
    // Freezes the activation count at the moment of the click: 1 means the frame was activated
    // first, while the initial -1 means no click arrived.
    activatedBeforeClick = activations;
  }
  void ActivateFrame() override {
    ++activations;
    // The base still runs, so the real activation takes place and not just the count.
    CGZRRoot::ActivateFrame();
  }
  void PrintContents(CDC* dc, CPrintInfo* info) override {
    // A call without print info is recorded as page 0, which no printed page has.
    printed.push_back(info ? info->m_nCurPage : 0);
    fontModeWhilePrinting = CGFontSizeType::GetMode();
    // Fills a rectangle whose place is known, so a rendered page can be checked pixel by pixel.
    dc->FillSolidRect(RECT{100, 100, 300, 200}, RGB(0, 0, 0));
  }
  int GetPageCount(CDC*) override { return pages; }
  void EndPrint() override { ++jobsEnded; }
  int BeginPrintPreview() override {
    // The same list is handed to RecordingViewFrame, so the calls of root and frame appear in one
    // sequence.
    order.push_back("root begin preview");
    return CGZRRoot::BeginPrintPreview();
  }
  int EndPrintPreview() override {
    order.push_back("root end preview");
    return CGZRRoot::EndPrintPreview();
  }
  int pages = 1;
  std::vector<uint32_t> printed;
  int fontModeWhilePrinting = -1;
  int jobsEnded = 0;
  std::vector<std::string> order;
  std::vector<SIZE> sizes;
  std::vector<CGPoint64> clicks;
  int activations = 0;
  int activatedBeforeClick = -1;
};

// A view with a recording root inside a small MDI-like tree: the main window holds the client, the
// client holds two child frames, and the first frame holds the view's window. The second frame is
// reported as active, so a click into the view meets an inactive child unless a test changes that.
class HostedView : public testing::Test {
 protected:
  void SetUp() override {
    RegisterViewClass();
    main_ = Make(nullptr, 0, 0, 1000, 700, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    client_ = Make(main_, 0, 0, 990, 650);
    frame_ = Make(client_, 10, 10, 400, 300);
    other_ = Make(client_, 40, 40, 400, 300);
    window_ = Make(frame_, 0, 0, 380, 260);
    CGSetMainWindow(main_);
    view_.SetWindow(window_);
    auto root = std::make_unique<RecordingRoot>(&doc_, window_, &view_);
    // The view owns the root; this pointer is for inspection and dangles once SetRoot replaces it.
    root_ = root.get();
    view_.SetRoot(std::move(root));
    g_seen.clear();
    g_activeFrame = other_;
  }
  void TearDown() override {
    g_deferringView = nullptr;
    // The root leaves while its host window still exists. Destroying the main window afterwards
    // takes the client, the frames and the view's window with it.
    view_.SetRoot(nullptr);
    DestroyWindow(main_);
    CGSetMainWindow(nullptr);
    // The preview flag is process-wide, so a test that stopped in the middle of a preview must not
    // leave it set.
    SetPrintPreviewFlag(0);
  }
  // Declared first, so it is built before the document and view and destroyed after them.
  HeadlessHost host_;
  CGDataDoc doc_;
  CZrView view_;
  RecordingRoot* root_ = nullptr;
  HWND main_ = nullptr, client_ = nullptr, frame_ = nullptr, other_ = nullptr, window_ = nullptr;
};

TEST_F(HostedView, ThreeDeferredResizesArriveAsOneWithTheLastValues) {
  g_deferringView = &view_;
  view_.SetResizeDeferred(1);
  // Both parameters differ from round to round, the last being 3 and (300, 150), so the check
  // below can tell which of the three resizes survived.
  for (int i = 1; i <= 3; ++i) SendMessage(window_, WM_SIZE, i, MAKELPARAM(100 * i, 50 * i));
  EXPECT_TRUE(Seen(WM_SIZE).empty());
  EXPECT_EQ(view_.QueuedResizeCount(), 3u);
  // Switching off empties the queue and sends one WM_SIZE through the window. g_deferringView is
  // still set, so the view must have stopped deferring by the time it sends.
  view_.SetResizeDeferred(0);
  const std::vector<SSeen> sizes = Seen(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, 3u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(300, 150));
  EXPECT_EQ(view_.QueuedResizeCount(), 0u);

  // Nothing queued: switching off sends nothing.
  g_seen.clear();
  view_.SetResizeDeferred(1);
  view_.SetResizeDeferred(0);
  EXPECT_TRUE(Seen(WM_SIZE).empty());
}

TEST_F(HostedView, AClickIntoAnInactiveChildActivatesItFirst) {
  // Minimised, so that activation has to restore the frame as well, which shows up as
  // WM_MDIRESTORE beside WM_MDIACTIVATE.
  ShowWindow(frame_, SW_SHOWMINIMIZED);
  view_.OnLButtonDown(0, POINT{12, 34});
  ASSERT_EQ(root_->clicks.size(), 1u);
  EXPECT_EQ(root_->clicks[0].x, 12);
  EXPECT_EQ(root_->activatedBeforeClick, 1);
  const std::vector<SSeen> restore = Seen(WM_MDIRESTORE);
  const std::vector<SSeen> activate = Seen(WM_MDIACTIVATE);
  ASSERT_EQ(restore.size(), 1u);
  ASSERT_EQ(activate.size(), 1u);
  EXPECT_EQ(activate[0].wParam, reinterpret_cast<WPARAM>(frame_));

  // The active child's click goes straight to the root.
  g_activeFrame = frame_;
  g_seen.clear();
  view_.OnLButtonDown(0, POINT{1, 1});
  // Still the one activation from the first click.
  EXPECT_EQ(root_->activations, 1);
  EXPECT_TRUE(Seen(WM_MDIACTIVATE).empty());
}

TEST_F(HostedView, DuringAPreviewOnlyAResizedMainWindowReachesTheRoot) {
  // Outside a preview a resize goes straight to the root.
  view_.OnSize(0, 380, 260);
  ASSERT_EQ(root_->sizes.size(), 1u);
  ShowWindow(frame_, SW_SHOWMAXIMIZED);
  ShowWindow(frame_, SW_SHOWMINIMIZED);  // restores to maximised: the main window is recorded
  root_->BeginPrintPreview();
  view_.OnSize(0, 900, 600);
  // The main window kept its size since it was recorded, so this resize comes from the preview's
  // own layout and is held back.
  EXPECT_EQ(root_->sizes.size(), 1u);
  // The width changes from the recorded one, so the next resize counts as the user's and passes.
  MoveWindow(main_, 0, 0, 1100, 700, true);
  view_.OnSize(0, 1000, 600);
  ASSERT_EQ(root_->sizes.size(), 2u);
  EXPECT_EQ(root_->sizes[1].cx, 1000);
  root_->EndPrintPreview();
}

// The frame's part of a job and a preview, recorded into the root's list.
class RecordingViewFrame : public IViewFrame {
 public:
  // Registers itself as the view frame for as long as it lives, so declaring one in a test is
  // enough and the pointer is cleared when the test leaves its scope.
  explicit RecordingViewFrame(std::vector<std::string>& order) : order_(order) { SetViewFrame(this); }
  ~RecordingViewFrame() override { SetViewFrame(nullptr); }
  void BeginPrintJob() override {
    order_.push_back("begin job");
    // Saves the font mode and switches to normal; EndPrintJob must follow to bring the saved mode
    // back.
    CGFontSizeType::SaveModeAndUseNormal();
  }
  void EndPrintJob() override {
    CGFontSizeType::RestoreMode();
    order_.push_back("end job");
  }
  void BeginPreviewLayout(CZrViewBase* view) override {
    order_.push_back("frame hides its panes");
    // Turned on and off as a frame does around hiding its panes. With nothing queued in between,
    // no resize is sent.
    view->SetResizeDeferred(1);
    view->SetResizeDeferred(0);
  }
  void EndPreviewLayout() override { order_.push_back("frame shows its panes"); }

 private:
  std::vector<std::string>& order_;
};

// Builds the answer of a user who presses Print with the PDF printer. The page numbers are texts
// as typed into the dialog, and callers that print everything leave them empty with range false.
SPrintDialogAnswer PdfPress(const std::string& file, bool range, const char16_t* from, const char16_t* to) {
  SPrintDialogAnswer a;
  a.printer = kPdfPrinterName;
  a.pageRange = range;
  a.fromText = from;
  a.toText = to;
  a.outputFile = CString(Utf8ToUtf16(file));
  return a;
}

TEST_F(HostedView, PrintingWritesTheChosenPagesInNormalSizes) {
  test::TempDir dir;
  const std::string pdf = (dir.path() / "job.pdf").string();
  root_->pages = 5;
  RecordingViewFrame frame(root_->order);
  CScriptedPrintDialog dialog({PdfPress(pdf, true, u"2", u"4")});
  // The dialog is a local object behind a process-wide pointer, so the pointer is cleared right
  // after use.
  SetSystemPrintDialog(&dialog);
  CGFontSizeType::SetMode(1);
  // Pages 2 to 4 of 5 are chosen, and the result is the number of pages printed, here 3.
  EXPECT_EQ(view_.OnFilePrint(), 3);
  SetSystemPrintDialog(nullptr);
  EXPECT_EQ(root_->printed, (std::vector<uint32_t>{2, 3, 4}));
  // The mode was 1 before the job, 0 while the pages were drawn and is 1 again after it, through
  // the frame's begin and end hooks.
  EXPECT_EQ(root_->fontModeWhilePrinting, 0);
  EXPECT_EQ(CGFontSizeType::GetMode(), 1);
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(root_->jobsEnded, 1);
  EXPECT_EQ(root_->order, (std::vector<std::string>{"begin job", "end job"}));
  // An assertion, so a machine without pdfinfo fails here instead of passing without having looked
  // at the file.
  ASSERT_TRUE(test::ToolAvailable("pdfinfo"));
  const test::CommandResult info = test::RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;

  // Cancelled: nothing printed, no file.
  const std::string none = (dir.path() / "none.pdf").string();
  // A scripted dialog without answers acts as a cancelled one.
  CScriptedPrintDialog cancel({});
  SetSystemPrintDialog(&cancel);
  root_->printed.clear();
  EXPECT_EQ(view_.OnFilePrint(), 0);
  SetSystemPrintDialog(nullptr);
  EXPECT_TRUE(root_->printed.empty());
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(HostedView, PrintingStartsFromTheApplicationsPrinterSettingsAndKeepsTheChoice) {
  test::TempDir dir;
  // The settings belong to the application and outlive the test, so they are reset here and again
  // at the end.
  AppPrinterSettings() = SAppPrinterSettings{};
  AppPrinterSettings().mode.dmOrientation = DMORIENT_LANDSCAPE;  // as Print Setup left it
  SPrintDialogAnswer a3 = PdfPress((dir.path() / "a3.pdf").string(), false, u"", u"");
  // The user changes just the paper. The landscape orientation must therefore come from the stored
  // settings, and the paper must be written back to them.
  a3.mode.dmPaperSize = DMPAPER_A3;
  CScriptedPrintDialog dialog({a3});
  SetSystemPrintDialog(&dialog);
  EXPECT_EQ(view_.OnFilePrint(), 1);
  SetSystemPrintDialog(nullptr);
  ASSERT_EQ(dialog.requests.size(), 1u);
  // The request is what the dialog was opened with, before the scripted answer applied.
  EXPECT_EQ(dialog.requests[0].mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(AppPrinterSettings().mode.dmPaperSize, DMPAPER_A3);
  EXPECT_EQ(AppPrinterSettings().printer, CString(kPdfPrinterName));
  AppPrinterSettings() = SAppPrinterSettings{};
}

TEST_F(HostedView, APreviewRunsBetweenTheRootAndTheFrameAndACloseOnlyLeavesIt) {
  RecordingViewFrame frame(root_->order);
  root_->pages = 40000;
  // Without a preview there is nothing to close, and the false result tells the caller that the
  // close is still its own to handle.
  EXPECT_FALSE(view_.OnClosePreview());
  ASSERT_TRUE(view_.OnFilePrintPreview());
  ASSERT_NE(view_.GetPreview(), nullptr);
  EXPECT_TRUE(view_.GetPreview()->GetScrollBar().shown);
  EXPECT_EQ(view_.GetPreview()->GetScrollBar().maximum, 40000u);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  EXPECT_FALSE(view_.OnFilePrintPreview()) << "one preview at a time";
  EXPECT_TRUE(view_.OnClosePreview());
  EXPECT_EQ(view_.GetPreview(), nullptr);
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_TRUE(IsWindow(frame_));
  // The calls nest: the root enters first and leaves last, so the frame's panes are back before
  // the root ends its preview.
  EXPECT_EQ(root_->order, (std::vector<std::string>{"root begin preview", "frame hides its panes",
                                                    "frame shows its panes", "root end preview"}));
}

// The preview's tool bar and page scroll bar, used with the mouse as a user would.
TEST_F(HostedView, ThePreviewsToolBarAndPageScrollBarTurnAndZoomThePages) {
  RecordingViewFrame frame(root_->order);
  root_->pages = 40000;
  ASSERT_TRUE(view_.OnFilePrintPreview());
  CZrPreviewViewEx* preview = view_.GetPreview();
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  using P = CZrPreviewViewEx;
  // Asked for afresh at each use, because the enabled states and the page count button's text
  // change with the preview.
  const auto buttons = [&] { return view_.GetPreviewButtons(client); };
  const auto button = [&](UINT id) {
    for (const CZrView::SPreviewButton& b : buttons())
      if (b.id == id) return b;
    // Reports the missing button and returns an empty one, since a lambda with a return value
    // can't use a fatal assertion.
    ADD_FAILURE() << "no button " << id;
    return CZrView::SPreviewButton{};
  };
  const auto click = [&](POINT p) {
    LRESULT result = 0;
    // Sends the click through the view's window procedure, so the hit test on the button
    // rectangles is covered too; true means the preview took the message.
    EXPECT_TRUE(view_.WindowProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y), &result));
  };
  const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  const auto press = [&](UINT id) { click(centre(button(id).rect)); };

  std::vector<UINT> ids;
  for (const CZrView::SPreviewButton& b : buttons()) {
    ids.push_back(b.id);
    EXPECT_FALSE(b.text.IsEmpty());
    // The command texts carry an ampersand as keyboard mark, which must not appear on the buttons.
    EXPECT_EQ(b.text.Find(u'&'), -1);
    EXPECT_LE(b.rect.bottom, view_.GetPreviewLayout(client).Origin(0).y) << "above the pages";
  }
  EXPECT_EQ(ids, (std::vector<UINT>{P::kCmdPrint, P::kCmdNextPage, P::kCmdPrevPage, P::kCmdNumPage, P::kCmdZoomIn,
                                    P::kCmdZoomOut, P::kCmdClose}));
  EXPECT_FALSE(button(P::kCmdPrevPage).enabled);
  EXPECT_FALSE(button(P::kCmdZoomOut).enabled);
  // The caption names what a press will give, not what is shown: two pages are visible, so it
  // reads One Page, and after the press it reads Two Page.
  EXPECT_EQ(button(P::kCmdNumPage).text, CString(u"One Page"));

  press(P::kCmdNextPage);
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  press(P::kCmdPrevPage);
  press(P::kCmdPrevPage);  // disabled on the first page
  EXPECT_EQ(preview->GetCurrentPage(), 1u);
  press(P::kCmdNumPage);
  EXPECT_EQ(preview->GetPagesShown(), 1);
  EXPECT_EQ(button(P::kCmdNumPage).text, CString(u"Two Page"));
  EXPECT_EQ(view_.GetPreviewLayout(client).slots, 1);

  // The page scroll bar: the thumb at the top on page 1, an arrow turns one page, the track
  // beside the thumb a screenful; the thumb follows.
  CZrView::SPreviewScrollParts bar = view_.GetPreviewScrollParts(client);
  EXPECT_EQ(bar.up.right, client.right);
  EXPECT_EQ(bar.thumb.top, bar.track.top);
  EXPECT_LE(view_.GetPreviewLayout(client).Origin(0).x + view_.GetPreviewLayout(client).pageWidth, bar.track.left);
  click(centre(bar.down));
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  // A rectangle's bottom lies just outside it, so one less is the last row of the track. One page
  // is shown by now, so a screenful takes page 2 to 3.
  click(POINT{centre(bar.track).x, bar.track.bottom - 1});
  EXPECT_EQ(preview->GetCurrentPage(), 3u);
  click(centre(bar.up));
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  // Jumps to the last page, where the thumb must touch the end of the track and Next Page must be
  // disabled.
  preview->OnVScroll(40000);
  bar = view_.GetPreviewScrollParts(client);
  EXPECT_EQ(bar.thumb.bottom, bar.track.bottom) << "the last page at the bottom";
  EXPECT_FALSE(button(P::kCmdNextPage).enabled);
  // The press hits a disabled button and leaves the page at 40000.
  press(P::kCmdNextPage);
  EXPECT_EQ(preview->GetCurrentPage(), 40000u);

  // The bar and the scroll bar are drawn beside the pages.
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.right, client.bottom);
  {
    // The drawing context ends with this block, before the surface is flushed and its bytes are
    // read.
    CDC dc;
    ASSERT_TRUE(dc.AttachSurface(shot));
    view_.PaintPreview(dc, client);
    dc.FinishDrawing();
  }
  cairo_surface_flush(shot);
  const auto pixel = [&](POINT p) {
    // Cairo's RGB24 uses four bytes a pixel in machine order, so on a little-endian machine byte 0
    // is blue and byte 2 is red; the result reads as 0xRRGGBB.
    const uint8_t* q = cairo_image_surface_get_data(shot) + p.y * cairo_image_surface_get_stride(shot) + p.x * 4;
    return (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
  };
  EXPECT_EQ(pixel(POINT{1, 1}), 0xF0F0F0u) << "the tool bar";
  // Two pixels in from the corner, past the button's border and clear of its centred text.
  EXPECT_EQ(pixel(POINT{button(P::kCmdClose).rect.left + 2, button(P::kCmdClose).rect.top + 2}), 0xE1E1E1u);
  EXPECT_EQ(pixel(centre(bar.thumb)), 0xA6A6A6u) << "the thumb";
  EXPECT_EQ(pixel(POINT{centre(bar.track).x, bar.track.top + 2}), 0xE8E8E8u) << "the track";
  EXPECT_EQ(pixel(POINT{2, client.bottom - 2}), 0x808080u) << "beside the pages";
  cairo_surface_destroy(shot);

  // Zoomed in, the page count button rests; Zoom Out comes back to the pages chosen.
  press(P::kCmdZoomIn);
  EXPECT_EQ(preview->GetZoomState(), P::kZoomMiddle);
  EXPECT_FALSE(button(P::kCmdNumPage).enabled);
  EXPECT_FALSE(preview->OnNumPageChange());
  press(P::kCmdZoomOut);
  EXPECT_EQ(preview->GetZoomState(), P::kZoomOut);
  // One page was chosen before zooming, so zooming out returns to one page and not to the two a
  // preview starts with.
  EXPECT_EQ(preview->GetPagesShown(), 1);

  // Print closes the preview first, then runs the view's Print (cancelled here); Close only
  // leaves the preview.
  CScriptedPrintDialog cancel({});
  SetSystemPrintDialog(&cancel);
  root_->printed.clear();  // the painted preview pages
  press(P::kCmdPrint);
  SetSystemPrintDialog(nullptr);
  EXPECT_EQ(view_.GetPreview(), nullptr);
  EXPECT_TRUE(root_->printed.empty());
  // The preview is completely taken down before the print job begins. The job's two hooks run as a
  // pair even though the dialog was cancelled.
  EXPECT_EQ(root_->order,
            (std::vector<std::string>{"root begin preview", "frame hides its panes", "frame shows its panes",
                                      "root end preview", "begin job", "end job"}));
  ASSERT_TRUE(view_.OnFilePrintPreview());
  press(P::kCmdClose);
  EXPECT_EQ(view_.GetPreview(), nullptr);
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_TRUE(view_.GetPreviewButtons(client).empty());
}

// A click zooms on the point clicked: the page twice as large is moved so that the point stands
// in the middle of the window as far as the page reaches. A short job has its page scroll bar
// from the start.
TEST_F(HostedView, ThePreviewZoomsOnThePointClicked) {
  RecordingViewFrame frame(root_->order);
  root_->pages = 5;
  ASSERT_TRUE(view_.OnFilePrintPreview());
  CZrPreviewViewEx* preview = view_.GetPreview();
  EXPECT_TRUE(preview->GetScrollBar().shown);
  EXPECT_EQ(preview->GetScrollBar().maximum, 5u);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  // Takes the point as fractions of the page, so the same spot can be clicked at different zoom
  // steps. The layout is read again at each call because every step moves and scales the page.
  const auto clickAt = [&](double fx, double fy) {
    const CZrView::SPreviewLayout layout = view_.GetPreviewLayout(client);
    const POINT o = layout.Origin(0);
    const POINT p{o.x + int(fx * layout.pageWidth), o.y + int(fy * layout.pageHeight)};
    LRESULT result = 0;
    view_.WindowProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y), &result);
  };
  // Kept from before the first click as the measure for the larger page.
  const CZrView::SPreviewLayout out = view_.GetPreviewLayout(client);
  clickAt(0.5, 0.4);
  ASSERT_EQ(preview->GetZoomState(), CZrPreviewViewEx::kZoomMiddle);
  const CZrView::SPreviewLayout middle = view_.GetPreviewLayout(client);
  // The allowance of one pixel covers rounding the page height to whole pixels at both steps.
  EXPECT_GE(middle.pageHeight, 2 * out.pageHeight - 1) << "each step in draws the page larger";
  clickAt(0.5, 0.4);
  ASSERT_EQ(preview->GetZoomState(), CZrPreviewViewEx::kZoomIn);
  const CZrView::SPreviewLayout in = view_.GetPreviewLayout(client);
  const POINT o = in.Origin(0);
  const CZrView::SPreviewScrollParts bar = view_.GetPreviewScrollParts(client);
  const int areaTop = bar.up.top, areaBottom = client.bottom;
  // The page has to be taller than the area, or there would be no room to move the clicked point
  // to the middle.
  ASSERT_GT(in.pageHeight, areaBottom - areaTop);
  EXPECT_LT(in.shift.y, 0);
  // The clicked point lies at 0.4 of the page height and must now stand halfway between the area's
  // top and bottom. Two pixels are allowed for the fractions cut off on the way.
  EXPECT_NEAR(o.y + 0.4 * in.pageHeight, (areaTop + areaBottom) / 2.0, 2.0);
  // Near an edge the page stops at it.
  clickAt(0.5, 0.5);  // back out
  ASSERT_EQ(preview->GetZoomState(), CZrPreviewViewEx::kZoomOut);
  // Two clicks lead through the middle step to the largest one. A point this near the corner can't
  // be centred without leaving the page's edge behind.
  clickAt(0.9, 0.95);
  clickAt(0.9, 0.95);
  const CZrView::SPreviewLayout edge = view_.GetPreviewLayout(client);
  // The move is limited so that 8 pixels remain between the page's bottom and the window's.
  EXPECT_EQ(edge.Origin(0).y + edge.pageHeight, areaBottom - 8) << "the page's bottom at the window's";
  // The arrows pan the zoomed page, the page keys turn the pages, Escape ends the preview.
  LRESULT result = 0;
  const auto key = [&](int vk) { view_.WindowProc(WM_KEYDOWN, WPARAM(vk), 0, &result); };
  key(VK_UP);
  EXPECT_GT(view_.GetPreviewLayout(client).Origin(0).y, edge.Origin(0).y) << "the page moved down: above shows";
  const uint32_t page = preview->GetCurrentPage();
  key(VK_NEXT);
  EXPECT_EQ(preview->GetCurrentPage(), page + 1);
  key(VK_PRIOR);
  EXPECT_EQ(preview->GetCurrentPage(), page);
  key(VK_ESCAPE);
  EXPECT_EQ(view_.GetPreview(), nullptr);
  // Escape already ended the preview, so a further close finds none.
  EXPECT_FALSE(view_.OnClosePreview());
}

// A view whose kind makes a recording root (or none).
class KindView : public CZrView {
 public:
  // With false the view behaves like a kind that has no root to offer.
  explicit KindView(bool makes) : makes_(makes) {}
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override {
    if (!makes_) return nullptr;
    // Uses the view's window, so the window has to exist before OnInitialUpdate asks for the root.
    auto root = std::make_unique<CopyingRoot>(document, GetSafeHwnd(), this);
    // Remembers the root for inspection; ownership passes to the caller with the return.
    made = root.get();
    return root;
  }
  class CopyingRoot : public RecordingRoot {
   public:
    using RecordingRoot::RecordingRoot;
    void Copy() override { ++copies; }
    int OnMouseWheel(uint32_t, int delta, const CGPoint64&) override {
      wheel = delta;
      return 0;
    }
    int copies = 0;
    int wheel = 0;
  };
  // Stays null until a root has been made, and doesn't own it.
  CopyingRoot* made = nullptr;

 private:
  bool makes_;
};

TEST_F(HostedView, TheViewsWindowCarriesItsMessagesToTheRoot) {
  KindView view(true);
  HWND hwnd = view.CreateViewWindow(frame_, RECT{0, 0, 300, 200});
  ASSERT_NE(hwnd, nullptr);
  view.OnInitialUpdate(&doc_);
  ASSERT_NE(view.made, nullptr);
  EXPECT_EQ(view.GetRoot(), view.made);
  EXPECT_EQ(SendMessage(hwnd, WM_ERASEBKGND, 0, 0), 1);
  // The view's frame now counts as active, so the click goes to the root without an activation on
  // the way.
  g_activeFrame = frame_;
  SendMessage(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40));
  ASSERT_EQ(view.made->clicks.size(), 1u);
  EXPECT_EQ(view.made->clicks[0].y, 40);
  // The wheel distance sits in the high word as 16 bits. -120 is stored as 65416 and must be read
  // back as a signed number to arrive as -120.
  SendMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-120)), MAKELPARAM(30, 40));
  EXPECT_EQ(view.made->wheel, -120);
  SendMessage(hwnd, WM_COMMAND, 57634, 0);
  EXPECT_EQ(view.made->copies, 1);
  SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(250, 150));
  ASSERT_FALSE(view.made->sizes.empty());
  EXPECT_EQ(view.made->sizes.back().cx, 250);
  view.OnActivateView(true);
  // Activating the view makes its document the current one.
  EXPECT_EQ(CGCommonDoc::GetCurrentDocument(), &doc_);

  // A kind whose root cannot be made: error 0, an empty view.
  test::ErrorRecordingApplication app;
  // The application object is local, so it is taken out again as soon as the failing start has
  // reported its error.
  SetDataDocApplication(&app);
  KindView empty(false);
  empty.CreateViewWindow(frame_, RECT{0, 0, 10, 10});
  empty.OnInitialUpdate(&doc_);
  SetDataDocApplication(nullptr);
  EXPECT_EQ(app.errors, std::vector<int>{0});
  EXPECT_EQ(empty.GetRoot(), nullptr);
  // The background message is answered with 1 even when there is no root to paint.
  EXPECT_EQ(SendMessage(empty.GetSafeHwnd(), WM_ERASEBKGND, 0, 0), 1);
}

// The hooks get a null device context on purpose: a view without a root has to return before it
// touches one.
TEST(HostedViewWithoutRoot, PreparesNoPrintJobAndSkipsEveryHook) {
  CZrView view;
  CPrintInfo info;
  EXPECT_EQ(view.OnPreparePrinting(&info), 0);
  view.OnBeginPrinting(nullptr, &info);
  view.OnPrint(nullptr, &info);
  view.OnEndPrinting(nullptr, &info);
  view.OnSize(0, 10, 10);
  view.OnLButtonDown(0, POINT{});
  EXPECT_EQ(view.OnFilePrint(), 0);
  EXPECT_FALSE(view.OnFilePrintPreview());
  EXPECT_EQ(view.GetRoot(), nullptr);
}

// ---- The learning program's answers

class FakeRequest : public ILearningRequest {
 public:
  HWND GetRequesterWindow() const override { return window; }
  std::array<uint8_t, 16> GetRequestTime() const override { return time; }
  int GetTargetGroup() const override { return 7; }
  int TrainRequestedModel(int64_t number) override {
    trainedNumbers.push_back(number);
    return trainResult;
  }
  int GetState() const override { return state; }
  void SetState(int s) override { state = s; }
  uint32_t GetRequesterUid() const override { return uid; }

  // This process's own user by default, so an answer sent by the test itself counts as coming from
  // the right peer.
  uint32_t uid = static_cast<uint32_t>(::getuid());
  HWND window = nullptr;
  std::array<uint8_t, 16> time{};
  int trainResult = 0;
  // Starts as a pending request, the state in which an answer is accepted.
  int state = kLearningRequested;
  std::vector<int64_t> trainedNumbers;
};

// Stands in for the learning model dialog and records when it is shown busy, reset and closed.
class FakeDialog : public ILearningModelDialog {
 public:
  void SetBusyShown(bool shown) override { busy.push_back(shown); }
  // Its lowest byte, 0xEF, is looked for in the record that is sent.
  uint64_t GetRequestSender() const override { return 0xABCDEF; }
  void ResetResult() override { ++resets; }
  void Close() override { ++closes; }
  std::vector<bool> busy;
  int resets = 0;
  int closes = 0;
};

// A fixed clock, so the number given to a trained model can be predicted.
int64_t FixedClock() { return 1767225600; }

// Joins a view to a fake request, a fake dialog, a window that plays the learning program, and
// recorders for errors and message boxes. Apart from the request, these are handed over through
// process-wide setters.
class LearningAnswers : public testing::Test {
 protected:
  void SetUp() override {
    RegisterViewClass();
    // Made from the test class, so the result sent to it by WM_COPYDATA lands in g_copyData.
    requester_ = Make(nullptr, 0, 0, 10, 10, 0);
    request_.window = requester_;
    request_.time = SystemTimeBytes(SYSTEMTIME{2026, 12, 0, 27, 16, 5, 9, 250});
    view_.SetLearningRequest(&request_);
    CZrView::SetLearningModelDialog(&dialog_);
    CZrView::SetModelClock(FixedClock);
    SetDataDocApplication(&app_);
    SetSystemMessageBox(&boxes_);
    g_seen.clear();
    g_copyDataAnswer = 1;
  }
  void TearDown() override {
    // The setters hold pointers to members of this fixture, so they are cleared before those are
    // destroyed. A view window made as a child of the requester goes with it.
    SetSystemMessageBox(nullptr);
    SetDataDocApplication(nullptr);
    CZrView::SetLearningModelDialog(nullptr);
    CZrView::SetModelClock(nullptr);
    DestroyWindow(requester_);
  }

  HeadlessHost host_;
  HWND requester_ = nullptr;
  FakeRequest request_;
  FakeDialog dialog_;
  test::ErrorRecordingApplication app_;
  RecordingMessageBox boxes_;
  CZrView view_;
};

TEST_F(LearningAnswers, RefusingAnswersShowTheirErrorAndEndTheRequest) {
  struct Case {
    WPARAM answer;
    int error;
  };
  // The last value, 0x99, lies outside the run of the others and still ends the request with error
  // 46, so an unknown answer can't leave it pending.
  for (const Case& c : {Case{0x10001, 46}, Case{0x10002, 44}, Case{0x10004, 46}, Case{0x10005, 45}, Case{0x10006, 46},
                        Case{0x10007, 46}, Case{0x99, 46}}) {
    SCOPED_TRACE(c.answer);
    app_.errors.clear();
    // The previous round left the request idle, where an answer would be ignored, so it is made
    // pending again.
    request_.state = kLearningRequested;
    EXPECT_EQ(view_.OnAiLearningAnswer(c.answer, 0), 0);
    EXPECT_EQ(app_.errors, std::vector<int>{c.error});
    EXPECT_EQ(request_.state, kLearningIdle);
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_TRUE(request_.trainedNumbers.empty());
  EXPECT_TRUE(g_seen.empty());
}

// The learning program's messages reach the view through its window; a view without a request
// set asks for its document's.
TEST_F(LearningAnswers, TheMessagesArriveAtTheViewsWindow) {
  HWND hwnd = view_.CreateViewWindow(requester_, RECT{0, 0, 50, 50});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(SendMessage(hwnd, kMsgLearningAnswer, kLearningGroupLearning, 0), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorGroupLearning});
  EXPECT_EQ(request_.state, kLearningIdle);
  // The acknowledgement belongs to a result that was sent. With 1 it ends the request without
  // adding an error.
  request_.state = kLearningResultSent;
  SendMessage(hwnd, kMsgLearningDone, 1, 0);
  EXPECT_EQ(request_.state, kLearningIdle);
  EXPECT_EQ(app_.errors.size(), 1u);

  // Counts how often the view looks for a request, as no SetLearningRequest is called on it.
  class AskingView : public CZrView {
   public:
    ILearningRequest* FindLearningRequest() override {
      ++asked;
      return request;
    }
    ILearningRequest* request = nullptr;
    int asked = 0;
  } asking;
  asking.request = &request_;
  HWND other = asking.CreateViewWindow(requester_, RECT{0, 0, 50, 50});
  ASSERT_NE(other, nullptr);
  request_.state = kLearningResultSent;
  SendMessage(other, kMsgLearningDone, 0, 0);
  EXPECT_EQ(asking.asked, 1);
  EXPECT_EQ(request_.state, kLearningIdle);
  // An acknowledgement of 0 is a refusal, so the request ends with an error.
  EXPECT_EQ(app_.errors.back(), kErrorNotPossibleNow);
  SendMessage(other, kMsgLearningDone, 1, 0);
  // The view keeps the request it found, so the second message doesn't ask again.
  EXPECT_EQ(asking.asked, 1) << "asked once";
}

TEST_F(LearningAnswers, AnExistingModelIsOverwrittenOnlyWhenTheUserAgrees) {
  // The first round refuses: the request must end without training.
  boxes_.SetAnswer(IDCANCEL);
  view_.OnAiLearningAnswer(kLearningModelExists, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  // The low four bits of the type hold the button set; the mask cuts off icon and other flags.
  EXPECT_EQ(boxes_.Boxes()[0].type & 0x0F, MB_OKCANCEL);
  EXPECT_EQ(request_.state, kLearningIdle);
  EXPECT_TRUE(request_.trainedNumbers.empty());

  boxes_.SetAnswer(IDOK);
  request_.state = kLearningRequested;
  view_.OnAiLearningAnswer(kLearningModelExists, 0);
  // The new model's number is the time from the clock set in SetUp.
  EXPECT_EQ(request_.trainedNumbers, std::vector<int64_t>{FixedClock()});
  EXPECT_EQ(request_.state, kLearningResultSent);
}

TEST_F(LearningAnswers, TrainingSendsTheResultAndTheAcknowledgementEndsIt) {
  view_.OnAiLearningAnswer(kLearningGo, 0);
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(request_.state, kLearningResultSent);
  ASSERT_EQ(Seen(WM_COPYDATA).size(), 1u);
  EXPECT_EQ(Seen(WM_COPYDATA)[0].wParam, static_cast<WPARAM>(kCopyDataLearningResult));
  // The record is 40 bytes long: the request's 16 time bytes start at 0, the group stands at 16
  // and the sender value at 24.
  ASSERT_EQ(g_copyData.size(), 40u);
  // The year comes first with its low byte in front; 2026 is 0x07EA, so this byte is 0xEA.
  EXPECT_EQ(g_copyData[0], 2026 & 0xFF);  // the request's time first
  EXPECT_EQ(g_copyData[16], 7);           // the target group
  EXPECT_EQ(g_copyData[24], 0xEF);        // the dialog's sender value
  // Busy is shown once and taken away again, and then the dialog is closed once.
  EXPECT_EQ(dialog_.busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(dialog_.closes, 1);

  view_.OnAiLearningDone(1, 0);
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(request_.state, kLearningIdle);
  // Set back by hand, so the refusing acknowledgement can be tried without a second training.
  request_.state = kLearningResultSent;
  view_.OnAiLearningDone(0, 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorNotPossibleNow});
  EXPECT_EQ(request_.state, kLearningIdle);
}

TEST_F(LearningAnswers, FailedTrainingsAndARefusedResultEndTheRequest) {
  struct Case {
    int trainResult;
    LRESULT copyAnswer;
    int error;
  };
  // The first three cases fail in the training itself. In the last one the training succeeds with
  // 0, but the learning program refuses the copied result, and the request must end all the same.
  for (const Case& c : {Case{-2, 1, kErrorNoGoodData}, Case{1, 1, kErrorWriteFile}, Case{-3, 1, kErrorWriteFile},
                        Case{0, 0, kErrorNotPossibleNow}}) {
    SCOPED_TRACE(c.trainResult);
    app_.errors.clear();
    request_.trainResult = c.trainResult;
    request_.state = kLearningRequested;
    // Set before the answer is handled, because the result is sent within that call.
    g_copyDataAnswer = c.copyAnswer;
    view_.OnAiLearningAnswer(kLearningGo, 0);
    EXPECT_EQ(app_.errors, std::vector<int>{c.error});
    EXPECT_EQ(request_.state, kLearningIdle);
  }
  // Without the learning-model dialog nothing is trained.
  CZrView::SetLearningModelDialog(nullptr);
  request_.trainedNumbers.clear();
  request_.state = kLearningRequested;
  view_.OnAiLearningAnswer(kLearningGo, 0);
  EXPECT_TRUE(request_.trainedNumbers.empty());
}

TEST_F(LearningAnswers, AnAnswerWithoutAPendingRequestIsIgnored) {
  // Neither an idle request nor one whose result is already out may be started again, so a late or
  // repeated answer must leave state, dialog and errors untouched.
  for (int state : {kLearningIdle, kLearningResultSent}) {
    SCOPED_TRACE(state);
    request_.state = state;
    for (WPARAM answer : {kLearningGo, kLearningModelExists, kLearningGroupLearning}) {
      EXPECT_EQ(view_.OnAiLearningAnswer(answer, 0), 0);
      EXPECT_EQ(request_.state, state);
    }
  }
  EXPECT_TRUE(request_.trainedNumbers.empty());
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_TRUE(dialog_.busy.empty());
}

// The answer counts only from the peer the request went to: another peer's, directly or through
// the window while its message is dispatched, changes nothing; the logger's is taken.
TEST_F(LearningAnswers, AnAnswerFromAnotherPeerIsIgnored) {
  // The request now belongs to a user other than the one running the test.
  request_.uid = 4242;
  HWND hwnd = view_.CreateViewWindow(requester_, RECT{0, 0, 50, 50});
  ASSERT_NE(hwnd, nullptr);
  for (WPARAM answer : {kLearningGo, kLearningModelExists, kLearningGroupLearning}) {
    SCOPED_TRACE(answer);
    // The peer is given directly here and differs by one from the request's.
    EXPECT_EQ(view_.OnAiLearningAnswerFrom(4243, answer, 0), 0);
    EXPECT_EQ(view_.OnAiLearningAnswer(answer, 0), 0);  // this process's own user
    // Names the sender for messages dispatched while this object lives. The view can't see it in
    // the message's parameters and has to ask for it.
    CMessagePeerScope peer(7);
    EXPECT_EQ(SendMessage(hwnd, kMsgLearningAnswer, answer, 0), 0);
    EXPECT_EQ(request_.state, kLearningRequested);
  }
  EXPECT_TRUE(request_.trainedNumbers.empty());
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_TRUE(dialog_.busy.empty());
  {
    CMessagePeerScope peer(4242);
    EXPECT_EQ(GetMessagePeerUid(), 4242u);
    EXPECT_EQ(SendMessage(hwnd, kMsgLearningAnswer, kLearningGroupLearning, 0), 0);
  }
  // With the scope gone, the peer is this process's own user again.
  EXPECT_EQ(GetMessagePeerUid(), static_cast<uint32_t>(::getuid()));
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorGroupLearning});
  EXPECT_EQ(request_.state, kLearningIdle);
}

// An engine that refuses each step, enough to let a document create its analysis without running
// anything.
class IdleEngine : public IAnalysisEngine {
 public:
  bool CreateEvaluationEngine() override { return false; }
  bool LoadEvaluationModel(const std::string&) override { return false; }
  bool EvaluateFile(const std::string&, const std::string&) override { return false; }
  void EndEvaluation(int64_t) override {}
  int GetModelTagNum(const std::string&) override { return 0; }
  bool RunTraining(const std::string&, const std::string&, int& exitCode) override {
    exitCode = 1;
    return false;
  }
};

TEST(DocumentAnalysis, EachDocumentHasOneAnalysisOnceTheRunHasAnEngine) {
  SPendingDocument pending;
  CViewerDoc doc(pending);
  // Before the runtime is set a document offers neither an analysis nor a learning request, and
  // callers have to expect null.
  EXPECT_EQ(doc.GetAnalysis(), nullptr);
  EXPECT_EQ(doc.GetLearningRequest(), nullptr);

  IdleEngine engine;
  CAnalysisWorkFolder work;
  SetDocumentAnalysisRuntime(&engine, &work);
  CDocumentAnalysis* analysis = doc.GetAnalysis();
  ASSERT_NE(analysis, nullptr);
  // The analysis is created on first use and kept: the same document gives the same object,
  // another document its own.
  EXPECT_EQ(doc.GetAnalysis(), analysis);
  CViewerDoc other(pending);
  EXPECT_NE(other.GetAnalysis(), analysis);

  ILearningRequest* request = doc.GetLearningRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->GetState(), kLearningIdle);
  // The request is a view onto the analysis, so values set there after the request was fetched
  // still show in it.
  analysis->SetLearningGroup(12);
  analysis->SetAnalysisTime(SYSTEMTIME{2026, 12, 0, 27, 16, 30, 0, 5});
  EXPECT_EQ(request->GetTargetGroup(), 12);
  EXPECT_EQ(request->GetRequestTime(), SystemTimeBytes(SYSTEMTIME{2026, 12, 0, 27, 16, 30, 0, 5}));
  // Nothing to learn from: the training refuses, and nothing is written.
  EXPECT_NE(request->TrainRequestedModel(1767225600), 0);
  // Engine and work folder are local, so the runtime must not keep their addresses.
  SetDocumentAnalysisRuntime(nullptr, nullptr);
}

// Remembers the documents it was shown for and answers OK at once, without opening a window.
class CountingAiDialog : public IAiAnalyzeDialog {
 public:
  int DoModal(CGZRRoot&, CGDataDoc& doc) override {
    shownFor.push_back(&doc);
    return IDOK;
  }
  std::vector<CGDataDoc*> shownFor;
};

TEST(AiAnalyze, OfferedByTheFilesKindAndShownForTheRootsDocument) {
  // A document that was never loaded has no file kind that offers the analysis, so the command
  // stays disabled.
  CGDataDoc unloaded;
  CZrView view;
  view.SetRoot(std::make_unique<CGZRRoot>(&unloaded, 0, 3, nullptr, &view, 0));
  CCmdUI off(kCmdAiAnalyze);
  view.OnUpdateAiAnalyze(off);
  EXPECT_FALSE(off.IsEnabled());

  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CZrView loaded;
  loaded.SetRoot(std::make_unique<CGZRRoot>(&d.doc, 0, 3, nullptr, &loaded, 0));
  CCmdUI ui(kCmdAiAnalyze);
  loaded.OnUpdateAiAnalyze(ui);
  // The lowest bit of the file kind code decides, so the expectation is computed from the document
  // and not fixed.
  EXPECT_EQ(ui.IsEnabled(), (d.doc.GetFileKindCode() & 1) != 0);

  CountingAiDialog dialog;
  SetAiAnalyzeDialog(&dialog);
  loaded.OnAiAnalyze();
  CZrView empty;
  // A view without a root has no document to show, so the count below stays at one.
  empty.OnAiAnalyze();
  SetAiAnalyzeDialog(nullptr);
  EXPECT_EQ(dialog.shownFor, std::vector<CGDataDoc*>{&d.doc});
}

// ---- The preview window

TEST(PreviewWindow, ThePageScrollBarCoversEveryKnownPageCount) {
  struct Case {
    uint32_t maximum;
    bool shown;
  };
  // The cases sit at the limits: 0x8000 and 0xFFFE still get a bar, while 0xFFFF gets none.
  for (const Case& c : {Case{40000, true}, Case{0x8000, true}, Case{0xFFFE, true}, Case{0xFFFF, false}}) {
    SCOPED_TRACE(c.maximum);
    CPrintInfo info;
    info.SetMaxPage(c.maximum);
    CZrPreviewViewEx preview(info);
    preview.FixPageScrollBar();
    EXPECT_EQ(preview.GetScrollBar().shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(preview.GetScrollBar().minimum, 1u);
      EXPECT_EQ(preview.GetScrollBar().maximum, c.maximum);
      EXPECT_EQ(preview.GetScrollBar().page, 1u);
    }
  }
  // Below 0x8000 the preview's own start-up keeps its bar.
  CPrintInfo small;
  small.SetMaxPage(100);
  CZrPreviewViewEx preview(small);
  preview.FixPageScrollBar();
  EXPECT_FALSE(preview.GetScrollBar().shown);
}

TEST(PreviewWindow, ClicksStepTheZoomAndScrollingTakesSixteenBits) {
  CPrintInfo info;
  info.SetMaxPage(40000);
  info.m_nCurPage = 3;
  CZrPreviewViewEx preview(info);
  // Slot -1 means that the click met no page, so the zoom stays as it is.
  preview.OnLButtonDown(-1, POINT{5, 5});
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomOut);
  // With page 3 in the first slot, slot 1 shows page 4, and that page is the one enlarged.
  preview.OnLButtonDown(1, POINT{5, 6});
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomMiddle);
  EXPECT_EQ(preview.GetPagesShown(), 1);
  EXPECT_EQ(preview.GetCurrentPage(), 4u);  // the second page slot was clicked
  preview.OnLButtonDown(0, POINT{});
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomIn);
  // At the largest step Zoom In has no effect, whereas a click goes round to the smallest step
  // again.
  preview.OnZoomIn();
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomIn);
  preview.OnLButtonDown(0, POINT{});
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomOut);
  EXPECT_EQ(preview.GetPagesShown(), 2);
  EXPECT_TRUE(preview.GetScrollBar().shown);
  EXPECT_EQ(preview.GetScrollBar().maximum, 40000u);
  preview.OnZoomOut();
  EXPECT_EQ(preview.GetZoomState(), CZrPreviewViewEx::kZoomOut);

  // The position is cut to its low 16 bits: 104536 becomes 39000. Read as a signed number, 39000
  // would be negative, so it has to stay unsigned.
  preview.OnVScroll(0x10000 + 39000);
  EXPECT_EQ(preview.GetCurrentPage(), 39000u);
}

TEST(PreviewWindow, QueuedPaintsAreDroppedAndPagesDrawOnAPreviewContext) {
  HeadlessHost host;
  RegisterViewClass();
  HWND w = Make(nullptr, 0, 0, 200, 200, WS_VISIBLE);
  // Lets the paint from creating the window go through first, so the one requested below is the
  // one that gets dropped.
  host.PumpUntilIdle();
  InvalidateRect(w, nullptr, false);
  CPrintInfo info;
  CZrPreviewViewEx preview(info, w);
  preview.DropQueuedPaints();
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  DestroyWindow(w);

  CGDataDoc doc;
  // Made without a host window, which shows that drawing a page needs just the two contexts.
  RecordingRoot root(&doc, nullptr);
  CDC printer;
  // The printer context supplies the page's measures; the output path is given but the pixels
  // checked below come from the screen surface.
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(u"/tmp/unused-preview.pdf")));
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
  {
    cairo_t* cr = cairo_create(screen);
    // Painted white beforehand, so a pixel the page leaves alone reads 0xFFFFFF.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  ASSERT_TRUE(RenderPreviewPage(root, printer, info, screen, 0.1, POINT{10, 10}));
  EXPECT_TRUE(info.m_bPreview);
  cairo_surface_flush(screen);
  const int stride = cairo_image_surface_get_stride(screen);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = cairo_image_surface_get_data(screen) + y * stride + x * 4;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  };
  // Printer rectangle (100, 100)-(300, 200) at a tenth, from (10, 10): (20, 20)-(40, 30).
  EXPECT_EQ(pixel(25, 25), 0u);
  // Just right of the rectangle, past 40, and the next check lies just below it, past 30. Together
  // they show that width and height were both scaled.
  EXPECT_EQ(pixel(45, 25), 0xFFFFFFu);
  EXPECT_EQ(pixel(25, 35), 0xFFFFFFu);
  cairo_surface_destroy(screen);
}

}  // namespace
}  // namespace ost
