// The proxy and the download manager against the data-server stand-in, which reads every request
// by its own copy of the protocol's tables and serves a scripted file set. One stand-in serves
// every test of this program.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/FileDownloadMgr.h"
#include "dataserver/FileSrvProxy.h"
#include "dataserver/MessageConversion.h"
#include "foundation/Md5.h"
#include "foundation/SystemUtil.h"
#include "platform/TextCodec.h"
#include "platform/ThreadTimers.h"
#include "settings/SettingLayout.h"
#include "tests/support/DataServerPeer.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::DataServerPeer;
using test::PeerRequest;

// Null until PeerEnvironment::SetUp has run and again after its TearDown. The object behind it
// outlives each single test, so what one test sets on it is still there for the next unless the
// fixture or the test itself resets it.
DataServerPeer* gPeer = nullptr;

class PeerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { gPeer = new DataServerPeer; }
  void TearDown() override {
    delete gPeer;
    gPeer = nullptr;
  }
};

::testing::Environment* const kPeerEnvironment = ::testing::AddGlobalTestEnvironment(new PeerEnvironment);

// Given to the proxies that Proxy() makes. Those built directly in a test, and those a
// CGZRFileDownloadMgr makes for itself, keep their own waiting time.
constexpr uint32_t kWaitMs = 5000;
// Serves as the data set the files are registered under, as the one Params() asks for, and as text
// to compare with the log. It has to stay 32 lower-case hex digits, because the logged identifiers
// are compared as strings.
const char kDataSet[] = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
constexpr uint64_t kMiB = 1048576;

// Short text is allowed and fills only the leading bytes: "abcdef" gives ab, cd, ef and then
// thirteen zero bytes. An odd last digit is ignored, and text that is not hexadecimal makes
// std::stoi throw.
DSGuid GuidFromHex(const std::string& hex) {
  DSGuid g{};
  for (size_t i = 0; i < 16 && 2 * i + 1 < hex.size(); ++i)
    g[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return g;
}

std::string Hex(const DSGuid& g) {
  std::string s;
  // Two digits and the terminating zero.
  char b[3];
  for (uint8_t v : g) {
    std::snprintf(b, sizeof b, "%02x", v);
    s += b;
  }
  return s;
}

// One peer file: its JSON and the fields the tests compare.
struct PeerFile {
  std::string name;
  uint64_t size = 100;
  // Selects the contents: byte i of the file is PeerFileByte(seed, i). Files with different seeds
  // can therefore be told apart after a download.
  uint32_t seed = 1;
  int sequence = 0;  // becomes the first byte of the sequence identifier
  // Start time in whole seconds; Json() puts the end 60 seconds later.
  int64_t start = 0;

  std::string Json() const {
    char seq[33];
    // Two digits from the number and thirty zeros make the 32 digits of an identifier. The mask
    // keeps the length fixed, so numbers that differ by 256 give the same sequence: 300 and 44
    // both begin with 2c.
    std::snprintf(seq, sizeof seq, "%02x000000000000000000000000000000", sequence & 0xFF);
    // The start is a triple of seconds, numerator and denominator. With 1 and 4 the proxy must
    // report a fraction of 0.25, which the information test checks.
    return "{\"name\": " + test::JsonString(name) + ", \"size\": " + std::to_string(size) +
           ", \"seed\": " + std::to_string(seed) + ", \"sequence\": \"" + seq + "\", \"start\": [" +
           std::to_string(start) + ", 1, 4], \"end\": [" + std::to_string(start + 60) +
           ", 0, 1], \"data_count\": 7, \"file_id\": \"" + std::string(32, 'f') + "\"}";
  }
};

std::string FilesJson(const std::vector<PeerFile>& files) {
  std::string s = "[";
  // The separator goes before each element but the first, so an empty vector gives a valid "[]".
  for (size_t i = 0; i < files.size(); ++i) s += (i ? ", " : "") + files[i].Json();
  return s + "]";
}

// File i gets the seed i + 1 and the sequence i % sequences. With 100 sequences, file 997 belongs
// to sequence 97. Tests that check contents rely on the seed rule, so F00002.kld is compared with
// seed 3.
std::vector<PeerFile> Numbered(size_t n, uint64_t size = 100, int sequences = 1) {
  std::vector<PeerFile> files;
  for (size_t i = 0; i < n; ++i) {
    char name[32];
    // Zero padding keeps the names in the order of their numbers when they are sorted as text, up
    // to 99999.
    std::snprintf(name, sizeof name, "F%05zu.kld", i);
    // Start times run backwards within each sequence, so that sorting has work to do.
    files.push_back({name, size, static_cast<uint32_t>(i + 1), static_cast<int>(i) % sequences,
                     1700000000 - static_cast<int64_t>(i)});
  }
  return files;
}

// A file that cannot be opened reads as an empty string; ask Exists() when the difference between
// missing and empty matters.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link counts as existing even when its target
  // does not. A test that expects nothing at a path thus also rules out a leftover link.
  return lstat(path.c_str(), &st) == 0;
}

// True when the file at `path` holds exactly the peer file's bytes.
bool HoldsPeerBytes(const std::string& path, uint32_t seed, uint64_t size) {
  const std::string bytes = ReadAll(path);
  // Settles the length before the loop indexes the string up to `size`.
  if (bytes.size() != size) return false;
  // The cast matters where char is signed: a byte such as 0xF0 would otherwise be compared as a
  // negative number and never match.
  for (uint64_t i = 0; i < size; ++i)
    if (static_cast<uint8_t>(bytes[i]) != test::PeerFileByte(seed, i)) return false;
  return true;
}

// The requests of one command (and connection, when given) in the peer's log.
std::vector<PeerRequest> Requests(uint32_t command, const char* conn = nullptr) {
  std::vector<PeerRequest> out;
  for (const PeerRequest& r : gPeer->Log())
    if (r.Int("command") == command && (!conn || r.Text("conn") == conn)) out.push_back(r);
  return out;
}

// (connection, command) of every request in the peer's log.
std::vector<std::pair<std::string, int64_t>> Traffic() {
  std::vector<std::pair<std::string, int64_t>> out;
  for (const PeerRequest& r : gPeer->Log()) out.emplace_back(r.Text("conn"), r.Int("command"));
  return out;
}

class ProxyTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use gPeer without
  // checking it again.
  void SetUp() override {
    ASSERT_NE(gPeer, nullptr);
    ASSERT_TRUE(gPeer->ok()) << "the stand-in did not start";
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(
        gPeer->Set("\"list_batch\": 1000000, \"info_batch\": 500, \"chunk_limit\": "
                   "1048576, \"reply_version\": null, \"availability\": 0"));
    ASSERT_TRUE(temp_.ok());
    // Only named here, not created. Downloads make the folder themselves, and a test that writes
    // into it first calls mkdir. It lies one level below the temporary folder, so a name that
    // climbs out with "../" would land where the tests can look for it.
    folder_ = temp_.path() + "/set";
  }

  SFileSrvConnectParams Params(uint32_t version = kDSVersion80) const {
    SFileSrvConnectParams p;
    p.serverHostName = u"127.0.0.1";
    p.loginText = u"operator:pass";
    p.loginId = GuidFromHex("00112233445566778899aabbccddeeff");
    p.controlPort = gPeer->controlPort();
    p.dataPort = gPeer->dataPort();
    p.loginNumber = 0x1234;
    p.protocolVersion = version;
    p.dataSetId = GuidFromHex(kDataSet);
    return p;
  }

  // Sends nothing yet: the caller still has to call OpenSession() and then Connect(), in that
  // order.
  std::unique_ptr<CGZRFileSrvProxy> Proxy(uint32_t version = kDSVersion80) {
    auto proxy = std::make_unique<CGZRFileSrvProxy>(Params(version));
    proxy->SetWaitMs(kWaitMs);
    return proxy;
  }

  // A proxy with its session open and its data connection up; the log is cleared.
  std::unique_ptr<CGZRFileSrvProxy> Connected(uint32_t version = kDSVersion80) {
    auto proxy = Proxy(version);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. After a failure the test is marked failed but still gets its proxy.
    EXPECT_EQ(proxy->OpenSession(), 0);
    EXPECT_EQ(proxy->Connect(), 0);
    EXPECT_TRUE(gPeer->Clear());
    return proxy;
  }

  std::u16string Folder() const { return Utf8ToUtf16(folder_); }
  std::string LocalPath(const std::string& name) const { return folder_ + "/" + name; }

  // Google Test builds a new fixture for each test, so each one starts with a fresh temporary
  // folder.
  test::TempFolder temp_{"proxy"};
  std::string folder_;
};

// --- Session and connections ---------------------------------------------------------------

int SocketOption(int fd, int level, int name) {
  // Stays -1 when getsockopt fails, which equals none of the expected values, so a failed query
  // also fails the check.
  int value = -1;
  socklen_t size = sizeof value;
  getsockopt(fd, level, name, &value, &size);
  return value;
}

// Runs the whole bracket of OpenSession, Connect, Disconnect and CloseSession at three protocol
// versions and expects the same traffic from each, apart from the version number that the requests
// carry.
TEST_F(ProxyTest, SessionBracketAtSeveralVersions) {
  for (const uint32_t version : {kDSVersion30, kDSVersion51, kDSVersion90}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Set("\"session\": 48879"));
    auto proxy = Proxy(version);
    ASSERT_EQ(proxy->OpenSession(), 0);
    EXPECT_TRUE(proxy->IsKeepAliveRunning());
    EXPECT_EQ(proxy->GetConnectParams().sessionNumber, 48879);
    ASSERT_EQ(proxy->Connect(), 0);
    EXPECT_TRUE(proxy->IsConnected());
    // The sockets' keep-alive probes: after 30 s of silence, then every second.
    for (const CTcpClient* s : {&proxy->GetControlSocket(), &proxy->GetDataSocket()}) {
      EXPECT_EQ(SocketOption(s->Handle(), SOL_SOCKET, SO_KEEPALIVE), 1);
      EXPECT_EQ(SocketOption(s->Handle(), IPPROTO_TCP, TCP_KEEPIDLE), 30);
      EXPECT_EQ(SocketOption(s->Handle(), IPPROTO_TCP, TCP_KEEPINTVL), 1);
      EXPECT_EQ(SocketOption(s->Handle(), IPPROTO_TCP, TCP_NODELAY), 1);
    }
    // The data connection is closed before the session. Disconnect leaves the control connection
    // up, which the goodbye in CloseSession still needs.
    EXPECT_EQ(proxy->Disconnect(), 0);
    EXPECT_FALSE(proxy->IsConnected());
    EXPECT_EQ(proxy->CloseSession(), 0);
    EXPECT_FALSE(proxy->IsKeepAliveRunning());

    using T = std::vector<std::pair<std::string, int64_t>>;
    // Command 0x0001 is the keep-alive. One goes out on the control connection ahead of each data
    // request, so the four data requests bring four of them, while the login and the goodbye on
    // the control connection have none.
    EXPECT_EQ(Traffic(), (T{{"control", 0x0201},
                            {"control", 0x0001},
                            {"data", 0x0203},
                            {"control", 0x0001},
                            {"data", 0x0501},
                            {"control", 0x0001},
                            {"data", 0x0502},
                            {"control", 0x0001},
                            {"data", 0x0204},
                            {"control", 0x0204}}));
    const std::vector<PeerRequest> log = gPeer->Log();
    // Stops before the fixed indexes below and before the ten expected numbers are overrun.
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0].Text16("host_name"), proxy->GetLocalHostName());
    EXPECT_EQ(log[0].Text("login_text"), "operator:pass");
    EXPECT_EQ(log[0].Text("login_id"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(log[0].Text("client"), "Ostrevan");
    EXPECT_EQ(log[0].Int("login_number"), 0x1234);
    EXPECT_EQ(log[2].Int("session"), 48879);
    EXPECT_EQ(log[4].Text("data_set"), kDataSet);
    // Each request takes the next number; a data request takes its own before its keep-alive.
    const int64_t sequence[] = {0, 2, 1, 4, 3, 6, 5, 8, 7, 9};
    // The log is in order of arrival, not of numbering. The first data request takes 1 and its
    // keep-alive 2, but the keep-alive arrives first, so the log begins 0, 2, 1.
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].Int("version"), version);
      EXPECT_EQ(log[i].Int("seq"), sequence[i]) << i;
    }
  }
}

// Calls made in the wrong state and servers that cannot be reached end in the same result,
// kDSResultFailed, and a call in the wrong state sends nothing.
TEST_F(ProxyTest, MisuseAndUnreachableServersGiveMinus999) {
  auto proxy = Proxy();
  EXPECT_EQ(proxy->CloseSession(), kDSResultFailed) << "no session yet";
  EXPECT_EQ(proxy->ListFiles(*std::make_unique<CGZRFileSrvDataFileList>(nullptr, Folder())), kDSResultFailed)
      << "not connected";
  EXPECT_TRUE(gPeer->Log().empty()) << "nothing was sent";

  ASSERT_EQ(proxy->OpenSession(), 0);
  ASSERT_EQ(proxy->Connect(), 0);
  ASSERT_TRUE(gPeer->Clear());
  // A second Connect is refused without touching the connection that is already up.
  EXPECT_EQ(proxy->Connect(), kDSResultFailed) << "already connected";
  EXPECT_TRUE(gPeer->Log().empty());
  EXPECT_TRUE(proxy->IsConnected()) << "the first connection stays";
  proxy->Disconnect();
  proxy->CloseSession();

  // Each row makes the connection fail at another stage: refused by the system, at name lookup
  // (.invalid is a reserved domain that does not resolve), for want of a name, and by a port above
  // 65535, the largest there is.
  struct Case {
    const char* what;
    std::u16string host;
    int32_t port;
  } cases[] = {
      {"nobody listens", u"127.0.0.1", 1},
      {"a host that does not resolve", u"no-such-host.invalid", gPeer->controlPort()},
      {"no host", u"", gPeer->controlPort()},
      {"a port out of range", u"127.0.0.1", 70000},
  };
  for (const Case& c : cases) {
    SFileSrvConnectParams p = Params();
    p.serverHostName = c.host;
    p.controlPort = c.port;
    p.dataPort = c.port;
    CGZRFileSrvProxy bad(p);
    EXPECT_EQ(bad.OpenSession(), kDSResultFailed) << c.what;
    // The keep-alive timer may run only after a successful login; a proxy that failed must not
    // leave one behind.
    EXPECT_FALSE(bad.IsKeepAliveRunning()) << c.what;
  }
}

// The server was reached here and answered with an error, so the result is the mapped one and not
// kDSResultFailed. The control connection survives, which is why CloseSession succeeds where it
// fails on a proxy that never opened a session.
TEST_F(ProxyTest, AServerResultOfTheLoginIsMapped) {
  ASSERT_TRUE(gPeer->Script(kDSLogin, "[{\"result\": 10}]"));
  auto proxy = Proxy();
  EXPECT_EQ(proxy->OpenSession(), kDSResultNotAvailable);
  EXPECT_FALSE(proxy->IsKeepAliveRunning());
  EXPECT_EQ(proxy->CloseSession(), 0) << "the control connection stays for the goodbye";
}

TEST_F(ProxyTest, AFailedKeepAliveFailsTheNextRequestWithoutSendingIt) {
  auto proxy = Connected();
  ASSERT_TRUE(gPeer->Script(kDSKeepAlive, "[{\"close\": true}]"));
  CGZRFileSrvDataFileList list(nullptr, Folder());
  EXPECT_EQ(proxy->ListFiles(list), kDSResultFailed);
  EXPECT_FALSE(proxy->IsConnected());
  using T = std::vector<std::pair<std::string, int64_t>>;
  EXPECT_EQ(Traffic(), (T{{"control", 0x0001}})) << "the listing never went out";

  // Broken: every further request fails at once, sending nothing at all.
  EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"F.kld"), kDSResultFailed);
  // Disconnecting a broken proxy succeeds but has nothing to say to the server, so the log does
  // not grow.
  EXPECT_EQ(proxy->Disconnect(), 0);
  EXPECT_EQ(Traffic(), (T{{"control", 0x0001}}));
  EXPECT_EQ(proxy->CloseSession(), kDSResultFailed) << "the control connection went with it";

  // Rebuilt, it works again.
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(2)), kDataSet));
  // Reconnect restores both the session and the data connection; the listing right after it needs
  // no OpenSession or Connect. The same list object is used again, so the failed attempt must have
  // left it usable.
  ASSERT_TRUE(proxy->Reconnect());
  EXPECT_EQ(proxy->ListFiles(list), 0);
  EXPECT_EQ(list.GetFileCount(), 2);
}

// Drives the timers with a fake clock, so thirty seconds pass without waiting. RunDueThreadTimers
// has to be called after each step, because moving the clock alone runs nothing.
TEST_F(ProxyTest, TheKeepAliveTimerSendsEvery30SecondsWhileConnected) {
  FakeClock clock;
  ASSERT_TRUE(SetThreadTimerClock(&clock));
  {
    // The inner block destroys the proxy before the timers are counted and before the real clock
    // comes back.
    auto proxy = Proxy();
    ASSERT_EQ(proxy->OpenSession(), 0);
    ASSERT_TRUE(gPeer->Clear());
    clock.Advance(30000);
    RunDueThreadTimers();
    EXPECT_TRUE(gPeer->Log().empty()) << "no keep-alive before the data connection is up";
    ASSERT_EQ(proxy->Connect(), 0);
    ASSERT_TRUE(gPeer->Clear());
    // Checks both sides of the limit: nothing at 29,999 ms, and exactly one keep-alive one
    // millisecond later.
    clock.Advance(29999);
    RunDueThreadTimers();
    EXPECT_TRUE(gPeer->Log().empty());
    clock.Advance(1);
    RunDueThreadTimers();
    EXPECT_EQ(Requests(kDSKeepAlive, "control").size(), 1u);
    proxy->Disconnect();
    proxy->CloseSession();
  }
  EXPECT_EQ(ThreadTimerCount(), 0) << "the proxy stops its timers";
  // The fake clock is a local object, so the timers must stop using it before the function ends.
  SetThreadTimerClock(nullptr);
}

// --- Listing and information ---------------------------------------------------------------

TEST_F(ProxyTest, ListingFollowsItsContinuations) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(7)), kDataSet));
  // Seven files in replies of at most three come as 3, 3 and 1.
  ASSERT_TRUE(gPeer->Set("\"list_batch\": 3"));
  auto proxy = Connected();
  CGZRFileSrvDataFileList list(nullptr, Folder());
  ASSERT_EQ(proxy->ListFiles(list), 0);
  ASSERT_EQ(list.GetFileCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Utf16ToUtf8(list.GetFile(i)->GetName()), Numbered(7)[i].name);
  std::vector<int64_t> repeats;
  // The first request carries repeat 0 and each continuation 1, so three replies mean 0, 1, 1.
  for (const PeerRequest& r : Requests(kDSListFiles)) repeats.push_back(r.Int("repeat"));
  EXPECT_EQ(repeats, (std::vector<int64_t>{0, 1, 1}));
  EXPECT_EQ(list.GetFile(0)->GetDownloadFolder(), Folder());
}

// A listing is checked before it is used: one bad name, or a count that disagrees with the names,
// refuses the whole reply. A continued reply without any name is refused too, since following it
// could go on for ever.
TEST_F(ProxyTest, HostileListingsAreRefused) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(3)), kDataSet));
  const struct Case {
    const char* what;
    const char* actions;
    int expected;
  } cases[] = {
      {"a name that climbs out", R"([{"names": "A.kld|../evil.kld", "count": 2}])", kDSResultFailed},
      {"a name with a separator", R"([{"names": "sub/evil.kld", "count": 1}])", kDSResultFailed},
      {"a count above its names", R"([{"names": "A.kld|B.kld", "count": 3}])", kDSResultFailed},
      {"a continuation that brings nothing",
       R"([{"names": "", "count": 0, "continuation": 1}, {"names": "", "count": 0, "continuation": 1}])",
       kDSResultFailed},
      {"a server error", R"([{"result": 10}])", kDSResultNotAvailable},
  };
  for (const Case& c : cases) {
    // A new proxy for each case, so that none inherits the connection state the previous refusal
    // left.
    auto proxy = Connected();
    ASSERT_TRUE(gPeer->Script(kDSListFiles, c.actions));
    CGZRFileSrvDataFileList list(nullptr, Folder());
    EXPECT_EQ(proxy->ListFiles(list), c.expected) << c.what;
    // This is where "../evil.kld" would end up if it were joined to the download folder.
    EXPECT_FALSE(Exists(temp_.path() + "/evil.kld"));
    // The script holds a second reply for the empty continuation; a proxy that asked again would
    // show two requests here.
    EXPECT_LE(Requests(kDSListFiles).size(), 1u) << c.what << ": refused at the first reply";
  }
}

TEST_F(ProxyTest, InformationForTenThousandFilesInBatchesAnsweredInParts) {
  // One hundred sequences of one hundred files each: sequence 3 holds files 3, 103, 203 and so on.
  const std::vector<PeerFile> files = Numbered(10000, 100, 100);
  ASSERT_TRUE(gPeer->Files(FilesJson(files), kDataSet));
  // Smaller than the batches of 500 the list hands out, so that each batch needs several replies.
  ASSERT_TRUE(gPeer->Set("\"info_batch\": 200"));
  auto proxy = Connected();
  CGZRFileSrvDataFileList list(nullptr, Folder());
  ASSERT_EQ(proxy->ListFiles(list), 0);
  ASSERT_EQ(list.GetFileCount(), 10000);
  std::vector<CGZRFileSrvDataFile*> batch;
  // CollectFiles refills `batch` on each pass, and its size is the step to the next start.
  for (int start = 0; start < list.GetFileCount(); start += static_cast<int>(batch.size())) {
    list.CollectFiles(start, batch);
    ASSERT_EQ(proxy->GetFileInfos(batch), 0) << start;
  }
  // Each batch of 500 is asked for whole, then for the 300 and the 100 not yet answered.
  const std::vector<PeerRequest> asked = Requests(kDSFileInfo);
  // 10,000 files make 20 batches, and each batch takes three requests: 500 names, of which 200 are
  // answered, then 300, then 100.
  ASSERT_EQ(asked.size(), 60u);
  for (size_t i = 0; i < asked.size(); ++i) {
    const int64_t expected[] = {500, 300, 100};
    EXPECT_EQ(asked[i].Int("count"), expected[i % 3]) << i;
    EXPECT_EQ(asked[i].Int("names"), expected[i % 3]) << i;
  }
  // The second request starts at the first file not yet described, number 200, and does not repeat
  // those already answered.
  EXPECT_EQ(asked[1].Text("first_name"), "F00200.kld");
  // The step of 997 samples eleven files spread over different batches and sequences.
  for (int i = 0; i < 10000; i += 997) {
    const SFileSrvDataFileInfo& info = list.GetFile(i)->GetInfo();
    EXPECT_EQ(info.size, 100u);
    EXPECT_EQ(info.sequenceId[0], files[i].sequence);
    EXPECT_EQ(info.startTime.seconds, files[i].start);
    EXPECT_DOUBLE_EQ(info.startTime.fraction, 0.25);
    EXPECT_EQ(info.dataCount, 7u);
  }
  list.BuildSequences();
  ASSERT_EQ(list.GetSequenceCount(), 100);
  CGZRFileSrvDataFile* members[100];
  // Numbered() gives falling start times, so rising ones show that BuildSequences sorted the
  // members of the sequence.
  ASSERT_EQ(list.GetSequenceFilesAt(3, 0, 100, members), 100);
  for (int i = 1; i < 100; ++i)
    EXPECT_LT(members[i - 1]->GetInfo().startTime.seconds, members[i]->GetInfo().startTime.seconds);
}

TEST_F(ProxyTest, InformationRepliesThatGoNowhereAreRefused) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(5)), kDataSet));
  const struct Case {
    const char* what;
    const char* actions;
    int expected;
  } cases[] = {
      {"continued without describing anything", R"([{"count": 0, "continuation": 1}])", kDSResultFailed},
      {"more records than it carries", R"([{"extra_records": 1}])", kDSResultFailed},
      {"a server error", R"([{"result": 10}])", kDSResultNotAvailable},
  };
  for (const Case& c : cases) {
    auto proxy = Connected();
    CGZRFileSrvDataFileList list(nullptr, Folder());
    // GetFileInfos fills in files that a list already holds, so the listing has to come first.
    ASSERT_EQ(proxy->ListFiles(list), 0);
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Script(kDSFileInfo, c.actions));
    std::vector<CGZRFileSrvDataFile*> batch;
    list.CollectFiles(0, batch);
    EXPECT_EQ(proxy->GetFileInfos(batch), c.expected) << c.what;
    // A refused reply is not asked for again.
    EXPECT_EQ(Requests(kDSFileInfo).size(), 1u) << c.what;
    EXPECT_EQ(list.GetFile(0)->GetInfo().size, 0u) << c.what;
  }
}

// --- Downloads -----------------------------------------------------------------------------

TEST_F(ProxyTest, AThreeMiBFileComesInThreeChunks) {
  // The two files are equally long but have different seeds, so a download that mixed them up
  // would fail the comparison of contents.
  const std::vector<PeerFile> files = {{"F3.kld", 3 * kMiB, 9}, {"F3.kld.vkt", 3 * kMiB, 4}};
  ASSERT_TRUE(gPeer->Files(FilesJson(files), kDataSet));
  auto proxy = Connected();
  // Declared before the list that points to it, so it is destroyed after the list.
  CZRLocalDataFileMgr registry;
  CGZRFileSrvDataFileList list(nullptr, Folder());
  list.SetLocalFileManager(&registry);
  ASSERT_EQ(proxy->ListFiles(list), 0);
  std::vector<CGZRFileSrvDataFile*> batch;
  list.CollectFiles(0, batch);
  // Gives the listed file its size, which is why ReadListedFile needs no size request while the
  // named download does.
  ASSERT_EQ(proxy->GetFileInfos(batch), 0);
  ASSERT_TRUE(gPeer->Clear());

  // Listed, and named with a suffix: the same three requests.
  CGZRFileSrvDataFile* file = list.FindFileByName(u"F3.kld");
  ASSERT_EQ(proxy->ReadListedFile(*file), 0);
  ASSERT_EQ(proxy->DownloadFileByName(Folder(), u"F3.kld", u".vkt"), 0);
  const std::vector<PeerRequest> chunks = Requests(kDSReadChunk, "data");
  ASSERT_EQ(chunks.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(chunks[i].Int("first"), static_cast<int64_t>((i % 3) * kMiB));
    EXPECT_EQ(chunks[i].Int("last"), static_cast<int64_t>(3 * kMiB - 1));
    EXPECT_EQ(chunks[i].Text("name"), i < 3 ? "F3.kld" : "F3.kld.vkt");
  }
  EXPECT_EQ(Requests(kDSFileSize).size(), 1u) << "only the named download asks the size";
  EXPECT_TRUE(HoldsPeerBytes(LocalPath("F3.kld"), 9, 3 * kMiB));
  EXPECT_TRUE(HoldsPeerBytes(LocalPath("F3.kld.vkt"), 4, 3 * kMiB));
  // Reading through the list also enters the copy in the registry, where it matches the
  // information the server gave.
  EXPECT_TRUE(registry.Matches(Utf8ToUtf16(LocalPath("F3.kld")), file->GetInfo()));

  // A copy that is complete already is not asked for again.
  ASSERT_TRUE(gPeer->Clear());
  EXPECT_EQ(proxy->ReadListedFile(*file), 0);
  EXPECT_TRUE(gPeer->Log().empty());
}

TEST_F(ProxyTest, NamedDownloadsOfEmptyMissingAndUnsafeFiles) {
  ASSERT_TRUE(gPeer->Files(FilesJson({{"empty.tkt", 0, 1}}), kDataSet));
  auto proxy = Connected();
  EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"empty.tkt"), 0);
  EXPECT_FALSE(Exists(LocalPath("empty.tkt"))) << "a file of size 0 makes no local file";
  EXPECT_TRUE(Requests(kDSReadChunk).empty());
  EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"default.tkt"), kDSResultNotAvailable);
  EXPECT_FALSE(Exists(LocalPath("default.tkt")));
  ASSERT_TRUE(gPeer->Clear());
  // Path parts, a bare ".." and a control character are refused in a name before it goes to the
  // server or becomes part of a local path.
  for (const char16_t* name : {u"../default.tkt", u"a/b.tkt", u"..", u"x\u0007.tkt"})
    EXPECT_EQ(proxy->DownloadFileByName(Folder(), name), kDSResultFailed) << Utf16ToUtf8(name);
  // The name alone would pass here; it is the suffix that climbs out, so the check has to cover
  // both.
  EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"view", u"/../../x"), kDSResultFailed);
  EXPECT_TRUE(gPeer->Log().empty()) << "refused before anything was asked";
  EXPECT_TRUE(proxy->IsConnected());
}

TEST_F(ProxyTest, ATransferThatGoesWrongLeavesNoCopy) {
  // 5,000 bytes in chunks of at most 2,000.
  ASSERT_TRUE(gPeer->Files(FilesJson({{"F.kld", 5000, 2}}), kDataSet));
  // An empty action serves the chunk normally, so "{}" moves the fault to the second chunk, which
  // should begin at 2000. The last valid offset is 4999, which makes a chunk ending at 5000 one
  // byte too long.
  const struct Case {
    const char* what;
    const char* actions;
    int expected;
  } cases[] = {
      {"a chunk from elsewhere", R"([{}, {"chunk_first": 5}])", kDSResultFailed},
      {"a chunk past the range", R"([{"chunk_last": 5000}])", kDSResultFailed},
      {"fewer bytes than the chunk claims", R"([{}, {"chunk_bytes": 1000}])", kDSResultFailed},
      {"a server error on the second chunk", R"([{}, {"result": 10}])", kDSResultNotAvailable},
      {"a connection closed mid-way", R"([{}, {"cut": 4000}])", kDSResultFailed},
  };
  for (const Case& c : cases) {
    auto proxy = Connected();
    ASSERT_TRUE(gPeer->Set("\"chunk_limit\": 2000"));
    CGZRFileSrvDataFileList list(nullptr, Folder());
    ASSERT_EQ(proxy->ListFiles(list), 0);
    CGZRFileSrvDataFile* file = list.GetFile(0);
    // Stands in for GetFileInfos: a listed file starts with size 0, and the read needs the real
    // one to know its range.
    file->MutableInfo().size = 5000;
    ASSERT_TRUE(gPeer->Script(kDSReadChunk, c.actions));
    EXPECT_EQ(proxy->ReadListedFile(*file), c.expected) << c.what;
    // The first chunk arrived intact in four of the five cases, so this shows that a partial copy
    // is removed and not left looking like a finished one.
    EXPECT_FALSE(Exists(LocalPath("F.kld"))) << c.what;
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Script(kDSReadChunk, c.actions));
    // Repeats the case by name, but only where the first failure left the connection up; a proxy
    // whose connection is gone would fail without sending anything.
    if (proxy->IsConnected()) {
      EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"F.kld"), c.expected) << c.what;
      EXPECT_FALSE(Exists(LocalPath("F.kld"))) << c.what;
    }
    ASSERT_TRUE(gPeer->Clear());
  }
}

TEST_F(ProxyTest, AnAnnouncedSizeWithoutRoomIsRefusedBeforeTheFirstChunk) {
  // Far beyond any disk, yet still a positive number in a signed 64-bit integer, so the refusal
  // does not come from a sign change.
  const uint64_t huge = uint64_t{1} << 62;
  const struct Case {
    const char* what;
    uint64_t size;
    bool byName;  // the size answer of a named download, else the information record
  } cases[] = {
      {"a listed file of 2^62 bytes", huge, false},
      {"a settings file of 2^62 bytes", huge, true},
      {"a settings file one byte above its layout", kSettingFileMaxSize + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name matters for the last case: the limit of kSettingFileMaxSize is tested on
    // "default.tkt", a settings file.
    const std::string name = c.byName ? "default.tkt" : "F.kld";
    ASSERT_TRUE(gPeer->Files(FilesJson({{name, c.size, 2}}), kDataSet));
    auto proxy = Connected();
    if (c.byName) {
      EXPECT_EQ(proxy->DownloadFileByName(Folder(), Utf8ToUtf16(name)), kDSResultFailed);
    } else {
      CGZRFileSrvDataFileList list(nullptr, Folder());
      ASSERT_EQ(proxy->ListFiles(list), 0);
      std::vector<CGZRFileSrvDataFile*> batch;
      list.CollectFiles(0, batch);
      ASSERT_EQ(proxy->GetFileInfos(batch), 0);
      // The information record itself is accepted and stored unchanged; it is the read that
      // refuses it.
      ASSERT_EQ(list.GetFile(0)->GetInfo().size, c.size);
      EXPECT_EQ(proxy->ReadListedFile(*list.GetFile(0)), kDSResultFailed);
    }
    EXPECT_TRUE(Requests(kDSReadChunk).empty());
    EXPECT_FALSE(Exists(LocalPath(name)));
    EXPECT_TRUE(proxy->IsConnected()) << "nothing was asked, so the stream is still in step";
    ASSERT_TRUE(gPeer->Clear());
  }
}

// The target of the link must keep its contents, and the link must give way to a regular file that
// only its owner can read and write.
TEST_F(ProxyTest, ALinkPlantedWhereACopyGoesIsReplacedNotFollowed) {
  ASSERT_TRUE(gPeer->Files(FilesJson({{"F.kld", 5000, 3}}), kDataSet));
  // Beside the download folder, not in it, so a write that followed the link would change a file
  // outside.
  const std::string outside = temp_.path() + "/outside";
  std::ofstream(outside) << "precious";
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  ASSERT_EQ(symlink(outside.c_str(), LocalPath("F.kld").c_str()), 0);
  auto proxy = Connected();
  EXPECT_EQ(proxy->DownloadFileByName(Folder(), u"F.kld"), 0);
  EXPECT_EQ(ReadAll(outside), "precious");
  EXPECT_TRUE(HoldsPeerBytes(LocalPath("F.kld"), 3, 5000));
  struct stat st;
  // lstat is needed here: stat would follow a link that was still there and report its target as a
  // regular file.
  ASSERT_EQ(lstat(LocalPath("F.kld").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// --- Logging files -------------------------------------------------------------------------

TEST_F(ProxyTest, ALoggingFileIsLocatedDescribedAndReadWithProgress) {
  // 2,097,275 bytes. In chunks of 524,288 that is four full ones and a fifth of 123 bytes.
  const uint64_t size = 2 * kMiB + 123;
  ASSERT_TRUE(gPeer->Files(FilesJson({{"L0001.kld", size, 5}}), kDataSet));
  // In a raw string the doubled backslashes reach the JSON as written, where each pair means one
  // backslash.
  ASSERT_TRUE(gPeer->Set(R"("logging_path": "D:\\Logging\\Set01\\L0001.kld", "second_value": 3, )"
                         R"("chunk_limit": 524288)"));
  test::FakeProgressDialog dialog;
  const std::string subfolder = folder_ + "/{LOGGING}";
  CGZRFileDownloadMgr mgr(nullptr, 1, Folder(), Utf8ToUtf16(subfolder));
  mgr.SetConnectParams(Params());
  const DSGuid id1 = GuidFromHex("0102030405060708090a0b0c0d0e0f10");
  const DSGuid id2 = GuidFromHex("f1f2f3f4f5f6f7f8f9fafbfcfdfeff00");
  mgr.SetLoggingIds(id1, id2, 17, -3);
  std::u16string name;
  ASSERT_EQ(mgr.DownloadLoggingFile(name), 0);
  // Only the last part of the server's path becomes the local name, while the requests below go on
  // using the full path.
  EXPECT_EQ(name, u"L0001.kld");
  EXPECT_TRUE(HoldsPeerBytes(subfolder + "/L0001.kld", 5, size));

  const std::vector<PeerRequest> locate = Requests(kDSLocateLoggingFile);
  ASSERT_EQ(locate.size(), 1u);
  EXPECT_EQ(locate[0].Text("data_set"), kDataSet);
  EXPECT_EQ(locate[0].Int("number1"), 17);
  EXPECT_EQ(locate[0].Int("number2"), -3);
  EXPECT_EQ(locate[0].Text("id1"), Hex(id1));
  EXPECT_EQ(locate[0].Text("id2"), Hex(id2));
  const std::vector<PeerRequest> info = Requests(kDSLoggingFileInfo);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].Text("path"), "D:\\Logging\\Set01\\L0001.kld");
  const std::vector<PeerRequest> chunks = Requests(kDSReadLoggingChunk);
  ASSERT_EQ(chunks.size(), 5u);
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].Text("name"), "D:\\Logging\\Set01\\L0001.kld");
    EXPECT_EQ(chunks[i].Int("first"), static_cast<int64_t>(i * 524288));
    EXPECT_EQ(chunks[i].Int("last"), static_cast<int64_t>(size - 1));
    EXPECT_EQ(chunks[i].Int("marker"), 1);
  }

  // The proxy's dialog: "Wait", no cancel, a position that only rises, up to the last offset.
  ASSERT_TRUE(dialog.WaitAllClosed()) << "the dialog closes by itself";
  EXPECT_EQ(dialog.DialogCount(), 1);
  const std::vector<test::ProgressSnapshot> seen = dialog.Snapshots();
  ASSERT_FALSE(seen.empty());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].title, u"Wait");
    EXPECT_FALSE(seen[i].canCancel);
    EXPECT_EQ(seen[i].maximum, static_cast<double>(size - 1));
    // Equal positions are allowed, because two snapshots may fall between two updates.
    if (i) {
      EXPECT_GE(seen[i].position, seen[i - 1].position);
    }
  }
  EXPECT_EQ(seen.back().position, static_cast<double>(size - 1));
  EXPECT_EQ(mgr.GetProxy()->IsDialogReleased(), 1);
}

// The located path is judged before anything else is asked: neither its information nor its data
// is requested once the answer is "not available" or the last part is no usable file name.
TEST_F(ProxyTest, ALoggingFileThatIsNotAvailableOrNamedUnsafely) {
  ASSERT_TRUE(gPeer->Files(FilesJson({{"L0001.kld", 1000, 5}}), kDataSet));
  const struct Case {
    const char* what;
    const char* set;
    int expected;
  } cases[] = {
      {"not available", R"("availability": 2, "logging_path": "")", kDSResultNotAvailable},
      {"a path whose name climbs out", R"("availability": 0, "logging_path": "D:\\x\\..")", kDSResultFailed},
      {"a path without a name", R"("availability": 0, "logging_path": "D:\\x\\")", kDSResultFailed},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Set(c.set));
    CGZRFileDownloadMgr mgr(nullptr, 1, Folder(), Utf8ToUtf16(folder_ + "/sub"));
    mgr.SetConnectParams(Params());
    mgr.SetLoggingIds(GuidFromHex("01"), {}, 1, 2);
    // A value no download would give, to show that a failure leaves the caller's string as it was.
    std::u16string name = u"unchanged";
    EXPECT_EQ(mgr.DownloadLoggingFile(name), c.expected) << c.what;
    EXPECT_EQ(name, u"unchanged");
    EXPECT_TRUE(Requests(kDSLoggingFileInfo).empty()) << c.what;
    EXPECT_TRUE(Requests(kDSReadLoggingChunk).empty()) << c.what;
  }
}

// Splits the logging download in two: PrepareLoggingFile locates and describes the file, and
// ReadPreparedLoggingFile fetches it. The second step fails until the first has succeeded.
TEST_F(ProxyTest, APreparedLoggingFileIsReadOnRequest) {
  ASSERT_TRUE(gPeer->Files(FilesJson({{"L7.kld", 70000, 8}}), kDataSet));
  ASSERT_TRUE(gPeer->Set(R"("availability": 0, "logging_path": "E:\\Log\\L7.kld")"));
  CGZRFileDownloadMgr mgr(nullptr, 1, Folder(), Utf8ToUtf16(folder_ + "/rec"));
  mgr.SetConnectParams(Params());
  mgr.SetLoggingIds(GuidFromHex("99"), {}, 4, 5);
  EXPECT_EQ(mgr.ReadPreparedLoggingFile(), kDSResultFailed) << "nothing prepared";
  CGZRFileSrvDataFile* file = nullptr;
  uint32_t availability = 9;
  // Passed to PrepareLoggingFile itself. The request has to carry this one, not the zero
  // identifier given to SetLoggingIds.
  const DSGuid second = GuidFromHex("abcdef");
  ASSERT_EQ(mgr.PrepareLoggingFile(second, file, availability), 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(availability, 0u);
  EXPECT_EQ(file->GetInfo().size, 70000u);
  // The folder keeps its final separator, so folder and name put together give the server's path
  // again.
  EXPECT_EQ(file->GetServerFolder(), u"E:\\Log\\");
  EXPECT_EQ(Requests(kDSLocateLoggingFile)[0].Text("id2"), Hex(second));
  ASSERT_EQ(mgr.ReadPreparedLoggingFile(), 0);
  EXPECT_TRUE(HoldsPeerBytes(folder_ + "/rec/L7.kld", 8, 70000));
}

// --- Upload --------------------------------------------------------------------------------

TEST_F(ProxyTest, AnUploadGoesInChunksOfOneMiB) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  const std::string path = LocalPath("display.vkt");
  std::string bytes(2 * kMiB + 1000, '\0');
  // The low byte of i * 7 repeats every 256 bytes; adding i >> 11 shifts the pattern by one every
  // 2,048, so neighbouring blocks of that size differ in the digest's input.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 11));
  std::ofstream(path, std::ios::binary) << bytes;
  auto proxy = Connected();
  ASSERT_EQ(proxy->UploadFile(Utf8ToUtf16(path)), 0);
  const std::vector<PeerRequest> sent = Requests(kDSWriteChunk);
  ASSERT_EQ(sent.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].Text("name"), "display.vkt");
    EXPECT_EQ(sent[i].Int("first"), static_cast<int64_t>(i * kMiB));
    // Only the last chunk is flagged, which marks the end of the upload. The 1,000 bytes left
    // after two full MiB are the third chunk.
    EXPECT_EQ(sent[i].Int("flag"), i == 2 ? 1 : 0);
  }
  EXPECT_EQ(sent[2].Int("bytes"), 1000);
  const Md5Value md5 = Md5Digest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  char hex[33];
  // Each call writes two digits and a zero, and the next call overwrites that zero. The last one
  // lands in hex[32], which is why the buffer has 33 bytes.
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", md5[i]);
  EXPECT_EQ(gPeer->Command(R"({"cmd": "upload", "name": "display.vkt"})"),
            "ok size=" + std::to_string(bytes.size()) + " md5=" + hex);

  ASSERT_TRUE(gPeer->Clear());
  ASSERT_TRUE(gPeer->Script(kDSWriteChunk, R"([{"result": 6}])"));
  EXPECT_EQ(proxy->UploadFile(Utf8ToUtf16(path)), -2) << "the server's refusal, at once";
  EXPECT_EQ(Requests(kDSWriteChunk).size(), 1u);
  ASSERT_TRUE(gPeer->Clear());
  // A local file that cannot be read is found out before the first chunk is sent.
  EXPECT_EQ(proxy->UploadFile(Utf8ToUtf16(LocalPath("missing.vkt"))), kDSResultFailed);
  EXPECT_TRUE(Requests(kDSWriteChunk).empty());
}

// --- The download manager ------------------------------------------------------------------

SOpenFileInfoEntry Entry(const std::vector<std::string>& names, int64_t version) {
  SOpenFileInfoEntry e;
  e.blockCount = names.size();
  e.versionValue = version;
  // The zeros left behind a name mark its end within the block.
  e.blocks.assign(names.size() * kOpenFileInfoBlockSize, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::u16string n = Utf8ToUtf16(names[i]);
    for (size_t u = 0; u < n.size(); ++u) {
      e.blocks[i * kOpenFileInfoBlockSize + 2 * u] = static_cast<uint8_t>(n[u]);
      e.blocks[i * kOpenFileInfoBlockSize + 2 * u + 1] = static_cast<uint8_t>(n[u] >> 8);
    }
  }
  return e;
}

// The same names that Numbered(n) registers, so an entry made from them finds its files in the
// listing.
std::vector<std::string> FirstNames(size_t n) {
  std::vector<std::string> names;
  for (const PeerFile& f : Numbered(n)) names.push_back(f.name);
  return names;
}

TEST_F(ProxyTest, AnEntryShowsProgressByItsVersionValue) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(3, 3000)), kDataSet));
  // The limit and the value just above it: the dialog appears only for versions greater than
  // 0x500000.
  for (const int64_t version : {int64_t{0x500000}, int64_t{0x500001}}) {
    test::FakeProgressDialog dialog;
    CGZRFileDownloadMgr mgr(nullptr, 1, Folder());
    mgr.SetConnectParams(Params());
    // Starts with the opposite of the expected value, so that the check proves the call has set
    // it.
    bool cancelled = true;
    ASSERT_EQ(mgr.DownloadEntry(Entry(FirstNames(3), version), cancelled), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(mgr.ShowsProgress(), version > 0x500000);
    // The snapshots and the count are read only once the dialog has finished, so they cannot
    // change underneath the checks.
    ASSERT_TRUE(dialog.WaitAllClosed());
    EXPECT_EQ(dialog.DialogCount(), version > 0x500000 ? 1 : 0) << version;
    for (const test::ProgressSnapshot& s : dialog.Snapshots()) {
      EXPECT_EQ(s.title, u"Downloading...");
      EXPECT_EQ(s.maximum, 3);
      EXPECT_TRUE(s.canCancel);
    }
    for (size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(HoldsPeerBytes(LocalPath(Numbered(3)[i].name), static_cast<uint32_t>(i + 1), 3000));
    EXPECT_EQ(mgr.GetRegistry().Count(), 3u);
    EXPECT_EQ(mgr.GetFileList()->GetSequenceCount(), 1);
    EXPECT_EQ(mgr.GetFileList()->GetParent(), &mgr);
    // Settings files first: "default.tkt", then each data file's own.
    const std::vector<PeerRequest> sizes = Requests(kDSFileSize);
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0].Text("name"), "default.tkt");
    EXPECT_EQ(sizes[1].Text("name"), "F00000.kld.vkt");
    ASSERT_TRUE(gPeer->Clear());
    // Removes the copies, so that the second round has to fetch the files itself.
    DeleteFolderTree(Folder().c_str());
  }
}

TEST_F(ProxyTest, CancellingAfterTheSecondOfFiveFilesStopsBeforeTheThird) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(5, 2000)), kDataSet));
  // The second file's data is held back until the dialog has pressed cancel.
  ASSERT_TRUE(gPeer->Script(kDSReadChunk, R"([{}, {"hold": true}])"));
  test::FakeProgressDialog dialog;
  // When the dialog shows the second file's name, it presses cancel and then releases the held
  // data. This fixes the order, so the cancel is always in place before the second file completes.
  dialog.CancelWhen([](const test::ProgressSnapshot& s) { return s.message == u"F00001.kld"; },
                    [] { gPeer->Command(R"({"cmd": "release"})"); });
  CGZRFileDownloadMgr mgr(nullptr, 1, Folder());
  mgr.SetConnectParams(Params());
  bool cancelled = false;
  // Cancelling is not an error: the result stays 0, and only the flag tells the caller.
  EXPECT_EQ(mgr.DownloadEntry(Entry(FirstNames(5), 0x500001), cancelled), 0);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(dialog.CancelCount(), 1);
  std::vector<std::string> fetched;
  for (const PeerRequest& r : Requests(kDSReadChunk)) fetched.push_back(r.Text("name"));
  // The file in transfer when cancel is pressed is finished and kept; the manager stops before it
  // asks for the next one.
  EXPECT_EQ(fetched, (std::vector<std::string>{"F00000.kld", "F00001.kld"}));
  EXPECT_TRUE(Exists(LocalPath("F00001.kld")));
  EXPECT_FALSE(Exists(LocalPath("F00002.kld")));
  ASSERT_TRUE(dialog.WaitAllClosed());
}

// Only the server's result 10, not available, is tolerated for a settings file. Another error ends
// the entry before the data file is fetched and is returned mapped: 6 gives -2 and 12 gives -8.
TEST_F(ProxyTest, SettingsFilesThatAreMissingDoNotStopTheDataFile) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(1, 500)), kDataSet));
  const struct Case {
    const char* what;
    const char* sizeActions;  // the answers to "default.tkt" and "F00000.kld.vkt"
    int expected;
    bool dataFile;
  } cases[] = {
      {"both missing", R"([{"result": 10}, {"result": 10}])", 0, true},
      {"default.tkt refused otherwise", R"([{"result": 6}])", -2, false},
      {"the display settings refused otherwise", R"([{"result": 10}, {"result": 12}])", -8, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Script(kDSFileSize, c.sizeActions));
    CGZRFileDownloadMgr mgr(nullptr, 1, Folder());
    mgr.SetConnectParams(Params());
    bool cancelled = false;
    EXPECT_EQ(mgr.DownloadEntry(Entry(FirstNames(1), 0x500000), cancelled), c.expected) << c.what;
    EXPECT_EQ(Exists(LocalPath("F00000.kld")), c.dataFile) << c.what;
    EXPECT_EQ(Requests(kDSReadChunk).size(), c.dataFile ? 1u : 0u) << c.what;
    // The session is closed with a goodbye whether the entry succeeded or failed.
    EXPECT_EQ(Requests(kDSGoodbye, "control").size(), 1u) << c.what << ": the bracket closes";
    // The first case leaves F00000.kld behind, and the next ones check that it does not exist.
    DeleteFolderTree(Folder().c_str());
  }
}

TEST_F(ProxyTest, AnEntryWhoseFileIsNotListedFailsAfterTheDefaultSettings) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(2)), kDataSet));
  CGZRFileDownloadMgr mgr(nullptr, 1, Folder());
  mgr.SetConnectParams(Params());
  bool cancelled = false;
  // The missing file comes first and F00000.kld, which is listed, second. The failure ends the
  // entry, so the second one is not fetched either.
  EXPECT_EQ(mgr.DownloadEntry(Entry({"missing.kld", "F00000.kld"}, 0x500000), cancelled), kDSResultFailed);
  const std::vector<PeerRequest> sizes = Requests(kDSFileSize);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].Text("name"), "default.tkt");
  EXPECT_TRUE(Requests(kDSReadChunk).empty());
}

// DownloadEntry creates the manager's proxy. Refreshing the list, reading a listed file and
// uploading settings all work through that proxy, so before the first download they fail without
// sending anything.
TEST_F(ProxyTest, LaterOperationsUseTheProxyOfTheFirstDownload) {
  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(2, 800)), kDataSet));
  CGZRFileDownloadMgr mgr(nullptr, 1, Folder());
  mgr.SetConnectParams(Params());
  EXPECT_EQ(mgr.UpdateFileList(), kDSResultFailed) << "no proxy yet";
  EXPECT_EQ(mgr.DownloadListedFile(u"F00001.kld", true), kDSResultFailed);
  EXPECT_EQ(mgr.UploadSettingsFile(u"/nonexistent"), kDSResultFailed);
  EXPECT_TRUE(gPeer->Log().empty());
  bool cancelled = false;
  ASSERT_EQ(mgr.DownloadEntry(Entry({"F00000.kld"}, 0), cancelled), 0);
  // Used only as an address in a failure message. UpdateFileList replaces the list, so the pointer
  // must not be followed after that.
  CGZRFileSrvDataFileList* first = mgr.GetFileList();

  ASSERT_TRUE(gPeer->Files(FilesJson(Numbered(3, 800)), kDataSet));
  ASSERT_EQ(mgr.UpdateFileList(), 0);
  EXPECT_EQ(mgr.GetFileList()->GetFileCount(), 3);
  // Lists are children of the manager, so a count of one shows that a refresh does not pile them
  // up.
  EXPECT_EQ(mgr.CountChildrenByClass(&CGZRFileSrvDataFileList::kClassDesc), 1)
      << "the new list replaced the old one (" << first << ")";
  ASSERT_TRUE(gPeer->Clear());
  ASSERT_EQ(mgr.DownloadListedFile(u"F00002.kld", true), 0);
  EXPECT_TRUE(HoldsPeerBytes(LocalPath("F00002.kld"), 3, 800));
  std::vector<std::string> sized;
  for (const PeerRequest& r : Requests(kDSFileSize)) sized.push_back(r.Text("name"));
  // The file's own settings are asked for before "default.tkt" here, the reverse of the order in
  // DownloadEntry.
  EXPECT_EQ(sized, (std::vector<std::string>{"F00002.kld.vkt", "default.tkt"}));
  EXPECT_EQ(mgr.DownloadListedFile(u"F00009.kld", true), kDSResultFailed) << "not listed";

  // A refresh that fails keeps the list there was.
  ASSERT_TRUE(gPeer->Script(kDSListFiles, R"([{"result": 10}])"));
  EXPECT_EQ(mgr.UpdateFileList(), kDSResultNotAvailable);
  EXPECT_EQ(mgr.GetFileList()->GetFileCount(), 3);

  const std::string settings = LocalPath("mine.vkt");
  // The folder exists by now because the downloads above created it.
  std::ofstream(settings) << "settings";
  ASSERT_TRUE(gPeer->Clear());
  EXPECT_EQ(mgr.UploadSettingsFile(Utf8ToUtf16(settings)), 0);
  EXPECT_EQ(Requests(kDSWriteChunk).size(), 1u);
  EXPECT_EQ(mgr.GetDataSetId(), GuidFromHex(kDataSet));
  EXPECT_EQ(mgr.GetTitleText(), u"127.0.0.1 : ");
}

}  // namespace
}  // namespace ost
