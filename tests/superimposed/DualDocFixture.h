// The superimposed document's test bench: builder-made NKT files loaded as data documents under
// a root master, a recording application (error boxes, questions, the profile), a host document
// that saves through the superimposed document, and a recording display root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualDocRoot.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost::test {

// One data file: its sampling interval, its scans and its batch name (none when empty).
struct DualFileSpec {
  int32_t intervalMs = 1000;
  int scans = 120;
  std::string batchName{};
  int64_t firstSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
};

inline NktFileSpec DualNktFile(const DualFileSpec& f) {
  NktFileSpec s = RealisticNktFile(false, false);
  s.data.kind = 0;
  s.data.interval = static_cast<uint32_t>(f.intervalMs);
  s.data.scans = static_cast<uint32_t>(f.scans);
  s.data.firstTime.seconds = f.firstSeconds;
  s.data.firstTime.milliseconds = 0;
  const int64_t lastMs = int64_t{f.intervalMs} * (f.scans - 1);
  s.data.lastTime.seconds = f.firstSeconds + lastMs / 1000;
  s.data.lastTime.milliseconds = static_cast<uint16_t>(lastMs % 1000);
  s.data.refIndex = 0;
  s.timeChanges = std::vector<TimeChangeSpec>{};
  s.alarms.reset();
  s.marks.reset();
  if (f.batchName.empty()) {
    s.batch.reset();
  } else {
    BatchInfoSpec batch = s.batch ? *s.batch : BatchInfoSpec{};
    batch.name = f.batchName;
    batch.lot = 0;
    batch.kind = 0;  // no lot number
    s.batch = batch;
  }
  return s;
}

// The data documents' application: error boxes and questions are recorded, the profile is the
// test's own.
class RecordingDualApp : public IDataDocApplication {
 public:
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return IDOK;
  }
  int AskQuestion(const CString& text, const CString& caption, uint32_t type) override {
    questions.push_back({text, type});
    return answer;
  }
  bool HasCloseRequest() const override { return closing; }
  CWinAppProfile* GetProfile() override { return profile; }

  struct Question {
    CString text;
    uint32_t type;
  };
  std::vector<int> errors;
  std::vector<Question> questions;
  int answer = IDNO;
  bool closing = false;
  CWinAppProfile* profile = nullptr;
};

// The shell's document of the superimposed display: its modified flag, its path and recent
// list, and its save through the superimposed document.
class DualHostDocument : public IHostDocument {
 public:
  CString GetPathName() const override { return path; }
  void SetPathName(const CString& p, bool addToRecent) override {
    path = p;
    if (addToRecent) recent.push_back(p);
  }
  void SetModifiedFlag(bool m) override { modified = m; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t* p) override {
    saves.push_back(CString(p ? p : u""));
    return doc && doc->Save(p) != 0;
  }

  CGDualDoc* doc = nullptr;
  CString path;
  std::vector<CString> recent;
  std::vector<CString> saves;
  bool modified = false;
};

// A display root that records what the document asks of it.
class RecordingDualRoot : public CGRoot, public IDualDocRoot {
 public:
  explicit RecordingDualRoot(CGCore* parent) : CGRoot(parent, 0, 3, nullptr, 0) {}
  void OnNotify(int code, void* data) override { codes.push_back(code); }
  void ShowInPlaceControls() override { ++inPlaceShows; }
  void SetCandidateNames(int count, const CString* names) override { this->names.assign(names, names + count); }
  bool GetCombinedDataRange(SPreciseTime& start, SPreciseTime& end) override {
    start = rangeStart;
    end = rangeEnd;
    return rangeStart.seconds >= 0;
  }
  void SaveWindowStarts() override { ++stores; }
  void SaveAlignOffset() override { ++stores; }
  void SaveYAxisAreaWidth() override { ++stores; }
  void SaveSelection() override { ++stores; }
  void GetChosenSources(SDualSource& first, SDualSource& second) override {
    first = chosen[0];
    second = chosen[1];
  }
  bool OnSourceFileChosen(CGPrimitive*) override { return false; }
  void ApplyFramePlacement(const WINDOWPLACEMENT& p) override { applied.push_back(p); }
  bool GetFramePlacement(WINDOWPLACEMENT& p) override {
    p = frame;
    return true;
  }
  void NotifyRoot(int code) override { rootCodes.push_back(code); }

  std::vector<int> codes, rootCodes;
  std::vector<CString> names;
  std::vector<WINDOWPLACEMENT> applied;
  SDualSource chosen[2];
  WINDOWPLACEMENT frame{};
  SPreciseTime rangeStart{-1, 0.0}, rangeEnd{-1, 0.0};
  int inPlaceShows = 0;
  int stores = 0;
};

class DualDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetRegistryRoot(folder_.path());
    profile_.SetRegistryKey(u"Maker");
    app_.profile = &profile_;
    SetDataDocApplication(&app_);
  }
  void TearDown() override {
    dual_.reset();
    master_.reset();
    SetDataDocApplication(nullptr);
    SetRegistryRoot("");
  }

  // A loaded data document under the root master.
  CGDataDoc* AddDocument(const DualFileSpec& f, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(WriteFile(path.c_str(), BuildNktFile(DualNktFile(f))));
    auto* doc = new CGDataDoc(master_.get(), 0);
    doc->NewDocument();
    EXPECT_EQ(doc->LoadDocument(Utf8ToUtf16(path).c_str()), 1) << name;
    return doc;
  }
  CGDualDoc& MakeDual() {
    dual_.reset(new CGDualDoc(master_.get(), 0, &host_));
    host_.doc = dual_.get();
    return *dual_;
  }
  // Closes a data document as the shell does: the superimposed document is told, then it goes.
  void CloseDocument(CGDataDoc* doc) {
    dual_->OnDataDocOpenedOrClosed(doc, false);
    delete doc;
  }

  TempFolder folder_{"dual_doc"};
  CWinAppProfile profile_{u"Ostrevan"};
  RecordingDualApp app_;
  DualHostDocument host_;
  std::unique_ptr<CGRootMaster> master_ = std::make_unique<CGRootMaster>();
  std::unique_ptr<CGDualDoc> dual_;
};

}  // namespace ost::test
