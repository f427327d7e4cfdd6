// Signing on a desktop: the viewer on its own Xvfb opens secured data files; File > Apply
// Signature opens the sign-in dialog, whose entries xdotool types into (the user ID and the
// password masked); the apply dialog takes a comment, and the question before signing one file
// is answered as a user would. A second run's apply dialog is cancelled, its question answered.
// A batch of two files signs through the check screen and shows the results. The files'
// reader then finds the signatures. Each dialog against its reviewed image.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/signature/SigninTestSupport.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::WaitForWindow;
using test::Xdo;

// The files' folder on the check and results screens: the test's temporary folder, named anew
// each run, painted over in their images.
constexpr const char* kFolderText = "115,136 520,154";

// File > Apply Signature, and the sign-in filled in: answers the sign-in dialog's window, ""
// when it did not show. The menu's keys may come before the frame's first paint: they are
// pressed again until the dialog shows.
std::string SignIn(const std::string& display, const std::string& frame, const std::string& dir) {
  std::string signin;
  for (int i = 0; i < 4 && signin.empty(); ++i) {
    Xdo(display, "windowfocus --sync " + frame + " key alt+f");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "mousemove --window " + frame + " 70 486 click 1");
    signin = WaitForWindow(display, "Signature", 50);
  }
  if (signin.empty() || !test::WaitForPaint(display, signin)) return {};
  // Each entry clicked, then typed into; Enter ends the last one's editing.
  const std::pair<int, const char*> entries[] = {{30, "alice"}, {60, "A-1"}, {90, "alice-pw"}};
  for (const auto& [y, text] : entries) {
    Xdo(display, "windowfocus --sync " + signin + " mousemove --window " + signin + " 250 " + std::to_string(y) +
                     " click 1");
    Xdo(display, "type --delay 30 '" + std::string(text) + "'");
  }
  Xdo(display, "key Return");
  // The name as typed; the ID and the password only as marks.
  ExpectWindowGolden(display, signin, dir, "signin_authenticate_desktop", 20);
  return signin;
}

TEST(SigningDesktop, SignaturesTypedOnTheDesktopReachTheFilesAndACancelWritesNothing) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("signing_desktop");
  // A batch of one file, started and stopped by hand, complete so that it can be signed; and
  // another batch of two files. The one file opens last: its window is the active one.
  const std::string file = dir.path() + "/records.tsd";
  ASSERT_TRUE(test::WriteFile(file.c_str(), test::SigninNktFile(test::SigninFilePlan{})));
  test::SigninFilePlan other;
  other.batchName = "BATCH-8";
  other.recordingSeed = 11;
  const std::vector<test::SigninFilePlan> plans = test::Consecutive(2, other);
  const std::vector<std::string> batch = {dir.path() + "/batch0.tsd", dir.path() + "/batch1.tsd"};
  for (size_t i = 0; i < batch.size(); ++i)
    ASSERT_TRUE(test::WriteFile(batch[i].c_str(), test::SigninNktFile(plans[i])));
  test::DesktopViewer viewer(desktop, dir.path(), {batch[0], batch[1], file});
  // The walk, left at its first failure with the viewer still to be closed.
  [&] {
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "no viewer window";
    const std::string signin = SignIn(display, frame, dir.path());
    ASSERT_FALSE(signin.empty()) << "no sign-in dialog";
    // Enter, with no entry being edited, is OK.
    Xdo(display, "windowfocus --sync " + signin + " key Return");
    std::string apply = WaitForWindow(display, "Apply signature\\[.*\\]", 100);
    ASSERT_FALSE(apply.empty()) << "no apply dialog";
    ASSERT_TRUE(test::WaitForPaint(display, apply));
    EXPECT_TRUE(test::WaitForWindowGone(display, "Signature", 10)) << "the sign-in dialog stays";
    Xdo(display, "windowfocus --sync " + apply + " mousemove --window " + apply + " 285 155 click 1");
    Xdo(display, "type --delay 30 'Night check'");
    Xdo(display, "key Return");
    ExpectWindowGolden(display, apply, dir.path(), "signin_apply_desktop", 20);
    // OK asks first ("Do you want to sign this record?"); its OK signs.
    Xdo(display, "windowfocus --sync " + apply + " key Return");
    std::string question = WaitForWindow(display, "Information", 100);
    ASSERT_FALSE(question.empty()) << "no question before signing";
    Xdo(display, "windowfocus --sync " + question + " key Return");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Apply signature\\[.*\\]", 300)) << "the apply dialog stays";

    // Again, for the next level: Escape on the apply dialog asks "Do you want to cancel?", and
    // its OK closes the dialog unsigned.
    ASSERT_FALSE(SignIn(display, frame, dir.path()).empty()) << "no second sign-in dialog";
    Xdo(display, "key Return");
    apply = WaitForWindow(display, "Apply signature\\[.*\\]", 100);
    ASSERT_FALSE(apply.empty()) << "no second apply dialog";
    ASSERT_TRUE(test::WaitForPaint(display, apply));
    Xdo(display, "windowfocus --sync " + apply + " key Escape");
    question = WaitForWindow(display, "Information", 100);
    ASSERT_FALSE(question.empty()) << "no question before cancelling";
    Xdo(display, "windowfocus --sync " + question + " key Return");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Apply signature\\[.*\\]", 100)) << "the apply dialog stays";
    // The command reports an unsigned end as its error box; it is answered too.
    if (const std::string error = WaitForWindow(display, "Error", 30); !error.empty())
      Xdo(display, "windowfocus --sync " + error + " key Return");

    // The batch's second file: its window, cascaded behind, activated by its title bar.
    Xdo(display, "mousemove --window " + frame + " 560 105 click 1");
    std::this_thread::sleep_for(500ms);
    ASSERT_FALSE(SignIn(display, frame, dir.path()).empty()) << "no sign-in dialog for the batch";
    Xdo(display, "key Return");
    apply = WaitForWindow(display, "Apply signature\\[.*\\]", 100);
    ASSERT_FALSE(apply.empty()) << "no apply dialog for the batch";
    ASSERT_TRUE(test::WaitForPaint(display, apply));
    // Several files: OK shows the check screen in place of the question, a row per file.
    Xdo(display, "windowfocus --sync " + apply + " key Return");
    const std::string check = WaitForWindow(display, "Check signature files", 100);
    ASSERT_FALSE(check.empty()) << "no check screen";
    ExpectWindowGolden(display, check, dir.path(), "signin_check_desktop", 20, "", kFolderText);
    Xdo(display, "windowfocus --sync " + check + " key Return");
    const std::string results = WaitForWindow(display, "Signature results", 300);
    ASSERT_FALSE(results.empty()) << "no results";
    ExpectWindowGolden(display, results, dir.path(), "signin_results_desktop", 20, "", kFolderText);
    Xdo(display, "windowfocus --sync " + results + " key Return");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Signature results", 100)) << "the results stay";
  }();
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;

  // The file's own reader: level 0 signed by alice with the comment, level 1 still open.
  const test::StoredSigning stored = test::ReadStored(file);
  ASSERT_TRUE(stored.ok);
  EXPECT_EQ(stored.signatures[0].result, 0);
  EXPECT_EQ(test::Text(stored.signatures[0].firstText), u"alice");
  EXPECT_EQ(test::Text(stored.signatures[0].secondText), u"Night check");
  EXPECT_EQ(stored.signatures[1].result, -1);
  EXPECT_EQ(stored.signatures[2].result, -1);
  for (const std::string& path : batch) {
    SCOPED_TRACE(path);
    const test::StoredSigning member = test::ReadStored(path);
    ASSERT_TRUE(member.ok);
    EXPECT_EQ(member.signatures[0].result, 0);
    EXPECT_EQ(test::Text(member.signatures[0].firstText), u"alice");
    EXPECT_EQ(member.signatures[1].result, -1);
  }
}

}  // namespace
}  // namespace ost
