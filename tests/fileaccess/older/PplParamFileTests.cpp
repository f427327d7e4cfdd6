// The sectioned file object of KT-P data files and parameter files: opening, the data queries
// with and without file-combine information, the update cycle and its rewrite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/older/lib/PplParamFile.h"
#include "foundation/ByteOrder.h"
#include "platform/TextCodec.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::KtpFileSpec;

// Signature times passed in by a test and log times taken from the clock lie one hour apart (3600
// s), so a check on one cannot pass by picking up the other.
constexpr int64_t kSignTime = 1700003600;
constexpr int64_t kClock = 1700007200;

// GoogleTest builds a new fixture for each test, so the folder and original_ start fresh. The
// usual path is Write to build and store a file, queries or an update on it, then Read, Names,
// Inode or WriteTime to see what reached the disk without going through the class under test.
class PplParamFileTest : public ::testing::Test {
 protected:
  // Stores raw bytes and leaves original_ alone, so a test can put back or damage a copy while
  // original_ still describes the built file. An existing file of that name is truncated first.
  std::u16string Write(const std::vector<uint8_t>& bytes, const std::string& name = "data.pev") {
    const std::string path = folder_.path() + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // path returned below therefore names a complete file that can be opened at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Utf8ToUtf16(path);
  }
  // Replaces original_ on each call, whatever the name. After writing a second spec, comparing
  // Read() with original_ means comparing with that second file.
  std::u16string Write(const KtpFileSpec& spec, const std::string& name = "data.pev") {
    original_ = test::BuildKtpFile(spec).bytes;
    return Write(original_, name);
  }
  // Gives an empty vector when the file is not there, so a comparison with original_ also catches
  // a file that has vanished.
  std::vector<uint8_t> Read(const std::string& name = "data.pev") const {
    std::ifstream in(folder_.path() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // The directory iterator gives no fixed order, hence the sort. Comparing the whole list with one
  // name shows that a rewrite, finished or failed, left no temporary file beside its target.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  void SetWriteTime(const std::string& name, int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // The ASSERT only leaves this helper, not the calling test; the test is marked failed but goes
    // on.
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_.path() + "/" + name).c_str(), times, 0), 0);
  }
  int64_t WriteTime(const std::string& name = "data.pev") const {
    struct stat st;
    ::stat((folder_.path() + "/" + name).c_str(), &st);
    // Seconds are widened before they are multiplied. 1600000000 s gives 1.6e18 ns, well below the
    // 64-bit limit of about 9.2e18.
    return int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  }
  // Writing into a file keeps its inode, while renaming a new file over it changes it. That is how
  // a test tells a replacement from an overwrite.
  ino_t Inode(const std::string& name = "data.pev") const {
    struct stat st;
    ::stat((folder_.path() + "/" + name).c_str(), &st);
    return st.st_ino;
  }
  // The clock ends up in log records and the seed in the rewritten container. Fixing both makes a
  // rewrite reproducible, which is needed wherever two objects' rewrites are compared byte for
  // byte.
  void Prepare(CPplParamFile& file) {
    file.SetClock([] { return kClock; });
    file.SetSeedSource([] { return 17u; });
  }

  test::TempFolder folder_{"ppl"};
  std::vector<uint8_t> original_;
};

// --- Opening ---------------------------------------------------------------------------------

TEST_F(PplParamFileTest, ADataFileOpensWithEverySectionAndItsFamilyFlags) {
  for (const uint8_t family : {uint8_t('0'), uint8_t('1')}) {
    for (const uint8_t kind : {uint8_t(0), uint8_t(1)}) {
      const auto path = Write(test::SampleKtpDataFile(family, kind));
      CPplParamFile file;
      uint32_t flags = 0;
      ASSERT_EQ(file.Open(path.c_str(), &flags), kKtBinOk);
      // The family gives the top byte, the kind gives bit 1 or 2, and the other bits are the same
      // in all four runs. Family '0' with kind 1 comes to 0x070404F2, family '1' with kind 0 to
      // 0x080404F1.
      const uint32_t expected = (family == '0' ? 0x07000000u : 0x08000000u) | 0x40000u | 0x10u | 0x20u | 0x40u | 0x80u |
                                0x400u | (kind == 1 ? 0x2u : 0x1u);
      EXPECT_EQ(flags, expected);
      EXPECT_EQ(file.ContainerCrcState(), 0);

      SKtpFileHeader header;
      ASSERT_EQ(file.GetFileHeader(&header), kKtImageOk);
      EXPECT_EQ(header.image.familyFlags, expected);
      EXPECT_EQ(header.valueA, 0x11223344u);
      EXPECT_EQ(header.valueB, 0x55667788u);
      EXPECT_EQ(header.securityValue, 7);
      EXPECT_EQ(header.image.firstDataNumber, 1001);
      EXPECT_STREQ(header.image.identification, "SERIAL-0001");

      SKtDataFileInfo info;
      // Outputs start at -1, a value no expected answer has, so a call that reports success
      // without writing its output is noticed.
      int hasUsers = -1;
      ASSERT_EQ(file.GetDataFileInfo(&info, &hasUsers), kKtImageOk);
      EXPECT_EQ(hasUsers, 1);
      EXPECT_EQ(info.held, 8);
      int count = -1, flag = -1;
      ASSERT_EQ(file.GetUserCount(&count, &flag), kKtBinOk);
      EXPECT_EQ(count, 3);
      EXPECT_EQ(flag, 1);
      ASSERT_EQ(file.GetSignatureCount(&count), kKtBinOk);
      EXPECT_EQ(count, 3);
      ASSERT_EQ(file.GetOperationLogCount(&count), kKtBinOk);
      EXPECT_EQ(count, 2);
      SKtLogRecord record;
      ASSERT_EQ(file.GetOperationLogRecord(1, &record), kKtSectionOk);
      EXPECT_EQ(record.kind, '5');
      EXPECT_EQ(LoadLE32(record.detail), 0x0102u);
      int value = -1;
      ASSERT_EQ(file.GetInfoFlag(&value), 0);
      EXPECT_EQ(value, 1);
      ASSERT_EQ(file.GetInfoByte(&value), 0);
      EXPECT_EQ(value, 7);
      SKtParameterHeader parameters;
      EXPECT_EQ(file.GetParameterHeader(&parameters), kKtBinMissing);
      // Without a combine section the summary returns 1 and clears both outputs. They still hold 2
      // and 1 from the queries above, so the zeros below show that they were written.
      EXPECT_EQ(file.GetCombineSummary(&count, &flag), 1);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(flag, 0);

      // Values of series 0 at data index i are 100 i; of the 32-bit channel's first series
      // -(100000 i + its series number).
      int16_t values[8];
      int32_t read = 0;
      SKtTime time;
      // Eight points are held and the run starts at index 2, so eight are asked for but six come
      // back: 200, 300 and so on up to 700. A run past the end is cut short, not refused.
      ASSERT_EQ(file.GetSampleValues(0, 2, 8, &time, values, &read), kKtImageOk);
      ASSERT_EQ(read, 6);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], 100 * (i + 2)) << i;
      int32_t wide[2];
      // The first series of channel 1, the 32-bit one, is number 2 for kind 1 and number 1 for
      // kind 0. At index 3 the expected value is thus -300002 or -300001.
      const int series = kind == 1 ? 2 : 1;
      ASSERT_EQ(file.GetSampleValues(series, 3, 2, &time, wide, &read), kKtImageOk);
      EXPECT_EQ(wide[0], -(100000 * 3 + series));
      SKtChannelInfo channel;
      ASSERT_EQ(file.GetChannelInfo(1, &channel), kKtImageOk);
      EXPECT_EQ(channel.is32Bit, 1);
    }
  }
}

TEST_F(PplParamFileTest, AParameterFileOpensWithoutDataAndGivesItsHeader) {
  const auto path = Write(test::SampleKtpParameterFile(), "set.ppl");
  CPplParamFile file;
  uint32_t flags = 0;
  ASSERT_EQ(file.Open(path.c_str(), &flags), kKtBinOk);
  // The family byte and 0x40000 are the same as in a family '0' data file; bit 8 stands where a
  // data file has 1 or 2, and none of the bits from 0x10 to 0x400 is set.
  EXPECT_EQ(flags, 0x07040008u);
  SKtParameterHeader h;
  ASSERT_EQ(file.GetParameterHeader(&h), kKtBinOk);
  EXPECT_EQ(h.familyFlags, 0x07040008u);
  EXPECT_STREQ(h.identification, "PARAM-ID-000001");
  EXPECT_EQ(h.lookupKey, 0xCAFEF00Du);
  EXPECT_EQ(h.valueA, 0x11223344u);
  EXPECT_EQ(h.valueB, 0x55667788u);
  SKtpFileHeader header;
  SKtDataFileInfo info;
  SKtChannelInfo channel;
  int16_t values[4];
  int32_t read = -1;
  // Queries that need the data image answer kKtImageNoObject, those that need a section of the
  // container answer kKtBinMissing. Callers have to expect both codes from one object.
  EXPECT_EQ(file.GetFileHeader(&header), kKtImageNoObject);
  EXPECT_EQ(file.GetDataFileInfo(&info, nullptr), kKtImageNoObject);
  EXPECT_EQ(file.GetChannelInfo(0, &channel), kKtImageNoObject);
  EXPECT_EQ(file.GetSampleValues(0, 0, 4, nullptr, values, &read), kKtImageNoObject);
  // The count is set to 0 even on failure, so a caller that loops over it does not run on an old
  // number.
  EXPECT_EQ(read, 0);
  int count = -1, flag = -1;
  EXPECT_EQ(file.GetUserCount(&count, &flag), kKtBinMissing);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(file.GetSignatureCount(&count), kKtBinMissing);
  EXPECT_EQ(file.GetOperationLogCount(&count), kKtBinMissing);
  EXPECT_EQ(count, 0);
}

TEST_F(PplParamFileTest, OpeningTwiceOrAMissingFileOrABadFileFails) {
  const auto path = Write(test::SampleKtpDataFile());
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  // The second Open is refused and the first file stays loaded; only Release empties the object
  // for another one.
  EXPECT_EQ(file.Open(path.c_str(), nullptr), kKtBinAlreadyOpen);
  file.Release();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Open(Utf8ToUtf16(folder_.path() + "/none.pev").c_str(), nullptr), kKtBinCannotOpen);

  auto bytes = original_;
  // Byte 5 lies in the unscrambled start of the header, between the four leading marker bytes and
  // the section count at byte 8. This value is refused with kKtBinBadHeader before any section
  // matters.
  bytes[5] = '2';
  const auto bad = Write(bytes, "bad.pev");
  uint32_t flags = 1;
  EXPECT_EQ(file.Open(bad.c_str(), &flags), kKtBinBadHeader);
  // The flags start at 1 to show that a failed Open clears them.
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);  // the object is empty again
}

TEST_F(PplParamFileTest, SectionsThatDoNotLieInTheFileOrDoNotReadFailTheOpen) {
  // An override of -1 keeps the real value. The two sizes aim at 32-bit arithmetic: any offset of
  // 16 or more plus 0x7FFFFFF0 passes the largest signed value, and an offset plus 0xFFFFFFFF
  // wraps round to offset - 1, which would look as if it lay inside the file.
  struct Case {
    const char* what;
    int64_t size;
    int64_t offset;
    int code;
  } cases[] = {{"size beyond the file", 0x7FFFFFF0, -1, kKtBinReadFailed},
               {"4 GiB size", 0xFFFFFFFF, -1, kKtBinReadFailed},
               {"offset beyond the file", -1, 0x10000000, kKtBinReadFailed}};
  for (const Case& c : cases) {
    KtpFileSpec spec = test::SampleKtpDataFile();
    spec.sections[0].sizeOverride = c.size;
    spec.sections[0].offsetOverride = c.offset;
    const auto path = Write(spec);
    CPplParamFile file;
    EXPECT_EQ(file.Open(path.c_str(), nullptr), c.code) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
  }
  KtpFileSpec badImage = test::SampleKtpDataFile();
  // The container itself is intact here and only the start of the data image is changed, so Open
  // passes on the image's own code instead of a container code.
  badImage.sections[1].body[0] = 'x';
  CPplParamFile file;
  EXPECT_EQ(file.Open(Write(badImage).c_str(), nullptr), kKtImageBadFormat);
}

// What an open file answers, one line a query, with its rewrite's bytes; with `rewriteFirst` the
// rewrite and the users' summary are asked for before anything else.
std::vector<std::string> AnswersOf(CPplParamFile& file, int openCode, bool rewriteFirst) {
  std::vector<std::string> lines;
  std::vector<std::string> rewrite;
  // Collects its lines apart from the others. They are added at the end in both modes, so the
  // lists have the same layout whether the rewrite came first or last, and only the order of the
  // calls on the object differs.
  const auto rewriteLines = [&] {
    std::vector<uint8_t> rewritten;
    const int code = file.Serialize(&rewritten);
    std::string hex;
    // Writes two hex digits per byte, high half first, so 0x5C becomes "5c". As text, a difference
    // in the rewrites shows up in the same line comparison as every other answer.
    for (uint8_t b : rewritten) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    int hasUsers = -1;
    SKtDataFileInfo ignored{};
    const int infoCode = file.GetDataFileInfo(&ignored, &hasUsers);
    rewrite = {"rewrite " + std::to_string(code), "bytes " + hex,
               "has users " + std::to_string(infoCode) + " " + std::to_string(hasUsers)};
  };
  if (rewriteFirst) rewriteLines();
  const auto line = [&](const std::string& what, auto... values) {
    // The fold expression appends each value in argument order, separated by a blank. The values
    // must be of types that std::to_string takes, which is why texts are pushed as lines of their
    // own.
    std::string text = what;
    ((text += " " + std::to_string(values)), ...);
    lines.push_back(text);
  };
  line("open", openCode, file.IsOpen() ? 1 : 0, file.ContainerCrcState());
  for (const KtSectionEntry& e : file.Sections()) line("section", e.type, e.offset, e.size);
  SKtDataFileInfo info{};
  line("info", file.GetDataFileInfo(&info, nullptr), info.held, info.alarmCount, info.messageCount, info.crcState,
       info.groupCount, info.channels0to29);
  lines.push_back(std::string("texts ") + info.identification + "|" + info.comment + "|" + info.deviceText);
  SKtpFileHeader header{};
  line("header", file.GetFileHeader(&header), header.image.familyFlags, header.image.first.seconds,
       header.image.last.seconds, header.image.header64, header.valueA, header.valueB, header.securityValue);
  int count = 0, flag = 0;
  line("users", file.GetUserCount(&count, &flag), count, flag);
  for (int i = 0; i < count; ++i) {
    // Records are zeroed before each query. A query that fails then prints zeros and empty texts
    // for both objects instead of whatever was on the stack, and the lines stay comparable.
    SKtUser u{};
    line("user", file.GetUser(i, &u), u.kind, u.level, u.state);
    lines.push_back(std::string("user texts ") + u.name + "|" + u.secondText + "|" + u.thirdText);
  }
  line("log", file.GetOperationLogCount(&count), count);
  for (int i = 0; i < count; ++i) {
    SKtLogRecord r{};
    line("record", file.GetOperationLogRecord(i, &r), r.time, r.sequence, r.category, r.kind);
  }
  line("signatures", file.GetSignatureCount(&count), count);
  for (int i = 0; i < count; ++i) {
    SKtSignature sig{};
    line("signature", file.GetSignature(i, &sig), sig.kind, sig.time);
  }
  line("combine", file.GetCombineSummary(&count, &flag), count, flag);
  // Asks for a fixed three comments without knowing how many there are; the return codes in the
  // lines show which of them exist.
  for (int i = 0; i < 3; ++i) {
    SKtBatchComment c{};
    line("comment", file.GetBatchComment(i, &c), c.time.seconds, c.time.eighths);
    lines.push_back(std::string("comment texts ") + c.writer + "|" + c.text);
  }
  if (!rewriteFirst) rewriteLines();
  lines.insert(lines.end(), rewrite.begin(), rewrite.end());
  return lines;
}

// An open from bytes unscrambles the sections where the bytes hold them when they follow each
// other (those the data queries do not need only when first used), and reads each as a copy
// otherwise; either way it answers what the file's section by section read answers, whichever is
// asked first, for sections of odd and empty sizes, with gaps, out of order, read twice, over the
// header, damaged or outside the file.
TEST_F(PplParamFileTest, BytesOpenedInPlaceAnswerWhatTheFileReadSectionBySectionAnswers) {
  // Builds the spec once only to learn where its sections lie, so that a case can point table
  // entries at chosen bytes.
  const auto offsets = [](const KtpFileSpec& spec) { return test::BuildKtpFile(spec).sectionOffsets; };
  // The changes are lambdas without captures, since only those convert to plain function pointers.
  // What a case needs to know about the layout must therefore come in through the second
  // parameter.
  struct Case {
    const char* what;
    void (*change)(KtpFileSpec&, const std::vector<size_t>&);
  } cases[] = {
      {"as laid out", [](KtpFileSpec&, const std::vector<size_t>&) {}},
      {"odd and empty sections",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // Sections are padded to whole 4-byte words, so a 5-byte one takes 8. The sizes cover
         // remainders 1, 2 and 3 and the empty section, which has the same offset as the one after
         // it.
         for (size_t n : {1, 0, 5, 3, 7, 0, 2}) s.sections.push_back({test::kKtpType8, std::vector<uint8_t>(n, 0x5C)});
         s.sections.push_back({42, std::vector<uint8_t>(13, 0x42)});
       }},
      {"a section shorter than its bytes",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // The table now ends the user section three bytes early. Its CRC is looked for in the
         // wrong two bytes, and a gap may open before the next section: a 130-byte table takes 132
         // bytes, but 127 rounds up to only 128.
         s.sections[0].sizeOverride = int64_t(s.sections[0].body.size()) - 3;
       }},
      {"a section read twice",
       [](KtpFileSpec& s, const std::vector<size_t>& at) {
         // When two table entries name shared bytes, unscrambling them in place for one changes
         // what the other reads. Applying the same XOR key twice brings the scrambled bytes back.
         s.sections.push_back({test::kKtpType8, s.sections[0].body, -1, int64_t(at[0])});
       }},
      {"a second table of a type overlapping the first",
       [](KtpFileSpec& s, const std::vector<size_t>& at) {
         // The XOR key starts again at each section's first byte. Shifted by one word, a byte in
         // both tables needs a different key byte for each, so no single in-place result can serve
         // both.
         s.sections.push_back({test::kKtpUsers, s.sections[0].body, -1, int64_t(at[0]) + 4});
       }},
      {"sections in reverse order",
       [](KtpFileSpec& s, const std::vector<size_t>& at) {
         const size_t n = s.sections.size();
         std::vector<test::KtpSectionSpec> table = s.sections;
         // Entry i takes the offset, size and type of section n - 1 - i; with six sections, entry
         // 0 names section 5. The number of entries stays the same, so the table keeps its size
         // and the offsets taken beforehand still hold.
         for (size_t i = 0; i < n; ++i) {
           table[i].offsetOverride = int64_t(at[n - 1 - i]);
           table[i].sizeOverride = int64_t(s.sections[n - 1 - i].body.size());
           table[i].type = s.sections[n - 1 - i].type;
         }
         // The bodies stay where they lie; the table names them back to front.
         for (size_t i = 0; i < n; ++i) table[i].body = s.sections[i].body;
         s.sections = table;
       }},
      {"a section over the header",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // Size 18 at offset 0 covers the 16 plain header bytes and the first two scrambled ones.
         // Unscrambling this section in place would overwrite the header that the container is
         // read from.
         s.sections.insert(s.sections.begin(), {test::kKtpType8, std::vector<uint8_t>(4, 0), 18, 0});
       }},
      {"a damaged user table and container",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // One flipped bit spoils the user table's own CRC, and breakCrc the container's. Both
         // ways of opening must report the same damage at both levels.
         s.sections[0].body[9] ^= 0x10;
         s.breakCrc = true;
       }},
      {"a kept section outside the file",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // A section of this type is not needed for the queries, so the file still opens, but a
         // rewrite cannot copy it. The two objects have to agree on that split as well.
         s.sections.push_back({test::kKtpType8, std::vector<uint8_t>(8, 1), 0x7FFFFF00});
       }},
      {"a last section the file ends inside",
       [](KtpFileSpec& s, const std::vector<size_t>&) {
         // Padded, the five bytes would fill eight. Without padding the file stops one byte into
         // the section's second word, where reading whole words would run past the end of the
         // data.
         s.sections.push_back({test::kKtpType8, std::vector<uint8_t>(5, 9)});
         s.padSections = false;
       }},
      {"a damaged data image", [](KtpFileSpec& s, const std::vector<size_t>&) { s.sections[1].body[0] = 'x'; }},
  };
  for (const Case& c : cases) {
    KtpFileSpec spec = test::SampleKtpDataFile();
    // The offsets are worked out as an argument, before the change touches the spec, so they
    // describe the layout without the change.
    c.change(spec, offsets(spec));
    const auto path = Write(spec);
    // Some sections are unscrambled only on first use, and which call comes first decides when
    // that happens. Each order gets new objects, because a used one has already done that work.
    for (const bool rewriteFirst : {false, true}) {
      CPplParamFile byFile, byBytes;
      Prepare(byFile);
      Prepare(byBytes);
      const int fileCode = byFile.Open(path.c_str(), nullptr);
      // Write(spec) above has just set original_, so these are exactly the bytes that byFile reads
      // from disk.
      const int bytesCode = byBytes.OpenBytes(original_, nullptr);
      const auto expected = AnswersOf(byFile, fileCode, rewriteFirst);
      const auto got = AnswersOf(byBytes, bytesCode, rewriteFirst);
      // Does not stop the test: the loop below compares up to the shorter list, so the first
      // differing line is shown even when the lengths differ.
      EXPECT_EQ(got.size(), expected.size()) << c.what;
      for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i], expected[i]) << c.what << (rewriteFirst ? ", rewritten first" : "");
    }
  }
}

TEST_F(PplParamFileTest, TheQuickHeaderReadsTheDataSectionsFirstBytes) {
  const auto data = Write(test::SampleKtpDataFile('1', 1));
  SKtpQuickHeader q;
  ASSERT_EQ(ReadKtpFileQuickHeader(data.c_str(), &q), kKtImageOk);
  // Only family, kind and 0x40000 are given. A full Open of such a file adds 0x4F0, making
  // 0x080404F2, so the quick flags must not be compared with the full ones.
  EXPECT_EQ(q.image.familyFlags, 0x08040002u);
  EXPECT_STREQ(q.image.identification, "SERIAL-0001");
  EXPECT_EQ(q.image.firstDataNumber, 1001);
  EXPECT_EQ(q.valueA, 0x11223344u);
  EXPECT_EQ(q.valueB, 0x55667788u);

  const auto parameters = Write(test::SampleKtpParameterFile(), "set.ppl");
  ASSERT_EQ(ReadKtpFileQuickHeader(parameters.c_str(), &q), kKtBinOk);
  // This is not the text GetParameterHeader gives for such a file, which is "PARAM-ID-000001". The
  // same structure was filled from a data file just before, so the zeros checked below show that
  // old values are cleared.
  EXPECT_STREQ(q.image.identification, "KTP-SERIAL-0001");
  // Without a data section every value but the identification text is 0.
  EXPECT_EQ(q.image.familyFlags, 0u);
  EXPECT_EQ(q.image.firstDataNumber, 0);
  EXPECT_EQ(q.valueA, 0u);
  EXPECT_EQ(q.valueB, 0u);
  EXPECT_EQ(ReadKtpFileQuickHeader(Utf8ToUtf16(folder_.path() + "/none").c_str(), &q), kKtBinCannotOpen);
}

// Each file in the folder but one has a reason to be passed over: a.ppl has another key, b.ppl is
// 40 bytes of junk that must not end the search, b.txt has the wrong extension, and d.ppl matches
// but sorts after c.PPL. The extension is compared without regard to case.
TEST_F(PplParamFileTest, AParameterFileIsFoundByItsIdentificationAndKey) {
  test::KtpParameterSpec wrongKey, match;
  wrongKey.lookupKey = 1;
  KtpFileSpec other;
  other.sections.push_back({test::kKtpParameters, test::KtpParameterData(wrongKey)});
  Write(other, "a.ppl");
  KtpFileSpec file = test::SampleKtpParameterFile();
  Write(file, "c.PPL");
  Write(file, "d.ppl");
  Write(file, "b.txt");
  Write(std::vector<uint8_t>(40, 0x55), "b.ppl");
  // The array has 16 bytes for 15 characters, so the zeroed last byte ends the text.
  char id[16] = {};
  std::memcpy(id, "PARAM-ID-000001", 15);
  CString path;
  ASSERT_TRUE(FindParameterFile(Utf8ToUtf16(folder_.path()).c_str(), id, match.lookupKey, &path));
  EXPECT_EQ(Utf16ToUtf8(path.view()), folder_.path() + "/c.PPL");
  EXPECT_FALSE(FindParameterFile(Utf8ToUtf16(folder_.path()).c_str(), id, 2, &path));
  id[0] = 'X';
  EXPECT_FALSE(FindParameterFile(Utf8ToUtf16(folder_.path()).c_str(), id, match.lookupKey, &path));

  // Name order does not depend on case: "d.ppl" comes before "E.ppl".
  id[0] = 'P';
  std::filesystem::create_directory(folder_.path() + "/order");
  // In plain byte order 'E' (0x45) comes before 'd' (0x64) and this file would be found first.
  // Both files match, so only the order decides the result.
  Write(file, "order/E.ppl");
  Write(file, "order/d.ppl");
  ASSERT_TRUE(FindParameterFile(Utf8ToUtf16(folder_.path() + "/order").c_str(), id, match.lookupKey, &path));
  EXPECT_EQ(Utf16ToUtf8(path.view()), folder_.path() + "/order/d.ppl");
}

// --- The update cycle ------------------------------------------------------------------------

TEST_F(PplParamFileTest, ASignatureAndAUserActionAreThereAfterReopening) {
  const auto path = Write(test::SampleKtpDataFile());
  CPplParamFile file;
  Prepare(file);
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  // Changes are accepted only between BeginUpdate and EndUpdate. Outside an update they give the
  // same code as a missing section, so the code alone does not tell a caller which of the two it
  // was.
  EXPECT_EQ(file.AddSignature(0, 1, kSignTime, "ALICE", "Approved", "Lot 7"), kKtBinMissing);  // no update yet
  EXPECT_EQ(file.RecordUserAction(1), kKtBinMissing);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  // Updates do not nest. The refused call leaves the open update running, as the signature added
  // next shows.
  EXPECT_EQ(file.BeginUpdate(), kKtBinMissing);
  ASSERT_EQ(file.AddSignature(0, 1, kSignTime, "ALICE", "Approved", "Lot 7"), kKtBinOk);
  // The table has three slots, 0 to 2. The refused calls with index 3, here and for the user
  // action, must not disturb the changes already made in this update.
  EXPECT_EQ(file.AddSignature(3, 1, kSignTime, "ALICE", "", ""), kKtSectionIndexOutOfRange);
  ASSERT_EQ(file.RecordUserAction(1), kKtBinOk);
  EXPECT_EQ(file.RecordUserAction(3), kKtSectionIndexOutOfRange);
  EXPECT_EQ(Read(), original_);  // nothing reaches the file before the update ends
  const ino_t oldInode = Inode();
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);
  EXPECT_FALSE(file.IsModified());
  EXPECT_EQ(Names(), std::vector<std::string>{"data.pev"});
  EXPECT_NE(Inode(), oldInode);  // a new file took the old one's name

  CPplParamFile again;
  ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
  EXPECT_EQ(again.ContainerCrcState(), 0);
  SKtSignature signature;
  ASSERT_EQ(again.GetSignature(0, &signature), kKtSectionOk);
  EXPECT_EQ(signature.kind, 1);
  // The signer comes back filled with blanks to 20 characters, 5 for the name and 15 blanks, so a
  // caller has to trim it before comparing.
  EXPECT_EQ(std::string(signature.signer), "ALICE" + std::string(15, ' '));
  EXPECT_EQ(std::string(signature.text1).substr(0, 8), "Approved");
  EXPECT_EQ(signature.time, kSignTime);
  SKtUser user;
  ASSERT_EQ(again.GetUser(1, &user), kKtSectionOk);
  EXPECT_EQ(user.state, 2);
  int count = 0;
  ASSERT_EQ(again.GetOperationLogCount(&count), kKtBinOk);
  // The log grows from two records to three: the user action is logged, the signature is not.
  EXPECT_EQ(count, 3);
  SKtLogRecord record;
  ASSERT_EQ(again.GetOperationLogRecord(2, &record), kKtSectionOk);
  EXPECT_EQ(record.kind, 32);
  EXPECT_EQ(record.category, 4);
  EXPECT_EQ(record.sequence, 3u);
  // The log record takes its time from the object's clock, while the signature above keeps the
  // time its caller passed in.
  EXPECT_EQ(record.time, kClock);
  EXPECT_STREQ(record.userName, "BOB");

  // Taken apart without the library: the new seed, every CRC, the login state byte of user 1.
  const test::KtpReadBack back = test::KtpReadFile(Read());
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.seed, 17u);
  EXPECT_TRUE(back.crcMatches);
  ASSERT_EQ(back.sections.size(), 6u);
  EXPECT_EQ(back.sections[4].type, test::kKtpLogin);
  EXPECT_EQ(back.sections[4].body[273], 2);
  const auto before = test::KtpReadFile(original_);
  // The bodies compared are unscrambled ones. The rewrite uses a new seed, so the stored bytes
  // differ even where the content is the same.
  EXPECT_EQ(back.sections[1].body, before.sections[1].body);  // the data image as it was
  EXPECT_EQ(back.sections[5].body, before.sections[5].body);
  // One log record takes 64 bytes.
  EXPECT_EQ(back.sections[2].size, before.sections[2].size + 64);
}

// An independent reader of the container in Python: the key table from the seed, the XOR of
// whole words, CRC-16/MODBUS; one line for the container's CRC, then per section its type, size,
// and whether its last two bytes are the CRC of the bytes before them (not for the data image,
// whose CRCs cover parts of it).
constexpr const char* kPythonReader = R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
def table(seed):
    t = list(range(256)); s = seed
    for n in range(256, 0, -1):
        s = (s * 1103515245 + 12345) & 0xffffffff; j = (s >> 16) % n; t[n - 1], t[j] = t[j], t[n - 1]
    return t
def xor(b, t):
    b = bytearray(b)
    for i in range(len(b) // 4 * 4): b[i] ^= t[4 * ((i // 4) % 64) + i % 4]
    return bytes(b)
def crc(b):
    c = 0xffff
    for x in b:
        c ^= x
        for _ in range(8): c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c
assert d[:4] == b'u@QB'
n, L, seed = struct.unpack('>hhI', d[8:16]); t = table(seed)
s = xor(d[16:18 + 16 * n + L], t)
print('container', crc(d[:16] + s[:16 * n + L]) == struct.unpack('<H', s[16 * n + L:])[0])
end = 18 + 16 * n + L
for i in range(n):
    ty, off, size, _ = struct.unpack('>IIII', s[16 * i:16 * i + 16])
    assert off == end; end = off + (size + 3) // 4 * 4
    b = xor(d[off:end], t)[:size]
    print(ty, size, '-' if ty in (4, 5) else crc(b[:-2]) == struct.unpack('<H', b[-2:])[0])
print('end', end == len(d))
)";

// Clock and seed are left at their defaults here, so the Python reader has to build the key table
// from whatever seed the file holds, and the expected output contains nothing that depends on the
// time.
TEST_F(PplParamFileTest, ASignedFileReadsBackInAnIndependentReader) {
  if (std::system("python3 -c 'import struct' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not there";
  const auto path = Write(test::SampleKtpDataFile('1', 0));
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  ASSERT_EQ(file.AddSignature(2, 1, kSignTime, "ALICE", "Approved", "Lot 7"), kKtBinOk);
  ASSERT_EQ(file.RecordUserAction(0), kKtBinOk);
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);
  const std::string script = folder_.path() + "/reader.py";
  std::ofstream(script) << kPythonReader;
  // Error output is joined to normal output, so a failed assert or a traceback in the script
  // appears in the message of the checks below.
  FILE* pipe = ::popen(("python3 " + script + " " + folder_.path() + "/data.pev 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  EXPECT_EQ(::pclose(pipe), 0) << output;
  const auto log = test::KtpReadFile(Read()).sections.at(2);
  // The data image gets "-" because its CRCs cover parts of it. Its size is taken from the file
  // before signing, which also checks that signing left it alone; the log's size comes from the
  // signed file because a record was added.
  EXPECT_EQ(output, "container True\n1 130 True\n5 " + std::to_string(test::KtpReadFile(original_).sections[1].size) +
                        " -\n3 " + std::to_string(log.size) + " True\n6 394 True\n7 300 True\n10 74 True\nend True\n");
}

TEST_F(PplParamFileTest, SectionsTheObjectDoesNotInterpretAreWrittenBackWhole) {
  KtpFileSpec spec = test::SampleKtpDataFile();
  // Inserted at index 1, this moves every later section up by one, so the first signature table
  // goes from index 3 to index 4. The loop at the end relies on that number.
  spec.sections.insert(spec.sections.begin() + 1, {test::kKtpType8, std::vector<uint8_t>(21, 0x88)});
  spec.sections.push_back({42, std::vector<uint8_t>(1001, 0x42)});
  spec.sections.push_back({test::kKtpSignatures, test::KtpSignatureTable({{}})});  // a second one
  spec.sections.push_back({0, std::vector<uint8_t>(6, 0x00)});
  // Six unknown types with sizes 1 to 6, so every remainder of the 4-byte padding occurs between
  // neighbouring sections.
  for (int i = 0; i < 6; ++i)
    spec.sections.push_back({uint32_t(100 + i), std::vector<uint8_t>(size_t(i + 1), uint8_t(i))});
  const auto path = Write(spec);
  CPplParamFile file;
  Prepare(file);
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  ASSERT_EQ(file.AddSignature(2, 1, kSignTime, "ALICE", "ok", "ok"), kKtBinOk);
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);

  const auto before = test::KtpReadFile(original_);
  const auto after = test::KtpReadFile(Read());
  ASSERT_TRUE(after.ok);
  ASSERT_EQ(after.sections.size(), spec.sections.size());
  // The last section must end exactly at the end of the file, so nothing is left over behind it.
  EXPECT_EQ(after.endOfLastSection, Read().size());
  // Only the first signature table changed; the second is kept as it was, like every section
  // of a type the object does not read.
  for (size_t i = 0; i < spec.sections.size(); ++i) {
    EXPECT_EQ(after.sections[i].type, spec.sections[i].type) << i;
    if (i != 4) {
      EXPECT_EQ(after.sections[i].body, before.sections[i].body) << i;
    }
  }
  ASSERT_EQ(spec.sections[4].type, test::kKtpSignatures);
  EXPECT_NE(after.sections[4].body, before.sections[4].body);
}

TEST_F(PplParamFileTest, AFileWithASectionThatCouldNotBeReadIsNotRewritten) {
  KtpFileSpec spec = test::SampleKtpDataFile();
  spec.sections.push_back({test::kKtpType8, std::vector<uint8_t>(8, 1), 0x7FFFFF00});
  const auto path = Write(spec);
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);  // type 8 is not needed for reading
  // A rewrite has to copy every section, so the update is refused at its start. Otherwise changes
  // would be accepted that EndUpdate could not save.
  EXPECT_EQ(file.BeginUpdate(), kKtBinReadFailed);
  EXPECT_FALSE(file.IsUpdating());
  EXPECT_EQ(Read(), original_);
}

TEST_F(PplParamFileTest, AFailedRewriteLeavesTheFileAsItWasAndKeepsTheChanges) {
  using Step = CAtomicFile::Step;
  const auto path = Write(test::SampleKtpDataFile());
  // Each step of the rewrite fails in turn, and each write call from the first to the last.
  std::vector<std::function<bool(Step)>> hooks;
  // These hooks fail on every call of their step. The write hooks below instead count calls and
  // fail only on the nth, each with a counter of its own.
  for (Step step : {Step::Create, Step::Flush, Step::Rename}) hooks.push_back([step](Step s) { return s == step; });
  for (int n = 1; n <= 40; ++n)
    hooks.push_back([n, calls = 0](Step s) mutable { return s == Step::Write && ++calls == n; });
  int failures = 0;
  for (auto& hook : hooks) {
    CPplParamFile file;
    Prepare(file);
    ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
    ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
    ASSERT_EQ(file.AddSignature(0, 1, kSignTime, "ALICE", "Approved", "Lot 7"), kKtBinOk);
    file.SetSaveFailureHook(hook);
    const int r = file.EndUpdate();
    EXPECT_EQ(Names(), std::vector<std::string>{"data.pev"});
    // A successful run leaves the signed file in place without restoring it. Hooks that can
    // succeed must therefore come after all those that fail, or a later comparison with original_
    // would go wrong.
    if (r == kKtBinOk) continue;  // the write failed at a call the rewrite does not make
    ++failures;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Read(), original_);
    // A failed EndUpdate still closes the update, but the object stays modified. Both matter to a
    // caller: a retry needs a new BeginUpdate, and it does not need the change made again.
    EXPECT_TRUE(file.IsModified());
    EXPECT_FALSE(file.IsUpdating());
    // The change stays in memory and is saved by the next update.
    file.SetSaveFailureHook(nullptr);
    ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
    ASSERT_EQ(file.EndUpdate(), kKtBinOk);
    CPplParamFile again;
    ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
    SKtSignature signature;
    ASSERT_EQ(again.GetSignature(0, &signature), kKtSectionOk);
    EXPECT_EQ(signature.kind, 1);
    Write(original_);
  }
  // Means at least nine failures: the three named steps and at least six write calls. It keeps the
  // test from passing when the hook is no longer reached.
  EXPECT_GT(failures, 8);
}

// Every file step of an update's rewrite (a user action logged) fails once in turn: the file
// keeps its bytes, nothing is left beside it, the failure is reported, and the change kept in
// memory is saved by the next update.
TEST_F(PplParamFileTest, EveryStepOfTheRewriteFailsInTurn) {
  const auto path = Write(test::SampleKtpDataFile());
  const std::vector<uint8_t> original = original_;
  // Held by pointer so that prepare can start each run with a new object; the failed one before it
  // still carries its unsaved change.
  std::unique_ptr<CPplParamFile> file;
  test::RewriteUnderTest rewrite;
  rewrite.target = folder_.path() + "/data.pev";
  rewrite.prepare = [&] {
    // The old object goes before the file is put back, so it cannot have any hold on the file
    // while it is rewritten.
    file.reset();
    Write(original);
    file = std::make_unique<CPplParamFile>();
    Prepare(*file);
    ASSERT_EQ(file->Open(path.c_str(), nullptr), kKtBinOk);
    ASSERT_EQ(file->BeginUpdate(), kKtBinOk);
    ASSERT_EQ(file->AddSignature(0, 1, kSignTime, "ALICE", "Approved", "Lot 7"), kKtBinOk);
  };
  rewrite.rewrite = [&] { return file->EndUpdate() == kKtBinOk; };
  // The failed EndUpdate closed the update, so a new one is opened. AddSignature is deliberately
  // not repeated: the signature that verify looks for can only come from the change kept in
  // memory.
  rewrite.beforeRetry = [&] {
    EXPECT_TRUE(file->IsModified());
    ASSERT_EQ(file->BeginUpdate(), kKtBinOk);
  };
  rewrite.verify = [&] {
    CPplParamFile again;
    ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
    SKtSignature signature;
    ASSERT_EQ(again.GetSignature(0, &signature), kKtSectionOk);
    EXPECT_EQ(signature.kind, 1);
  };
  EXPECT_GT(test::FailEveryStep(rewrite), 3);
}

TEST_F(PplParamFileTest, AUserActionInAFileWithoutALogMakesOneAsANewLastSection) {
  KtpFileSpec spec = test::SampleKtpDataFile();
  spec.sections.erase(spec.sections.begin() + 2);  // the log
  const auto path = Write(spec);
  CPplParamFile file;
  Prepare(file);
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  int count = -1;
  EXPECT_EQ(file.GetOperationLogCount(&count), kKtBinMissing);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  ASSERT_EQ(file.RecordUserAction(2), kKtBinOk);
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);
  const auto back = test::KtpReadFile(Read());
  ASSERT_TRUE(back.ok);
  ASSERT_EQ(back.sections.size(), spec.sections.size() + 1);
  EXPECT_EQ(back.sections.back().type, test::kKtpLog);
  // An 8-byte head, one 64-byte record and the 2-byte CRC make 74.
  EXPECT_EQ(back.sections.back().size, 74u);
  EXPECT_EQ(LoadBE32(back.sections.back().body.data()), 1u);
  // Skips the 8-byte head and goes 22 bytes into the first record, where the user name starts. The
  // string ends at the first zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.sections.back().body.data() + 8 + 22)), "CAROL");
  CPplParamFile again;
  ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(again.GetOperationLogCount(&count), kKtBinOk);
  EXPECT_EQ(count, 1);
}

TEST_F(PplParamFileTest, ChangesToSectionsTheFileLacksAreRefusedWith11) {
  KtpFileSpec spec = test::SampleKtpDataFile();
  // The log and the login section stay in the file, so RecordUserAction fails for want of the user
  // table alone and must not leave a log record behind.
  std::erase_if(spec.sections, [](const auto& section) {
    return section.type == test::kKtpSignatures || section.type == test::kKtpUsers;
  });
  const auto path = Write(spec);
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  EXPECT_EQ(file.AddSignature(0, 1, kSignTime, "ALICE", "a", "b"), kKtBinMissing);
  EXPECT_EQ(file.RecordUserAction(0), kKtBinMissing);
  // Refused changes do not mark the object as modified, which is why the EndUpdate below writes
  // nothing.
  EXPECT_FALSE(file.IsModified());
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);
  EXPECT_EQ(Read(), original_);  // nothing changed, nothing written
}

TEST_F(PplParamFileTest, AnUpdateWithoutAChangeDoesNotRewriteTheFile) {
  const auto path = Write(test::SampleKtpDataFile());
  // Sets a time long past, so that any rewrite would show. A fresh time could match that of a
  // rewrite made within the same clock step.
  SetWriteTime("data.pev", 1600000000);
  const int64_t before = WriteTime();
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
  ASSERT_EQ(file.EndUpdate(), kKtBinOk);
  EXPECT_EQ(WriteTime(), before);
  EXPECT_EQ(Read(), original_);
  EXPECT_EQ(file.EndUpdate(), kKtBinOk);  // no update open: nothing to do
}

// Another program's save is seen by its write time, or (when the file system's clock gave both
// versions the same time) by the new file that replaced the old one.
TEST_F(PplParamFileTest, AnUpdateReadsAFileThatChangedSinceItWasOpened) {
  for (const bool sameTime : {false, true}) {
    SCOPED_TRACE(sameTime);
    const auto path = Write(test::SampleKtpDataFile());
    SetWriteTime("data.pev", 1600000000);
    CPplParamFile file;
    Prepare(file);
    ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
    // Another program writes a signature meanwhile, saving through a new file.
    KtpFileSpec changed = test::SampleKtpDataFile();
    // The other program signs slot 0 with kind 2. The object under test later signs slot 1 with
    // kind 1, so the two signatures can be told apart and a lost one is noticed.
    changed.sections[3].body =
        test::KtpSignatureTable({{2, "OTHER", "x", test::KtTimeOf(20, 1, 1, 0, 0, 0), "y"}, {}, {}});
    Write(changed, "other.tmp");
    SetWriteTime("other.tmp", sameTime ? 1600000000 : 1600000100);
    // Both files exist before the rename, so they have different inodes. In the run with equal
    // times, that is what gives the replacement away.
    ASSERT_EQ(std::rename((folder_.path() + "/other.tmp").c_str(), (folder_.path() + "/data.pev").c_str()), 0);
    ASSERT_EQ(file.BeginUpdate(), kKtBinOk);
    SKtSignature signature;
    ASSERT_EQ(file.GetSignature(0, &signature), kKtSectionOk);
    EXPECT_EQ(signature.kind, 2);
    ASSERT_EQ(file.AddSignature(1, 1, kSignTime, "ALICE", "a", "b"), kKtBinOk);
    ASSERT_EQ(file.EndUpdate(), kKtBinOk);
    CPplParamFile again;
    ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
    ASSERT_EQ(again.GetSignature(0, &signature), kKtSectionOk);
    EXPECT_EQ(signature.kind, 2);
    ASSERT_EQ(again.GetSignature(1, &signature), kKtSectionOk);
    EXPECT_EQ(signature.kind, 1);
  }
}

TEST_F(PplParamFileTest, AnUpdateOfAFileThatCannotBeWrittenFailsWithSeven) {
  const auto path = Write(test::SampleKtpDataFile());
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  CFile holder;
  // The exclusive open succeeds although the object has the file loaded, so an open object does
  // not lock its file between updates. Only BeginUpdate needs the access that is denied here.
  ASSERT_TRUE(holder.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  EXPECT_EQ(file.BeginUpdate(), kKtBinCannotOpen);
  EXPECT_FALSE(file.IsUpdating());
  EXPECT_TRUE(file.IsOpen());
}

// Two programs signing one file: while one holds its update, the other's BeginUpdate fails with
// 7 instead of both rewriting the file and one signature being lost.
TEST_F(PplParamFileTest, ASecondUpdaterOfTheFileWaitsForTheFirst) {
  const auto path = Write(test::SampleKtpDataFile());
  CPplParamFile first, second;
  Prepare(first);
  ASSERT_EQ(first.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(second.Open(path.c_str(), nullptr), kKtBinOk);
  ASSERT_EQ(first.BeginUpdate(), kKtBinOk);
  // The call fails at once and does not block; the caller has to try again itself.
  EXPECT_EQ(second.BeginUpdate(), kKtBinCannotOpen);
  ASSERT_EQ(first.AddSignature(1, 1, kSignTime, "ALICE", "a", "b"), kKtBinOk);
  ASSERT_EQ(first.EndUpdate(), kKtBinOk);
  // Afterwards the second updater sees the first one's signature and keeps it.
  ASSERT_EQ(second.BeginUpdate(), kKtBinOk);
  // The second object was opened before the first one signed. Slot 1 survives its rewrite only
  // because BeginUpdate reads the changed file again.
  ASSERT_EQ(second.AddSignature(2, 1, kSignTime, "BOB", "c", "d"), kKtBinOk);
  ASSERT_EQ(second.EndUpdate(), kKtBinOk);
  CPplParamFile again;
  ASSERT_EQ(again.Open(path.c_str(), nullptr), kKtBinOk);
  SKtSignature signature;
  ASSERT_EQ(again.GetSignature(1, &signature), kKtSectionOk);
  EXPECT_EQ(signature.kind, 1);
  ASSERT_EQ(again.GetSignature(2, &signature), kKtSectionOk);
  EXPECT_EQ(signature.kind, 1);
}

// --- File-combine renumbering ----------------------------------------------------------------

// 150 data points stored; pieces cover combined 1-100 (stored 1-100) and 151-200 (stored
// 101-150).
KtpFileSpec CombinedFile(uint8_t dataKind) {
  KtpFileSpec spec = test::SampleKtpDataFile('0', dataKind);
  test::KtImageSpec image = test::SampleKtpImage('0', dataKind, 150);
  // Given in the stored numbering; the header query turns it into a combined number.
  image.second64 = 150;  // the newest stored data number
  spec.sections[1].body = test::BuildKtDataImage(image).bytes;
  test::KtpCombineSpec first, second;
  first.firstCombined = 1, first.lastCombined = 100, first.firstStored = 1, first.lastStored = 100;
  // Stored 101 becomes combined 151, so this piece is shifted by 50. Combined numbers 101 to 150
  // belong to no piece and form the gap.
  second.firstCombined = 151, second.lastCombined = 200, second.firstStored = 101, second.lastStored = 150;
  // Gives the last piece an end time of its own, which the header must report as the file's last
  // time.
  second.end = test::KtTimeOf(10, 3, 4, 15, 30, 0, 3);
  spec.sections.push_back({test::kKtpCombine, test::KtpFileCombine({first, second})});
  return spec;
}

TEST_F(PplParamFileTest, ARunAcrossAGapGivesEachPointItsOwnValueAndNoDataBetween) {
  for (const uint8_t kind : {uint8_t(0), uint8_t(1)}) {
    const auto path = Write(CombinedFile(kind));
    CPplParamFile file;
    ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
    int count = 0, kind16 = -1;
    ASSERT_EQ(file.GetCombineSummary(&count, &kind16), kKtSectionOk);
    EXPECT_EQ(count, 2);

    // Combined indexes 95 to 164: stored indexes 95-99, the gap 100-149, stored 100-114.
    int16_t values[70];
    int32_t read = 0;
    SKtTime time{};
    ASSERT_EQ(file.GetSampleValues(0, 95, 70, &time, values, &read), kKtImageOk);
    ASSERT_EQ(read, 70);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], 100 * (95 + i)) << i;
    // 0x8005 marks a point without data. As a signed 16-bit value it is -32763, hence the cast
    // before comparing with the unsigned constant.
    for (int i = 5; i < 55; ++i) EXPECT_EQ(uint16_t(values[i]), 0x8005) << i;
    for (int i = 55; i < 70; ++i) EXPECT_EQ(values[i], int16_t(100 * (100 + i - 55))) << i;

    // A run from inside the gap: no-data values for the full count.
    ASSERT_EQ(file.GetSampleValues(0, 119, 10, &time, values, &read), kKtImageOk);
    EXPECT_EQ(read, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(uint16_t(values[i]), 0x8005) << i;
    // The 32-bit channel gets no-data in both halves.
    int32_t wide[3];
    ASSERT_EQ(file.GetSampleValues(kind == 1 ? 2 : 1, 99, 3, &time, wide, &read), kKtImageOk);
    EXPECT_EQ(read, 3);
    // Index 99 is the last point before the gap, so the expected value is -9900001 for kind 0 and
    // -9900002 for kind 1. The next two values come from the gap.
    EXPECT_EQ(wide[0], -(100000 * 99 + (kind == 1 ? 2 : 1)));
    EXPECT_EQ(uint32_t(wide[1]), 0x80058005u);
    // The last combined point and nothing behind it.
    ASSERT_EQ(file.GetSampleValues(0, 199, 5, &time, values, &read), kKtImageOk);
    // A run that starts on a stored point is cut at the end of the data, while one that starts
    // behind all pieces, as below, is filled to the full count. Callers cannot take a full count
    // as proof that data exist.
    EXPECT_EQ(read, 1);
    EXPECT_EQ(values[0], int16_t(100 * 149));
    // A run that starts behind every piece: no-data values for the full count.
    std::fill(std::begin(values), std::end(values), int16_t(0x1111));
    ASSERT_EQ(file.GetSampleValues(0, 200, 4, &time, values, &read), kKtImageOk);
    EXPECT_EQ(read, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(uint16_t(values[i]), 0x8005) << i;
    EXPECT_EQ(values[4], int16_t(0x1111));
    ASSERT_EQ(file.GetSampleValues(kind == 1 ? 2 : 1, 250, 3, &time, wide, &read), kKtImageOk);
    EXPECT_EQ(read, 3);
    EXPECT_EQ(uint32_t(wide[2]), 0x80058005u);

    uint8_t status[70];
    int32_t written = 0;
    // The filler proves that the zeros expected in the gap are really written and not just left
    // over.
    std::fill(std::begin(status), std::end(status), 0xEE);
    ASSERT_EQ(file.GetAlarmStatusBytes(1, 95, 70, status, &written), kKtImageOk);
    EXPECT_EQ(written, 70);
    for (int i = 5; i < 55; ++i) EXPECT_EQ(status[i], 0) << i;
    // An unknown first argument still succeeds, with nothing written, so the count has to be
    // checked as well as the code.
    EXPECT_EQ(file.GetAlarmStatusBytes(9, 95, 70, status, &written), kKtImageOk);
    EXPECT_EQ(written, 0);
  }
}

TEST_F(PplParamFileTest, TimesFollowTheCombinedNumberingAndTheHeaderTheLastPiece) {
  const auto path = Write(CombinedFile(1));
  CPplParamFile file;
  ASSERT_EQ(file.Open(path.c_str(), nullptr), kKtBinOk);
  // The image itself knows nothing of the combined numbering. Reading it directly gives the stored
  // times against which the renumbered ones are checked.
  const CKtDataImage* image = file.DataImage();
  ASSERT_NE(image, nullptr);
  int64_t storedSeconds[150];
  int32_t storedEighths[150], got = 0;
  ASSERT_EQ(GetKtSampleTimes(image, 0, 150, storedSeconds, storedEighths, &got), kKtImageOk);
  ASSERT_EQ(got, 150);

  int64_t seconds[70];
  int32_t eighths[70], read = 0;
  ASSERT_EQ(file.GetSampleTimes(95, 70, seconds, eighths, &read), kKtImageOk);
  ASSERT_EQ(read, 70);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(seconds[i], storedSeconds[95 + i]) << i;
  for (int i = 55; i < 70; ++i) EXPECT_EQ(seconds[i], storedSeconds[100 + i - 55]) << i;
  // The gap is timed on by the sample interval from the point before it.
  const SKtTime afterLast = AddKtSampleIntervals({storedSeconds[99], storedEighths[99]}, image->times.interval, 50);
  // Entry 54 is combined index 149, the last point of the gap, which lies 50 intervals after
  // stored index 99.
  EXPECT_EQ(seconds[54], afterLast.seconds);
  EXPECT_EQ(eighths[54], afterLast.eighths);

  int16_t values[1];
  SKtTime first{};
  ASSERT_EQ(file.GetSampleValues(0, 160, 1, &first, values, &read), kKtImageOk);
  // Combined index 160 is data number 161, stored as number 111, which is index 110.
  EXPECT_EQ(first.seconds, storedSeconds[110]);

  SKtpFileHeader header;
  ASSERT_EQ(file.GetFileHeader(&header), kKtImageOk);
  // The same date fields that CombinedFile gives the second piece as its end, with 3 as the
  // eighths of a second. The last time thus comes from the combine section and not from the last
  // stored point.
  uint8_t end[8] = {10, 3, 4, 15, 30, 0, 3, 0};
  RecorderTimeRecord record = RecorderTimeFromBytes(end);
  EXPECT_EQ(header.image.last.seconds, RecorderTimeToTime(record));
  EXPECT_EQ(header.image.last.eighths, 3);
  EXPECT_EQ(header.image.header64, 200);  // stored 150 in the combined numbering
  int64_t combined = 0;
  ASSERT_EQ(file.ToCombinedDataNumber(110, &combined), kKtImageOk);
  // Stored number 110 lies in the second piece, so 50 is added.
  EXPECT_EQ(combined, 160);
  ASSERT_EQ(file.ToCombinedDataNumber(151, &combined), kKtImageOk);
  EXPECT_EQ(combined, 151);  // no piece holds it: unchanged
}

TEST_F(PplParamFileTest, AValueReadGivesTheTimeTheStoredReadGivesItsFirstPoint) {
  // Rows stamped with a time of their own: a value read is timed by the sample interval, as it is
  // in a file without file-combine information, not by the stamp.
  KtpFileSpec spec = CombinedFile(0);
  test::KtImageSpec image = test::SampleKtpImage('0', 0, 150);
  image.stampedRows = 1;
  // All 150 rows get the same stamp, so a time taken from a stamp cannot be mistaken for one
  // counted on by the interval.
  image.stamps.assign(150, test::KtRowStamp(12, 5, 6, 7, 8, 9, 0));
  spec.sections[1].body = test::BuildKtDataImage(image).bytes;
  CPplParamFile file;
  ASSERT_EQ(file.Open(Write(spec).c_str(), nullptr), kKtBinOk);
  int16_t values[2];
  int32_t read = 0;
  SKtTime stored{}, combined{};
  // Stored index 110 and combined index 160 are the same point, once read straight from the image
  // and once through the renumbering.
  ASSERT_EQ(GetKtSampleValues(file.DataImage(), 0, 110, 2, &stored, values, &read), kKtImageOk);
  ASSERT_EQ(file.GetSampleValues(0, 160, 2, &combined, values, &read), kKtImageOk);
  ASSERT_EQ(read, 2);
  EXPECT_EQ(combined.seconds, stored.seconds);
  EXPECT_EQ(combined.eighths, stored.eighths);
  int64_t stampSeconds = 0;
  int32_t stampEighths = 0;
  ASSERT_EQ(file.GetSampleTimes(160, 1, &stampSeconds, &stampEighths, &read), kKtImageOk);
  EXPECT_NE(stampSeconds, stored.seconds);  // the case tells the two apart
}

}  // namespace
}  // namespace ost
