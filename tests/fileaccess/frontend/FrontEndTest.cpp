// The reader factory, the lifetime functions, the signature side and the NKT-only queries of the
// front end.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "tests/fileaccess/frontend/FrontEndTestFiles.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/NktFileBuilder.h"

namespace ost {
namespace {

using test::Text;

// Drives the front end's free functions with built files written to a private folder and checks
// the codes, kinds and records they answer. Readers come as raw pointers, unopened from
// CreateFileAccess or opened on a path by OpenFileAccess, and go back through CloseFileAccess.
// Those two report failure as null, while the header reads and queries report it as a code other
// than kFaOk. The NktQueries fixture keeps an NKT reader beside a logger reader, so each query is
// asked both where it is supported and where it must be refused.
TEST(CreateFileAccess, MakesTheReaderOfEachKind) {
  const SFileAccessFactoryContext context;
  struct Row {
    int kind;
    int32_t family;
    int32_t source;
    bool signin;
  };
  // Four kinds share kFaFamilyKt and the recorder source, so those two answers cannot tell them
  // apart; the sign-in interface splits them, present for KTP and KTA and absent for KT and PL.
  for (const Row& row : {Row{kFileKindKt, kFaFamilyKt, kFaSourceRecorder, false},
                         Row{kFileKindPl, kFaFamilyKt, kFaSourceRecorder, false},
                         Row{kFileKindKtp, kFaFamilyKt, kFaSourceRecorder, true},
                         Row{kFileKindKta, kFaFamilyKt, kFaSourceRecorder, true},
                         Row{kFileKindNkt, kFaFamilyNkt, kFaSourceRecorder, true},
                         Row{kFileKindNl, kFaFamilyNl, kFaSourceRecorder, false},
                         Row{kFileKindZy, kFaFamilyZy, kFaSourceRecorder, false},
                         Row{kFileKindFenLogger, kFaFamilyFenLogger, kFaSourceFenLogger, false},
                         Row{kFileKindFen32Plus, kFaFamilyFen32Plus, kFaSourceFen32Plus, false}}) {
    // The context is not used: null does as well.
    for (const SFileAccessFactoryContext* c : {&context, static_cast<const SFileAccessFactoryContext*>(nullptr)}) {
      IFileAccess* reader = CreateFileAccess(c, row.kind);
      ASSERT_NE(reader, nullptr) << row.kind;
      EXPECT_EQ(reader->GetReaderFamily(), row.family) << row.kind;
      EXPECT_EQ(reader->GetSourceKind(), row.source) << row.kind;
      EXPECT_EQ(GetSigninInterface(reader) != nullptr, row.signin) << row.kind;
      // Not opened: it holds no file.
      _SFAFileHeader header;
      EXPECT_NE(reader->GetFileHeader(&header), kFaOk) << row.kind;
      CloseFileAccess(reader);
    }
  }
  // Numbers that name no kind give null, so there is nothing to close here.
  for (int kind : {-1, 0, 10, 255}) EXPECT_EQ(CreateFileAccess(&context, kind), nullptr) << kind;
}

TEST(CloseFileAccess, NullAndUnopenedReaders) {
  CloseFileAccess(nullptr);
  CloseFileAccess(CreateFileAccess(nullptr, kFileKindNkt));
  EXPECT_EQ(GetSigninInterface(nullptr), nullptr);
}

// A header read through a reader that throws (its constructor, Open or GetFileHeader) answers
// -1 with the header cleared instead of letting the exception out.
struct ThrowingReader {
  // ReadHeaderThroughReader constructs the reader itself, so the test has no instance to
  // configure. The default argument is evaluated at each construction and so picks up the kWhere
  // set just before the call.
  explicit ThrowingReader(int where = kWhere) {
    if (where == 0) throw std::bad_alloc();
  }
  int32_t Open(const char16_t*) {
    if (kWhere == 1) throw std::bad_alloc();
    return kFaOk;
  }
  int32_t GetFileHeader(_SFAFileHeader* header) {
    // Written before the throw, so that with kWhere 2 the header is already half filled when the
    // exception leaves.
    header->firstScan = 5;
    if (kWhere == 2) throw std::runtime_error("reader");
    return kFaOk;
  }
  static inline int kWhere = 0;
};

TEST(ReadHeaderThroughReader, AThrowingReaderGivesMinusOne) {
  for (int where : {0, 1, 2}) {
    ThrowingReader::kWhere = where;
    _SFAFileHeader header;
    // A stale value from the caller. For throw sites 0 and 1 this 9 has to be gone afterwards, for
    // site 2 the 5 that GetFileHeader wrote; both must read 0.
    header.firstScan = 9;
    EXPECT_EQ(ReadHeaderThroughReader<ThrowingReader>(u"any", &header), kFaBadArgument) << where;
    EXPECT_EQ(header.firstScan, 0) << where;  // cleared
  }
  // 3 matches no throw site, so the same stub now succeeds and its 5 reaches the caller. This
  // shows that the failures above come from the exceptions.
  ThrowingReader::kWhere = 3;
  _SFAFileHeader header;
  EXPECT_EQ(ReadHeaderThroughReader<ThrowingReader>(u"any", &header), kFaOk);
  EXPECT_EQ(header.firstScan, 5);
}

// A file that detection gives a kind but whose reader cannot open it gives no reader: the
// minimal headers of detection's tests (the NKT and NL readers open a file of its first blocks
// alone, and answer the queries that need other blocks with -1), and real files cut short.
TEST(OpenFileAccess, AFileItsReaderCannotOpenGivesNull) {
  const test::FrontEndFolder folder;
  int n = 0;
  for (const test::KindSample& sample : test::FileKindSamples()) {
    const std::u16string path = folder.Write("sample" + std::to_string(n++), sample.bytes);
    int kind = -1;
    IdentifyFileKind(path.c_str(), &kind);
    EXPECT_EQ(kind, sample.kind);
    IFileAccess* reader = OpenFileAccess(path.c_str());
    // For NKT and NL either outcome is accepted, which is why the close below runs
    // unconditionally: it takes null too.
    if (sample.kind != kFileKindNkt && sample.kind != kFileKindNl) {
      EXPECT_EQ(reader, nullptr) << sample.kind;
    }
    CloseFileAccess(reader);
  }
  for (const std::vector<uint8_t>& whole : {test::BuildNktFile(test::RealisticNktFile(true, true)),
                                            test::BuildFenLogFile(test::SampleFenLogFixture(9)).bytes}) {
    // Keeps the front half, rounded down: 1001 bytes would leave 500. The start of the file
    // survives, so detection still names the kind while the reader finds the rest missing.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const std::u16string path = folder.Write("cut" + std::to_string(n++), cut);
    int kind = kFileKindUnknown;
    EXPECT_TRUE(IdentifyFileKind(path.c_str(), &kind));
    EXPECT_NE(kind, kFileKindUnknown);
    EXPECT_EQ(OpenFileAccess(path.c_str()), nullptr) << kind;
    _SFAFileHeader header;
    EXPECT_NE(ReadFileHeader(path.c_str(), &header), kFaOk) << kind;
  }
}

// Paths with a lone surrogate name no file: the readers refuse them with their file-open
// error, never opening the file whose name the surrogate would be replaced into.
TEST(OpenFileAccess, APathWithALoneSurrogateIsRefused) {
  const test::FrontEndFolder folder;
  const std::u16string replaced =
      folder.Write("s\xEF\xBF\xBD.nkt", test::BuildNktFile(test::RealisticNktFile(true, false)));
  IFileAccess* opened = OpenFileAccess(replaced.c_str());
  // Proves that the file exists and is readable, so the refusals below can only come from the
  // changed path.
  ASSERT_NE(opened, nullptr) << "the file of the replaced name opens";
  CloseFileAccess(opened);
  // One high and one low surrogate. The neighbours are "s" and ".", so neither can form a pair.
  for (const char16_t lone : {char16_t{0xD800}, char16_t{0xDC00}}) {
    std::u16string path = replaced;
    // ".nkt" takes the last four units, so size - 5 is the single unit of the replacement
    // character.
    path[path.size() - 5] = lone;  // "s?.nkt"
    int kind = -1;
    EXPECT_FALSE(IdentifyFileKind(path.c_str(), &kind));
    EXPECT_EQ(OpenFileAccess(path.c_str()), nullptr);
    _SFAFileHeader header;
    EXPECT_NE(ReadFileHeader(path.c_str(), &header), kFaOk);
    // OpenFileAccess can only answer null, so the reader is opened directly to check the exact
    // code.
    CNKTFileAccess reader;
    EXPECT_EQ(reader.Open(path.c_str()), kFaCannotOpen);
  }
}

class NktQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    spec_ = test::RealisticNktFile(false, false);
    reader_ = OpenFileAccess(folder_.Write("realistic.nkt", test::BuildNktFile(spec_)).c_str());
    // If this fails, GoogleTest skips the test body but still runs TearDown, which then closes two
    // null pointers.
    ASSERT_NE(reader_, nullptr);
    other_ =
        OpenFileAccess(folder_.Write("logger", test::BuildFenLogFile(test::SampleFenLogFixture(11)).bytes).c_str());
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so both files are closed while
    // folder_ still exists.
    CloseFileAccess(reader_);
    CloseFileAccess(other_);
  }
  // The input corrections of every channel that has one, in channel order.
  static std::vector<SNktInputCorrection> CorrectionsOf(IFileAccess* reader) {
    _SFAChannelCounts counts;
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a vector.
    EXPECT_EQ(reader->GetChannelCounts(&counts), kFaOk);
    std::vector<SNktInputCorrection> found;
    for (int32_t channel = 0; channel < SumChannelCounts(counts); ++channel) {
      // Zeroed anew for each channel, so that nothing carries over from the channel before.
      SNktInputCorrection c{};
      if (GetNktInputCorrection(reader, channel, &c) == kFaOk && c.on) found.push_back(c);
    }
    return found;
  }

  test::FrontEndFolder folder_;
  test::NktFileSpec spec_;
  IFileAccess* reader_ = nullptr;
  IFileAccess* other_ = nullptr;
};

TEST_F(NktQueries, InputCorrectionOfAChannel) {
  const test::CorrectionSpec& corr = spec_.corrections->front();
  const std::vector<SNktInputCorrection> found = CorrectionsOf(reader_);
  ASSERT_EQ(found.size(), 1u);
  const SNktInputCorrection& c = found.front();
  EXPECT_EQ(c.on, corr.on);
  EXPECT_EQ(c.setting, corr.setting);
  // Fatal on a mismatch, since the loop below indexes the record's points by the spec's count.
  ASSERT_EQ(c.pointCount, static_cast<int32_t>(corr.points.size()));
  for (size_t p = 0; p < corr.points.size(); ++p)
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(c.points[p][k], corr.points[p][k]) << p << k;
  EXPECT_EQ(GetNktInputCorrection(reader_, 0, nullptr), kFaBadArgument);
  // Another reader has none of these queries.
  SNktInputCorrection none{};
  EXPECT_EQ(GetNktInputCorrection(other_, 0, &none), kFaNotSupported);
  // A null reader is answered like a reader of another family, not as a bad argument; that code is
  // for the null record above.
  EXPECT_EQ(GetNktInputCorrection(nullptr, 0, &none), kFaNotSupported);
}

TEST_F(NktQueries, UnitsAndModules) {
  const test::NktUnitSpec& unit = spec_.units->front();
  int32_t n = -1;
  ASSERT_EQ(GetNktUnitCount(reader_, &n), kFaOk);
  EXPECT_EQ(n, static_cast<int32_t>(spec_.units->size()));
  ASSERT_EQ(GetNktModuleCount(reader_, 0, &n), kFaOk);
  EXPECT_EQ(n, static_cast<int32_t>(unit.modules.size()));
  int32_t values[3] = {};
  char16_t texts[4][40] = {};
  ASSERT_EQ(GetNktModuleInfo(reader_, 0, 1, values, texts), kFaOk);
  EXPECT_EQ(values[0], unit.modules[1].value1);
  EXPECT_EQ(values[2], unit.modules[1].value3);
  EXPECT_EQ(Text(texts[0]), Utf8ToUtf16(unit.modules[1].texts[1]));
  // n still holds the module count, one past the last index: with 3 modules, 0 to 2 are valid and
  // 3 is refused.
  EXPECT_EQ(GetNktModuleInfo(reader_, 0, n, values, texts), kFaIndexOutOfRange);
  EXPECT_EQ(GetNktUnitCount(other_, &n), kFaNotSupported);
  EXPECT_EQ(GetNktModuleCount(other_, 0, &n), kFaNotSupported);
  EXPECT_EQ(GetNktModuleInfo(other_, 0, 0, values, texts), kFaNotSupported);
}

TEST(NktQueriesBounds, AtMostTwelvePointsAreCopied) {
  test::NktFileSpec spec = test::RealisticNktFile(true, false);
  test::CorrectionSpec& corr = spec.corrections->front();
  corr.points.clear();
  // Point p is {p, p + 100, p + 200, p + 300}, so each value tells its place: point 11 is {11,
  // 111, 211, 311}. Fourteen points are two more than the record holds.
  for (int32_t p = 0; p < 14; ++p) corr.points.push_back({p, p + 100, p + 200, p + 300});
  const test::FrontEndFolder folder;
  IFileAccess* reader = OpenFileAccess(folder.Write("many.nkt", test::BuildNktFile(spec)).c_str());
  ASSERT_NE(reader, nullptr);
  _SFAChannelCounts counts;
  ASSERT_EQ(reader->GetChannelCounts(&counts), kFaOk);
  // A guard after the record shows that nothing is written past its twelve points.
  struct {
    SNktInputCorrection c;
    int32_t guard[8];
  } out{};
  bool found = false;
  // Stops at the first channel with a correction, so out still holds that record for the checks
  // below.
  for (int32_t channel = 0; !found && channel < SumChannelCounts(counts); ++channel) {
    out = {};
    // Must follow the reset, which zeroes the guard along with the record.
    for (int32_t& g : out.guard) g = 0x5A5A5A5A;
    found = GetNktInputCorrection(reader, channel, &out.c) == kFaOk && out.c.on;
  }
  ASSERT_TRUE(found);
  // The count is the file's 14, not the 12 copied, so code that walks the points must also stop at
  // twelve.
  EXPECT_EQ(out.c.pointCount, 14);
  EXPECT_EQ(out.c.points[11][0], 11);
  EXPECT_EQ(out.c.points[11][3], 311);
  for (int32_t g : out.guard) EXPECT_EQ(g, 0x5A5A5A5A);
  CloseFileAccess(reader);
}

}  // namespace
}  // namespace ost
