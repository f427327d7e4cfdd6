/*
 * Checks the messages a second start of the viewer sends to one already running: their byte
 * layout, the answer each gets, their order, and a whole exchange over a bound channel. FakeFrame
 * takes the place of the main window and notes the requests it receives as text, so a test
 * compares strings to see what DispatchViewerMessage did. In the last test another thread plays
 * the later start, while the test's own thread serves the channel, which is bound before that
 * thread begins.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/startup/SingleInstance.h"
#include "foundation/ByteView.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

// Each request is noted before anything is returned, so calls also keeps their order.
// AcceptsCopyData alone leaves no note.
struct FakeFrame : IFrameMessageTarget {
  bool accepts = true;
  std::vector<std::string> calls;
  bool AcceptsCopyData() const override { return accepts; }
  void OpenFromParent(const SOpenFileRecord& r) override {
    calls.push_back("parent " + Utf16ToUtf8(r.path.view()) + " #" + std::to_string(r.documentNumber) +
                    " host=" + Utf16ToUtf8(r.hostName.view()));
  }
  void OpenFromViewer(const SOpenFileRecord& r) override {
    calls.push_back("viewer " + Utf16ToUtf8(r.path.view()) + " link=" + std::to_string(r.linkAll) +
                    " recent=" + std::to_string(r.addToRecentFiles));
  }
  void ProcessOpenFileInfo(const CString& p) override { calls.push_back("info " + Utf16ToUtf8(p.view())); }
  void BringDocumentNumberToFront(uint32_t n) override { calls.push_back("front " + std::to_string(n)); }
  void ShowWindowRequest(int c) override { calls.push_back("show " + std::to_string(c)); }
  void CloseRequest() override { calls.push_back("close"); }
  void RegisterDocumentNumbers() override { calls.push_back("register"); }
  bool DeliverLearningMessage(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t peerUid) override {
    calls.push_back("learning " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                    std::to_string(lParam) + " uid=" + std::to_string(peerUid));
    return waiting;
  }
  // What DeliverLearningMessage returns; false means that no view waits, and the dispatcher then
  // answers 0.
  bool waiting = true;
};

TEST(CopyDataRecords, TheOpenFileRecordIsLaidOutFieldByField) {
  SOpenFileRecord r{1, 0x11223344, 0, u"/d/a.tsd", u"host"};
  std::vector<uint8_t> bytes = EncodeOpenFileRecord(r);
  ASSERT_EQ(bytes.size(), kOpenFileRecordSize);
  ByteReader v(bytes, Endian::kLittle);
  EXPECT_EQ(v.u32At(0), 1u);
  EXPECT_EQ(v.u32At(4), 0x11223344u);
  EXPECT_EQ(v.u32At(8), 0u);
  // The path field begins at byte 16 and the host field at 536, which leaves (536 - 16) / 2 = 260
  // UTF-16 units for the path. This path has 8 units, so its terminator is at 16 + 2 * 8 = 32.
  EXPECT_EQ(v.u16At(16), u'/');
  EXPECT_EQ(v.u16At(16 + 2 * 8), 0u);
  EXPECT_EQ(v.u16At(536), u'h');
  auto back = DecodeOpenFileRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->path, u"/d/a.tsd");
  EXPECT_EQ(back->hostName, u"host");
  EXPECT_EQ(EncodePathRecord(u"/x").size(), kPathRecordSize);
  // A path longer than its field is cut so that its terminator fits.
  auto cut = DecodePathRecord(EncodePathRecord(CString(u'a', 300)));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->GetLength(), kRecordTextUnits - 1);
}

TEST(SingleInstance, EachMessageIsHandledOrRefusedByItsRules) {
  test::TempFolder dir("dispatch");
  const std::string file = dir.path() + "/a.tsd";
  std::ofstream(file) << "x";
  const CString path = CString(Utf8ToUtf16(file));

  std::vector<uint8_t> unterminatedPath = EncodeOpenFileRecord({0, 0, 1, path, u""});
  // Writing the low byte of each unit is enough: a unit with a nonzero low byte is no terminator,
  // so the field has none left.
  for (size_t i = 16; i < 536; i += 2) unterminatedPath[i] = 'a';
  std::vector<uint8_t> unterminatedHost = EncodeOpenFileRecord({0, 0, 1, path, u""});
  for (size_t i = 536; i < 1056; i += 2) unterminatedHost[i] = 'h';
  std::vector<uint8_t> shortRecord = EncodeOpenFileRecord({0, 0, 1, path, u""});
  shortRecord.pop_back();

  struct Case {
    SChannelMessage message;
    bool accepts;
    int32_t answer;
    const char* call;
  };
  // The table keeps a pointer into this string, so it has to outlive cases and stay unchanged.
  const std::string opened = "viewer " + file + " link=1 recent=0";
  // A row holds the message, whether the frame accepts copied data, the answer and the one
  // expected call. A null call with answer 0 demands that nothing was called; with answer 1 only
  // the answer is compared. Numbers are noted in decimal: 0x462 with 0x10002 from peer 77 gives
  // "learning 1122 65538 0 uid=77".
  const Case cases[] = {
      {{1060, 0, 0, EncodeOpenFileRecord({1, 0, 0, path, u""})}, true, 1, opened.c_str()},
      {{1060, 0, 0, EncodeOpenFileRecord({1, 0, 0, path, u""})}, false, 0, nullptr},
      {{1060, 0, 0, shortRecord}, true, 0, nullptr},
      {{1060, 0, 0, unterminatedPath}, true, 0, nullptr},
      {{1048, 0, 0, unterminatedHost}, true, 0, nullptr},
      {{1060, 0, 0, EncodeOpenFileRecord({0, 0, 1, CString(Utf8ToUtf16(dir.path())), u""})}, true, 0, nullptr},
      {{1060, 0, 0, EncodeOpenFileRecord({0, 0, 1, u"/no/such.tsd", u""})}, true, 0, nullptr},
      {{1048, 0, 0, EncodeOpenFileRecord({0, 7, 1, path, u""})}, true, 1, nullptr},
      {{1067, 0, 0, EncodePathRecord(path)}, true, 1, nullptr},
      {{1067, 0, 0, EncodeOpenFileRecord({0, 0, 1, path, u""})}, true, 0, nullptr},
      {{0x416, 5, 0, {}}, true, 1, "front 5"},
      {{0x413, 0, 0, {}}, true, 1, "close"},
      {{0x411, 0, 3, {}}, true, 1, "show 3"},
      {{0x444, 0, 0, {}}, true, 1, "register"},
      {{0x462, 0x10002, 0, {}, 77}, true, 1, "learning 1122 65538 0 uid=77"},
      {{0x463, 1, 4, {}, 78}, true, 1, "learning 1123 1 4 uid=78"},
      {{0x462, 1, 0, {1}}, true, 0, nullptr},
      {{0x410, 0, 0, {}}, true, 1, nullptr},
      {{0x413, 0, 0, {1}}, true, 0, nullptr},
      {{1054, 0, 0, {}}, true, 0, nullptr},
      {{0x9999, 0, 0, {}}, true, 0, nullptr},
  };
  // No view waits for a learning answer: refused.
  {
    FakeFrame frame;
    frame.waiting = false;
    EXPECT_EQ(DispatchViewerMessage(frame, {0x463, 1, 0, {}}), 0);
  }
  for (const Case& c : cases) {
    FakeFrame frame;
    frame.accepts = c.accepts;
    EXPECT_EQ(DispatchViewerMessage(frame, c.message), c.answer) << c.message.message;
    if (c.call) {
      ASSERT_EQ(frame.calls.size(), 1u);
      EXPECT_EQ(frame.calls[0], c.call);
    } else if (c.answer == 0) {
      EXPECT_TRUE(frame.calls.empty()) << c.message.message;
    }
  }
}

TEST(SingleInstance, ASecondStartBringsTheViewerForwardAndSendsItsFilesOrItsInfoFile) {
  CKtvwCmdLineInfo files(u"/p", u"/");
  files.ParseArguments({u"LNK"});
  auto two = HandOverMessages(files, {u"/d/a.tsd", u"/d/b.tsd"});
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[0].message, uint32_t(kMsgBringToFront));
  EXPECT_TRUE(two[0].bytes.empty());
  EXPECT_EQ(two[1].message, uint32_t(kMsgOpenFileFromViewer));
  auto second = DecodeOpenFileRecord(two[2].bytes);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->path, u"/d/b.tsd");
  EXPECT_EQ(second->linkAll, 1);
  EXPECT_EQ(second->documentNumber, 0u);

  CKtvwCmdLineInfo info(u"/p", u"/");
  info.ParseArguments({u"OSF=/d/x.ofi"});
  auto one = HandOverMessages(info, {u"/d/a.tsd"});
  // The info file takes the place of the file list: a.tsd is passed too, yet only two messages
  // result.
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1].message, uint32_t(kMsgOpenFileInfo));

  CKtvwCmdLineInfo none(u"/p", u"/");
  EXPECT_EQ(HandOverMessages(none, {}).size(), 1u) << "nothing to open: only 0x416";
}

TEST(SingleInstance, TheHandOverReachesARunningViewerOneMessageAtATime) {
  test::TempFolder dir("handover");
  const std::string file = dir.path() + "/a.tsd";
  std::ofstream(file) << "x";
  const CString path = CString(Utf8ToUtf16(file));
  CChannelServer server;
  ASSERT_TRUE(server.Bind(dir.path(), InstanceName()));
  FakeFrame frame;
  // Stays -1 until the hand-over returns its count, which also ends the serving loop; atomic
  // because the other thread writes it.
  std::atomic<int> taken{-1};
  CKtvwCmdLineInfo info(u"/p", u"/");
  // The thread uses this function's locals by reference, so it is joined before they go. An ASSERT
  // placed between here and the join could return early and destroy a joinable std::thread, which
  // calls std::terminate.
  std::thread second([&] {
    taken =
        HandOverToRunningViewer(dir.path(), InstanceName(), info, {path, path}, SSendLimits{5, 10ms, 3000ms, 1000ms});
  });
  // Serves for about 400 * 5 ms = 2 s at the least, unless the hand-over ends sooner.
  for (int i = 0; i < 400 && taken < 0; ++i) {
    server.ServePending([&](const SChannelMessage& m) { return DispatchViewerMessage(frame, m); });
    std::this_thread::sleep_for(5ms);
  }
  second.join();
  // One message to bring the window forward and one for each path: the same file given twice is
  // sent twice.
  EXPECT_EQ(taken.load(), 3);
  ASSERT_EQ(frame.calls.size(), 3u);
  EXPECT_EQ(frame.calls[0], "front 0");
  EXPECT_EQ(frame.calls[2], "viewer " + file + " link=0 recent=1");
  EXPECT_EQ(ParentEndpointName(0x1A2B), "parent-1a2b");
  EXPECT_EQ(InstanceName(), "Ostrevan R3.18.01");
}

}  // namespace
}  // namespace ost
