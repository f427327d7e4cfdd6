// The TLOG settings file: its bytes as Python's struct module reads them, the round trip, the
// body versions and older forms it takes and those it passes over, the path limit, and a write
// that fails at any step of the file layer leaving the old file as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ByteView.h"
#include "platform/TextCodec.h"
#include "tlog/KtTLogSettingsFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Serves both directions: Write takes `values` from it and Read puts the decoded settings there.
// `applied` counts the deliveries, which tells a refused file (0) from one whose settings happen
// to equal what the document already held.
class FakeDocument : public ITLogSettingsDocument {
 public:
  STLogSettings FillSettingsBody() const override { return values; }
  void ApplySettings(const STLogSettings& s) override {
    values = s;
    ++applied;
  }
  STLogSettings values;
  int applied = 0;
};

// Neighbouring fields mostly differ, and the print flags follow no regular pattern, so a shifted
// or swapped field shows up in a comparison. The comment mixes ASCII, a Latin-1 sign and two CJK
// characters to exercise the UTF-16 text. `version` keeps its default.
STLogSettings Sample() {
  STLogSettings s;
  s.channelNameMode = 1;
  s.dateMode = 5;
  s.timeMode = 8;
  s.dataNumberDigits = 0;
  s.flagIconMode = 0;
  s.timerSelected = {1, 0, 1};
  s.fileType = 2;
  s.printFlags = {1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1};
  s.comment = u"Line 3 \u00B0C \u6E29\u5EA6";
  return s;
}

// The bytes of a current-form file whose header names `bodyVersion` and `headerVersion`.
std::vector<uint8_t> CurrentForm(const STLogSettings& s, uint32_t bodyVersion, uint32_t headerVersion) {
  std::vector<uint8_t> bytes(kTLogSettingsHeaderSize);
  FillTLogSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize>(bytes.data(), kTLogSettingsHeaderSize));
  ByteWriter w = ByteWriter::Over(bytes, Endian::kLittle);
  // Patched after the fill, which would otherwise overwrite both versions. The Python test reads
  // the same two little-endian fields at 120 and 188.
  w.u32At(120, headerVersion).u32At(188, bodyVersion);
  STLogSettings body = s;
  // The body starts with a version of its own, so it is given the one named in the header and the
  // two agree.
  body.version = bodyVersion;
  const std::vector<uint8_t> b = CKtTLogSettingsFile::EncodeBody(body);
  bytes.insert(bytes.end(), b.begin(), b.end());
  return bytes;
}

// The defaults describe a file the reader accepts; a test case changes the fields it is about and
// leaves the rest.
struct OldForm {
  std::string title = "FENEXPLORER R1.01, Lenvaro R1.01, TLOG Settings File R1.0.0.0\r\n\x1A";
  std::string product = "FENSTANDARD";
  std::string kindText = "TLOG Settings File";
  uint32_t bodyVersion = 0x01000003;
  uint32_t kind = 4;
  uint32_t headerVersion = 0x01000001;
};

// An older file: the 208-byte header and a 348-byte body with the fields of Sample().
std::vector<uint8_t> OldFile(const OldForm& f) {
  ByteWriter w(kOlderTLogHeaderSize + kOlderTLogBodySize, Endian::kLittle);
  // The three texts fill 96 + 64 + 28 = 188 bytes, so the version fields follow directly at 188.
  w.textAt(0, f.title, 96).textAt(96, f.product, 64).textAt(160, f.kindText, 28);
  w.u32At(188, f.bodyVersion).u32At(192, f.kind).u32At(196, f.headerVersion);
  const size_t b = kOlderTLogHeaderSize;
  w.u8At(b + 0, 0).u8At(b + 1, 1).u8At(b + 2, 1);
  // Settings sit in four-byte slots here: the name mode 1 at 28 and the date mode 5 at 36 are the
  // values OlderForms expects back.
  w.u16At(b + 28, 1).u8At(b + 32, 0).u16At(b + 36, 5).u16At(b + 40, 0).u8At(b + 44, 0);
  // Flag i is i % 2 in the first byte of its slot. The 0xEE beside it catches a reader that takes
  // more than one byte: flag 1 would come out as 0xEE01 instead of 1.
  for (int i = 0; i < 11; ++i) w.u8At(b + 48 + 4 * i, i % 2).u8At(b + 49 + 4 * i, 0xEE);
  // 92 + 256 = 348, so the comment field ends exactly where the body does.
  w.textAt(b + 92, "OLD COMMENT", 256);
  return w.take();
}

// GoogleTest makes a new fixture object for each test, so no test sees files another one wrote.
// Path only composes a name; it creates nothing.
class TLogSettings : public ::testing::Test {
 protected:
  CString Path(const std::string& name) { return CString(Utf8ToUtf16((folder_.path() / name).string())); }
  test::TempDir folder_;
};

TEST_F(TLogSettings, BytesAsPythonStructReadsThem) {
  FakeDocument doc;
  doc.values = Sample();
  const CString path = Path("log.ktg.vkt");
  ASSERT_TRUE(CKtTLogSettingsFile::Write(path, doc));
  // Decodes the file without the C++ code, so an error made alike in the writer and the reader
  // cannot cancel out. The body fields unpack as 4 + 3 * 2 + 2 = 12 bytes, then three timers at
  // 12, the file type at 15, eleven flags at 16 to 26, five bytes of padding, and the comment from
  // 32 to 544.
  const char* program = R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
def wide(raw):
    return raw.decode("utf-16-le").split("\0", 1)[0]
print(len(data))
print(wide(data[0:120]), hex(struct.unpack_from("<I", data, 120)[0]), struct.unpack_from("<I", data, 124)[0], sep="|")
print(wide(data[128:188]), hex(struct.unpack_from("<I", data, 188)[0]), wide(data[192:252]),
      hex(struct.unpack_from("<I", data, 252)[0]), sep="|")
body = data[256:]
version, name, date, time, digits, icon = struct.unpack_from("<IHHHBB", body, 0)
timers = struct.unpack_from("<3B", body, 12)
file_type = body[15]
flags = struct.unpack_from("<11B", body, 16)
print(hex(version), name, date, time, digits, icon, *timers, file_type, *flags, body[27:32].hex(), sep="|")
print(wide(body[32:544]).encode("utf-8").hex(), body[32 + 2 * 255:544].hex(), sep="|")
)PY";
  const test::CommandResult r = test::RunPython(folder_.path().string(), program, {Utf16ToUtf8(path.str())});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string comment;
  // Compared as hex of the UTF-8 bytes, so the result does not depend on the encoding of Python's
  // output: the degree sign becomes c2b0. The bytes must be unsigned, since a negative char
  // shifted right would index before `digits`.
  for (unsigned char c : Utf16ToUtf8(Sample().comment)) {
    static const char* digits = "0123456789abcdef";
    comment += digits[c >> 4];
    comment += digits[c & 15];
  }
  // 800 is the 256-byte header plus a 544-byte body. The ten zeros are the padding bytes 27 to 31,
  // and the final 0000 is the last UTF-16 unit of the comment field, its terminator.
  EXPECT_EQ(r.output,
            "800\n"
            "Ostrevan Settings File|0x3040100|4\n"
            "TLOG Settings File|0x3100100|Ostrevan|0x10101\n"
            "0x3100100|1|5|8|0|0|1|0|1|2|1|0|1|0|1|1|0|0|1|0|1|0000000000\n" +
                comment + "|0000\n");
}

TEST_F(TLogSettings, RoundTripAndDefaults) {
  FakeDocument writer;
  writer.values = Sample();
  const CString path = Path("round.vkt");
  ASSERT_TRUE(CKtTLogSettingsFile::Write(path, writer));
  FakeDocument reader;
  ASSERT_TRUE(CKtTLogSettingsFile::Read(path, reader));
  EXPECT_EQ(reader.values, Sample());
  EXPECT_EQ(reader.applied, 1);
  // A comment longer than the field keeps 255 units and its terminating zero.
  writer.values.comment = std::u16string(300, u'x');
  ASSERT_TRUE(CKtTLogSettingsFile::Write(path, writer));
  ASSERT_TRUE(CKtTLogSettingsFile::Read(path, reader));
  EXPECT_EQ(reader.values.comment, std::u16string(255, u'x'));
  // Missing and short files change nothing.
  FakeDocument untouched;
  EXPECT_FALSE(CKtTLogSettingsFile::Read(Path("missing.vkt"), untouched));
  std::vector<uint8_t> bytes = CKtTLogSettingsFile::WriteBytes(writer);
  // An empty file, one byte less than the header, a header without a body, and one byte less than
  // the whole 800.
  for (size_t cut : {size_t{0}, size_t{255}, size_t{256}, size_t{799}}) {
    EXPECT_FALSE(CKtTLogSettingsFile::ReadBytes(std::span(bytes).first(cut), untouched)) << cut;
  }
  EXPECT_EQ(untouched.applied, 0);
  EXPECT_EQ(untouched.values, STLogSettings());
}

TEST_F(TLogSettings, VersionsTakenAndPassedOver) {
  struct Case {
    const char* what;
    uint32_t body;
    uint32_t header;
    bool applied;
  };
  // The two versions are judged separately: the body version has to be one of the known values,
  // while the header version has an upper bound, so 0x03040100 passes and 0x03040101 does not.
  const Case cases[] = {
      {"current", 0x03100100, 0x03040100, true},
      {"body 0x01030100", 0x01030100, 0x03040100, true},
      {"body 0x01010100", 0x01010100, 0x03040100, true},
      {"older header version", 0x03100100, 0x01000000, true},
      {"unknown body", 0x02000000, 0x03040100, false},
      {"header above 0x03040100", 0x03100100, 0x03040101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDocument doc;
    EXPECT_EQ(CKtTLogSettingsFile::ReadBytes(CurrentForm(Sample(), c.body, c.header), doc), c.applied);
    // Checks that a refused file never reached the document, which the return value alone would
    // not show.
    EXPECT_EQ(doc.applied, c.applied ? 1 : 0);
    if (c.applied) {
      EXPECT_EQ(doc.values.dateMode, 5);
      EXPECT_EQ(doc.values.comment, Sample().comment);
    }
  }
  // Another kind or another kind text is a foreign file.
  std::vector<uint8_t> other = CurrentForm(Sample(), 0x03100100, 0x03040100);
  // Offset 124 holds the kind number, 4 in a valid file, and 128 is the first letter of the kind
  // text. Each is changed in a fresh copy, so each refusal has a single cause.
  other[124] = 1;
  FakeDocument doc;
  EXPECT_FALSE(CKtTLogSettingsFile::ReadBytes(other, doc));
  other = CurrentForm(Sample(), 0x03100100, 0x03040100);
  other[128] = 'X';
  EXPECT_FALSE(CKtTLogSettingsFile::ReadBytes(other, doc));
  EXPECT_EQ(doc.applied, 0);
}

TEST_F(TLogSettings, OlderForms) {
  struct Case {
    const char* what;
    OldForm form;
    bool applied;
  };
  // Header version 0x01000000 is recognised by its title alone, so the product and kind text are
  // filled with values that the 0x01000001 form would refuse.
  OldForm titled;
  titled.headerVersion = 0x01000000;
  titled.product = "SOMETHING ELSE";
  titled.kindText = "ANY";
  titled.bodyVersion = 0x7777;  // not used: the first form's body is 0x01000000
  OldForm badTitle = titled;
  // Differs from the accepted title only by the missing 0x1A at the end, so the match has to reach
  // the last character.
  badTitle.title = "FENEXPLORER R1.01, Lenvaro R1.01, TLOG Settings File R1.0.0.0\r\n";
  OldForm explorer;
  explorer.product = "FENEXPLORER";
  explorer.bodyVersion = 0x01000006;
  OldForm tooNew;
  // One above the 0x01000006 accepted in `explorer`, which pins the upper limit of the body
  // version.
  tooNew.bodyVersion = 0x01000007;
  OldForm otherProduct;
  otherProduct.product = "FENVIEWER";
  OldForm otherKind;
  otherKind.kind = 1;
  OldForm otherType;
  otherType.kindText = "Display Settings File";
  const Case cases[] = {
      {"0x01000000 with the exact title", titled, true},
      {"0x01000000 with another title", badTitle, false},
      {"0x01000001 FENSTANDARD", OldForm(), true},
      {"0x01000001 FENEXPLORER body 6", explorer, true},
      {"body version 7", tooNew, false},
      {"another product", otherProduct, false},
      {"another kind", otherKind, false},
      {"another type name", otherType, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDocument doc;
    // Set to something other than the expected 0, so the check below proves that the reader sets
    // the field rather than leaving it alone.
    doc.values.fileType = 2;
    EXPECT_EQ(CKtTLogSettingsFile::ReadBytes(OldFile(c.form), doc), c.applied);
    if (!c.applied) {
      EXPECT_EQ(doc.applied, 0);
      continue;
    }
    const STLogSettings& s = doc.values;
    // Settings from an older body come out marked with the current version, not the one stored in
    // the file.
    EXPECT_EQ(s.version, kTLogSettingsBodyVersion);
    EXPECT_EQ(s.fileType, 0) << "an older body is .xls whatever the document had";
    EXPECT_EQ(s.timerSelected, (std::array<uint8_t, 3>{0, 1, 1}));
    EXPECT_EQ(s.channelNameMode, 1);
    EXPECT_EQ(s.flagIconMode, 0);
    EXPECT_EQ(s.dateMode, 5);
    EXPECT_EQ(s.timeMode, 0);
    EXPECT_EQ(s.dataNumberDigits, 0);
    EXPECT_EQ(s.printFlags, (std::array<uint8_t, 11>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(s.comment, u"OLD COMMENT");
  }
  // An older file read from the disk, and one cut inside its body.
  const CString path = Path("old.vkt");
  ASSERT_TRUE(test::WriteFile(Utf16ToUtf8(path.str()).c_str(), OldFile(OldForm())));
  FakeDocument doc;
  EXPECT_TRUE(CKtTLogSettingsFile::Read(path, doc));
  std::vector<uint8_t> cut = OldFile(OldForm());
  cut.pop_back();
  EXPECT_FALSE(CKtTLogSettingsFile::ReadBytes(cut, doc));
}

TEST_F(TLogSettings, PathLimit) {
  // 236 letters and the four of ".ktg" make 240, the longest path accepted. The limit applies
  // before ".vkt" is added, so the result may have 244 characters.
  const CString at240(std::u16string(236, u'a') + u".ktg");
  ASSERT_EQ(at240.GetLength(), 240);
  ASSERT_TRUE(CKtTLogSettingsFile::MakePath(at240).has_value());
  EXPECT_EQ(CKtTLogSettingsFile::MakePath(at240)->str(), at240.str() + u".vkt");
  const CString at241(std::u16string(237, u'a') + u".ktg");
  EXPECT_FALSE(CKtTLogSettingsFile::MakePath(at241).has_value());
  // Without a settings path nothing is read and the save fails (the document shows error 2).
  FakeDocument doc;
  EXPECT_FALSE(CKtTLogSettingsFile::Read(CString(), doc));
  EXPECT_FALSE(CKtTLogSettingsFile::Write(CString(), doc));
}

// A write that fails at any step of the file layer reports it and leaves the old file byte for
// byte, with no temporary file beside it.
TEST_F(TLogSettings, FailedWriteLeavesTheOldFile) {
  const CString path = Path("keep.ktg.vkt");
  FakeDocument old;
  old.values.comment = u"the old file";
  FakeDocument next;
  next.values = Sample();
  test::RewriteUnderTest r;
  r.target = Utf16ToUtf8(path.str());
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this lambda, not
  // the test.
  r.prepare = [&] { ASSERT_TRUE(CKtTLogSettingsFile::Write(path, old)); };
  r.rewrite = [&] { return CKtTLogSettingsFile::Write(path, next); };
  // Expects the new settings, so it describes the state after a rewrite that went through.
  r.verify = [&] {
    FakeDocument read;
    EXPECT_TRUE(CKtTLogSettingsFile::Read(path, read));
    EXPECT_EQ(read.values, Sample());
  };
  // The lower bound keeps the test from passing when hardly any failure was injected.
  EXPECT_GE(test::FailEveryStep(r, ENOSPC), 4);
}

}  // namespace
}  // namespace ost
