/*
 * Checks that message box calls answer 0 while no box is installed and return the installed box's
 * own answer afterwards. A recording box stands in for the screen, and what it recorded is then
 * compared with the arguments passed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/MessageBox.h"

namespace ost {
namespace {

TEST(MessageBoxes, SilentUntilABoxIsSet) {
  EXPECT_EQ(MessageBoxEx(nullptr, u"text", u"caption", MB_OK, 0x0409), 0);
  RecordingMessageBox box(IDYES);
  SetSystemMessageBox(&box);
  EXPECT_EQ(MessageBoxEx(nullptr, u"Overwrite?", u"Warning", MB_YESNO | MB_ICONWARNING, 0x0407), IDYES);
  // The box is a local, so the global pointer to it must be cleared before the test returns. The
  // next call then answers 0 again and adds no second record.
  SetSystemMessageBox(nullptr);
  EXPECT_EQ(MessageBoxEx(nullptr, u"text", u"caption", MB_OK, 0x0409), 0);
  const auto boxes = box.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Overwrite?");
  EXPECT_EQ(boxes[0].caption, u"Warning");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].language, 0x0407);
  box.Clear();
  EXPECT_TRUE(box.Boxes().empty());
}

TEST(MessageBoxes, RecordsBoxesFromSeveralThreads) {
  RecordingMessageBox box;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Four threads of 100 calls share one recorder, so an unguarded append would show up as
      // fewer than 400 records.
      for (int i = 0; i < 100; ++i) box.Show(nullptr, u"x", u"y", MB_OK, 0);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(box.Boxes().size(), 400u);
}

}  // namespace
}  // namespace ost
