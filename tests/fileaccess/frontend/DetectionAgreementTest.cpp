// Detection and the readers agree: every file that a reader opens is identified as the reader's
// kind, and its family code from detection has the family byte (and, for NKT files, the secured
// bit) that the reader reports. The files are the builders' variants of every kind whose reader
// exists: every model, both byte orders, plain and secured, every format version.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/lib/KtBinaryFile.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/older/lib/KtLegacyFile.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "tests/fileaccess/frontend/FrontEndTestFiles.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// The blocks of an NKT file in the order recorders write them: the file attribute block third,
// after the common file format and the file information (the builder lays the time zone block
// there). Detection finds a secured file only in this order.
std::vector<uint8_t> BuildNktFileAsRecorded(const test::NktFileSpec& spec) {
  std::vector<test::BlockSpec> blocks = test::NktFileBlocks(spec);
  const auto attribute = std::find_if(blocks.begin(), blocks.end(),
                                      [](const test::BlockSpec& b) { return b.id == kNktFileAttributeBlockId; });
  if (attribute != blocks.end() && attribute - blocks.begin() > 2)
    std::rotate(blocks.begin() + 2, attribute, attribute + 1);
  return test::BuildNktFile(spec, std::move(blocks));
}

struct Variant {
  std::string name;
  int kind;
  std::vector<uint8_t> bytes;
};

std::vector<Variant> Variants() {
  std::vector<Variant> v;
  for (bool big : {false, true}) {
    const std::string order = big ? "big" : "little";
    for (bool secured : {false, true})
      for (const char* model : {"TQ10", "TQ20", "TN10", "TN20", "TV10", "ZEP Configurator", "ZEPConf", "zepconf"}) {
        test::NktFileSpec spec = test::RealisticNktFile(big, secured);
        spec.model = model;
        v.push_back({std::string("nkt ") + model + (secured ? " secured " : " plain ") + order, kFileKindNkt,
                     BuildNktFileAsRecorded(spec)});
      }
    for (const char* model : {"Zy10000pen", "Zy10000dot", "Zy20000pen", "Zy20000dot"}) {
      test::ZyFileSpec spec = test::SampleZyFile();
      spec.model = model;
      v.push_back({std::string("zy ") + model + " " + order, kFileKindZy, test::BuildZyFile(spec, big)});
    }
    for (bool minMax : {false, true})
      v.push_back({"nl " + order + (minMax ? " min/max" : ""), kFileKindNl,
                   test::BuildNlFile(test::RealisticNlFile(big, minMax))});
    for (uint32_t dataKind : {1u, 2u})
      for (bool epoch : {false, true})
        v.push_back({"kta plain " + order + " kind " + std::to_string(dataKind) + (epoch ? " epoch" : " packed"),
                     kFileKindKta, test::BuildKtaImage(test::SampleKtaImage(big, epoch, dataKind)).bytes});
    for (uint32_t key : {0u, 0x1234567u})
      v.push_back({"kta secured " + order + " key " + std::to_string(key), kFileKindKta,
                   test::BuildKtaSecuredFile(test::SampleKtaSecured(big, key)).bytes});
  }
  for (uint16_t version = 7; version <= 11; ++version)
    v.push_back({"fenlogger version " + std::to_string(version), kFileKindFenLogger,
                 test::BuildFenLogFile(test::SampleFenLogFixture(version)).bytes});
  for (int scans : {1, 6, 40})
    v.push_back({"fen32plus " + std::to_string(scans) + " scans", kFileKindFen32Plus,
                 test::BuildFenPlusFile(test::SampleFenPlusFixture(scans)).bytes});
  return v;
}

// The reader class of a kind, used without the front end.
std::unique_ptr<IFileAccess> ReaderOf(int kind) {
  switch (kind) {
    case kFileKindKta: return std::make_unique<CKTAFileAccessAdapter>();
    case kFileKindNkt: return std::make_unique<CNKTFileAccess>();
    case kFileKindNl: return std::make_unique<CNLFileAccess>();
    case kFileKindZy: return std::make_unique<CZyFileAccess>();
    case kFileKindFenLogger: return std::make_unique<CFENLFlieAccess>();
    case kFileKindFen32Plus: return std::make_unique<CFENPLUSFileAccess>();
    default: return nullptr;
  }
}

TEST(DetectionAndReaders, EveryFileAReaderOpensIsIdentifiedAsItsKind) {
  const test::FrontEndFolder folder;
  int n = 0;
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    const std::u16string path = folder.Write("variant" + std::to_string(n++), v.bytes);
    const std::unique_ptr<IFileAccess> reader = ReaderOf(v.kind);
    ASSERT_EQ(reader->Open(path.c_str()), kFaOk);
    _SFAFileHeader header;
    ASSERT_EQ(reader->GetFileHeader(&header), kFaOk);

    int kind = -1;
    EXPECT_TRUE(IdentifyFileKind(path.c_str(), &kind));
    EXPECT_EQ(kind, v.kind);
    uint32_t family = 0;
    EXPECT_TRUE(IdentifyFileFamily(path.c_str(), &family));
    EXPECT_EQ(FamilyByte(family), FamilyByte(header.familyCode));
    if (v.kind == kFileKindNkt) {
      EXPECT_EQ(family & (kFamilySecured | kFamilyPlain), header.familyCode & (kFamilySecured | kFamilyPlain));
    }
    // The same bytes in memory are identified alike.
    int fromBytes = -1;
    IdentifyFileKind(v.bytes, &fromBytes);
    EXPECT_EQ(fromBytes, kind);
  }
}

// Kind and family found at once are what each detection gives alone, on every variant, its
// cut copies and bytes of no kind.
TEST(DetectionAndReaders, KindAndFamilyAtOnceAreWhatEachGivesAlone) {
  std::vector<std::vector<uint8_t>> files;
  for (const Variant& v : Variants()) {
    files.push_back(v.bytes);
    for (const size_t cut : {size_t{0}, size_t{8}, size_t{64}, v.bytes.size() / 2, v.bytes.size() - 1})
      if (cut < v.bytes.size()) files.emplace_back(v.bytes.begin(), v.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  // Heads a kind's own test tells (the report-style KTA ones) and heads of the logger tests.
  for (const uint32_t version : {0x03000001u, 0x03000002u, 0x03000003u})
    for (const bool big : {false, true}) files.push_back(test::KtaReportHeader(version, big));
  files.push_back(test::FenLoggerHeader(true));
  files.push_back(test::Fen32PlusHeader());
  files.push_back(std::vector<uint8_t>(4096, 0));
  files.push_back(std::vector<uint8_t>(4096, 0xFF));
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const CSpanKindSource source(files[i]);
    int kind = -1;
    uint32_t kindFamily = 1, family = 1;
    const bool kindFound = IdentifyFile(source, &kind, &kindFamily);
    const bool familyFound = IdentifyFileFamily(source, &family);
    const SFileDetection both = DetectFileKindAndFamily(source);
    EXPECT_EQ(both.kindFound, kindFound);
    EXPECT_EQ(both.kind, kind);
    EXPECT_EQ(both.kindFamily, kindFamily);
    EXPECT_EQ(both.familyFound, familyFound);
    EXPECT_EQ(both.family, family);
  }
}

// The files of the older formats as the older library itself reads them: every file that it
// reads is identified as its kind, with the family byte the library reports.
TEST(DetectionAndOlderLibrary, EveryFileTheLibraryReadsIsIdentifiedAsItsKind) {
  for (int version : {1, 2})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) {
      SCOPED_TRACE("kt version " + std::to_string(version) + " data kind " + std::to_string(dataKind));
      const std::vector<uint8_t> bytes = test::BuildKtLegacyFile(test::SampleKtLegacy(version, dataKind));
      KtLegacyFile* handle = nullptr;
      ASSERT_EQ(KtLegacyOpenBytes(bytes, &handle), 0);
      KtLegacyClose(handle);
      int kind = -1;
      EXPECT_TRUE(IdentifyFileKind(bytes, &kind));
      EXPECT_EQ(kind, kFileKindKt);
    }
  // PL files (family bytes ' ' and '!') and the KT-P data images ('0' and '1').
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}, uint8_t{'0'}, uint8_t{'1'}})
    for (uint16_t version : {16, 17, 18}) {
      SCOPED_TRACE("data image family " + std::to_string(family) + " version " + std::to_string(version));
      const std::vector<uint8_t> bytes =
          test::BuildKtDataImage(test::SampleKtImage(family, version == 17 ? 0 : 1, version)).bytes;
      CKtDataImage image;
      ASSERT_EQ(LoadKtDataImage(&image, bytes), 0);
      SKtQuickHeader quick;
      ASSERT_EQ(ReadKtQuickHeader(std::span<const uint8_t>(bytes).first(220), &quick), 0);
      int kind = -1;
      EXPECT_TRUE(IdentifyFileKind(bytes, &kind));
      EXPECT_EQ(kind, family == ' ' || family == '!' ? kFileKindPl : kFileKindKtp);
      uint32_t detected = 0;
      EXPECT_TRUE(IdentifyFileFamily(bytes, &detected));
      EXPECT_EQ(FamilyByte(detected), FamilyByte(quick.familyFlags));
    }
  // KT-P files in the secured sectioned container, found through the container's header reader.
  for (uint8_t family : {uint8_t{'0'}, uint8_t{'1'}})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) {
      SCOPED_TRACE("kt-p container family " + std::to_string(family) + " data kind " + std::to_string(dataKind));
      const std::vector<uint8_t> bytes = test::BuildKtpFile(test::SampleKtpDataFile(family, dataKind)).bytes;
      KtBinaryFile container;
      KtMemoryReadHandle handle(bytes);
      int count = 0, infoLength = 0;
      uint32_t flags = 0;
      ASSERT_EQ(ReadKtBinaryFileHeader(container, handle, &count, &flags, &infoLength), 0);
      int kind = -1;
      EXPECT_TRUE(IdentifyFileKind(bytes, &kind));
      EXPECT_EQ(kind, kFileKindKtp);
      uint32_t detected = 0;
      EXPECT_TRUE(IdentifyFileFamily(bytes, &detected));
      EXPECT_EQ(detected, flags);
    }
}

// A container header of no sections and no info area (every read of its table and info is
// empty) is no KT-P file, from a path as from memory.
TEST(DetectionAndOlderLibrary, AnEmptyContainerIsNotAKtpFile) {
  std::vector<uint8_t> bytes = {'u', '@', 'Q', 'B', 0, '0', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  const test::FrontEndFolder folder;
  const std::u16string path = folder.Write("empty.ktp", bytes);
  int kind = -1;
  EXPECT_FALSE(IdentifyFileKind(path.c_str(), &kind));
  EXPECT_EQ(kind, kFileKindUnknown);
  EXPECT_FALSE(IdentifyFileKind(bytes, &kind));
  EXPECT_EQ(OpenFileAccess(path.c_str()), nullptr);
}

// The family of a KTA file comes from the older library's KTA header reader, which the front
// end installs into detection.
TEST(DetectionAndReaders, KtaFamilyFromTheOlderLibrary) {
  const test::FrontEndFolder folder;
  const std::u16string plain =
      folder.Write("plain.kta", test::BuildKtaImage(test::SampleKtaImage(false, true, 2)).bytes);
  uint32_t family = 0;
  ASSERT_TRUE(IdentifyFileFamily(plain.c_str(), &family));
  EXPECT_EQ(family, 0x0C010002u);  // RZ1000, plain, min/max data
  const std::u16string secured =
      folder.Write("secured.kta", test::BuildKtaSecuredFile(test::SampleKtaSecured(true)).bytes);
  ASSERT_TRUE(IdentifyFileFamily(secured.c_str(), &family));
  EXPECT_EQ(family & 0x00FF0000u, kFamilySecured);
  // A file that only looks like one at its start is not.
  std::vector<uint8_t> cut = test::BuildKtaImage(test::SampleKtaImage(false)).bytes;
  cut.resize(300);
  EXPECT_FALSE(IdentifyFileFamily(folder.Write("cut.kta", cut).c_str(), &family));
  EXPECT_EQ(family, 0u);
}

}  // namespace
}  // namespace ost
