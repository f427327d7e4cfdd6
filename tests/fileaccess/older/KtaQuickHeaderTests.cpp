// The quick header read of KTA files: a plain file is read only as far as its header values
// reach, whatever follows them; a secured file is read whole. The values equal those of a reader
// that opened the whole file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/older/OlderRecorderKinds.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVFileAccessIF.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteView.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

// The bytes of a file handed out through a reader callback that counts what it was asked for.
struct CountedFile {
  std::vector<uint8_t> bytes;
  uint64_t asked = 0;
  uint64_t failAt = UINT64_MAX;  // a read reaching this offset fails

  KtaFileReader Reader() {
    return [this](uint64_t offset, uint8_t* out, size_t n) -> size_t {
      asked += n;
      if (offset + n > failAt || offset >= bytes.size()) return 0;
      const size_t k = std::min<size_t>(n, bytes.size() - offset);
      std::memcpy(out, bytes.data() + offset, k);
      return k;
    };
  }
};

void ExpectSameValues(const SKtaFileHeaderInfo& a, const SKtaFileHeaderInfo& b) {
  EXPECT_STREQ(a.headerText, b.headerText);
  EXPECT_EQ(a.firstSample, b.firstSample);
  EXPECT_EQ(a.lastSample, b.lastSample);
  EXPECT_EQ(a.startTime, b.startTime);
  EXPECT_EQ(a.lastTime, b.lastTime);
  EXPECT_EQ(a.fileKindFlags, b.fileKindFlags);
  EXPECT_EQ(a.valueA, b.valueA);
  EXPECT_EQ(a.valueD, b.valueD);
  EXPECT_EQ(a.valueG, b.valueG);
  EXPECT_EQ(a.valueH, b.valueH);
  EXPECT_EQ(std::memcmp(a.value24, b.value24, sizeof a.value24), 0);
}

SKtaFileHeaderInfo WholeFileValues(const std::vector<uint8_t>& bytes) {
  CKTADVFileAccess whole;
  SKtaFileHeaderInfo h{};
  EXPECT_EQ(whole.OpenBytes(bytes), 0);
  EXPECT_EQ(whole.GetFileHeader(&h), 0);
  return h;
}

TEST(KtaQuickHeader, APlainFileIsReadOnlyAsFarAsItsHeaderValues) {
  for (bool big : {false, true}) {
    const test::KtaBuiltImage built = test::BuildKtaImage(test::WithKtaSamples(test::SampleKtaImage(big), 20000));
    ASSERT_GT(built.bytes.size(), 400000u);
    CountedFile file{built.bytes};
    SKtaFileHeaderInfo h;
    ASSERT_EQ(ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h), 0) << big;
    ExpectSameValues(h, WholeFileValues(built.bytes));
    EXPECT_EQ(h.lastSample - h.firstSample + 1, 20000);
    // The lead bytes and one first stretch: none of the samples beyond it.
    EXPECT_LE(file.asked, 24u + 16 * 1024) << big;
  }
}

TEST(KtaQuickHeader, TablesBeyondTheFirstStretchAreReadOn) {
  test::KtaImagePlan plan = test::WithKtaSamples(test::SampleKtaImage(false), 20000);
  plan.spareMessageSlots = 600;  // a message table of some 60 KiB before the sample information
  const test::KtaBuiltImage built = test::BuildKtaImage(plan);
  ASSERT_GT(built.sampleInfo, 16u * 1024);
  CountedFile file{built.bytes};
  SKtaFileHeaderInfo h;
  ASSERT_EQ(ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h), 0);
  ExpectSameValues(h, WholeFileValues(built.bytes));
  EXPECT_LT(file.asked, built.bytes.size() / 2);
}

TEST(KtaQuickHeader, AFileCutBeforeItsHeaderValuesFailsAsTheReaderDoes) {
  const test::KtaBuiltImage built = test::BuildKtaImage(test::SampleKtaImage(false));
  std::vector<uint8_t> bytes = built.bytes;
  bytes.resize(built.sampleInfo + 8);
  CountedFile file{bytes};
  SKtaFileHeaderInfo h;
  CKTADVFileAccess whole;
  const int32_t expected = whole.OpenHeaderBytes(bytes);
  EXPECT_NE(expected, 0);
  EXPECT_EQ(ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h), expected);
}

TEST(KtaQuickHeader, SecuredFilesAndFailingReads) {
  const std::vector<uint8_t> secured = test::BuildKtaSecuredFile(test::SampleKtaSecured(false, 5)).bytes;
  CountedFile file{secured};
  SKtaFileHeaderInfo h, expected{};
  ASSERT_EQ(ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h), 0);
  CKTADVSecFileAccess whole;
  ASSERT_EQ(whole.OpenBytes(secured), 0);
  ASSERT_EQ(whole.GetFileHeader(&expected), 0);
  ExpectSameValues(h, expected);

  // A read that fails: of the lead bytes, of the first stretch, of the secured file's rest.
  for (uint64_t failAt : {uint64_t{10}, uint64_t{1000}}) {
    CountedFile plain{test::BuildKtaImage(test::SampleKtaImage(false)).bytes};
    plain.failAt = failAt;
    EXPECT_EQ(ReadKtaFileHeader(plain.bytes.size(), plain.Reader(), &h), 8) << failAt;
    file.failAt = failAt;
    EXPECT_EQ(ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h), 8) << failAt;
  }
  // A stated size below the lead bytes.
  EXPECT_EQ(ReadKtaFileHeader(23, file.Reader(), &h), 2);
}

// Each byte of a file changed in turn: the quick read answers as the reader objects do, the
// same code and, when it opens, the same values (a changed CRC word refuses nothing).
TEST(KtaQuickHeader, ChangedBytesAreJudgedAsTheReadersJudgeThem) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"plain", test::BuildKtaImage(test::SampleKtaImage(false)).bytes},
      {"plain big-endian", test::BuildKtaImage(test::SampleKtaImage(true)).bytes},
      {"secured big-endian", test::BuildKtaSecuredFile(test::SampleKtaSecured(true)).bytes},
      {"secured keyed", test::BuildKtaSecuredFile(test::SampleKtaSecured(false, 5)).bytes},
  };
  for (const Case& c : cases) {
    for (size_t at = 0; at < c.bytes.size(); ++at) {
      CountedFile file{c.bytes};
      file.bytes[at] ^= 0x5A;
      SKtaFileHeaderInfo quick{}, expected{};
      const int32_t got = ReadKtaFileHeader(file.bytes.size(), file.Reader(), &quick);
      const uint8_t* lead = file.bytes.data();
      const uint32_t kind = ByteReader(lead, 24, EndianOf(lead[6] == 1)).u32At(8) & 0xFFFFFF;
      int32_t want = kKtaNotSupported;
      if (kind == 1) {
        CKTADVFileAccess whole;
        want = whole.OpenHeaderBytes(file.bytes);
        if (want == 0) {
          ASSERT_EQ(whole.GetFileHeader(&expected), 0);
        }
      } else if (kind == 2) {
        CKTADVSecFileAccess whole;
        want = whole.OpenBytes(file.bytes);
        if (want == 0) want = whole.GetFileHeader(&expected);
      }
      ASSERT_EQ(got, want) << c.what << " at " << at;
      if (got == 0) ExpectSameValues(quick, expected);
    }
  }
}

// A source that holds none of its bytes, so that the identification reads them as from a file.
class UnheldSource final : public FileKindSource {
 public:
  explicit UnheldSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
    if (offset >= bytes_.size()) return 0;
    const size_t k = std::min<size_t>(n, bytes_.size() - static_cast<size_t>(offset));
    std::memcpy(out, bytes_.data() + offset, k);
    return k;
  }

 private:
  std::span<const uint8_t> bytes_;
};

// A source that holds only the first bytes of its file, as a file open holds its lead bytes.
class LeadHeldSource final : public FileKindSource {
 public:
  LeadHeldSource(std::span<const uint8_t> bytes, size_t held) : bytes_(bytes), held_(std::min(held, bytes.size())) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
    return UnheldSource(bytes_).ReadAt(offset, out, n);
  }
  std::span<const uint8_t> HeldAt(uint64_t offset) const override {
    return offset < held_ ? bytes_.subspan(static_cast<size_t>(offset), held_ - static_cast<size_t>(offset))
                          : std::span<const uint8_t>();
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t held_;
};

// A longer file of which the source holds the first bytes is identified as from its whole
// bytes: from the bytes held when a plain file's header values lie within them, else by
// reading on; with bytes changed in its header and tables, and held stretches cut anywhere.
TEST(KtaQuickHeader, IdentifyingALeadHeldAgreesWithTheHeaderRead) {
  test::KtaImagePlan spread = test::WithKtaSamples(test::SampleKtaImage(false), 3000);
  spread.spareMessageSlots = 200;  // tables reaching past the first 16 KiB
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"plain with samples", test::BuildKtaImage(test::WithKtaSamples(test::SampleKtaImage(false), 3000)).bytes},
      {"plain big-endian with samples",
       test::BuildKtaImage(test::WithKtaSamples(test::SampleKtaImage(true), 3000)).bytes},
      {"plain with long tables", test::BuildKtaImage(spread).bytes},
      {"secured", test::BuildKtaSecuredFile(test::SampleKtaSecured(false)).bytes},
  };
  std::mt19937 random(16);
  for (const auto& c : cases) {
    for (int round = 0; round < 40; ++round) {
      std::vector<uint8_t> bytes = c.bytes;
      if (round > 0) bytes[random() % std::min<size_t>(bytes.size(), 4000)] ^= static_cast<uint8_t>(1 + random() % 255);
      const size_t held = round % 4 == 0 ? 16 * 1024 : random() % bytes.size();
      CountedFile file{bytes};
      SKtaFileHeaderInfo h{};
      const bool read = ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h) == 0;
      uint32_t family = 0xDEAD;
      ASSERT_EQ(IdentifyKtaFile(LeadHeldSource(bytes, held), family), read) << c.what << " round " << round;
      EXPECT_EQ(family, read ? h.fileKindFlags : 0u) << c.what << " round " << round;
    }
  }
}

// The identification of a file held whole judges the bytes where they lie: it recognises what
// the header read over the same bytes reads, with the same family flags, for every byte changed
// and every length cut, as the identification of a file whose bytes are read does.
TEST(KtaQuickHeader, IdentifyingHeldBytesAgreesWithTheHeaderRead) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"plain little-endian", test::BuildKtaImage(test::SampleKtaImage(false)).bytes},
      {"plain big-endian display data", test::BuildKtaImage(test::SampleKtaImage(true, false, 2)).bytes},
      {"secured", test::BuildKtaSecuredFile(test::SampleKtaSecured(false)).bytes},
  };
  const auto check = [](const char* what, size_t at, const std::vector<uint8_t>& bytes) {
    CountedFile file{bytes};
    SKtaFileHeaderInfo h{};
    const bool read = ReadKtaFileHeader(file.bytes.size(), file.Reader(), &h) == 0;
    uint32_t held = 0xDEAD, unheld = 0xBEEF;
    ASSERT_EQ(IdentifyKtaFile(CSpanKindSource(bytes), held), read) << what << " at " << at;
    ASSERT_EQ(IdentifyKtaFile(UnheldSource(bytes), unheld), read) << what << " at " << at;
    EXPECT_EQ(held, read ? h.fileKindFlags : 0u) << what << " at " << at;
    EXPECT_EQ(unheld, held) << what << " at " << at;
  };
  for (const auto& c : cases) {
    check(c.what, SIZE_MAX, c.bytes);
    for (size_t at = 0; at < c.bytes.size(); ++at) {
      std::vector<uint8_t> changed = c.bytes;
      changed[at] ^= 0x5A;
      check(c.what, at, changed);
      check(c.what, at, std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + static_cast<ptrdiff_t>(at)));
    }
  }
}

}  // namespace
}  // namespace ost
