// The header reads of the block files, which pass over the samples: on every seed of the NKT,
// NL and Zy readers, whole or cut short, they answer what the reader of the whole file answers,
// byte for byte; a long recording's header reads its small blocks only; and the front end's
// one-open header read agrees with a reader opened on the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/QuickHeaderReaders.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// A file in memory that counts the bytes read from it.
class CCountingSource final : public FileKindSource {
 public:
  explicit CCountingSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.Size(); }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
    const size_t got = bytes_.ReadAt(offset, out, n);
    read_ += got;
    return got;
  }
  uint64_t BytesRead() const { return read_; }

 private:
  CSpanKindSource bytes_;
  mutable uint64_t read_ = 0;
};

// The whole-file reader's answer: Open's result when it fails, else GetFileHeader's.
template <class Reader>
int32_t WholeFileHeader(std::span<const uint8_t> bytes, _SFAFileHeader& header) {
  ClearRecord(header);
  Reader reader;
  int32_t r = kFaOk;
  if constexpr (requires { reader.OpenBytes(bytes); })
    r = reader.OpenBytes(bytes);
  else
    r = reader.OpenFromBytes(bytes);
  return r != kFaOk ? r : reader.GetFileHeader(&header);
}

// The file whole and cut at a few lengths (inside the first blocks, the samples, the last
// trailer).
std::vector<std::vector<uint8_t>> WholeAndCut(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> out{file};
  for (size_t cut : {size_t{30}, file.size() / 3, file.size() / 2, file.size() - 9, file.size() - 1})
    if (cut < file.size()) out.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
  return out;
}

template <class Reader>
void ExpectAgreement(const std::vector<std::vector<uint8_t>>& seeds,
                     int32_t (*quick)(const FileKindSource&, _SFAFileHeader*)) {
  int answered = 0;
  for (size_t i = 0; i < seeds.size(); ++i)
    for (const std::vector<uint8_t>& file : WholeAndCut(seeds[i])) {
      _SFAFileHeader whole, header;
      const int32_t want = WholeFileHeader<Reader>(file, whole);
      ClearRecord(header);
      EXPECT_EQ(quick(CSpanKindSource(file), &header), want) << "seed " << i << ", " << file.size() << " bytes";
      EXPECT_EQ(0, std::memcmp(&header, &whole, sizeof header)) << "seed " << i << ", " << file.size() << " bytes";
      answered += want == kFaOk;
    }
  EXPECT_GT(answered, 0);  // the seeds include files whose header reads
}

TEST(BlockFileHeaderRead, AgreesWithTheWholeFileReaderOnEverySeedWholeOrCut) {
  ExpectAgreement<CNKTFileAccess>(test::NktReaderSeeds(), &ReadNktFileHeader);
  ExpectAgreement<CNLFileAccess>(test::NlReaderSeeds(), &ReadNlFileHeader);
  ExpectAgreement<CZyFileAccess>(test::ZyReaderSeeds(), &ReadZyFileHeader);
}

// The offset of the first block (depth first, in file order) whose id, bit 0 clear, is `id`;
// the file's size when there is none.
size_t BlockAt(const std::vector<uint8_t>& file, uint32_t id, size_t from = 0, size_t end = SIZE_MAX) {
  end = std::min(end, file.size());
  while (from + kBlockHeaderSize <= end) {
    const SBlockHeader h = ParseBlockHeader(file.data() + from);
    if (h.bodySize < 0) break;
    if (ClearScrambledBit(h.storedId) == id) return from;
    const size_t next = from + kBlockHeaderSize + static_cast<size_t>(h.bodySize);
    if (!h.single) {
      const size_t inner = BlockAt(file, id, from + kBlockHeaderSize, next);
      if (inner < std::min(next, file.size())) return inner;
    }
    from = next;
  }
  return file.size();
}

// The file with the header of the block at `at` changed by `change` and its CRC made anew.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> file, size_t at, void (*change)(SBlockHeader&)) {
  SBlockHeader h = ParseBlockHeader(file.data() + at);
  change(h);
  ByteWriter w = ByteWriter::Over({file.data() + at, kBlockHeaderSize}, EndianOf(h.byteOrder == 0));
  w.u32At(8, h.storedId).u32At(12, h.version);
  w.u16At(22, Crc16Update(kCrc16Start, 22, file.data() + at));
  return file;
}

// Blocks the header does not read are passed over but still refused as the whole-file reader
// refuses them: a version above their class's bound, at the top level and inside a compound,
// and a scrambled body in a file without a key.
TEST(BlockFileHeaderRead, ABlockPassedOverIsStillRefusedForItsVersionOrAMissingKey) {
  const std::vector<uint8_t> nkt = test::BuildNktFile(test::RealisticNktFile(true, false));
  const auto tooNew = [](SBlockHeader& h) { h.version = 0x7F000000; };
  const auto scrambled = [](SBlockHeader& h) { h.storedId = SetScrambledBit(h.storedId); };
  std::vector<std::vector<uint8_t>> damaged;
  for (uint32_t id : {0x02003100u /* batch information */, 0x02006300u /* channel information */})
    for (void (*change)(SBlockHeader&) : {+tooNew, +scrambled}) {
      const size_t at = BlockAt(nkt, id);
      ASSERT_LT(at, nkt.size()) << std::hex << id;
      damaged.push_back(WithHeader(nkt, at, change));
      _SFAFileHeader whole;
      EXPECT_NE(WholeFileHeader<CNKTFileAccess>(damaged.back(), whole), kFaOk) << std::hex << id;
    }
  for (const std::vector<uint8_t>& file : damaged) {
    _SFAFileHeader whole, header;
    const int32_t want = WholeFileHeader<CNKTFileAccess>(file, whole);
    ClearRecord(header);
    EXPECT_EQ(ReadNktFileHeader(CSpanKindSource(file), &header), want);
  }
}

// A Zy segment's samples and events, passed over, refuse as their classes refuse: scrambled
// (a Zy file has no key), of another version, or without the information they would read (the
// segment's data or alarm/message information, or the file's data scan information, under
// another id; the samples outside a segment).
TEST(BlockFileHeaderRead, ZySamplesAndEventsPassedOverAreStillRefused) {
  const std::vector<uint8_t> zy = test::BuildZyFile(test::SampleZyFile(), true);
  const auto scrambled = [](SBlockHeader& h) { h.storedId = SetScrambledBit(h.storedId); };
  const auto otherVersion = [](SBlockHeader& h) { h.version += 1; };
  const auto otherId = [](SBlockHeader& h) { h.storedId = 0x00007700; };
  const auto topLevel = [](SBlockHeader& h) { h.storedId = kZySampleDataBlockId; };
  struct Case {
    uint32_t id;
    void (*change)(SBlockHeader&);
  };
  const Case cases[] = {
      {kZySampleDataBlockId, +scrambled},    {kZyAlarmMsgDataBlockId, +scrambled},
      {kZySampleDataBlockId, +otherVersion}, {kZyAlarmMsgDataBlockId, +otherVersion},
      {kZyDataInfoBlockId, +otherId},        {kZyAlarmMsgInfoBlockId, +otherId},
      {kZyDataScanInfoBlockId, +otherId},    {kZyBatchInfoBlockId, +topLevel},
  };
  _SFAFileHeader whole, header;
  ASSERT_EQ(WholeFileHeader<CZyFileAccess>(zy, whole), kFaOk);
  for (const Case& c : cases) {
    const size_t at = BlockAt(zy, c.id);
    ASSERT_LT(at, zy.size()) << std::hex << c.id;
    const std::vector<uint8_t> file = WithHeader(zy, at, c.change);
    const int32_t want = WholeFileHeader<CZyFileAccess>(file, whole);
    EXPECT_NE(want, kFaOk) << std::hex << c.id;
    ClearRecord(header);
    EXPECT_EQ(ReadZyFileHeader(CSpanKindSource(file), &header), want) << std::hex << c.id;
    EXPECT_EQ(0, std::memcmp(&header, &whole, sizeof header)) << std::hex << c.id;
  }
}

TEST(BlockFileHeaderRead, ALongRecordingsHeaderReadsItsSmallBlocksOnly) {
  for (bool big : {true, false}) {
    test::NktFileSpec spec = test::LargeNktFile(8u << 20);
    spec.big = big;
    const std::vector<uint8_t> file = test::BuildNktFile(spec);
    _SFAFileHeader whole, header;
    ASSERT_EQ(WholeFileHeader<CNKTFileAccess>(file, whole), kFaOk);
    CCountingSource source(file);
    ClearRecord(header);
    ASSERT_EQ(ReadNktFileHeader(source, &header), kFaOk);
    EXPECT_EQ(0, std::memcmp(&header, &whole, sizeof header));
    // The blocks around the samples and a read-ahead stretch or two, whatever the length.
    EXPECT_LT(source.BytesRead(), 128u * 1024) << file.size();
  }
}

// A file that shrinks after its length was taken (between detection and the header read) gives
// short reads: the header read refuses it with the read-failure code, as the whole-file reader
// refuses a cut file, and never reads past what is there.
TEST(BlockFileHeaderRead, AFileThatShrinksAfterDetectionIsARefusedRead) {
  class CShrunkSource final : public FileKindSource {
   public:
    CShrunkSource(std::span<const uint8_t> bytes, size_t left) : bytes_(bytes), left_(left) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
      return CSpanKindSource(bytes_.first(left_)).ReadAt(offset, out, n);
    }

   private:
    std::span<const uint8_t> bytes_;
    size_t left_;
  };
  const std::vector<uint8_t> nkt = test::BuildNktFile(test::RealisticNktFile(true, false));
  const std::vector<uint8_t> nl = test::BuildNlFile(test::RealisticNlFile(true));
  for (size_t left : {size_t{0}, size_t{100}, nkt.size() / 4}) {
    _SFAFileHeader header;
    ClearRecord(header);
    EXPECT_EQ(ReadNktFileHeader(CShrunkSource(nkt, left), &header), kFaReadFailure) << left;
    ClearRecord(header);
    EXPECT_EQ(ReadNlFileHeader(CShrunkSource(nl, std::min(left, nl.size() / 4)), &header), kFaReadFailure) << left;
  }
}

// ReadFileHeader opens a file once for detection and header; its answer is the one of the
// kind's own header read on the path (for the block and logger formats, a reader opened on the
// path), for every kind, a missing file and a file of no known kind.
TEST(BlockFileHeaderRead, TheFrontEndsHeaderIsTheReadersOwn) {
  test::TempFolder dir("header_read");
  ASSERT_TRUE(dir.ok());
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t (*reader)(const char16_t*, _SFAFileHeader*);
  };
  const Case cases[] = {
      {test::BuildNktFile(test::RealisticNktFile(true, true)), &ReadHeaderThroughReader<CNKTFileAccess>},
      {test::BuildNktFile(test::RealisticNktFile(false, false)), &ReadHeaderThroughReader<CNKTFileAccess>},
      {test::BuildNlFile(test::RealisticNlFile(true)), &ReadHeaderThroughReader<CNLFileAccess>},
      {test::BuildNlFile(test::RealisticNlFile(false, true)), &ReadHeaderThroughReader<CNLFileAccess>},
      {test::BuildZyFile(test::SampleZyFile(), true), &ReadHeaderThroughReader<CZyFileAccess>},
      {test::BuildZyFile(test::SampleZyFile(), false), &ReadHeaderThroughReader<CZyFileAccess>},
      {test::BuildFenLogFile(test::SampleFenLogFixture(11)).bytes, &ReadHeaderThroughReader<CFENLFlieAccess>},
      {test::BuildFenPlusFile(test::SampleFenPlusFixture()).bytes, &ReadHeaderThroughReader<CFENPLUSFileAccess>},
      // Logger files longer than the bytes read with the open, read whole for the header.
      {test::BuildFenLogFile(test::SampleFenLogFixture(11, 3000)).bytes, &ReadHeaderThroughReader<CFENLFlieAccess>},
      {test::BuildFenPlusFile(test::SampleFenPlusFixture(3000)).bytes, &ReadHeaderThroughReader<CFENPLUSFileAccess>},
      {test::BuildKtLegacyFile(test::SampleKtLegacy(2, 1)), &ReadKtFileHeaderQuick},
      {test::BuildKtDataImage(test::SampleKtImage(' ', 1, 16)).bytes, &ReadPlFileHeaderQuick},
      {test::BuildKtpFile(test::SampleKtpDataFile('0', 1)).bytes, &ReadKtpFileHeaderQuick},
      {test::BuildKtaImage(test::SampleKtaImage(false)).bytes, &ReadKtaFileHeaderQuick},
      {test::BuildKtaSecuredFile(test::SampleKtaSecured(true)).bytes, &ReadKtaFileHeaderQuick},
  };
  ASSERT_GT(cases[8].bytes.size(), CFileKindSource::kLeadBytes);
  ASSERT_GT(cases[9].bytes.size(), CFileKindSource::kLeadBytes);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = dir.path() + "/f" + std::to_string(i);
    ASSERT_TRUE(test::WriteFile(path.c_str(), cases[i].bytes));
    _SFAFileHeader want, got;
    ClearRecord(want);
    ASSERT_EQ(cases[i].reader(Utf8ToUtf16(path).c_str(), &want), kFaOk) << i;
    ASSERT_EQ(ReadFileHeader(Utf8ToUtf16(path).c_str(), &got), kFaOk) << i;
    EXPECT_EQ(0, std::memcmp(&got, &want, sizeof got)) << i;
  }
  _SFAFileHeader header;
  EXPECT_EQ(ReadFileHeader(Utf8ToUtf16(dir.path() + "/none").c_str(), &header), kFaBadArgument);
  const std::string other = dir.path() + "/other";
  ASSERT_TRUE(test::WriteFile(other.c_str(), std::vector<uint8_t>(600, 'x')));
  EXPECT_EQ(ReadFileHeader(Utf8ToUtf16(other).c_str(), &header), kFaBadArgument);
}

}  // namespace
}  // namespace ost
