// One minimal file of each of the nine reader kinds, made by the fixture builders, goes through
// the front end alone: identified, opened, read and closed. What the front end's reader answers
// is compared with what the builder laid and with the same reader class opened on the same bytes
// without the front end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "tests/fileaccess/frontend/FrontEndTestFiles.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

using test::Text;

using DirectReader = std::function<std::unique_ptr<IFileAccess>(const std::vector<uint8_t>&)>;

// One row of the table: how to make the file, how to open it without the front end, and the
// answers both ways must give. The row holds builders rather than bytes, so a file is made only
// when its test runs.
struct KindCase {
  std::string name;
  int kind;
  std::function<std::vector<uint8_t>()> build;
  DirectReader direct;  // the reader class opened on the bytes, or null when it fails
  // The family is coarser than kind: the Kt, Pl, Ktp and Kta rows all expect kFaFamilyKt, so kind
  // is what tells them apart.
  int32_t readerFamily = 0;
  int32_t sourceKind = 0;
  bool signin = false;
  // Also sizes the value buffers and the read request in the test, so a wrong count fails the
  // channel reads as well as the header check.
  int32_t scans = 0;      // as the builder laid them
  std::u16string serial;  // empty: the format has none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failing row would be printed as a dump of the object's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Turns a reader's member function for opening bytes into a DirectReader. It fits readers that
// open in one call and report success as kFaOk; a reader that needs more steps gets its own
// function.
template <class Reader>
DirectReader FromBytes(int32_t (Reader::*open)(std::span<const uint8_t>)) {
  // Only the member pointer is captured, so the function can be called repeatedly and makes a
  // fresh reader each time.
  return [open](const std::vector<uint8_t>& bytes) -> std::unique_ptr<IFileAccess> {
    auto reader = std::make_unique<Reader>();
    if (((*reader).*open)(bytes) != kFaOk) return nullptr;
    return reader;
  };
}

// The KTA adapter is built in two steps: the plain reader opens the bytes first, then the adapter
// takes ownership of it through Attach. A failed open returns null before an adapter exists.
std::unique_ptr<IFileAccess> KtaAdapterFromBytes(const std::vector<uint8_t>& bytes) {
  auto plain = std::make_unique<CKTADVFileAccess>();
  if (plain->OpenBytes(bytes) != 0) return nullptr;
  auto adapter = std::make_unique<CKTAFileAccessAdapter>();
  adapter->Attach(std::move(plain));
  return adapter;
}

std::vector<KindCase> Cases() {
  std::vector<KindCase> cases;
  // The older formats' samples, their last scan number set to the last one they hold.
  test::KtLegacySpec kt = test::SampleKtLegacy(2, 1);
  // Scans are numbered from before60 + 1, so with before60 at 100 and 12 rows the last number is
  // 112 and the header's range 101 to 112 counts 12. This must precede the push_back, whose lambda
  // copies the spec as it stands there.
  kt.last64 = kt.before60 + static_cast<int32_t>(kt.rows.size());
  cases.push_back({"Kt", kFileKindKt, [kt] { return test::BuildKtLegacyFile(kt); },
                   FromBytes<CKTFileAccessAdapter>(&CKTFileAccessAdapter::OpenBytes), kFaFamilyKt, kFaSourceRecorder,
                   false, static_cast<int32_t>(kt.rows.size()), Utf8ToUtf16(kt.text1)});

  test::KtImageSpec pl = test::SampleKtImage('!', 1, 16);
  // The same numbering rule as for KT, but the image spec keeps its last number in second64.
  pl.second64 = pl.before60 + static_cast<int32_t>(pl.rows.size());
  cases.push_back({"Pl", kFileKindPl, [pl] { return test::BuildKtDataImage(pl).bytes; },
                   FromBytes<CPLFileAccessAdapter>(&CPLFileAccessAdapter::OpenBytes), kFaFamilyKt, kFaSourceRecorder,
                   false, static_cast<int32_t>(pl.rows.size()), Utf8ToUtf16(pl.identification)});

  test::KtpFileSpec ktp = test::SampleKtpDataFile('1', 0);
  test::KtImageSpec ktpImage = test::SampleKtpImage('1', 0);
  // The image has to be complete before it is built into the container: section 1 receives
  // finished bytes, and later changes to ktpImage would not reach them. The expected scans and
  // serial therefore come from the image, not from the container's spec.
  ktpImage.second64 = ktpImage.before60 + static_cast<int32_t>(ktpImage.rows.size());
  ktp.sections[1].body = test::BuildKtDataImage(ktpImage).bytes;
  KindCase ktpCase{"Ktp",
                   kFileKindKtp,
                   [ktp] { return test::BuildKtpFile(ktp).bytes; },
                   FromBytes<CKTPFileAccessAdapter>(&CKTPFileAccessAdapter::OpenBytes),
                   kFaFamilyKt,
                   kFaSourceRecorder,
                   true,
                   static_cast<int32_t>(ktpImage.rows.size()),
                   Utf8ToUtf16(ktpImage.identification)};
  cases.push_back(ktpCase);

  const test::KtaImagePlan kta = test::SampleKtaImage(false);
  KindCase ktaCase{"Kta",
                   kFileKindKta,
                   [kta] { return test::BuildKtaImage(kta).bytes; },
                   KtaAdapterFromBytes,
                   kFaFamilyKt,
                   kFaSourceRecorder,
                   true,
                   static_cast<int32_t>(kta.samples.size()),
                   Utf8ToUtf16(kta.headerText)};
  cases.push_back(ktaCase);

  const test::NktFileSpec nkt = test::RealisticNktFile(true, false);
  cases.push_back({"Nkt", kFileKindNkt, [nkt] { return test::BuildNktFile(nkt); },
                   FromBytes<CNKTFileAccess>(&CNKTFileAccess::OpenBytes), kFaFamilyNkt, kFaSourceRecorder, true,
                   nkt.data.scans, Utf8ToUtf16(nkt.serial)});

  const test::NlFileSpec nl = test::RealisticNlFile(false);
  cases.push_back({"Nl", kFileKindNl, [nl] { return test::BuildNlFile(nl); },
                   FromBytes<CNLFileAccess>(&CNLFileAccess::OpenBytes), kFaFamilyNl, kFaSourceRecorder, false,
                   nl.data.scans, Utf8ToUtf16(nl.serial)});

  const test::ZyFileSpec zy = test::SampleZyFile();
  // Counts the range of scan numbers from the first segment's start to the last segment's end.
  // Segments starting at 1 with 10 scans and at 11 with 5 give 11 + 5 - 1 = 15. A gap between
  // segments would be counted too, as in the header's lastScan - firstScan + 1.
  const int32_t zyScans = static_cast<int32_t>(zy.segments.back().info.first + zy.segments.back().scans.size() -
                                               zy.segments.front().info.first);
  // For a serial "AB12" followed by two blanks the last non-blank is at index 3, so four
  // characters are kept. A serial of blanks alone gives npos + 1, which wraps to 0, and so an
  // empty string.
  cases.push_back({"Zy", kFileKindZy, [zy] { return test::BuildZyFile(zy, true); },
                   FromBytes<CZyFileAccess>(&CZyFileAccess::OpenFromBytes), kFaFamilyZy, kFaSourceRecorder, false,
                   zyScans, Utf8ToUtf16(zy.serial.substr(0, zy.serial.find_last_not_of(' ') + 1))});  // blanks trimmed

  const test::FenLogFileFixture fenl = test::SampleFenLogFixture(11);
  // The empty serial is still compared: the header of this format must answer an empty text, not
  // leftover characters.
  cases.push_back({"FenLogger", kFileKindFenLogger, [fenl] { return test::BuildFenLogFile(fenl).bytes; },
                   FromBytes<CFENLFlieAccess>(&CFENLFlieAccess::OpenFromBytes), kFaFamilyFenLogger, kFaSourceFenLogger,
                   false, static_cast<int32_t>(fenl.scans.size()), u""});

  const test::FenPlusFileFixture plus = test::SampleFenPlusFixture();
  cases.push_back({"Fen32Plus", kFileKindFen32Plus, [plus] { return test::BuildFenPlusFile(plus).bytes; },
                   FromBytes<CFENPLUSFileAccess>(&CFENPLUSFileAccess::OpenFromBytes), kFaFamilyFen32Plus,
                   kFaSourceFen32Plus, false, static_cast<int32_t>(plus.scans.size()), u""});
  return cases;
}

class FrontEndKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(FrontEndKind, IsIdentifiedOpenedReadAndClosed) {
  const KindCase& c = GetParam();
  const test::FrontEndFolder folder;
  const std::vector<uint8_t> bytes = c.build();
  const std::u16string path = folder.Write("file", bytes);

  int kind = -1;
  EXPECT_TRUE(IdentifyFileKind(path.c_str(), &kind));
  EXPECT_EQ(kind, c.kind);

  IFileAccess* reader = OpenFileAccess(path.c_str());
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetReaderFamily(), c.readerFamily);
  EXPECT_EQ(reader->GetSourceKind(), c.sourceKind);
  // Asked of every kind: rows with signin false expect null here, so an interface offered by
  // mistake fails as well as a missing one.
  ISignin* signin = GetSigninInterface(reader);
  EXPECT_EQ(signin != nullptr, c.signin);
  if (signin) {
    // The cast goes across from one interface to the other and succeeds only if both belong to one
    // object. The sign-in pointer is thus a second view of the reader, and nothing is closed for
    // it separately.
    EXPECT_EQ(dynamic_cast<IFileAccess*>(signin), reader);  // the same reader
  }

  _SFAFileHeader header;
  ASSERT_EQ(reader->GetFileHeader(&header), kFaOk);
  _SFADeviceInfo device;
  ASSERT_EQ(reader->GetDeviceInfo(&device), kFaOk);
  EXPECT_EQ(device.dataCount, c.scans);
  // Both ends are included, hence the + 1. The device info and the header state the count
  // separately, and both must match the builder.
  EXPECT_EQ(header.lastScan - header.firstScan + 1, c.scans);
  EXPECT_EQ(Text(header.serialNumber), c.serial);
  // The reader's family byte names its kind (the KTA family bytes name none: the KTA header does).
  if (c.kind != kFileKindKta) {
    EXPECT_EQ(FileKindOfFamilyByte(FamilyByte(header.familyCode)), c.kind);
  }

  // The reader's answers are those of the same reader class on the same bytes.
  const std::unique_ptr<IFileAccess> direct = c.direct(bytes);
  ASSERT_NE(direct, nullptr);
  _SFAFileHeader directHeader;
  ASSERT_EQ(direct->GetFileHeader(&directHeader), kFaOk);
  test::ExpectSameHeader(header, directHeader);
  _SFAChannelCounts counts, directCounts;
  ASSERT_EQ(reader->GetChannelCounts(&counts), kFaOk);
  ASSERT_EQ(direct->GetChannelCounts(&directCounts), kFaOk);
  // Without channels the loop below would compare nothing and the test would still pass.
  ASSERT_GT(SumChannelCounts(counts), 0);
  // Compared group by group, since equal sums can hide a channel in the wrong group: 4 + 0 and 2 +
  // 2 are both 4.
  for (int g = 0; g < kFaChannelGroupCount; ++g) EXPECT_EQ(counts.counts[g], directCounts.counts[g]) << g;
  // Channels are addressed by one running index across all groups, from 0 to the sum of the counts
  // less one.
  for (int32_t channel = 0; channel < SumChannelCounts(counts); ++channel) {
    // Sixteen bytes a scan hold two values of any storage type.
    std::vector<uint8_t> values(static_cast<size_t>(c.scans) * 16), directValues(values.size());
    // The two start values differ, so counts that neither reader writes cannot compare as equal.
    int32_t read = -1, directRead = -2;
    // The start position is 0 and not header.firstScan: it counts from the first held scan,
    // whatever number that scan bears.
    const int32_t r = reader->ReadChannelValues(channel, 0, c.scans, values.data(), &read);
    EXPECT_EQ(r, direct->ReadChannelValues(channel, 0, c.scans, directValues.data(), &directRead)) << channel;
    // A channel may refuse the read as long as both readers refuse it with the same code; there
    // are then no values to compare.
    if (r != kFaOk) continue;
    EXPECT_EQ(read, c.scans) << channel;
    EXPECT_EQ(read, directRead) << channel;
    // Whole buffers are compared, including any tail the values do not fill. That works because
    // both vectors start as zeros.
    EXPECT_EQ(values, directValues) << channel;
  }
  // The reader came from OpenFileAccess and is given back here, before the path is read again. The
  // header stays usable afterwards because it is a local structure.
  CloseFileAccess(reader);

  // The header without a reader is the open reader's, its family code as the data document
  // compares it when it links files: outside bits 2-9 (where the open KT-P reader reports the
  // sections of its container, which the quick reader does not read).
  _SFAFileHeader quick;
  ASSERT_EQ(ReadFileHeader(path.c_str(), &quick), kFaOk);
  // The mask drops bits 2 to 9 of the family code: 0x07010006 and 0x07010002 differ only in bit 2
  // and so count as equal, while a difference in the top byte still fails.
  test::ExpectSameHeader(quick, header, ~0x3FCu);
}

// Cases() runs while the tests are being registered, before any test environment is set up, so it
// should only prepare specs. The row names become test name suffixes and must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, FrontEndKind, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// Files that are no recorder file of a known kind, or no file at all.
TEST(FrontEndUnknownFiles, GiveNoReaderAndNoHeader) {
  const test::FrontEndFolder folder;
  // Length and content vary separately: nothing at all, readable text, a few bytes that are
  // shorter than a PL header, and a block long enough that its size alone does not rule it out.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"empty", {}},
      {"text.tsv", {'M', 'o', 'd', 'e', 'l', '\t', 'X', '\n', 'A', '\t', '1', '\n'}},
      {"ten", std::vector<uint8_t>(10, 0x55)},
      {"zeros", std::vector<uint8_t>(4096, 0)},
  };
  for (const auto& [name, bytes] : files) {
    const std::u16string path = folder.Write(name, bytes);
    int kind = -1;
    EXPECT_FALSE(IdentifyFileKind(path.c_str(), &kind)) << name;
    // A refusal still writes the output, so a caller does not go on with the kind of an earlier
    // file.
    EXPECT_EQ(kind, kFileKindUnknown) << name;
    EXPECT_EQ(OpenFileAccess(path.c_str()), nullptr) << name;
    _SFAFileHeader header;
    // A planted value, so that the 0 expected below can only come from the call clearing the
    // header before it fails.
    header.firstScan = 77;
    EXPECT_EQ(ReadFileHeader(path.c_str(), &header), kFaBadArgument) << name;
    EXPECT_EQ(header.firstScan, 0) << name;  // cleared
  }
  // Path only forms the name and Write is not called, so there is no file behind it.
  const std::u16string missing = folder.Path("missing.nkt");
  EXPECT_EQ(OpenFileAccess(missing.c_str()), nullptr);
  EXPECT_EQ(OpenFileAccess(nullptr), nullptr);
  _SFAFileHeader header;
  EXPECT_EQ(ReadFileHeader(missing.c_str(), &header), kFaBadArgument);
  EXPECT_EQ(ReadFileHeader(nullptr, &header), kFaBadArgument);
  // The file exists here, so the null header is tested apart from a missing path. The temporary
  // string from Write lives until the full expression ends, which keeps c_str() valid during the
  // call.
  EXPECT_EQ(ReadFileHeader(folder.Write("null-header", {}).c_str(), nullptr), kFaBadArgument);
}

}  // namespace
}  // namespace ost
