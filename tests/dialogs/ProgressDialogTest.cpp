// The progress window on the headless desktop with a fake clock, driven by a scripted holder that
// records the calls the window makes: what it reads at the start and at each tick, when it asks
// to complete or to cancel, the keys and buttons that cancel (and Enter, which does not), the
// disabled buttons, no timer for an interval of 0, the drag hit test, and its look in both styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "dialogs/AuxWindowStyles.h"
#include "dialogs/ProgressDialog.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Label.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

using Calls = std::vector<std::string>;

// Answers as scripted and notes every call by name.
class ScriptedHolder : public IProgressHolder {
 public:
  void GetProgressRange(double& minimum, double& maximum) override {
    calls.push_back("range");
    minimum = this->minimum;
    maximum = this->maximum;
  }
  void GetProgressPosition(double& position) override {
    calls.push_back("position");
    position = this->position;
  }
  void GetProgressTitle(CString& text) override {
    calls.push_back("title");
    text = title;
  }
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override {
    calls.push_back("message");
    messageContext = dc != nullptr && font != nullptr;
    messageWidth = width;
    text = message;
  }
  int OnProgressComplete() override {
    calls.push_back("complete");
    if (completeAnswers.empty()) return 1;
    const int answer = completeAnswers.front();
    completeAnswers.pop_front();
    return answer;
  }
  int OnProgressCancel() override {
    calls.push_back("cancel");
    return cancelAnswer;
  }
  int GetUpdateInterval() override {
    calls.push_back("interval");
    return interval;
  }
  int CanCancel() override {
    calls.push_back("can cancel");
    return canCancel;
  }
  void MarkDialogShown() override { calls.push_back("shown"); }
  void MarkDialogReleased() override { calls.push_back("released"); }
  int IsDialogReleased() override { return 1; }

  // Takes the calls noted so far.
  Calls Take() { return std::exchange(calls, {}); }

  Calls calls;
  double minimum = 0, maximum = 100, position = 30;
  CString title = u"Loading the data";
  CString message = u"DATA0001.TSD";
  std::deque<int> completeAnswers;
  int cancelAnswer = 1;
  int interval = 50;
  int canCancel = 1;
  bool messageContext = false;
  int messageWidth = -1;
};

constexpr UINT kStep = WM_APP + 60;

// The progress window with steps of a test run inside its modal loop, each a posted message.
class SteppedProgress : public CProgressDlgEx {
 public:
  std::vector<std::function<void(SteppedProgress&)>> steps;

 protected:
  bool OnInitDialog() override {
    const bool focus = CProgressDlgEx::OnInitDialog();
    if (!steps.empty()) PostMessage(GetSafeHwnd(), kStep, 0, 0);
    return focus;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != kStep) return CProgressDlgEx::OnMessage(message, wParam, lParam, result);
    const size_t i = static_cast<size_t>(wParam);
    if (i < steps.size()) {
      steps[i](*this);
      if (i + 1 < steps.size() && GetSafeHwnd()) PostMessage(GetSafeHwnd(), kStep, i + 1, 0);
    }
    *result = 0;
    return true;
  }
};

CString TextOf(const CGPrimitive* element) {
  CString text;
  element->GetText(&text);
  return text;
}

const Calls kStartReads{"range", "position", "title", "interval"};
const Calls kTick{"can cancel", "position", "range", "message", "title"};

class ProgressDialogTest : public test::SkinTest {
 protected:
  void SetUp() override {
    master_ = std::make_unique<CGRootMaster>();
    master_->CreateManagers();
    test::SkinTest::SetUp();
    Style(false);
  }
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    desktop_.PumpUntilIdle();
    test::SkinTest::TearDown();
    master_.reset();
  }
  void Style(bool dark) {
    CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
    ApplyAuxWindowStyles(GetAuxWindowStyles(dark));
  }
  // The middle of an element of the root, in screen coordinates.
  static POINT Centre(const CProgressDlgEx& dialog, int id) {
    CGRect64 r;
    CGCast<CGPrimitive>(dialog.GetProgressRoot()->FindChildById(id))->GetRectInRoot(&r);
    POINT p{static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)};
    ClientToScreen(dialog.GetSafeHwnd(), &p);
    return p;
  }
  void Tick(uint64_t ms = 50) { desktop_.AdvanceAndPump(ms); }

  HeadlessHost desktop_{SIZE{1280, 1024}};
  std::unique_ptr<CGRootMaster> master_;
  ScriptedHolder holder_;
};

TEST_F(ProgressDialogTest, StartReadsThenEveryTickAndTheEndAskedUntilItAgrees) {
  SteppedProgress dialog;
  dialog.SetHolder(&holder_);
  holder_.completeAnswers = {0, 1};
  dialog.steps = {
      [&](SteppedProgress& d) {
        // The start reads, then the timer; the holder is never marked watched by the window.
        EXPECT_EQ(holder_.Take(), kStartReads);
        RECT r{};
        GetWindowRect(d.GetSafeHwnd(), &r);
        EXPECT_EQ(RectWidth(r), 400);
        EXPECT_EQ(RectHeight(r), 120);
        EXPECT_TRUE(GetWindowLongPtr(d.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_TRUE(GetWindowLongPtr(d.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) << "above from the start";
        uint8_t alpha = 0;
        COLORREF key = 1;
        uint32_t flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(d.GetSafeHwnd(), &key, &alpha, &flags));
        EXPECT_EQ(alpha, 200);
        EXPECT_EQ(flags, LWA_ALPHA);
        EXPECT_EQ(TextOf(d.GetProgressRoot()->MessageLabel()), CString(u"Loading the data"));
        EXPECT_DOUBLE_EQ(d.GetProgressRoot()->GetPos(), 30);
        // Nothing before the interval has passed, one poll when it has.
        Tick(49);
        EXPECT_TRUE(holder_.Take().empty());
        Tick(1);
        EXPECT_EQ(holder_.Take(), kTick);
        EXPECT_TRUE(holder_.messageContext);
        EXPECT_EQ(holder_.messageWidth, 3200);
        EXPECT_EQ(TextOf(d.GetProgressRoot()->DetailLabel()), CString(u"DATA0001.TSD"));
        EXPECT_FALSE(d.GetProgressRoot()->IsFinished());
        // Above other windows again at each tick.
        EXPECT_TRUE(GetWindowLongPtr(d.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
      },
      [&](SteppedProgress& d) {
        // The maximum to four decimals: the next tick asks; 0 keeps the window and polls on.
        holder_.position = 100.00004;
        Tick();
        EXPECT_EQ(holder_.Take(), kTick);
        EXPECT_TRUE(d.GetProgressRoot()->IsFinished());
        Tick();
        Calls again{"complete"};
        again.insert(again.end(), kTick.begin(), kTick.end());
        EXPECT_EQ(holder_.Take(), again);
        // Asked again one tick later: it agrees, the window closes and releases the holder.
        Tick();
        EXPECT_EQ(holder_.Take(), (Calls{"complete", "released"}));
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(holder_.Take().empty());
}

TEST_F(ProgressDialogTest, ButtonsEscAndAltF4CancelButEnterNever) {
  enum class How { kCancelButton, kCloseButton, kEscape, kAltF4 };
  for (const How how : {How::kCancelButton, How::kCloseButton, How::kEscape, How::kAltF4}) {
    ScriptedHolder holder;
    SteppedProgress dialog;
    dialog.SetHolder(&holder);
    bool stillOpen = false;
    dialog.steps = {[&](SteppedProgress& d) {
      Tick();
      holder.Take();
      // Enter is never OK nor Cancel.
      desktop_.PressKey(VK_RETURN);
      desktop_.PumpUntilIdle();
      EXPECT_TRUE(holder.Take().empty());
      // A holder that does not agree keeps the window.
      holder.cancelAnswer = 0;
      desktop_.PressKey(VK_ESCAPE);
      desktop_.PumpUntilIdle();
      EXPECT_EQ(holder.Take(), Calls{"cancel"});
      stillOpen = IsWindow(d.GetSafeHwnd());
      holder.cancelAnswer = 1;
      switch (how) {
        case How::kCancelButton: desktop_.Click(Centre(d, CGProgressRoot::kCancelId)); break;
        case How::kCloseButton: desktop_.Click(Centre(d, CGProgressRoot::kCloseId)); break;
        case How::kEscape: desktop_.PressKey(VK_ESCAPE); break;
        case How::kAltF4: desktop_.PressKeys({VK_MENU, VK_F4}); break;
      }
      desktop_.PumpUntilIdle();
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << static_cast<int>(how);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(holder.Take(), (Calls{"cancel", "released"})) << static_cast<int>(how);
  }
}

TEST_F(ProgressDialogTest, AHolderThatCannotCancelDisablesBothButtons) {
  holder_.canCancel = 0;
  SteppedProgress dialog;
  dialog.SetHolder(&holder_);
  dialog.steps = {[&](SteppedProgress& d) {
    Tick();
    holder_.Take();
    CGProgressRoot* root = d.GetProgressRoot();
    EXPECT_EQ(root->CloseButton()->GetState(), CG_STATE_VISIBLE);
    EXPECT_EQ(root->CancelButton()->GetState(), CG_STATE_VISIBLE);
    desktop_.Click(Centre(d, CGProgressRoot::kCancelId));
    desktop_.Click(Centre(d, CGProgressRoot::kCloseId));
    desktop_.PressKey(VK_ESCAPE);
    desktop_.PressKeys({VK_MENU, VK_F4});
    desktop_.PumpUntilIdle();
    EXPECT_TRUE(holder_.Take().empty());
    // Only the end closes it.
    holder_.position = 100;
    Tick();
    Tick();
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  Calls last = holder_.Take();
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ((Calls{last.end() - 2, last.end()}), (Calls{"complete", "released"}));
}

TEST_F(ProgressDialogTest, AnIntervalOfZeroStartsNoTimer) {
  for (const int interval : {0, -5}) {
    ScriptedHolder holder;
    holder.interval = interval;
    SteppedProgress dialog;
    dialog.SetHolder(&holder);
    dialog.steps = {[&](SteppedProgress&) {
      EXPECT_EQ(holder.Take(), kStartReads);
      Tick(2000);
      EXPECT_TRUE(holder.Take().empty()) << interval;
      desktop_.PressKey(VK_ESCAPE);
      desktop_.PumpUntilIdle();
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(holder.Take(), (Calls{"cancel", "released"}));
  }
}

TEST_F(ProgressDialogTest, TheBodyDragsTheWindowAndTheButtonsTakeClicks) {
  SteppedProgress dialog;
  dialog.SetHolder(&holder_);
  dialog.steps = {[&](SteppedProgress& d) {
    const auto hit = [&](POINT screen) {
      return SendMessage(d.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    };
    POINT body{200, 100};
    ClientToScreen(d.GetSafeHwnd(), &body);
    EXPECT_EQ(hit(body), HTCAPTION);
    EXPECT_EQ(hit(Centre(d, CGProgressRoot::kCancelId)), HTCLIENT);
    EXPECT_EQ(hit(Centre(d, CGProgressRoot::kCloseId)), HTCLIENT);
    // The buttons' rectangles widened by 2 pixels on every side.
    CGRect64 r;
    d.GetProgressRoot()->CancelButton()->GetRectInRoot(&r);
    for (const auto& [x, y, code] :
         {std::tuple{r.left - 2, r.top, HTCLIENT}, std::tuple{r.left - 3, r.top, HTCAPTION},
          std::tuple{r.right + 1, r.bottom + 1, HTCLIENT}, std::tuple{r.right + 2, r.bottom, HTCAPTION}}) {
      POINT p{static_cast<int>(x), static_cast<int>(y)};
      ClientToScreen(d.GetSafeHwnd(), &p);
      EXPECT_EQ(hit(p), code) << x << "," << y;
    }
    desktop_.PressKey(VK_ESCAPE);
    desktop_.PumpUntilIdle();
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The runner on a thread of its own, as the progress thread runs it, on the real clock: the
// holder at its end closes the window two ticks in; a quit posted to a thread whose window stays
// ends it too, the holder released either way.
TEST_F(ProgressDialogTest, RunProgressDialogReleasesTheHolderWhenItEnds) {
  for (const bool agrees : {true, false}) {
    ScriptedHolder holder;
    holder.interval = 5;
    holder.position = 100;
    if (!agrees) holder.completeAnswers = std::deque<int>(100000, 0);
    std::atomic<uint32_t> thread{0};
    std::atomic<bool> done{false};
    std::thread runner([&] {
      thread = GetCurrentThreadId();
      RunProgressDialog(holder);
      done = true;
    });
    for (int i = 0; i < 200 && !(agrees && done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!agrees) {
      EXPECT_FALSE(done);
      PostThreadMessage(thread, WM_QUIT, 0, 0);
    }
    runner.join();
    const Calls calls = holder.Take();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ((Calls{calls.begin(), calls.begin() + 4}), kStartReads);
    EXPECT_EQ(calls.back(), "released") << agrees;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "released"), 1);
    if (agrees) {
      EXPECT_EQ(calls[calls.size() - 2], "complete");
    }
  }
}

// The window as a user sees it, in both styles and both font-size modes (reviewed once by eye):
// the style's frame, the close button's strip, the two lines, the bar at 40 of 100 and Cancel.
TEST_F(ProgressDialogTest, LooksInBothStylesAndSizes) {
  test::TempFolder dir("progress_dialog");
  struct Case {
    bool dark;
    int mode;
    const char* name;
  };
  for (const Case& c :
       {Case{false, 0, "progress_light"}, Case{true, 0, "progress_dark"}, Case{true, 1, "progress_dark_large"}}) {
    Style(c.dark);
    CGFontSizeType::SetMode(c.mode);
    ScriptedHolder holder;
    holder.position = 40;
    SteppedProgress dialog;
    dialog.SetHolder(&holder);
    dialog.steps = {[&](SteppedProgress& d) {
      Tick();
      desktop_.PumpUntilIdle();
      RECT r{};
      GetWindowRect(d.GetSafeHwnd(), &r);
      EXPECT_EQ(RectWidth(r), c.mode ? 800 : 400) << c.name;
      EXPECT_EQ(RectHeight(r), c.mode ? 240 : 120) << c.name;
      const std::string golden = test::SourceDir() + "/tests/dialogs/golden/" + c.name + ".png";
      const std::string png = dir.path() + "/" + c.name + ".png";
      ASSERT_TRUE(desktop_.WritePng(d.GetSafeHwnd(), std::getenv("OST_WRITE_GOLDEN") ? golden : png));
      if (!std::getenv("OST_WRITE_GOLDEN")) {
        const long differing = test::DifferingPixels(golden, png, 5);
        ASSERT_GE(differing, 0) << "cannot compare with " << golden;
        EXPECT_LE(differing, 60) << c.name << ": " << differing << " pixels differ from the golden image";
      }
      desktop_.PressKey(VK_ESCAPE);
      desktop_.PumpUntilIdle();
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
}

// A shorter text after a longer one leaves nothing of the longer one: the window then looks as
// one that showed the shorter text from the start.
TEST_F(ProgressDialogTest, ANewTextIsDrawnOnAClearedBackground) {
  test::TempFolder dir("progress_redraw");
  const auto shot = [&](std::vector<CString> messages, const std::string& name) {
    ScriptedHolder holder;
    holder.maximum = 1000;
    SteppedProgress dialog;
    dialog.SetHolder(&holder);
    dialog.steps = {[&](SteppedProgress& d) {
      for (const CString& m : messages) {
        holder.message = m;
        holder.title = m.GetLength() > 10 ? CString(u"Converting WWWWWWWWWWWWWWWW") : CString(u"Converting");
        holder.position += 100;
        Tick();
        desktop_.PumpUntilIdle();
      }
      ASSERT_TRUE(desktop_.WritePng(d.GetSafeHwnd(), dir.path() + "/" + name));
      desktop_.PressKey(VK_ESCAPE);
      desktop_.PumpUntilIdle();
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    holder.position = 0;
  };
  shot({u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.TSD", u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM.TSD", u"A.TSD"}, "after.png");
  shot({u"A.TSD", u"A.TSD", u"A.TSD"}, "only.png");
  const long differing = test::DifferingPixels(dir.path() + "/only.png", dir.path() + "/after.png", 5);
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, 10) << differing << " pixels keep the earlier texts";
}

}  // namespace
}  // namespace ost
