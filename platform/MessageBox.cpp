#include "platform/MessageBox.h"

#include <atomic>

namespace ost {

namespace {

class SilentMessageBox final : public IMessageBox {
 public:
  int Show(HWND, const CString&, const CString&, uint32_t, uint16_t) override { return 0; }
};

SilentMessageBox g_silent;
std::atomic<IMessageBox*> g_system{nullptr};

}  // namespace

IMessageBox& SystemMessageBox() {
  IMessageBox* box = g_system.load(std::memory_order_acquire);
  return box ? *box : g_silent;
}

void SetSystemMessageBox(IMessageBox* box) { g_system.store(box, std::memory_order_release); }

int MessageBoxEx(HWND owner, const CString& text, const CString& caption, uint32_t type, uint16_t language) {
  return SystemMessageBox().Show(owner, text, caption, type, language);
}

int RecordingMessageBox::Show(HWND owner, const CString& text, const CString& caption, uint32_t type,
                              uint16_t language) {
  std::lock_guard<std::mutex> guard(lock_);
  boxes_.push_back(Shown{owner, text, caption, type, language});
  return answer_;
}

std::vector<RecordingMessageBox::Shown> RecordingMessageBox::Boxes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return boxes_;
}

void RecordingMessageBox::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  boxes_.clear();
}

void RecordingMessageBox::SetAnswer(int answer) {
  std::lock_guard<std::mutex> guard(lock_);
  answer_ = answer;
}

}  // namespace ost
