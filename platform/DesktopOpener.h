// The desktop's opener of documents and web pages (the stand-in for ShellExecuteW "open"): a
// PDF file opens in the user's PDF reader, an "https://" address in the web browser.
//
// The opener is started from an argument vector ({"xdg-open", target}, looked up on PATH), never
// through a shell, so nothing in the target can change what is started. It fails when it cannot
// be started or ends with a non-zero status; one still running after a few seconds counts as
// started and is left to run. Tests install their own opener with SetDesktopOpener.
#pragma once

#include <vector>

#include "platform/CString.h"

namespace ost {

class IDesktopOpener {
 public:
  virtual ~IDesktopOpener() = default;
  // Opens a file path or an address; false when the opener failed.
  virtual bool Open(const CString& target) = 0;
};

IDesktopOpener& SystemDesktopOpener();
// Sets the implementation (null returns to xdg-open); it must outlive its use.
void SetDesktopOpener(IDesktopOpener* opener);

// Records every target and answers as told.
class CRecordingDesktopOpener : public IDesktopOpener {
 public:
  explicit CRecordingDesktopOpener(bool succeed = true) : succeed_(succeed) {}
  bool Open(const CString& target) override {
    targets.push_back(target);
    return succeed_;
  }
  std::vector<CString> targets;

 private:
  bool succeed_;
};

}  // namespace ost
