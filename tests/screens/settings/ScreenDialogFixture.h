// What the dialog screens' tests share: a headless desktop with a fake clock, a root master, an
// owner frame, pinned fonts, and Scripted<D>, a screen dialog that runs a list of steps inside
// its own modal loop (each step a posted message, after the dialog's own OnInitDialog).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/RootMaster.h"

namespace ost::test {

inline constexpr UINT kScreenStepMessage = WM_APP + 51;
// After the last step: a dialog still open then ends with kStillOpen, so a test never hangs.
inline constexpr UINT kScreenWatchdogMessage = WM_APP + 52;
inline constexpr int kStillOpen = -2;

template <class D>
class Scripted : public D {
 public:
  using D::D;
  std::vector<std::function<void(Scripted&)>> steps;

  // A click of the left button at a client point of the dialog, straight to its window.
  void ClickAt(int x, int y) {
    UpdateWindow(this->GetSafeHwnd());  // the root routes input once its first paint is done
    SendMessage(this->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    SendMessage(this->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // The centre of an element in the dialog's client area.
  static POINT Centre(const CGPrimitive* e) {
    RECT r{};
    e->GetRectInRoot(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(const CGPrimitive* e) {
    const POINT p = Centre(e);
    ClickAt(p.x, p.y);
  }

 protected:
  bool OnInitDialog() override {
    const bool focus = D::OnInitDialog();
    if (!steps.empty()) PostMessage(this->GetSafeHwnd(), kScreenStepMessage, 0, 0);
    return focus;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == kScreenWatchdogMessage) {
      this->EndDialog(kStillOpen);
      *result = 0;
      return true;
    }
    if (message != kScreenStepMessage) return D::OnMessage(message, wParam, lParam, result);
    const size_t i = static_cast<size_t>(wParam);
    if (i < steps.size()) {
      steps[i](*this);
      if (this->GetSafeHwnd())
        PostMessage(this->GetSafeHwnd(), i + 1 < steps.size() ? kScreenStepMessage : kScreenWatchdogMessage, i + 1, 0);
    }
    *result = 0;
    return true;
  }
};

class ScreenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CGRootMaster::GetInstance()) {
      master_ = std::make_unique<CGRootMaster>();
      master_->CreateManagers();
    }
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = &DefWindowProc;
      cls.lpszClassName = u"OstScreenTestFrame";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    frame_ = CreateWindowEx(0, u"OstScreenTestFrame", u"frame", WS_POPUP | WS_VISIBLE, 100, 80, 1000, 800, nullptr, 0,
                            nullptr);
    desktop_.PumpUntilIdle();
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
    desktop_.PumpUntilIdle();
    master_.reset();
  }

  HeadlessHost desktop_{SIZE{1920, 1200}};
  std::unique_ptr<CGRootMaster> master_;
  HWND frame_ = nullptr;
};

}  // namespace ost::test
