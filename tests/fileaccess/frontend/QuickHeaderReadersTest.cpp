// The quick header readers of the older formats: the header values of the older library put into
// a file header, and the readers of PL and KTA files through ReadFileHeader.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/frontend/QuickHeaderReaders.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/PLFile.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/older/lib/KtLegacyFile.h"
#include "tests/fileaccess/frontend/FrontEndTestFiles.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"

namespace ost {
namespace {

using test::Text;

TEST(FillOlderFileHeader, PutsTheLibraryValuesIntoTheHeader) {
  SOlderHeaderValues v{};
  std::memcpy(v.serial, "SN\xE9\x80-7", 6);
  v.firstScan = 5;
  v.lastScan = 104;
  v.firstScanSeconds = 1700000000;
  v.firstScanMilliseconds = 875;
  v.lastScanSeconds = 1700000099;
  v.lastScanMilliseconds = 125;
  v.familyFlags = 0x07010006;
  v.timeCorrected = 1;
  v.startMode = 3;
  v.stopMode = 5;
  v.recordingValue = 99;
  v.recordingId.data1 = 0x11223344;
  _SFAFileHeader h;
  std::memset(&h, 0x7F, sizeof h);
  FillOlderFileHeader(v, &h);
  // One character a byte: no code page is applied.
  EXPECT_EQ(Text(h.serialNumber), std::u16string(u"SN\u00E9\u0080-7"));
  EXPECT_EQ(h.familyCode, 0x07090002u);  // ConvertKtFamilyFlags
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 5);
  EXPECT_EQ(h.lastScan, 104);
  EXPECT_EQ(h.firstScanTime.seconds, 1700000000);
  EXPECT_EQ(h.firstScanTime.numerator, 875);
  EXPECT_EQ(h.firstScanTime.denominator, 1000);
  EXPECT_EQ(h.lastScanTime.numerator, 125);
  EXPECT_EQ(h.startMode, 3);
  EXPECT_EQ(h.stopMode, 5);
  EXPECT_EQ(h.recordingValue, 99);
  EXPECT_EQ(h.recordingId.data1, 0x11223344u);
  // What the older formats do not have stays cleared.
  EXPECT_EQ(h.fileId, SFAGuid{});
  EXPECT_EQ(h.firstLinkId, SFAGuid{});
  EXPECT_EQ(h.startStopSecondValue, 0);

  // A serial of 40 bytes without its terminator keeps the last unit of the field for it.
  std::memset(v.serial, 'A', sizeof v.serial);
  FillOlderFileHeader(v, &h);
  EXPECT_EQ(Text(h.serialNumber), std::u16string(39, u'A'));
}

// A PL header decoder standing in for the older library's: it checks that it is given the file's
// first 220 bytes and answers fixed values.
class PlQuickHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    decoder_ = [this](std::span<const uint8_t, kPlHeaderSize> first, SPlHeaderValues& v) {
      ++calls_;
      if (first[219] != 0xAB) return 2;
      v = SPlHeaderValues{};
      std::memcpy(v.serial, "PL-0042", 8);
      v.firstScan = 1;
      v.lastScan = 60;
      v.firstScanSeconds = 1600000000;
      v.firstScanEighths = 3;
      v.lastScanSeconds = 1600000059;
      v.lastScanEighths = 7;
      v.timeCorrection = 1;
      v.startMode = 1;  // restart after black out
      v.stopMode = 3;   // data count
      v.flags = 0x06010002;
      return 0;
    };
  }
  int32_t ReadHeader(const std::u16string& path, _SFAFileHeader* h) const {
    return ReadPlFileHeaderQuick(path.c_str(), h, decoder_);
  }

  std::vector<uint8_t> PlFile(size_t size) const {
    std::vector<uint8_t> bytes = test::OlderRecorderHeader('D', 33, 1);  // PL2000, display data
    bytes.resize(size, 0);
    if (size >= kPlHeaderSize) bytes[219] = 0xAB;
    return bytes;
  }

  test::FrontEndFolder folder_;
  int calls_ = 0;
  PlHeaderDecoder decoder_;
};

TEST_F(PlQuickHeader, DecodesTheFirstBytesOfThePlFile) {
  const std::u16string path = folder_.Write("file.pl", PlFile(4096));
  int kind = 0;
  ASSERT_TRUE(IdentifyFileKind(path.c_str(), &kind));
  ASSERT_EQ(kind, kFileKindPl);
  _SFAFileHeader h;
  ASSERT_EQ(ReadHeader(path, &h), kFaOk);
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(Text(h.serialNumber), u"PL-0042");
  EXPECT_EQ(h.firstScan, 1);
  EXPECT_EQ(h.lastScan, 60);
  EXPECT_EQ(h.firstScanTime.numerator, 3 * 125);  // eighths of a second as milliseconds
  EXPECT_EQ(h.lastScanTime.numerator, 7 * 125);
  EXPECT_EQ(h.lastScanTime.denominator, 1000);
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.startMode, MapKtStartMode(1));
  EXPECT_EQ(h.stopMode, MapKtStopMode(3));
  EXPECT_EQ(h.familyCode, ConvertKtFamilyFlags(0x06010002));
  EXPECT_EQ(h.recordingValue, 0);
  EXPECT_EQ(h.linkFlag, -1);
}

TEST_F(PlQuickHeader, FailuresOfTheLibraryAreMapped) {
  _SFAFileHeader h;
  // Shorter than the header: the library's read failure 8.
  EXPECT_EQ(ReadHeader(folder_.Write("short.pl", PlFile(200)), &h), MapKtFileError(8));
  EXPECT_EQ(h.firstScan, 0);
  // The decoder's own code.
  std::vector<uint8_t> bad = PlFile(kPlHeaderSize);
  bad[219] = 0;
  EXPECT_EQ(ReadHeader(folder_.Write("bad.pl", bad), &h), MapKtFileError(2));
  // No decoder at all.
  decoder_ = {};
  EXPECT_EQ(ReadHeader(folder_.Write("none.pl", PlFile(kPlHeaderSize)), &h), kFaBadArgument);
}

// A PL file of the builder through the older library's decoder: the library's header values
// with times in milliseconds, modes and family mapped.
TEST(PlQuickHeaderRead, ThroughTheOlderLibrary) {
  test::KtImageSpec spec = test::SampleKtImage(' ', 1, 16);
  spec.identification = "PL-SERIAL";
  spec.byte72 = 1;
  const std::vector<uint8_t> bytes = test::BuildKtDataImage(spec).bytes;
  SKtQuickHeader library;
  ASSERT_EQ(ReadKtQuickHeader(std::span<const uint8_t>(bytes).first(kPlHeaderSize), &library), 0);
  const test::FrontEndFolder folder;
  const std::u16string path = folder.Write("file.pl", bytes);
  _SFAFileHeader h;
  ASSERT_EQ(ReadFileHeader(path.c_str(), &h), kFaOk);
  EXPECT_EQ(Text(h.serialNumber), u"PL-SERIAL");
  EXPECT_EQ(h.familyCode, ConvertKtFamilyFlags(library.familyFlags));
  EXPECT_EQ(FileKindOfFamilyByte(FamilyByte(h.familyCode)), kFileKindPl);
  EXPECT_EQ(h.firstScan, library.firstDataNumber);
  EXPECT_EQ(h.lastScan, library.header64);
  EXPECT_EQ(h.firstScanTime.seconds, library.first.seconds);
  EXPECT_EQ(h.firstScanTime.numerator, library.first.eighths * 125);
  EXPECT_EQ(h.lastScanTime.seconds, library.last.seconds);
  EXPECT_EQ(h.lastScanTime.numerator, library.last.eighths * 125);
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.startMode, MapKtStartMode(library.startMode));
  EXPECT_EQ(h.stopMode, MapKtStopMode(library.stopMode));
}

// A PL recording whose ring has not wrapped numbers its data from 1; the header read without
// opening the file and the open reader's header give the same scans.
TEST(PlQuickHeaderRead, UnwrappedFileAgreesWithTheOpenReader) {
  for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) {
    test::KtImageSpec spec = test::SampleKtImage('!', dataKind, 16, 12, 0);
    spec.before60 = 0;  // the newest number equals the held count
    spec.second64 = 12;
    const test::FrontEndFolder folder;
    const std::u16string path = folder.Write("fresh.pds", test::BuildKtDataImage(spec).bytes);
    _SFAFileHeader quick, opened;
    ASSERT_EQ(ReadFileHeader(path.c_str(), &quick), kFaOk);
    IFileAccess* reader = OpenFileAccess(path.c_str());
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetFileHeader(&opened), kFaOk);
    CloseFileAccess(reader);
    EXPECT_EQ(quick.firstScan, 1);
    EXPECT_EQ(quick.lastScan - quick.firstScan + 1, 12);
    test::ExpectSameHeader(quick, opened);
  }
}

TEST(KtaQuickHeaderRead, SerialBytesAreWidenedOneByOne) {
  test::KtaImagePlan plan = test::SampleKtaImage(true);
  plan.headerText = "SN\x80-12";  // the euro sign under code page 1252: widened as the byte 0x80
  const test::FrontEndFolder folder;
  const std::u16string path = folder.Write("file.kta", test::BuildKtaImage(plan).bytes);
  _SFAFileHeader quick, opened;
  ASSERT_EQ(ReadKtaFileHeaderQuick(path.c_str(), &quick), kFaOk);
  EXPECT_EQ(Text(quick.serialNumber), std::u16string(u"SN\u0080-12"));
  IFileAccess* reader = OpenFileAccess(path.c_str());
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->GetFileHeader(&opened), kFaOk);
  EXPECT_EQ(Text(opened.serialNumber), u"SN\u20AC-12");  // the reader converts with the file's code page
  std::memcpy(opened.serialNumber, quick.serialNumber, sizeof quick.serialNumber);
  test::ExpectSameHeader(quick, opened);
  CloseFileAccess(reader);

  EXPECT_EQ(ReadKtaFileHeaderQuick(folder.Path("missing.kta").c_str(), &quick), MapKtFileError(7));
  EXPECT_EQ(ReadKtaFileHeaderQuick(folder.Write("short.kta", std::vector<uint8_t>(23, 0)).c_str(), &quick),
            MapKtFileError(2));
  EXPECT_EQ(ReadKtaFileHeaderQuick(path.c_str(), nullptr), kFaBadArgument);
}

// KT files of both header versions and data kinds through the KT data file library.
TEST(KtQuickHeaderRead, ThroughTheOlderLibrary) {
  const test::FrontEndFolder folder;
  for (int version : {1, 2})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) {
      SCOPED_TRACE("version " + std::to_string(version) + " data kind " + std::to_string(dataKind));
      const std::vector<uint8_t> bytes = test::BuildKtLegacyFile(test::SampleKtLegacy(version, dataKind));
      SKtLegacyHeader library;
      ASSERT_EQ(KtLegacyReadFileHeaderBytes(bytes, &library), dataKind ? '1' : '0');
      const std::u16string path = folder.Write("kt" + std::to_string(version) + std::to_string(dataKind), bytes);
      uint32_t family = 0;
      ASSERT_TRUE(IdentifyFileFamily(path.c_str(), &family));
      _SFAFileHeader h;
      ASSERT_EQ(ReadFileHeader(path.c_str(), &h), kFaOk);
      EXPECT_EQ(Text(h.serialNumber), Utf8ToUtf16(library.text1));
      EXPECT_EQ(h.familyCode, ConvertKtFamilyFlags(family));
      EXPECT_EQ(FileKindOfFamilyByte(FamilyByte(h.familyCode)), kFileKindKt);
      EXPECT_EQ(h.firstScan, library.firstScan);
      EXPECT_EQ(h.lastScan, library.lastScan);
      EXPECT_EQ(h.firstScanTime.seconds, library.first.seconds);
      EXPECT_EQ(h.firstScanTime.numerator, library.first.eighths * 125);
      EXPECT_EQ(h.lastScanTime.numerator, library.last.eighths * 125);
      EXPECT_EQ(h.timeCorrected, library.setting);
      EXPECT_EQ(h.startMode, MapKtStartMode(library.startMode));
      EXPECT_EQ(h.stopMode, MapKtStopMode(library.stopMode));
      EXPECT_EQ(h.recordingValue, 0);
    }
  // A file the library does not read: -1, the header cleared.
  _SFAFileHeader h;
  h.firstScan = 9;
  EXPECT_EQ(ReadKtFileHeaderQuick(folder.Write("header-only", test::OlderRecorderHeader('D', 0, 1)).c_str(), &h),
            kFaBadArgument);
  EXPECT_EQ(h.firstScan, 0);
  EXPECT_EQ(ReadKtFileHeaderQuick(folder.Path("missing").c_str(), &h), kFaBadArgument);
}

// Each older kind's quick header against the values its builder laid, the modes in their own
// codes: the fields the open readers' comparison cannot show to be right (both take them from
// the same library), each row with values that differ from the defaults.
struct QuickHeaderCase {
  std::string name;
  std::function<std::vector<uint8_t>()> build;
  std::u16string serial;
  uint32_t familyByte;
  int64_t recordingValue;
  SFAGuid recordingId;
  int32_t timeCorrected;
  int32_t startMode, stopMode;  // the common modes the file's codes stand for
  int64_t firstScan, lastScan;
  int32_t firstMilliseconds, lastMilliseconds;  // -1: not laid by the row
};

std::vector<QuickHeaderCase> QuickHeaderCases() {
  std::vector<QuickHeaderCase> cases;
  // KT: start code 3 (triggered restart), stop code 4 (interrupted); version 2 RZ100 event data.
  for (int version : {1, 2}) {
    test::KtLegacySpec kt = test::SampleKtLegacy(version, version == 1 ? 1 : 0);
    if (version == 2) kt.model = 0x10;
    kt.startMode = 3;
    kt.stopMode = 4;
    kt.setting = 1;
    kt.last64 = kt.before60 + static_cast<int32_t>(kt.rows.size());
    cases.push_back({"Kt" + std::to_string(version), [kt] { return test::BuildKtLegacyFile(kt); }, u"SERIAL-KT",
                     version == 1 ? 0x01u : 0x03u, 0, SFAGuid{}, 1, 4, 6, kt.before60 + 1, kt.last64, -1, -1});
  }
  // PL: start code 5 (over write), stop code 3 (data count); the recording value stays 0.
  test::KtImageSpec pl = test::SampleKtImage('!', 1, 16);
  pl.startMode = 5;
  pl.stopMode = 3;
  pl.byte72 = 1;
  pl.second64 = pl.before60 + static_cast<int32_t>(pl.rows.size());
  cases.push_back({"Pl", [pl] { return test::BuildKtDataImage(pl).bytes; }, Utf8ToUtf16(pl.identification), 0x06, 0,
                   SFAGuid{}, 1, 5, 5, pl.before60 + 1, pl.second64, -1, -1});
  // KT-P: the data section's recording value, the container's time value in the identifier.
  test::KtpFileSpec ktp = test::SampleKtpDataFile('1', 0);
  ktp.info.valueA = 0x0BADF00D;
  test::KtImageSpec ktpImage = test::SampleKtpImage('1', 0);
  ktpImage.startMode = 2;
  ktpImage.stopMode = 1;
  ktpImage.byte72 = 1;
  ktpImage.value192 = 0x89ABCDEF;
  ktpImage.second64 = ktpImage.before60 + static_cast<int32_t>(ktpImage.rows.size());
  ktp.sections[1].body = test::BuildKtDataImage(ktpImage).bytes;
  SFAGuid ktpId{};
  ktpId.data1 = 0x0BADF00D;
  cases.push_back({"Ktp", [ktp] { return test::BuildKtpFile(ktp).bytes; }, Utf8ToUtf16(ktpImage.identification), 0x08,
                   0x89ABCDEF, ktpId, 1, 2, 3, ktpImage.before60 + 1, ktpImage.second64, -1, -1});
  // KTA, plain and secured: the recording value, the 16-byte start time, start code 2 and stop
  // code 5 (FPGA), milliseconds as they are. (The plain file's first-scan time is that of its
  // sample 0, not the stored start time.)
  for (bool secured : {false, true}) {
    test::KtaImagePlan kta = test::SampleKtaImage(/*bigEndian=*/secured);
    kta.startTime = test::EpochStamp(1700000000, 375);
    kta.lastTime = test::EpochStamp(1700000099, 625);
    SFAGuid ktaId{0x11223344, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};
    std::function<std::vector<uint8_t>()> build = [kta] { return test::BuildKtaImage(kta).bytes; };
    if (secured) {
      test::KtaSecuredPlan plan = test::SampleKtaSecured(true);
      plan.image = kta;
      plan.image.kindWord = 0x03000001;
      build = [plan] { return test::BuildKtaSecuredFile(plan).bytes; };
    }
    cases.push_back({secured ? "KtaSecured" : "Kta", build, u"SERIAL-0042", 0x0C, 123456, ktaId, 1, 2, 7,
                     kta.firstSample, kta.lastSample, secured ? 375 : -1, 625});
  }
  return cases;
}

TEST(QuickHeaderOfEachOlderKind, FieldsAreTheFilesValues) {
  const test::FrontEndFolder folder;
  for (const QuickHeaderCase& c : QuickHeaderCases()) {
    SCOPED_TRACE(c.name);
    const std::u16string path = folder.Write(c.name, c.build());
    _SFAFileHeader h;
    std::memset(&h, 0x5A, sizeof h);
    ASSERT_EQ(ReadFileHeader(path.c_str(), &h), kFaOk);
    EXPECT_EQ(Text(h.serialNumber), c.serial);
    EXPECT_EQ(FamilyByte(h.familyCode), c.familyByte);
    EXPECT_EQ(h.recordingValue, c.recordingValue);
    EXPECT_TRUE(h.recordingId == c.recordingId);
    EXPECT_EQ(h.timeCorrected, c.timeCorrected);
    EXPECT_EQ(h.linkFlag, -1);
    EXPECT_EQ(h.startMode, c.startMode);
    EXPECT_EQ(h.stopMode, c.stopMode);
    EXPECT_EQ(h.firstScan, c.firstScan);
    EXPECT_EQ(h.lastScan, c.lastScan);
    EXPECT_EQ(h.firstScanTime.denominator, 1000);
    EXPECT_EQ(h.lastScanTime.denominator, 1000);
    if (c.firstMilliseconds >= 0) {
      EXPECT_EQ(h.firstScanTime.numerator, c.firstMilliseconds);
    }
    if (c.lastMilliseconds >= 0) {
      EXPECT_EQ(h.lastScanTime.numerator, c.lastMilliseconds);
    }
    // What the older formats do not have is cleared.
    EXPECT_TRUE(h.fileId == SFAGuid{});
    EXPECT_TRUE(h.firstLinkId == SFAGuid{});
    EXPECT_TRUE(h.secondLinkId == SFAGuid{});
    EXPECT_EQ(h.startStopSecondValue, 0);
  }
}

// A KT-P data image outside its secured container ('D' record type, family '0' or '1'):
// detection gives it the KT-P kind, but the KT-P library reads only the container, so there is
// neither a reader nor a header.
TEST(KtpQuickHeaderRead, ADataImageOutsideItsContainerIsNotRead) {
  const test::FrontEndFolder folder;
  for (uint8_t family : {uint8_t{'0'}, uint8_t{'1'}}) {
    const std::u16string path = folder.Write("image" + std::to_string(family),
                                             test::BuildKtDataImage(test::SampleKtImage(family, 1, 16)).bytes);
    int kind = 0;
    ASSERT_TRUE(IdentifyFileKind(path.c_str(), &kind));
    EXPECT_EQ(kind, kFileKindKtp);
    EXPECT_EQ(OpenFileAccess(path.c_str()), nullptr);
    _SFAFileHeader h;
    h.firstScan = 3;
    EXPECT_EQ(ReadFileHeader(path.c_str(), &h), MapKtFileError(2));  // the container's bad header
    EXPECT_EQ(h.firstScan, 0);
  }
}

}  // namespace
}  // namespace ost
