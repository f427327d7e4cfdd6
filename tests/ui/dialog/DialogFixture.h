// What the dialog tests share: a headless desktop with a fake clock, a root master, an owner
// frame, and ScriptedDialog, a shell that runs a list of steps inside its own modal loop (each
// step is a posted message, so the loop has handled everything before it).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/RootMaster.h"

namespace ost::test {

inline constexpr UINT kStepMessage = WM_APP + 50;

class ScriptedDialog : public CDialog {
 public:
  using Step = std::function<void(ScriptedDialog&)>;
  using CDialog::CDialog;

  // Runs at OnInitDialog (after the shell's own work there): attach, size, centre...
  std::function<void(ScriptedDialog&)> init;
  std::vector<Step> steps;
  // Keys the screen takes.
  std::vector<uint32_t> takenKeys;
  int oks = 0, cancels = 0, destroys = 0;

 protected:
  bool OnInitDialog() override {
    if (init) init(*this);
    if (!steps.empty()) PostMessage(GetSafeHwnd(), kStepMessage, 0, 0);
    return true;
  }
  void OnOK() override {
    ++oks;
    CDialog::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  bool TakesKey(uint32_t key) const override {
    for (uint32_t k : takenKeys)
      if (k == key) return true;
    return false;
  }
  void OnDestroy() override { ++destroys; }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message != kStepMessage) return false;
    const size_t i = static_cast<size_t>(wParam);
    if (i < steps.size()) {
      steps[i](*this);
      if (i + 1 < steps.size() && GetSafeHwnd()) PostMessage(GetSafeHwnd(), kStepMessage, i + 1, 0);
    }
    *result = 0;
    return true;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CGRootMaster::GetInstance()) {
      master_ = std::make_unique<CGRootMaster>();
      master_->CreateManagers();
    }
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = &DefWindowProc;
      cls.lpszClassName = u"OstTestFrame";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    frame_ =
        CreateWindowEx(0, u"OstTestFrame", u"frame", WS_POPUP | WS_VISIBLE, 100, 80, 800, 600, nullptr, 0, nullptr);
    desktop_.PumpUntilIdle();
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
    desktop_.PumpUntilIdle();
    master_.reset();
  }

  HeadlessHost desktop_{SIZE{1280, 1024}};
  std::unique_ptr<CGRootMaster> master_;
  HWND frame_ = nullptr;
};

}  // namespace ost::test
