// The batch comments' texts without their times (GetBatchCommentTexts) of the PL and KT-P
// readers, which leave the times' local-time conversion out, against the interface's general
// form (GetBatchComment with the time cleared): the same result and the same record for every
// index, under two locales, over files whose comments have times, no times and times never set,
// files without their batch part, and every cut and many damaged copies of such files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "platform/Locale.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"

namespace ost {
namespace {

using test::KtBatchSpec;
using test::KtImageSpec;

// Both forms asked of the reader in its state now: each index, a record filled with a pattern
// before each call (so that a byte one form writes and the other leaves shows), and a null
// record.
void ExpectTextsAsGeneral(CKtImageFileAccess& reader, const std::string& what) {
  for (const uint32_t locale : {0x0409u, 0x0411u}) {
    SetThreadLocale(MAKELCID(locale, 0));
    for (const int32_t index : {1, 0, 2, 3, -1, 1}) {
      _SFABatchComment fast, general;
      std::memset(static_cast<void*>(&fast), 0x5A, sizeof fast);
      std::memset(static_cast<void*>(&general), 0x5A, sizeof general);
      const int32_t fastResult = reader.GetBatchCommentTexts(index, &fast);
      const int32_t generalResult = reader.IFileAccess::GetBatchCommentTexts(index, &general);
      ASSERT_EQ(fastResult, generalResult) << what << ", comment " << index;
      ASSERT_EQ(0, std::memcmp(&fast, &general, sizeof fast)) << what << ", comment " << index;
    }
    ASSERT_EQ(reader.GetBatchCommentTexts(0, nullptr), reader.IFileAccess::GetBatchCommentTexts(0, nullptr)) << what;
  }
  SetThreadLocale(LOCALE_USER_DEFAULT);
}

// An image whose batch part is the given one (none when `batch` is null), in the short form
// before version 17 and the long one from it.
KtImageSpec ImageWithBatch(uint8_t family, uint8_t dataKind, uint16_t version, const KtBatchSpec* batch) {
  KtImageSpec layout = test::SampleKtImage(family, dataKind, version, 8, 3);
  std::vector<test::KtImageSectionSpec> kept;
  for (test::KtImageSectionSpec& section : layout.sections) {
    if (section.type == 32 || section.type == 33) {
      if (!batch) continue;
      section.body = test::KtBatchRecord(*batch, version >= 17);
    }
    kept.push_back(section);
  }
  layout.sections = kept;
  return layout;
}

std::vector<uint8_t> KtpBytes(uint8_t family, const KtImageSpec& image) {
  test::KtpFileSpec layout = test::SampleKtpDataFile(family == '!' ? '1' : '0', image.dataKind);
  for (test::KtpSectionSpec& section : layout.sections)
    if (section.type == test::kKtpDisplayData || section.type == test::kKtpEventData)
      section.body = test::BuildKtDataImage(image).bytes;
  return test::BuildKtpFile(layout).bytes;
}

struct SBatchCase {
  const char* name;
  std::function<void(KtBatchSpec&)> change;  // null: no batch part
};

std::vector<SBatchCase> BatchCases() {
  using test::KtTimeOf;
  return {
      {"times", [](KtBatchSpec&) {}},
      {"no times",
       [](KtBatchSpec& b) {
         b.times = {test::kKtNoTime, test::kKtNoTime, test::kKtNoTime};
       }},
      {"never set", [](KtBatchSpec& b) { b.times = {}; }},
      {"second timed",
       [](KtBatchSpec& b) {
         b.times = {test::KtTimeBytes{}, KtTimeOf(10, 3, 4, 13, 0, 0, 3, 1), test::kKtNoTime};
       }},
      {"daylight and eighths",
       [](KtBatchSpec& b) {
         b.times = {KtTimeOf(10, 7, 4, 2, 30, 0, 5, 1), KtTimeOf(99, 12, 31, 23, 59, 59, 7), {}};
       }},
      {"empty texts",
       [](KtBatchSpec& b) {
         b.writers = {"", "", ""};
         b.comments = {"", "", ""};
       }},
      {"high bytes",
       [](KtBatchSpec& b) {
         b.writers = {"W\341\202", "\377W", ""};
         b.comments = {"C\341\2021", "\201\100", "C3"};
       }},
      {"no batch flag", [](KtBatchSpec& b) { b.batchFlag = 0; }},
      {"no batch part", nullptr},
  };
}

struct SImageCase {
  uint8_t family;
  uint8_t dataKind;
  uint16_t version;
};

constexpr SImageCase kImages[] = {{' ', 0, 16}, {'!', 1, 16}, {' ', 1, 17}, {'!', 0, 18}};

TEST(BatchCommentTexts, AnswerAsTheGeneralFormOverEachBatch) {
  for (const SImageCase& image : kImages)
    for (const SBatchCase& c : BatchCases()) {
      KtBatchSpec batch;
      if (c.change) c.change(batch);
      const KtImageSpec layout =
          ImageWithBatch(image.family, image.dataKind, image.version, c.change ? &batch : nullptr);
      const std::string what = std::string(c.name) + ", version " + std::to_string(image.version);
      CPLFileAccessAdapter pl;
      ASSERT_EQ(pl.OpenBytes(test::BuildKtDataImage(layout).bytes), kFaOk) << what;
      ExpectTextsAsGeneral(pl, "PL, " + what);
      CKTPFileAccessAdapter ktp;
      ASSERT_EQ(ktp.OpenBytes(KtpBytes(image.family, layout)), kFaOk) << what;
      ExpectTextsAsGeneral(ktp, "KT-P, " + what);
      ktp.Close();
      ExpectTextsAsGeneral(ktp, "KT-P closed, " + what);
    }
  CPLFileAccessAdapter never;
  ExpectTextsAsGeneral(never, "PL never opened");
}

// Every cut of a file and copies with bytes changed through the image's header and batch part:
// whatever each open makes of them, both forms answer alike.
TEST(BatchCommentTexts, AnswerAsTheGeneralFormOverDamagedFiles) {
  KtBatchSpec batch;
  batch.times = {test::KtTimeBytes{}, test::KtTimeOf(10, 3, 4, 13, 0, 0), test::KtTimeOf(10, 3, 4, 14, 0, 0)};
  for (const uint16_t version : {uint16_t{16}, uint16_t{17}}) {
    const KtImageSpec layout = ImageWithBatch(' ', 0, version, &batch);
    const std::vector<uint8_t> image = test::BuildKtDataImage(layout).bytes;
    const std::vector<uint8_t> ktp = KtpBytes(' ', layout);
    const auto check = [&](const std::vector<uint8_t>& plBytes, const std::vector<uint8_t>& ktpBytes,
                           const std::string& what) {
      CPLFileAccessAdapter pl;
      pl.OpenBytes(plBytes);
      ExpectTextsAsGeneral(pl, "PL, " + what);
      CKTPFileAccessAdapter k;
      k.OpenBytes(ktpBytes);
      ExpectTextsAsGeneral(k, "KT-P, " + what);
    };
    for (size_t cut = 0; cut < std::max(image.size(), ktp.size()); cut += 7) {
      const std::vector<uint8_t> plCut(image.begin(), image.begin() + std::min(cut, image.size()));
      const std::vector<uint8_t> ktpCut(ktp.begin(), ktp.begin() + std::min(cut, ktp.size()));
      check(plCut, ktpCut, "cut at " + std::to_string(cut));
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Changed bytes, each copy a few at places a fixed sequence picks.
    uint32_t state = 0x13579BDFu + version;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int copy = 0; copy < 300; ++copy) {
      std::vector<uint8_t> plBad = image, ktpBad = ktp;
      for (int k = 0; k < 3; ++k) {
        plBad[next() % plBad.size()] ^= static_cast<uint8_t>(1u << (next() % 8));
        ktpBad[next() % ktpBad.size()] = static_cast<uint8_t>(next());
      }
      check(plBad, ktpBad, "damaged copy " + std::to_string(copy));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace ost
