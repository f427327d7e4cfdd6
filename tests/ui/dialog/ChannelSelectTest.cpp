/*
 * Checks how CChSelectDialog hands its settings to the installed dialog as a request and takes the
 * selection back only on IDOK. A scripted dialog stands in for a real one, so no window is needed.
 */
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "ui/dialog/ChannelSelect.h"

namespace ost {
namespace {

// Chooses a fixed answer and keeps what it was shown.
class ScriptedChannelSelect : public IChannelSelectDialog {
 public:
  int Run(SChannelSelectRequest& request) override {
    // Copied before the choice is written, so `shown` keeps the selection the caller sent, 4 and
    // not 9.
    shown = request;
    request.selection = choice;
    return answer;
  }
  int answer = IDOK;
  int choice = -1;
  SChannelSelectRequest shown;
};

TEST(ChannelSelect, TheInstalledDialogChoosesAndOnlyOkChangesTheSelection) {
  ScriptedChannelSelect script;
  SetChannelSelectDialog(&script);
  CChSelectDialog dialog(nullptr);
  dialog.SetNameMode(2);
  dialog.SetSelection(4);
  // Three channels but two labels, to have one missing.
  dialog.SetChannels({1, 4, 9}, {CString(u"CH001"), CString(u"CH004")});
  dialog.SetNoneChoice(CH_SELECT_NONE_SHOWN | CH_SELECT_NONE_ENABLED, CString(u"None"));

  script.choice = 9;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelection(), 9);
  EXPECT_EQ(script.shown.nameMode, 2);
  EXPECT_EQ(script.shown.selection, 4);
  ASSERT_EQ(script.shown.labels.size(), 3u) << "a missing label is empty";
  EXPECT_TRUE(script.shown.labels[2].IsEmpty());
  EXPECT_EQ(script.shown.noneState, 3);

  script.answer = IDCANCEL;
  script.choice = -1;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetSelection(), 9) << "Cancel keeps the selection";

  script.answer = 7;  // anything but OK counts as Cancel
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);

  // The installed pointer refers to a local object, so it must be cleared before the test returns.
  SetChannelSelectDialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "no dialog installed";
}

}  // namespace
}  // namespace ost
