// Builds secured sectioned files of the KT100P and KT200P recorders (KT-P data files and ".ppl"
// parameter files) as their format tables lay them out: the 16-byte header, the section table,
// the info area with the container CRC, and the sections, each padded to 4 bytes; table, info
// area and sections scrambled with the key of the seed. The section makers write the bodies of
// the user table, parameter data, operation log, signatures, login information, file-combine
// information and type-10 records with their CRCs; the data section is a data image made by the
// data-image builder.
//
// KtpReadFile undoes the layout with the builder's own descrambling, so tests can check what the
// library wrote without reading it through the library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/KtDataImageBuilder.h"

namespace ost::test {

// Section types.
inline constexpr uint32_t kKtpUsers = 1;
inline constexpr uint32_t kKtpParameters = 2;
inline constexpr uint32_t kKtpLog = 3;
inline constexpr uint32_t kKtpDisplayData = 4;
inline constexpr uint32_t kKtpEventData = 5;
inline constexpr uint32_t kKtpSignatures = 6;
inline constexpr uint32_t kKtpLogin = 7;
inline constexpr uint32_t kKtpType8 = 8;
inline constexpr uint32_t kKtpCombine = 9;
inline constexpr uint32_t kKtpType10 = 10;

struct KtpSectionSpec {
  uint32_t type = 0;
  std::vector<uint8_t> body;    // the section's bytes before padding
  int64_t sizeOverride = -1;    // the table's size field; -1: the body's size
  int64_t offsetOverride = -1;  // the table's offset field; -1: where the body lies
};

struct KtpInfoSpec {
  std::string identification = "KTP-SERIAL-0001";
  uint32_t valueA = 0x11223344;
  uint32_t valueB = 0x55667788;
  uint16_t value32 = 0x0102;
  uint8_t signatureFlag = 1;
  uint8_t securityValue = 7;
  uint16_t value36 = 0x0304;
  uint16_t length = 42;  // L; bytes beyond the fields are a pattern
};

struct KtpFileSpec {
  uint8_t family = '0';
  uint16_t version = 1;
  uint32_t seed = 0x2468ACE1;
  KtpInfoSpec info;
  std::vector<KtpSectionSpec> sections;
  std::optional<int16_t> countOverride;       // the header's entry count
  std::optional<int16_t> infoLengthOverride;  // the header's L
  bool breakCrc = false;
  bool padSections = true;  // false: the last section ends the file unpadded
};

struct KtpBuiltFile {
  std::vector<uint8_t> bytes;
  size_t infoOffset = 0;
  size_t crcOffset = 0;
  std::vector<size_t> sectionOffsets;
};

KtpBuiltFile BuildKtpFile(const KtpFileSpec& spec);

// The stretch of bytes XORed with the seed's key from key word `startWord` (whole words only).
void KtpScramble(uint32_t seed, int startWord, uint8_t* bytes, size_t length);

// A container taken apart without the library: header fields, plain table and info, and each
// section's plain bytes (its size from the table).
struct KtpReadSection {
  uint32_t type = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  std::vector<uint8_t> body;
};
struct KtpReadBack {
  bool ok = false;
  uint8_t family = 0;
  uint32_t seed = 0;
  std::vector<uint8_t> info;  // L bytes
  bool crcMatches = false;
  std::vector<KtpReadSection> sections;
  size_t endOfLastSection = 0;
};
KtpReadBack KtpReadFile(const std::vector<uint8_t>& file);

// --- Section bodies ----------------------------------------------------------------------------

struct KtpUserSpec {
  uint8_t kind = 1;
  uint8_t level = 1;
  std::string name = "USER";
  std::string secondText = "AAAA";
  uint8_t state = 0;
  std::string thirdText = "BBBBBB";
};
// Form >= 2: 40-byte records, else 36-byte records.
std::vector<uint8_t> KtpUserTable(const std::vector<KtpUserSpec>& users, uint8_t form = 2, uint8_t managementFlag = 1);

struct KtpLogSpec {
  KtTimeBytes time = KtTimeOf(20, 5, 6, 7, 8, 9);
  uint32_t sequence = 1;
  uint32_t detailInt0 = 0xA1A2A3A4;
  uint32_t detailInt1 = 0xB1B2B3B4;
  uint8_t category = 1;
  uint8_t kind = 1;
  std::string user = "LOGGER";
  uint32_t value44 = 0xC1C2C3C4;     // 64-byte form only
  std::array<uint8_t, 13> detail{};  // 64-byte form only
};
// Form 0: 44-byte records with a 16-bit count; form 1: 64-byte records with a 32-bit count.
std::vector<uint8_t> KtpOperationLog(const std::vector<KtpLogSpec>& records, uint8_t form = 1);

struct KtpSignatureSpec {
  uint8_t kind = 0;
  std::string signer;
  std::string text1;
  KtTimeBytes time = KtTimeOf(0, 0, 0, 0, 0, 0);
  std::string text2;
};
std::vector<uint8_t> KtpSignatureTable(const std::vector<KtpSignatureSpec>& records);

// 272 pattern bytes, one state byte per user, pattern bytes up to size - 2, the CRC.
std::vector<uint8_t> KtpLoginInfo(size_t size, const std::vector<uint8_t>& states);

struct KtpCombineSpec {
  uint8_t kind = 1;
  uint8_t secondKind = 0;
  KtTimeBytes start = KtTimeOf(10, 3, 4, 12, 0, 0);
  int32_t firstCombined = 1;
  KtTimeBytes end = KtTimeOf(10, 3, 4, 13, 0, 0);
  int32_t lastCombined = 1;
  int32_t firstStored = 1;
  int32_t lastStored = 1;
};
// Records from 8, the CRC in the last two bytes (`size` 0: just behind the records).
std::vector<uint8_t> KtpFileCombine(const std::vector<KtpCombineSpec>& records, uint8_t flag = 0, size_t size = 0);

std::vector<uint8_t> KtpType10(uint16_t count);

struct KtpParameterSpec {
  uint8_t family = '0';
  uint16_t value8 = 0x0A0B;
  std::string identification = "PARAM-ID-000001";
  uint32_t lookupKey = 0xCAFEF00D;
  std::string text64 = "PARAMETER TEXT";
  int8_t byte128 = -3;
  int8_t byte129 = 4;
  std::string text130 = "TEXT130";
  KtTimeBytes time = KtTimeOf(21, 7, 8, 9, 10, 11, 5);
  std::string text160 = "TEXT160";
  size_t size = 256;  // the CRC is in the last two bytes
};
std::vector<uint8_t> KtpParameterData(const KtpParameterSpec& spec);

// --- Whole files -------------------------------------------------------------------------------

// A KT-P data file: the data image (section 5 for event data, 4 for display data), a user table of
// three users (the second with kind 0), a log of two 64-byte records, a signature table of three
// empty records, login information of 300 bytes and a type-10 section.
KtpFileSpec SampleKtpDataFile(uint8_t family = '0', uint8_t dataKind = 1);
// A parameter file: one type-2 section.
KtpFileSpec SampleKtpParameterFile();

// The data image of SampleKtpDataFile.
KtImageSpec SampleKtpImage(uint8_t family, uint8_t dataKind, int32_t held = 8);

}  // namespace ost::test
