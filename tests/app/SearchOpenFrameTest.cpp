// A found file opened through the main frame: the first time as a new document window, the second
// time by bringing that window to the front (the frame's lookup by path), the document modified.
#include <gtest/gtest.h>

#include <memory>

#include "app/frame/MainFrame.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "search/engine/FileSearch.h"
#include "search/views/SearchResultOpen.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

// Writes one sample file into a temporary folder, searches that folder, and passes the same found
// row to the opener twice while a main frame exists. The opener is handed only the search
// conditions, not the frame, so the effect of each open is read from the frame's document count.
TEST(SearchOpenFrame, AFoundFileOpensOnceThenComesToTheFront) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::ToolBarStripScope strips;
  test::TempFolder dir("search_frame");
  ASSERT_TRUE(dir.ok());
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  HeadlessHost host{SIZE{1280, 800}};
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));

  CGFileSearch::SetExtensions({u".tsd"});
  auto engine = std::make_unique<CGFileSearch>();
  // The tables are made by the engine and exist before the search starts; only the file table is
  // read afterwards.
  std::unique_ptr<CGSearchTable> files(engine->CreateTable(nullptr, 0, kFileTable));
  std::unique_ptr<CGSearchTable> links(engine->CreateTable(nullptr, 0, kAllLinkTable));
  std::unique_ptr<CGSearchTable> partial(engine->CreateTable(nullptr, 0, kPartialLinkTable));
  ASSERT_TRUE(engine->StartSearch(CString(Utf8ToUtf16(dir.path())), {}, false));
  // The row count is read only once the search has ended.
  engine->Wait();
  ASSERT_EQ(files->GetItemCount(), 1);

  CFileSearchCondManager conditions;
  CSearchResultOpener opener(conditions);
  int ended = 0;
  // The comparison adds 1 for an opened result and 0 for any other, so two successful opens give
  // 2.
  opener.SetEndDialog([&](int result) { ended += result == kSearchOpenedResult; });
  EXPECT_TRUE(opener.OpenFile(*files->GetItem(0)));
  EXPECT_EQ(frame.DocumentCount(), 1u);
  EXPECT_TRUE(opener.OpenFile(*files->GetItem(0)));
  EXPECT_EQ(frame.DocumentCount(), 1u);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(frame.LastPostedError(), -1);
  ASSERT_EQ(frame.DataDocuments().size(), 1u);
  EXPECT_TRUE(frame.DataDocuments()[0]->IsModified());
  // The tables are released before the engine that created them.
  files.reset();
  links.reset();
  partial.reset();
  engine.reset();
}

}  // namespace
}  // namespace ost
