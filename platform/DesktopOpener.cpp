#include "platform/DesktopOpener.h"

#include <memory>
#include <mutex>
#include <string>

#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

// How long the opener is waited for before it counts as started.
constexpr int64_t kOpenerWaitMs = 5000;

class CXdgOpener final : public IDesktopOpener {
 public:
  bool Open(const CString& target) override {
    std::string utf8;
    if (target.IsEmpty() || !PathToUtf8(target.view(), utf8)) return false;
    auto process = std::make_unique<CProcess>();
    SProcessOptions options;
    options.searchPath = true;
    if (!process->Start({"xdg-open", utf8}, options)) return false;
    int code = 0;
    switch (process->Wait(kOpenerWaitMs, &code)) {
      case ProcessWait::kExited: return code == 0;
      case ProcessWait::kTimedOut: {
        // Still running: kept (and reaped later) rather than stopped with the object.
        std::lock_guard<std::mutex> hold(lock_);
        std::erase_if(running_, [](const std::unique_ptr<CProcess>& p) { return p->Wait(0) != ProcessWait::kTimedOut; });
        running_.push_back(std::move(process));
        return true;
      }
      default: return false;
    }
  }

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<CProcess>> running_;
};

IDesktopOpener* g_opener = nullptr;

IDesktopOpener& XdgOpener() {
  static auto* opener = new CXdgOpener;  // never destroyed: an opener may still run at exit
  return *opener;
}

}  // namespace

IDesktopOpener& SystemDesktopOpener() { return g_opener ? *g_opener : XdgOpener(); }
void SetDesktopOpener(IDesktopOpener* opener) { g_opener = opener; }

}  // namespace ost
