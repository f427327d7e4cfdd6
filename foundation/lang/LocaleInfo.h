// CLocaleInfo: the locale that the message boxes use, recorded once for the process.
//
// Made on first use (the program makes it at start-up): the folder of the program's executable
// (with its final '/'; empty when it is not known or is longer than 259 characters) and the
// system default locale. The thread locale is recorded again at every numbered message box;
// boxes on several threads may record it, and the last one wins.
#pragma once

#include <atomic>

#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

class CLocaleInfo {
 public:
  static CLocaleInfo& Instance();

  const CString& GetModuleFolder() const { return moduleFolder_; }
  LCID GetSystemLocale() const { return systemLocale_; }
  LCID GetThreadLocale() const { return threadLocale_.load(std::memory_order_relaxed); }
  void RecordThreadLocale(LCID locale) { threadLocale_.store(locale, std::memory_order_relaxed); }

 private:
  CLocaleInfo();
  CString moduleFolder_;
  LCID systemLocale_;
  std::atomic<LCID> threadLocale_;
};

}  // namespace ost
