// The runner's document templates: their order, and which document a path opens through them.
#include <gtest/gtest.h>

#include <filesystem>

#include "runner/DocTemplatesZezaDurar.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/ViewerDocZezaDurar.h"
#include "runner/ZezaDurarApp.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Comparing the whole list pins both membership and order: a template added, dropped or moved
// fails here.
TEST(ZezaDurarTemplates, RegisteredInTheirOrderEachWithItsView) {
  CDocManager manager;
  RegisterZezaDurarTemplates(manager);
  std::vector<UINT> ids;
  for (const auto& t : manager.Templates()) ids.push_back(t->GetResourceId());
  EXPECT_EQ(ids, (std::vector<UINT>{130, 141, 143, 140, 142, 138, 139}));
  // The sheet, circular and list templates are reached only through the view commands.
  CString text;
  // GetDocString must succeed for 130, 141, 138 and 139 and fail for 143, 140 and 142. The
  // streamed id tells which template broke the rule.
  for (const auto& t : manager.Templates())
    EXPECT_EQ(t->GetDocString(text, CDocTemplate::filterExt), t->GetResourceId() == 130 || t->GetResourceId() == 141 ||
                                                                 (t->GetResourceId() >= 138 && t->GetResourceId() <= 139))
        << t->GetResourceId();
  // 130 has a filter extension but no view maker, so code that creates a view has to allow for a
  // null makeView.
  EXPECT_EQ(FindZezaDurarTemplate(130)->makeView, nullptr);
  EXPECT_EQ(FindZezaDurarTemplate(131), nullptr) << "no TLOG template";
}

TEST(ZezaDurarTemplates, PathsOpenTheirTemplatesDocumentsWithoutBoxes) {
  test::TempDir dir;
  const fs::path in = dir.path();
  // The same valid bytes go under four names, so T1.ts, refused below, can only be refused for its
  // name.
  const std::vector<uint8_t> data = test::BuildNktFile(test::T1Spec(5));
  const std::string kar = "QOMB\r\nReport Data\tVersion 1\r\nModel\tKT2000\r\nSerial No.\tS9\r\nCH001\t12.5\r\n";
  const std::vector<uint8_t> text(kar.begin(), kar.end());
  for (const char* name : {"T1.WLD", "T1.tsd", "T1.ts", "T1.TSD"}) test::WriteBytes(in / name, data);
  test::WriteBytes(in / "R1.kar", text);
  const std::string kam =
      "QOMB\r\nManual Sample Data\tVersion 1\r\nModel\tTQ20\r\nSerial No.\tS9\r\n"
      "Ch\tCH001\r\nUnit\tdegC\r\n2024/01/01 01:00:00\t12.5\r\n";
  test::WriteBytes(in / "M1.kam", std::vector<uint8_t>(kam.begin(), kam.end()));
  // Here the extension is a known one and the 700 equal bytes are not a data file, so a matching
  // name alone must not yield a document.
  test::WriteBytes(in / "junk.tsd", std::vector<uint8_t>(700, 0x5A));

  CKtvwZezaDurar app;
  ASSERT_TRUE(app.InitInstance({}));
  struct Case {
    const char* name;
    UINT templateId;  // 0: no document
  };
  ::testing::internal::CaptureStderr();
  // The empty name makes a path that ends in a separator, the folder itself; the last check tries
  // the folder without it.
  for (const Case& c : {Case{"T1.WLD", 141}, Case{"T1.TSD", 141}, Case{"R1.kar", 139}, Case{"M1.kam", 138},
                        Case{"T1.ts", 0}, Case{"junk.tsd", 0}, Case{"missing.tsd", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.name);
    const CString path(Utf8ToUtf16((in / c.name).string()));
    CDocument* doc = app.OpenDocumentFile(path);
    // ASSERT leaves the test on a mismatch, so past the next line doc is non-null and a template
    // is expected.
    ASSERT_EQ(doc != nullptr, c.templateId != 0);
    if (!doc) continue;
    EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), c.templateId);
    EXPECT_EQ(app.GetCurrentFolder(), CString(Utf8ToUtf16(in.string())));
    // Open already: the same document.
    EXPECT_EQ(app.OpenDocumentFile(path), doc);
    // The frame shows it with its template's view.
    CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
    frame.OpenDocument(*doc, u"title");
    ASSERT_NE(frame.GetActiveView(), nullptr);
    CZrViewZezaDurar* view = frame.GetActiveView();
    // Each id expects one cast to succeed and the other two to give null: for 139 only the report
    // view matches.
    EXPECT_EQ(dynamic_cast<CViewerGraphViewZezaDurar*>(view) != nullptr, c.templateId == 141);
    EXPECT_EQ(dynamic_cast<CKtvwTSVReportViewZezaDurar*>(view) != nullptr, c.templateId == 139);
    EXPECT_EQ(dynamic_cast<CKtvwTSVManualViewZezaDurar*>(view) != nullptr, c.templateId == 138);
    // The frame is a single shared instance, so it lets go of the document before the application
    // closes it, and the next case starts with no document open.
    frame.CloseDocument();
    app.CloseDocument(doc);
    EXPECT_TRUE(app.GetDocManager().Documents().empty());
  }
  // No box, no message: a file that cannot be opened is only no document.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(app.OpenDocumentFile(CString(Utf8ToUtf16(in.string()))), nullptr) << "a folder";
}

}  // namespace
}  // namespace ost
