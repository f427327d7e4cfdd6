// The dual cursor panel's window and root on the headless host: captions by the notifying
// display's sources (the last of two), the copy button and Ctrl+C, the window made hidden and
// shown by the command, its fixed width and height limits, the Large layout, its look in the
// Light and Dark styles (goldens), and its printing above the superimposed graph on the PDF
// printer (pdftotext).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "panels/DualCursorRoot.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/Window.h"
#include "reports/widgets/StyleDistribution.h"
#include "tests/panels/DualCursorFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::At;
using test::U8;

std::string RunTool(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class DualCursorRootTest : public test::DualCursorFixture {
 protected:
  void TearDown() override {
    SetDualCursorPanel(nullptr);
    dialog_.reset();
    CGApplySkinStyle(CGSkinStyleKind::light);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
    test::DualCursorFixture::TearDown();
  }
  // The frame's panel, made hidden, its root the relay owner of the document.
  CDualCursorDialog& MakeDialog(CGDualDoc& dual) {
    dialog_ = std::make_unique<CDualCursorDialog>(nullptr);
    EXPECT_TRUE(dialog_->Create());
    new CGDualCursorRelay(&dual, kDualCursorRelayId, dialog_->GetRelayOwner());
    return *dialog_;
  }
  std::string Caption() const {
    char16_t text[256] = {};
    GetWindowText(dialog_->GetSafeHwnd(), text, 256);
    return U8(CString(text));
  }
  SIZE Client() const {
    RECT r{};
    GetClientRect(dialog_->GetSafeHwnd(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  std::string SourcesTitle(const CGDualDoc& dual) const {
    CString title;
    dual.GetSourcesGroupTitle(title);
    return U8(title);
  }
  std::unique_ptr<CDualCursorDialog> dialog_;
};

TEST_F(DualCursorRootTest, CaptionFollowsTheLastNotifyingDisplayAndBothCopiesAgree) {
  CGDualDoc& dual = Build();
  CDualCursorDialog& dialog = MakeDialog(dual);
  CGDualCursorRoot* root = dialog.GetDualRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Caption(), "Control");
  EXPECT_EQ(root->GetCopyButton()->GetState(), CG_STATE_VISIBLE);
  dual.SetCursorA(At(10, 31));
  dual.NotifyAll(4);
  const std::string title = SourcesTitle(dual);
  EXPECT_EQ(title.rfind("A.tsd:", 0), 0u) << title;
  EXPECT_NE(title.find("/B.tsd:"), std::string::npos) << title;
  EXPECT_EQ(Caption(), "Control[" + title + "]");
  EXPECT_EQ(U8(root->GetCaption()), Caption());
  EXPECT_EQ(root->GetCopyButton()->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->GetGroup()->GetInfoGroup(1)->GetDocument(), &dual);

  // A second display with source A alone: it notified last, so the panel shows it.
  test::DualHostDocument otherHost;
  CGDualDoc other(master_.get(), 0, &otherHost);
  other.CollectCandidates();
  other.SetSources(other.MakeSource(a_, 0), SDualSource{});
  new CGDualCursorRelay(&other, kDualCursorRelayId, dialog.GetRelayOwner());
  other.NotifyAll(16);
  EXPECT_EQ(Caption(), "Control[" + SourcesTitle(other) + "]");
  EXPECT_EQ(Caption().find("B.tsd"), std::string::npos);
  dual.NotifyAll(16);
  EXPECT_EQ(Caption(), "Control[" + title + "]");

  // The copy button puts both groups' copy text on the clipboard.
  CString expected;
  root->GetGroup()->BuildCopyText(expected);
  MemoryClipboard clipboard;
  IClipboard* previous = &SystemClipboard();
  SetSystemClipboard(&clipboard);
  root->GetCopyButton()->FireEvent(CG_EVENT_CLICKED);
  SetSystemClipboard(previous == &clipboard ? nullptr : previous);
  ASSERT_TRUE(clipboard.GetText().has_value());
  EXPECT_EQ(*clipboard.GetText(), expected.str());

  // A language change sets the eighteen texts again, the titles numbered by their source.
  for (int source = 0; source < 2; ++source) {
    auto* title = CGCast<CGPrimitive>(root->FindById(1026 + 10 * source));
    ASSERT_NE(title, nullptr);
    title->SetText(CString(u"x"));
    CGCast<CGPrimitive>(root->FindById(1034 + 10 * source))->SetText(CString(u"x"));
  }
  root->OnNotify(295, nullptr);
  for (int source = 0; source < 2; ++source) {
    CString text;
    CGCast<CGPrimitive>(root->FindById(1026 + 10 * source))->GetText(&text);
    EXPECT_EQ(U8(text), "Waveform" + std::to_string(source + 1));
    CGCast<CGPrimitive>(root->FindById(1034 + 10 * source))->GetText(&text);
    EXPECT_EQ(U8(text), "Value B-A");
  }
  EXPECT_EQ(Caption(), "Control[" + title + "]");

  // The display goes: "Control", the copy button disabled, the groups let go.
  CGCast<CGDualCursorRelay>(dual.FindChildById(kDualCursorRelayId))->LetGo();
  EXPECT_EQ(Caption(), "Control");
  EXPECT_EQ(root->GetCopyButton()->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(root->GetGroup()->GetInfoGroup(0)->GetDocument(), nullptr);
}

TEST_F(DualCursorRootTest, MadeHiddenShownByTheCommandWithAFixedWidth) {
  CGDualDoc& dual = Build();
  CDualCursorDialog& dialog = MakeDialog(dual);
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(dialog.IsShown());
  // Nothing painted yet: no back buffer.
  EXPECT_EQ(dialog.GetDualRoot()->GetBackDC(), nullptr);
  const int groupHeight = CGDualCursorGroup::GetGroupHeight();
  EXPECT_EQ(Client().cx, 522);
  EXPECT_EQ(Client().cy, 28 + 2 * groupHeight + 10);
  RECT window{};
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 0);
  EXPECT_EQ(window.top, 0);
  dialog.ShowPanel();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(dialog.IsShown());
  // The width stays; the height keeps within 290 and 768.
  struct Case {
    int w, h, cx, cy;
  };
  for (const Case c : {Case{800, 100, 522, 290}, Case{300, 2000, 522, 768}, Case{522, 500, 522, 500}}) {
    MoveWindow(hwnd, 0, 0, c.w, c.h, true);
    EXPECT_EQ(Client().cx, c.cx) << c.w;
    EXPECT_EQ(Client().cy, c.cy) << c.h;
  }
  // The root follows the window: the button at the right, the groups below it.
  CGDualCursorRoot* root = dialog.GetDualRoot();
  EXPECT_EQ(root->GetWidth(), 522);
  EXPECT_EQ(root->GetCopyButton()->Rect().left, 522 - 30);
  EXPECT_EQ(root->GetGroup()->Rect().top, 30);
  EXPECT_EQ(root->GetGroup()->GetHeight(), 500 - 30);
  // Escape and the close box hide it and clear the shown flag.
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(dialog.IsShown());

  // Large: every place doubled, the window at its Large size, 1044 wide.
  CGFontSizeType::SetMode(1);
  dual.NotifyAll(327);
  EXPECT_EQ(Client().cx, 1044);
  EXPECT_EQ(Client().cy, std::min(56 + 2 * CGDualCursorGroup::GetGroupHeight() + 10, 1080));
  EXPECT_EQ(root->GetCopyButton()->Rect().left, 1044 - 60);
  EXPECT_EQ(root->GetCopyButton()->GetWidth(), 56);
  EXPECT_EQ(root->GetGroup()->Rect().top, 59);
  MoveWindow(hwnd, 0, 0, 1044, 100, true);
  EXPECT_EQ(Client().cy, 580);
  MoveWindow(hwnd, 0, 0, 1044, 5000, true);
  EXPECT_EQ(Client().cy, 1080);
}

void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/panels/golden", screen, name, 50);
}

TEST_F(DualCursorRootTest, LooksAsReviewedInTheLightAndDarkStyles) {
  CGDualDoc& dual = Build();
  dual.SetCursorA(At(10, 31));
  dual.SetCursorB(At(10, 40));
  for (CGSkinStyleKind style : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    CGApplySkinStyle(style);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(style));
    const int height = 28 + 2 * CGDualCursorGroup::GetGroupHeight() + 10;
    test::TestScreen screen({.client = {522, height}});
    auto* root = new CGDualCursorRoot(CGRootMaster::GetInstance(), nullptr);
    root->Build();
    screen.Host(root);
    root->SetPosSize(0, 0, 522, height);
    root->OnNotify(4, &dual);
    root->LayoutAll();
    root->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, std::string("dual_cursor_") + (style == CGSkinStyleKind::light ? "light" : "dark"));
    // A click on the copy button copies; so does Ctrl+C, and C alone nothing.
    screen.Click({506, 15});
    CString clicked;
    root->GetGroup()->BuildCopyText(clicked);
    ASSERT_TRUE(screen.Clipboard().GetText().has_value());
    EXPECT_EQ(*screen.Clipboard().GetText(), clicked.str());
    screen.Clipboard().Open(nullptr);
    screen.Clipboard().Empty();
    screen.Clipboard().Close();
    screen.Keys({'C'});
    EXPECT_FALSE(screen.Clipboard().GetText().has_value());
    screen.Keys({VK_CONTROL, 'C'});
    CString expected;
    root->GetGroup()->BuildCopyText(expected);
    ASSERT_TRUE(screen.Clipboard().GetText().has_value());
    EXPECT_EQ(*screen.Clipboard().GetText(), expected.str());
  }
}

TEST_F(DualCursorRootTest, PrintsAboveTheSuperimposedGraph) {
  CGDualDoc& dual = Build();
  CDualCursorDialog& dialog = MakeDialog(dual);
  SetDualCursorPanel(&dialog);
  dual.SetCursorA(At(10, 31));
  dual.SetCursorB(At(10, 32));
  SPrintParam& print = dual.GetPrintParam();
  print.SetPageMode(0);
  print.SetPrintRange(2);
  print.SetStartTimePrecise(At(10, 30));
  print.SetEndTimePrecise(At(10, 40));
  dual.NotifyAll(4);
  // A hidden panel is not printed.
  root_->PrepareCursorPanelForPrint(1);
  test::TempFolder out("dual_cursor_print");
  const std::string hidden = out.path() + "/hidden.pdf";
  ASSERT_EQ(screen_->PrintToPdf(hidden), 1);
  EXPECT_EQ(RunTool("pdftotext -layout " + hidden + " -").find("Data No."), std::string::npos);
  root_->PrepareCursorPanelForPrint(0);

  dialog.ShowPanel();
  root_->PrepareCursorPanelForPrint(1);
  int64_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  CGSetPrintScale(5);
  dialog.GetDualRoot()->GetPrintSizes(w0, h0, w1, h1);
  CGSetPrintScale(1);
  EXPECT_EQ(w0, (96 + 96 + 112 + 108) * 5);
  EXPECT_GT(h0, 0);
  EXPECT_EQ(dialog.GetGroupPrintSize(1, 5).cx, w1);
  const std::string pdf = out.path() + "/shown.pdf";
  ASSERT_EQ(screen_->PrintToPdf(pdf), 1);
  root_->PrepareCursorPanelForPrint(0);
  EXPECT_GT(dialog.GetPrintRect().bottom, dialog.GetPrintRect().top);
  const std::string text = RunTool("pdftotext -layout " + pdf + " -");
  for (const char* word : {"Waveform1", "Waveform2", "Data No.", "Cursor A", "Value B-A", "1860", "1920", "60", "120"})
    EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

}  // namespace
}  // namespace ost
