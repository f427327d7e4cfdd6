// The print service's monitor against a scripted service peer and a service manager in memory:
// the look at opening, Execute and the state the polling thread brings, Stop while busy and
// after, the error rows, the mode text, the stored column widths, and a close while a silent
// peer holds the exchange.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ByteOrder.h"
#include "model/params/LayoutParams.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "screens/APMonitor.h"
#include "screens/ScreenMessages.h"
#include "tests/screens/DialogGolden.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/TempFolder.h"
#include "ui/sheet/Sheet.h"
#include "ui/sheet/SheetArray.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Scripted;
using namespace std::chrono_literals;

// A service peer on the loopback: every connection on its own thread, each request answered by
// the script (nothing: the peer keeps silent until it is closed).
class CServicePeer {
 public:
  using Script = std::function<Bytes(uint32_t command, uint32_t sequence)>;
  // The zeroed sin_port asks the kernel for a free port, and getsockname reads back the one it
  // chose, so no fixed number can clash with another process. The acceptor thread starts last
  // because it uses listen_ at once.
  explicit CServicePeer(Script script) : script_(std::move(script)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // The order matters. Shutting the listener down wakes the blocked accept, and joining the
  // acceptor means that open_ and served_ stop growing. Then shutting each connection down wakes a
  // Serve thread waiting in recv, so the final joins can end even when the script kept silent.
  ~CServicePeer() {
    closing_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    acceptor_.join();
    {
      std::lock_guard hold(lock_);
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined after lock_ is released: a Serve thread may still need that lock to record its
    // command, and joining while holding it would deadlock.
    for (auto& t : served_) t.join();
  }
  uint16_t port() const { return port_; }
  // Returns a copy made under the lock, since serving threads may append while the test looks at
  // the list.
  std::vector<uint32_t> Commands() {
    std::lock_guard hold(lock_);
    return commands_;
  }

 private:
  void Accept() {
    for (;;) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      // A shut-down listener makes accept fail, and that is how this thread ends.
      if (fd < 0) return;
      std::lock_guard hold(lock_);
      open_.push_back(fd);
      served_.emplace_back([this, fd] { Serve(fd); });
    }
  }
  void Serve(int fd) {
    for (;;) {
      // A request is read as 24 bytes, with the sequence at offset 12 and the command at offset
      // 16, both big-endian. TCP may deliver it in pieces, so the loop gathers until 24 are there.
      // A closed or failed connection leaves fewer and ends the thread.
      Bytes request(24);
      size_t got = 0;
      while (got < 24) {
        const ssize_t n = ::recv(fd, request.data() + got, 24 - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got < 24) break;
      const uint32_t command = LoadBE32(&request[16]);
      {
        // The lock covers the recording alone. The script then runs without it, possibly on
        // several connection threads at once, so the state a test shares with its script has to be
        // atomic.
        std::lock_guard hold(lock_);
        commands_.push_back(command);
      }
      const Bytes reply = script_(command, LoadBE32(&request[12]));
      if (reply.empty()) continue;  // silent: the next recv waits until the peer is closed
      // MSG_NOSIGNAL turns a write to a client that has hung up into an error return. Without it
      // SIGPIPE would end the whole test process.
      if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) break;
    }
    ::close(fd);
  }

  Script script_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> closing_{false};
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<int> open_;
  std::vector<std::thread> served_;
  std::vector<uint32_t> commands_;
};

// Drains the thread's queue and returns as soon as it is empty, so a step can wait in short turns
// for what the polling thread posts.
void PumpMessages() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}

// Stands in for the message boxes: it notes each code in order and returns the preset answer at
// once, so nothing waits for a user. The text argument is dropped.
class CBoxes : public IScreenMessages {
 public:
  int Show(int code, const CString&) override {
    codes.push_back(code);
    return answer;
  }
  std::vector<int> codes;
  int answer = IDOK;
};

class APMonitor : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(root_.ok());
    // Moves the special folders under the temporary folder, where WritePort puts its file. The
    // setting image below is global to the process, so it is reset here or one test's header and
    // tasks would leak into the next.
    SetSpecialFolderRoot(root_.path());
    SetDefaultSettingImage(GlobalSettingImage());
    SetScreenMessages(&boxes_);
    SetSystemMessageBox(&messages_);
  }
  // The box objects are members of this fixture, so the global pointers to them are cleared before
  // the fixture goes away.
  void TearDown() override {
    SetSystemMessageBox(nullptr);
    SetScreenMessages(nullptr);
    SetSpecialFolderRoot("");
    ScreenDialogTest::TearDown();
  }
  void WritePort(uint16_t port) {
    const std::string folder = root_.path() + "/common/Tarvesko/Ostrevan/Config";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/OstPrintServer.ini") << "[Config]\r\nPortNo=" << port << "\r\n";
  }
  // Builds the dialog without running it; tests call the root's methods directly. The isElevated
  // hook reads elevated_ at the time of the call, so a test can change the flag after the dialog
  // is made.
  std::unique_ptr<CAPMonitorDlg> Make() {
    auto dialog = std::make_unique<CAPMonitorDlg>(frame_, &widths_);
    CGAPMonitorRoot* root = dialog->GetMonitorRoot();
    root->serviceControl = &scm_;
    root->isElevated = [this] { return elevated_; };
    return dialog;
  }
  // Refreshes until the look is the one wanted (the thread connects within a pass or two).
  static bool RefreshUntil(CGAPMonitorRoot* root, const std::function<bool()>& done) {
    // At most 300 passes of 10 ms, about three seconds, so a state that never comes gives false
    // and a failed assertion rather than a hang.
    for (int i = 0; i < 300; ++i) {
      root->OnServiceRefresh();
      if (done()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  static uint32_t StateOf(CGAPMonitorRoot* root, int id) {
    return CGCast<CGPrimitive>(root->FindById(id))->GetState();
  }

  test::TempFolder root_{"ap_monitor"};
  CBoxes boxes_;
  RecordingMessageBox messages_;
  FakeServiceControl scm_;
  CSheetDispParamManager widths_;
  bool elevated_ = true;
};

// Builds the reply for one command and echoes its sequence number. In the status reply, state 1 is
// shown as "In Process" and 2 as "Running". An unknown command gives empty bytes, which Serve
// treats as silence.
Bytes Answer(uint32_t command, uint32_t sequence, uint32_t state, bool resetOk = true) {
  switch (command) {
    case kServiceKeepAlive: return ComposeKeepAliveReply(sequence);
    case kServiceStatus: return ComposeStatusReply(sequence, {state, 0, 1, 3});
    case kServiceErrorLog: return ComposeErrorLogReply(sequence, std::vector<SAPTaskErrorLog>(2));
    case kServiceResetCaches: return ComposeResetReply(sequence, resetOk);
    default: return {};
  }
}

TEST_F(APMonitor, StoppedAtOpeningThenExecuteStartsAndTheThreadBringsTheState) {
  std::atomic<uint32_t> state{2};
  CServicePeer peer([&](uint32_t c, uint32_t s) { return Answer(c, s, state); });
  WritePort(peer.port());
  scm_.AddService(u"OstPrintService", ServiceState::Stopped);
  // Made directly rather than through Make because the steps need a modal run, so the two hooks
  // are set by hand here.
  Scripted<CAPMonitorDlg> dialog(frame_, &widths_);
  CGAPMonitorRoot* root = dialog.GetMonitorRoot();
  root->serviceControl = &scm_;
  root->isElevated = [this] { return elevated_; };
  dialog.steps = {
      [&](auto& d) {
        EXPECT_FALSE(root->IsPolling());
        EXPECT_EQ(StateOf(root, kApMonitorExecuteId), 3u);
        EXPECT_EQ(StateOf(root, kApMonitorStopId), 1u);
        // Without elevation the click ends in box 73. The same click with elevation then starts
        // the service, and the list compared here holds that one code.
        elevated_ = false;
        root->OnExecuteClicked();
        EXPECT_EQ(boxes_.codes, std::vector<int>{73});
        elevated_ = true;
        root->OnExecuteClicked();
        EXPECT_EQ(scm_.StateOf(u"OstPrintService"), ServiceState::Running);
        EXPECT_EQ(StateOf(root, kApMonitorExecuteId), 1u) << "the running look at once";
        // The buttons change at once, but the state text still says "Stop": it turns to "Running"
        // when the polling thread has brought the first status, which the next step waits for.
        EXPECT_EQ(root->TextOf(kApMonitorStateId), u"Stop");
        EXPECT_TRUE(root->IsPolling());
      },
      [&](auto& d) {
        // The thread's posts reach the dialog: "Running" without a click.
        for (int i = 0; i < 300 && root->TextOf(kApMonitorStateId) != u"Running"; ++i) {
          PumpMessages();
          std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(root->TextOf(kApMonitorStateId), u"Running");
        // Busy: Stop is refused.
        state = 1;
        // The script's new state reaches the root only through the polling thread, so the test
        // waits for the remembered value before it clicks. Clicking earlier would test the
        // previous state.
        ASSERT_TRUE(RefreshUntil(root, [&] { return root->RememberedState() == 1; }));
        EXPECT_EQ(root->TextOf(kApMonitorStateId), u"In Process");
        root->OnStopClicked();
        EXPECT_EQ(boxes_.codes.back(), 65);
        EXPECT_EQ(scm_.StateOf(u"OstPrintService"), ServiceState::Running);
        // Idle: Stop drops the caches, then stops the service and the thread.
        state = 2;
        ASSERT_TRUE(RefreshUntil(root, [&] { return root->RememberedState() == 2; }));
        root->OnStopClicked();
        EXPECT_EQ(boxes_.codes.back(), 74);
        EXPECT_EQ(scm_.StateOf(u"OstPrintService"), ServiceState::Stopped);
        EXPECT_FALSE(root->IsPolling());
        EXPECT_EQ(root->TextOf(kApMonitorStateId), u"Stop");
        EXPECT_EQ(StateOf(root, kApMonitorExecuteId), 3u);
        // Reset must have reached the peer as a real request; box 74 and a stopped service alone
        // would not show that the caches were dropped.
        const std::vector<uint32_t> commands = peer.Commands();
        EXPECT_NE(std::find(commands.begin(), commands.end(), kServiceResetCaches), commands.end());
        d.EndDialog(IDCANCEL);
      }};
  dialog.DoModal();
  // Opening, refreshing, starting and stopping each may open service handles; zero after the
  // dialog has ended means that every one was closed again.
  EXPECT_EQ(scm_.OpenHandleCount(), 0);
}

TEST_F(APMonitor, AResetAnsweredZeroOrAnUnreachableServiceIsAServiceError) {
  scm_.AddService(u"OstPrintService", ServiceState::Running);
  // Both passes must end alike: one system box with the service error text, and the service still
  // running. In the first the peer answers the reset with a refusal, in the second the connection
  // itself fails.
  for (const bool reachable : {true, false}) {
    // Declared outside the branch so that the peer lives through the click. The dialog is created
    // later in the pass and therefore destroyed before it.
    std::unique_ptr<CServicePeer> peer;
    if (reachable) {
      peer = std::make_unique<CServicePeer>([](uint32_t c, uint32_t s) { return Answer(c, s, 2, false); });
      WritePort(peer->port());
    } else {
      WritePort(1);  // nothing listens there
    }
    messages_.Clear();
    auto dialog = Make();
    dialog->GetMonitorRoot()->OnStopClicked();
    ASSERT_EQ(messages_.Boxes().size(), 1u);
    EXPECT_EQ(messages_.Boxes()[0].text, kApServiceError);
    EXPECT_EQ(scm_.StateOf(u"OstPrintService"), ServiceState::Running);
  }
  // Not elevated: 73 before anything else.
  elevated_ = false;
  boxes_.codes.clear();
  Make()->GetMonitorRoot()->OnStopClicked();
  EXPECT_EQ(boxes_.codes, std::vector<int>{73});
}

TEST_F(APMonitor, FailedFilesBecomeRows) {
  auto dialog = Make();
  CGAPMonitorRoot* root = dialog->GetMonitorRoot();
  std::vector<SAPTaskErrorLog> records(1000);
  for (size_t i = 0; i < records.size(); ++i) {
    SAPTaskErrorLog& r = records[i];
    r.taskNo = 0;
    // The result is the row number modulo ten, so rows 0 to 9 show the codes 0 to 9 in order and
    // the table below can use one number for both. Task number 0 is shown one-based as "Task001".
    r.result = static_cast<uint32_t>(i % 10);
    // SYSTEMTIME has the day of the week between month and day: the 0 is that field and the 9 is
    // the day, hence "2026/03/09 07:05:04".
    r.time = SYSTEMTIME{2026, 3, 0, 9, 7, 5, 4, 0};
    SetFieldText(r.taskName, u"Night");
    SetFieldText(r.filePath, u"/data/in/a.nkt");
  }
  root->FillErrorLogSheet(records);
  EXPECT_EQ(root->GetSheet()->GetRowCount(), 1000);
  const auto cell = [&](int column, int64_t row) {
    CString text;
    root->GetColumn(column)->GetRowText(row, &text);
    return text;
  };
  EXPECT_EQ(cell(0, 1), u"2026/03/09 07:05:04");
  EXPECT_EQ(cell(1, 1), u"Task001");
  EXPECT_EQ(cell(2, 1), u"Night");
  const std::pair<int, const char16_t*> texts[] = {
      {0, u""},
      {1, u"Print error(a.nkt)"},
      {2, u"Output filure(/data/in/a.nkt)"},
      {3, u"Search error(/data/in/a.nkt)"},
      {4, u"File error(a.nkt)"},
      {5, u"No folder(/data/in/a.nkt)"},
      {6, u"Outside of range(a.nkt)"},
      {7, u"Network error"},
      {8, u"Execute error"},
  };
  for (const auto& [row, text] : texts) EXPECT_EQ(cell(3, row), text) << row;
  EXPECT_TRUE(cell(1, 9).IsEmpty()) << "code 9 leaves its row";
  EXPECT_TRUE(cell(3, 9).IsEmpty());
}

TEST_F(APMonitor, TheModeTextAndTheStoredColumnWidths) {
  GlobalSettingImage().header.ExecuteMode = kExecuteInterval;
  // Five hours has no text of its own, so the brackets stay empty, while 12 further down gives
  // "12hours". Each value gets a new dialog.
  GlobalSettingImage().header.IntervalHours = 5;
  GlobalSettingImage().tasks[3].TaskOn = 1;
  {
    auto dialog = Make();
    EXPECT_EQ(dialog->GetMonitorRoot()->TextOf(kApMonitorModeId), u"Interval()");
    EXPECT_EQ(dialog->GetMonitorRoot()->TextOf(kApMonitorTaskCountId), u"1");
  }
  GlobalSettingImage().header.IntervalHours = 12;
  EXPECT_EQ(Make()->GetMonitorRoot()->TextOf(kApMonitorModeId), u"Interval(12hours)");

  // Three stored widths are not the sheet's: the defaults.
  const std::u16string name(kApMonitorSheetName);
  // A stored width is packed into 64 bits: the width in the upper half, here 200, and 3 in the
  // lower half. With three entries for a sheet that has a fourth column, the set is not used and
  // columns 0 and 3 keep 130 and 250.
  for (int i = 0; i < 3; ++i) widths_.SetColumnWidth(name, i, (int64_t{200} << 32) | 3);
  {
    auto dialog = Make();
    CGAPMonitorRoot* root = dialog->GetMonitorRoot();
    root->RestoreColumnWidths(widths_);
    EXPECT_EQ(root->GetColumn(0)->GetWidth(), 130);
    EXPECT_EQ(root->GetColumn(3)->GetWidth(), 250);
  }
  // The fourth entry completes the set, so now the stored 200 and 400 are taken.
  widths_.SetColumnWidth(name, 3, (int64_t{400} << 32) | 3);
  auto dialog = Make();
  CGAPMonitorRoot* root = dialog->GetMonitorRoot();
  root->RestoreColumnWidths(widths_);
  EXPECT_EQ(root->GetColumn(0)->GetWidth(), 200);
  EXPECT_EQ(root->GetColumn(3)->GetWidth(), 400);
  root->GetColumn(1)->SetWidth(90);
  root->SaveColumnWidths(widths_);
  int64_t stored = 0;
  ASSERT_TRUE(widths_.GetColumnWidth(name, 1, stored));
  // Saving packs the new width the same way: 90 in the upper half, 3 in the lower.
  EXPECT_EQ(stored >> 32, 90);
  EXPECT_EQ(stored & 0xFFFFFFFF, 3);
}

TEST_F(APMonitor, GoldenImages) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder out{"ap_monitor_golden"};
  GlobalSettingImage().tasks[0].TaskOn = 1;
  Scripted<CAPMonitorDlg> dialog(frame_, &widths_);
  dialog.GetMonitorRoot()->serviceControl = &scm_;
  dialog.steps = {[&](auto& d) {
    std::vector<SAPTaskErrorLog> records(3);
    for (size_t i = 0; i < records.size(); ++i) {
      // The three rows differ in task number, result code and second, so a swapped or repeated row
      // would change the image.
      records[i].taskNo = static_cast<uint32_t>(i);
      records[i].result = static_cast<uint32_t>(i + 1);
      records[i].time = SYSTEMTIME{2026, 12, 0, 27, 9, 30, static_cast<uint16_t>(i), 0};
      SetFieldText(records[i].taskName, u"Line 4");
      SetFieldText(records[i].filePath, u"/data/in/unit-07.nkt");
    }
    d.GetMonitorRoot()->FillErrorLogSheet(records);
    for (const auto& [style, suffix] :
         {std::pair{CGSkinStyleKind::light, "light"}, std::pair{CGSkinStyleKind::dark, "dark"}})
      test::ExpectDialogGolden(desktop_, d, std::string("ap_monitor_") + suffix, out, style);
    d.EndDialog(IDCANCEL);
  }};
  dialog.DoModal();
}

TEST_F(APMonitor, StoppingWhileASilentPeerHoldsTheExchangeReturnsAtOnce) {
  std::atomic<int> statusRequests{0};
  CServicePeer peer([&](uint32_t c, uint32_t s) {
    if (c == kServiceStatus) {
      ++statusRequests;
      // Silence on the status request alone: the other commands are still answered, so the thread
      // gets as far as this exchange and then hangs in it.
      return Bytes{};
    }
    return Answer(c, s, 2);
  });
  WritePort(peer.port());
  auto dialog = Make();
  CGAPMonitorRoot* root = dialog->GetMonitorRoot();
  ASSERT_TRUE(root->StartPolling(nullptr));
  EXPECT_FALSE(root->StartPolling(nullptr)) << "one thread";
  for (int i = 0; i < 300 && statusRequests == 0; ++i) std::this_thread::sleep_for(10ms);
  // The wait above makes sure that the thread is inside the exchange before it is stopped. The
  // count stays at one because no answer has come that would let it go on.
  ASSERT_EQ(statusRequests, 1);
  const auto start = std::chrono::steady_clock::now();
  root->StopPolling();
  // Had StopPolling waited for the peer's answer, it would not return within the second, as that
  // answer never comes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(root->IsPolling());
}

}  // namespace
}  // namespace ost
