// What the TLOG document and screen tests share: the pinned fonts, the skin placeholders and a
// root master, a profile of their own under OSTREVAN_ROOT, the process zone fixed to UTC and the
// date order to year first, an application stand-in that records the error boxes, a host
// document that keeps the modified flag, and TLOG files written by the C++ builder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/document/CommonDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "tlog/TLogDoc.h"
#include "tests/support/TLogFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/FrameworkText.h"

namespace ost::test {

class TLogRecordingApplication : public IDataDocApplication {
 public:
  TLogRecordingApplication() { SetDataDocApplication(this); }
  ~TLogRecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class TLogHost : public IHostDocument {
 public:
  CString GetPathName() const override { return path; }
  void SetPathName(const CString& p, bool) override { path = p; }
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return true; }
  CString path;
  bool modified = false;
};

// A view stand-in under a document: counts the notifications it hears.
class TLogNotifyCounter : public CGPrimitive {
 public:
  explicit TLogNotifyCounter(CGCore* parent) : CGPrimitive(parent, 0, 3, 0, 0, 0, 0) {}
  void OnNotify(int code, void*) override { codes.push_back(code); }
  std::vector<int> codes;
};

// A record of the builder: timer bits and the raw values.
inline TLogRecordSpec TLogRecord(uint8_t timerBits, std::vector<uint16_t> values, std::vector<uint32_t> math = {},
                                 int second = 0) {
  TLogRecordSpec r;
  r.timerBits = timerBits;
  r.time = TLogTimeOf(24, 5, 6, 7, 8, second % 60, 3);
  r.values = std::move(values);
  r.mathValues = std::move(math);
  return r;
}

class TLogDocTest : public SkinWithMasterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UsePinnedFonts());
    SkinWithMasterTest::SetUp();
    ASSERT_TRUE(folder_.ok());
    if (const char* old = std::getenv("OSTREVAN_ROOT")) savedRoot_ = old;
    setenv("OSTREVAN_ROOT", (folder_.path() + "/root").c_str(), 1);
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz, hadTz_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"Tarvesko");
    CGSetBaseFontSizeForLocale(0x0409);
    savedOrder_ = CGGetDateOrder();
    CGSetDateOrder(0);
  }
  void TearDown() override {
    CGSetDateOrder(savedOrder_);
    profile_.reset();
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    if (savedRoot_.empty())
      unsetenv("OSTREVAN_ROOT");
    else
      setenv("OSTREVAN_ROOT", savedRoot_.c_str(), 1);
    SkinWithMasterTest::TearDown();
  }

  CString Write(const TLogSpec& spec, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    const std::vector<uint8_t> bytes = BuildTLogFile(spec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good());
    return CString(Utf8ToUtf16(path));
  }
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }

  // Two measurement channels and one math channel.
  static TLogSpec ThreeChannels() {
    TLogSpec spec;
    spec.channels = {{0, 1, "degC", "FLOW IN"}, {2, 2, " %RH ", "  HUMID  "}};
    spec.mathChannels = {{5, 0, "", "SUM"}};
    return spec;
  }

  TempFolder folder_{"tlogdoc"};
  std::string savedRoot_;
  std::string savedTz_;
  bool hadTz_ = false;
  std::unique_ptr<CWinAppProfile> profile_;
  int savedOrder_ = 0;
  TLogRecordingApplication app_;
  TLogHost host_;
};

}  // namespace ost::test
