// The placeholder tool-bar strips, written once per test program by the resource script into a
// folder of the program's own; a scope makes it the resource folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost::test {

inline const std::string& ToolBarStripFolder() {
  static TempFolder folder{"toolbar_strips"};
  static const bool made = [] {
    int status = -1;
    RunCommand("/usr/bin/python3 '" + SourceDir() + "/resources/make_toolbar_placeholders.py' '" + folder.path() + "'",
               &status);
    return status == 0;
  }();
  EXPECT_TRUE(made);
  return folder.path();
}

class ToolBarStripScope {
 public:
  ToolBarStripScope() : previous_(ResourceFolder()) { SetResourceFolder(CString(Utf8ToUtf16(ToolBarStripFolder()))); }
  ~ToolBarStripScope() { SetResourceFolder(previous_); }
  ToolBarStripScope(const ToolBarStripScope&) = delete;
  ToolBarStripScope& operator=(const ToolBarStripScope&) = delete;

 private:
  CString previous_;
};

}  // namespace ost::test
