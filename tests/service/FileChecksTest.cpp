/*
 * Covers the checks that decide whether a file can be taken up: by its name, by the device model
 * inside it and by whether it is still being written. The name tests run over tables and need no
 * disk. ModelTest writes small sample files to a temporary folder, because the model and the
 * readiness of a file can be learned only from a real one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "service/FileChecks.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::W;

TEST(FileChecks, ExtensionsKindsAndDeviceKinds) {
  struct Case {
    const char16_t* name;
    uint32_t group;
    int fileKind;  // -1: none
  };
  // The extension is compared without regard to letter case, as `a.TSD` shows, and the last one
  // counts, so `a.tsd.tmp` belongs to no group.
  const Case cases[] = {
      {u"a.tev", kDeviceKindTq, 0}, {u"a.tds", kDeviceKindTq, 0}, {u"a.tse", kDeviceKindTq, 0},
      {u"a.tsd", kDeviceKindTq, 0}, {u"a.TSD", kDeviceKindTq, 0}, {u"a.tre", kDeviceKindTq, 1},
      {u"a.tmn", kDeviceKindTq, 2}, {u"a.kae", kDeviceKindKt, 0}, {u"a.kad", kDeviceKindKt, 0},
      {u"a.kse", kDeviceKindKt, 0}, {u"a.ksd", kDeviceKindKt, 0}, {u"a.kar", kDeviceKindKt, 1},
      {u"a.kam", kDeviceKindKt, 2}, {u"a.yxe", kDeviceKindZy, 0}, {u"a.txt", 0, -1},
      {u"~apcache.apc", 0, -1},     {u"noextension", 0, -1},      {u"a.tsd.tmp", 0, -1},
  };
  for (const auto& c : cases) {
    const CString path = CString(u"/data/") + c.name;
    EXPECT_EQ(ExtensionGroupOf(path), c.group) << test::N(path);
    // Kind 3 fits none of the names, and -1 equals no kind, so a name without a group must be
    // refused for all four.
    for (uint32_t kind = 0; kind < 4; ++kind) {
      SAPTaskSetting record;
      record.FileKind = kind;
      // With 7 the three device kinds are all let through, so the result depends on the file kind
      // alone. The record below does the reverse and leaves one device kind.
      record.DeviceKinds = 7;
      EXPECT_EQ(MatchesFileKind(path, record), c.fileKind == static_cast<int>(kind)) << test::N(path) << " " << kind;
    }
    SAPTaskSetting onlyZy;
    onlyZy.DeviceKinds = kDeviceKindZy;
    EXPECT_EQ(MatchesDeviceKinds(path, onlyZy), c.group == kDeviceKindZy) << test::N(path);
  }
}

TEST(FileChecks, NamesThatAreNotTextAndTheirEscapedForm) {
  struct Case {
    std::string name;
    bool text;
    std::string escaped;
  } cases[] = {
      {"a.tsd", true, "a.tsd"},
      {"\xe6\x97\xa5\xe6\x9c\xac.tsd", true, "\xe6\x97\xa5\xe6\x9c\xac.tsd"},  // two CJK characters
      {"\xf0\x9f\x98\x80.tsd", true, "\xf0\x9f\x98\x80.tsd"},                  // beyond the BMP
      {"back\\slash.tsd", true, "back\\\\slash.tsd"},                          // doubled, so escapes stay apart
      {"bad\xff.tsd", false, "bad\\xff.tsd"},
      {"cut\xe2\x82.tsd", false, "cut\\xe2\\x82.tsd"},                    // a sequence cut short
      {"over\xc0\xaf.tsd", false, "over\\xc0\\xaf.tsd"},                  // an overlong '/'
      {"sur\xed\xa0\x80.tsd", false, "sur\\xed\\xa0\\x80.tsd"},           // a surrogate
      {"big\xf4\x90\x80\x80.tsd", false, "big\\xf4\\x90\\x80\\x80.tsd"},  // above U+10FFFF
      {"end\xc3", false, "end\\xc3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8Name(c.name), c.text) << c.escaped;
    // Escaping can change a valid name too. Because a real backslash is doubled, a name that
    // contains the characters `\xff` cannot be confused with one that contains the byte.
    EXPECT_EQ(test::N(EscapedName(c.name)), c.escaped);
  }
}

TEST(FileChecks, SecondFieldOfALine) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Model\tKT2000", u"KT2000"}, {u"Model\tHB1000\tmore", u"HB1000"}, {u"Model", u""}, {u"Model\t", u""}};
  for (const auto& [line, field] : cases) {
    // The old text shows that GetField overwrites its output even when there is no second field.
    // An absent field and an empty one both come back empty.
    CString out = u"stale";
    CPSRMTSVRecord(line).GetField(out);
    EXPECT_EQ(out, field) << test::N(line);
  }
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // Writes a binary data file that differs from the sample image in its model code.
  CString Kta(const std::string& name, uint32_t modelCode) {
    test::KtaImagePlan plan = test::SampleKtaImage(false);
    plan.modelCode = modelCode;
    const std::vector<uint8_t> bytes = test::BuildKtaImage(plan).bytes;
    const std::string path = folder_.path() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return W(path);
  }
  CString Text(const std::string& name, const std::string& content) {
    const std::string path = folder_.path() + "/" + name;
    test::WriteFile(path, content);
    return W(path);
  }
  test::TempFolder folder_{"model"};
};

TEST_F(ModelTest, KtFamilyFilesByTheirModel) {
  struct Case {
    const char* what;
    CString path;
    bool accepted;
    const char16_t* model;
  };
  // A model that cannot be read does not refuse a file: it is accepted with an empty model.
  // Refused are KT files with a readable model that is not supported, and unknown extensions. The
  // comparison ignores letter case, but the model is returned as written, as `kt1000n` shows. A
  // null model marks files for which ReadDeviceModel is not called.
  const Case cases[] = {
      {"KT2000 data file", Kta("a.kad", 0x10022), true, u"KT2000"},
      {"RZ1000 data file", Kta("b.kad", 0x10031), false, u"RZ1000"},
      {"unreadable data file", Text("c.kad", "not a recorder file"), true, u""},
      {"report of an HB1000", Text("d.kar", "QOMB\r\nReport Data\tVersion 1\r\nModel\tHB1000\r\n"), true, u"HB1000"},
      {"report of a KT100", Text("e.kar", "QOMB\r\nReport Data\tVersion 1\r\nModel\tKT100\r\n"), false, u"KT100"},
      {"report whose model line has no tab", Text("f.kar", "QOMB\r\nReport Data\tVersion 1\r\nModel\r\n"), true, u""},
      {"model in lower case", Text("g.kam", "QOMB\r\nManual Sample Data\tV\r\nModel\tkt1000n\r\n"), true, u"kt1000n"},
      {"a TQ file is not read", Text("h.tsd", "anything"), true, nullptr},
      {"a Zy file is not read", Text("i.yxe", "anything"), true, nullptr},
      {"another extension", Text("j.csv", "anything"), false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAcceptedFileKind(c.path), c.accepted) << c.what;
    if (!c.model) continue;
    CString model;
    ReadDeviceModel(c.path, model);
    EXPECT_EQ(model, c.model) << c.what;
  }
}

TEST_F(ModelTest, AFileOpenForWritingIsNotReady) {
  const CString path = Text("w.tsd", "partial");
  // The descriptor stays open during the check; an open writer, not the content or the size, is
  // what makes the file not ready.
  const int writer = ::open(test::N(path).c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(writer, 0);
  int error = 0;
  EXPECT_FALSE(IsFileReady(path, &error));
  EXPECT_EQ(error, kOpenErrorSharing);
  const int reader = ::open(test::N(path).c_str(), O_RDONLY);
  ::close(writer);
  EXPECT_TRUE(IsFileReady(path)) << "readers do not hold a file back";
  ::close(reader);
  // The same variable serves several failures, so each of them has to set its own code: missing,
  // then a folder.
  EXPECT_FALSE(IsFileReady(W(folder_.path() + "/missing.tsd"), &error));
  EXPECT_EQ(error, kOpenErrorNotFound);
  EXPECT_FALSE(IsFileReady(W(folder_.path()), &error)) << "a folder is not a file";
  EXPECT_EQ(error, kOpenErrorAccessDenied);
}

TEST_F(ModelTest, ASocketOrAPipeNamedAsADataFileIsRefusedAsNotAFile) {
  // Before, a socket gave the general failure 31, the number of an input/output error.
  const std::string socketPath = folder_.path() + "/s.tsd";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // `sun_path` is a short fixed array. The strict comparison leaves room for the terminating zero,
  // which comes from the zeroed structure because copy() adds none.
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's name in the folder; no listener is needed.
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  const std::string pipePath = folder_.path() + "/p.tsd";
  // A plain open of a pipe for reading waits until a writer comes. There is none here, so a check
  // that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
  for (const std::string& path : {socketPath, pipePath}) {
    int error = 0;
    EXPECT_FALSE(IsFileReady(W(path), &error)) << path;
    EXPECT_EQ(error, kOpenErrorAccessDenied) << path;
  }
  ::close(s);
}

}  // namespace
}  // namespace ost
