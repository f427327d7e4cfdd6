// Memory running out while the runner opens a task's file: for a file of each of its document
// templates, std::bad_alloc thrown at one allocation after another across a whole open fails
// that open cleanly (no document, none kept half-made: the task's "cannot open"), and the runner
// goes on (the same file then opens).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/MainFrameZezaDurar.h"
#include "runner/ZezaDurarApp.h"
#include "tests/model/document/AllocationFault.h"
#include "tests/runner/RunnerProgram.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(RunnerOpenOutOfMemory, EachTemplatesOpenFailsCleanlyAndTheRunnerGoesOn) {
  test::TempDir dir;
  const fs::path in = dir.path();
  const std::vector<std::string> seeds = test::ReportTextSeeds();
  test::WriteBytes(in / "T1.tsd", test::BuildNktFile(test::T1Spec(5)));
  test::WriteBytes(in / "R1.tre", std::vector<uint8_t>(seeds[0].begin(), seeds[0].end()));
  test::WriteBytes(in / "M1.tmn", std::vector<uint8_t>(seeds[1].begin(), seeds[1].end()));

  CKtvwZezaDurar app;
  ASSERT_TRUE(app.InitInstance({}));
  for (const char* name : {"T1.tsd", "R1.tre", "M1.tmn"}) {
    SCOPED_TRACE(name);
    const CString path(Utf8ToUtf16((in / name).string()));
    int64_t total = 0;
    {
      test::AllocationFault counting(0);
      CDocument* doc = app.OpenDocumentFile(path);
      total = counting.Count();
      ASSERT_NE(doc, nullptr);
      app.CloseDocument(doc);
    }
    ASSERT_GT(total, 8);
    int refused = 0;
    for (int k = 0; k <= 16; ++k) {
      const int64_t failAt = k == 0 ? 1 : std::max<int64_t>(1, total * k / 16);
      SCOPED_TRACE(failAt);
      CDocument* doc = nullptr;
      bool failed = false;
      {
        test::AllocationFault fault(failAt);
        doc = app.OpenDocumentFile(path);
        failed = fault.Failed();
      }
      if (!failed) {
        if (doc) app.CloseDocument(doc);
        continue;
      }
      if (!doc) {
        ++refused;
        EXPECT_TRUE(app.GetDocManager().Documents().empty());
        continue;
      }
      app.CloseDocument(doc);
    }
    EXPECT_GT(refused, 0);
    CDocument* doc = app.OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    app.CloseDocument(doc);
  }
}

}  // namespace
}  // namespace ost
