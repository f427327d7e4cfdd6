/*
 * Writes the display sample to a temporary .tsd file, checks that the file layer alone can open
 * it, then expects a created viewer frame to open the same path as a document.
 */
#include "app/ViewerFrame.h"

#include <gtest/gtest.h>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(ViewerFrame, TheSampleOpensIntoADocument) {
  test::TempFolder dir("frame");
  const std::string path = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const CString wide(Utf8ToUtf16(path));
  // Opened and closed on its own first, so a reader failure stops the test before a frame exists.
  IFileAccess* reader = OpenFileAccess(wide);
  ASSERT_NE(reader, nullptr);
  CloseFileAccess(reader);
  HeadlessHost host(SIZE{1280, 800});
  CViewerFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));
  EXPECT_EQ(frame.OpenDocumentFile(wide), EOpenResult::kOpened) << frame.LastPostedError();
}

}  // namespace
}  // namespace ost
