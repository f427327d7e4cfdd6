// The cursor-value panel's root on a headless screen: captions by document and group, the copy
// button with and without a document, Ctrl+C, a background document, and the Large layout.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/CursorRoot.h"
#include "platform/TextCodec.h"
#include "platform/window/VirtualKeys.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::COpener;
using test::CTopApplication;
using test::U8;

// All channels share one storage type without min/max data, so each channel takes a single row and
// the argument is the expected row count.
test::SScriptedFileShape Shape(int channels) {
  test::SScriptedFileShape shape;
  shape.dataCount = 50;
  shape.storageTypes.assign(static_cast<size_t>(channels), 2);
  return shape;
}

struct Opened : test::COpenedDoc {
  explicit Opened(int channels) : COpenedDoc(Shape(channels)) {}
};

class CursorRoot : public ::testing::Test {
 protected:
  void SetUp() override { SetDataDocApplication(&app_); }
  void TearDown() override {
    SetDataDocApplication(nullptr);
    // The Large test leaves the mode switched, so it is reset here for the tests after it.
    CGFontSizeType::SetMode(0);
  }
  // Builds before hosting, and returns a plain pointer that is good for as long as the caller's
  // screen.
  CGCursorRoot* Show(test::TestScreen& screen) {
    auto* root = new CGCursorRoot(CGRootMaster::GetInstance(), nullptr);
    root->Build();
    screen.Host(root);
    return root;
  }
  CTopApplication app_;
};

TEST_F(CursorRoot, CaptionsAndTheCopyButton) {
  // The caption shrinks with what is known: without a group the colon goes too, and without a
  // title the whole bracket goes.
  EXPECT_EQ(U8(CursorCaption(CString(u"sample.tsd"), CString(u"G1"))), "Control[sample.tsd:G1]");
  EXPECT_EQ(U8(CursorCaption(CString(u"sample.tsd"), CString())), "Control[sample.tsd]");
  EXPECT_EQ(U8(CursorCaption(CString(), CString())), "Control");

  test::TestScreen screen({.client = {522, 326}});
  CGCursorRoot* root = Show(screen);
  // Different channel counts, so a row count of 3 later on would betray that the background
  // document had replaced the shown one.
  Opened d(2);
  Opened background(3);
  ASSERT_TRUE(d.ok && background.ok);
  app_.top = &d.doc;
  root->OnNotify(4, &d.doc);
  const std::string group = U8(d.doc.GetGroupDataManager()->GetCurrentGroup()->GetName());
  EXPECT_EQ(U8(root->GetCaption()), "Control[" + U8(d.doc.GetTitleText()) + ":" + group + "]");
  // The state is compared exactly: ACTIVE while there is a document to copy from, and plain
  // VISIBLE, shown but disabled, once there is none.
  EXPECT_EQ(root->GetCopyButton()->GetState(), CG_STATE_ACTIVE);
  // A background document changes nothing.
  root->OnNotify(4, &background.doc);
  EXPECT_EQ(root->GetTable()->GetSheet()->GetRowCount(), 2);
  EXPECT_EQ(root->GetTable()->GetDocument(), &d.doc);
  // Ctrl+C copies what the table's copy text holds.
  screen.Keys({VK_CONTROL, 'C'});
  // Read back from the screen's clipboard and compared with freshly built copy text, so the key
  // has to reach the table and add nothing of its own.
  const std::optional<std::u16string> copied = screen.Clipboard().GetText();
  ASSERT_TRUE(copied.has_value());
  CString expected;
  root->GetTable()->BuildCopyText(expected);
  EXPECT_EQ(*copied, expected.str());
  // No data document left: "Control", the copy button disabled.
  app_.top = nullptr;
  // The top document is cleared before the notification, because the root judges a notification
  // against the application's top document.
  root->OnNotify(4, nullptr);
  EXPECT_EQ(U8(root->GetCaption()), "Control");
  EXPECT_EQ(root->GetCopyButton()->GetState(), CG_STATE_VISIBLE);
}

TEST_F(CursorRoot, LargeModeDoublesTheLayout) {
  test::TestScreen screen({.client = {1060, 666}});
  CGCursorRoot* root = Show(screen);
  // The mode changes after the root was built in Normal sizes, so the positions below prove that
  // the notification moves existing controls.
  CGFontSizeType::SetMode(1);
  root->OnNotify(327, nullptr);
  // Button, sheet and columns are checked separately, since the root and its table each have a
  // part in the new layout.
  EXPECT_EQ(root->GetCopyButton()->Rect().left, 982);
  EXPECT_EQ(root->GetTable()->GetSheet()->Rect().top, 160);
  EXPECT_EQ(root->GetTable()->GetChannelLine()->GetWidth(), 432);
  EXPECT_EQ(root->GetTable()->GetValueColumn(0)->GetWidth(), 192);
}

}  // namespace
}  // namespace ost
