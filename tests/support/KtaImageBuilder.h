// Lays out KTA data images, plain KTA files and secured KTA files byte by byte from the format
// tables, for the tests of the older recorder readers and the fuzz seeds.
//
// An image is described field by field (KtaImagePlan); the builder computes sizes, value
// offsets, sample-record sizes and CRCs, and writes every integer in the chosen byte order and
// every time stamp in the chosen form. A secured file wraps an image into its data block beside
// the header, login, configuration, log, sign-in, manager and configuration-header blocks, and
// scrambles the blocks when given a key. The Built* results tell where each section or block
// lies, so that a test can damage a chosen field afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ByteView.h"

namespace ost::test {

// A time stamp as the file stores it: in an epoch-form file {seconds, denominator, numerator},
// in a packed-local file the eight bytes.
struct KtaStampPlan {
  uint32_t seconds = 0;
  int16_t denominator = 1000;
  int16_t numerator = 0;
  std::array<uint8_t, 8> packed{};
};
KtaStampPlan EpochStamp(uint32_t seconds, int16_t milliseconds);
// Year within the century, month, day, hour, minute, second, fraction (5-ms units), daylight.
KtaStampPlan PackedStamp(int8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                         uint8_t fraction, uint8_t daylight);

struct KtaChannelPlan {
  uint32_t flags = 0x02;  // low byte the value width
  int16_t number = 1;
  int16_t valueI = 0;
  std::string tag, unit;
  int16_t valueJ = 0;
  int16_t decimals = 0;
  int32_t logLower = 0, logUpper = 0;
  int32_t spanLower = 0, spanUpper = 1000;
  int16_t lowestRaw = 0, highestRaw = 1000;
  uint32_t color = 0;
  int16_t flagK = 0;
  std::optional<int16_t> valueOffset;  // default: where the builder places the values
};

struct KtaMarkPlan {
  int16_t on = 0;
  int16_t position = 0;
  uint32_t color = 0;
};

struct KtaGroupPlan {
  int16_t value = 0;
  int16_t inUse = 1;
  std::string name;
  std::array<int16_t, 16> places;
  std::array<KtaMarkPlan, 4> marks{};
  KtaGroupPlan() { places.fill(-1); }
};

struct KtaMessagePlan {
  uint32_t valueA = 0, valueB = 0;
  KtaStampPlan time;
  int64_t sample = 0;
  uint64_t groupMask = 0;
  int16_t kind = 0, valueC = 0;
  std::string text, user;
  uint32_t valueD = 0;
};

struct KtaTextFieldPlan {
  std::string title, text;
};

struct KtaCommentPlan {
  KtaStampPlan time;
  std::string title, text;
};

struct KtaBatchPlan {
  int16_t startCause = 0, stopCause = 0;
  std::string startUser, stopUser;
  int16_t batchFlag = 0, value66 = 0;
  uint32_t lotNumber = 0;
  std::array<KtaTextFieldPlan, 8> fields;
  std::string name;
  std::array<KtaCommentPlan, 3> comments;
};

struct KtaAlarmPlan {
  int16_t channel = 1;
  KtaStampPlan time;
  int64_t sample = 0;
  int16_t event = 1, levelBits = 1, type = 0, flag = 0;
};

// An alarm record of a channel at a sample with an event and level bits (the rest zero).
KtaAlarmPlan KtaAlarmAt(int16_t channel, int64_t sample, int16_t event, int16_t levelBits);

struct KtaSamplePlan {
  KtaStampPlan time;
  std::vector<int64_t> values;  // channel order; two a channel in value-pair images
};

struct KtaChannelTextPlan {
  uint32_t kind = 0;
  uint32_t number = 1;
  std::string text;
};

struct KtaLogScalePlan {
  uint32_t channel = 1;
  uint32_t kind = 1;
  int16_t lowerMantissa = 100, upperMantissa = 100, lowerExponent = 0, upperExponent = 1;
};

// An optional section: its id, version and the fields from byte 16 to the 8-byte tail.
struct KtaOptionalPlan {
  uint32_t id = 0;
  uint32_t version = 0x01000000;
  std::vector<uint8_t> body;  // in the image's byte order (use the helpers below)
};
KtaOptionalPlan FreeTextSection(bool bigEndian, uint32_t lines, uint32_t width, const std::string& text);
KtaOptionalPlan ChannelTextsSection(bool bigEndian, uint32_t textKind, uint32_t entrySize,
                                    const std::vector<KtaChannelTextPlan>& entries);
KtaOptionalPlan TextFieldsSection(bool bigEndian, const std::vector<uint32_t>& widths,
                                  const std::vector<std::vector<std::string>>& records);
KtaOptionalPlan FourValuesSection(bool bigEndian, const std::array<uint32_t, 4>& values);
KtaOptionalPlan LogScaleSection(bool bigEndian, const std::vector<KtaLogScalePlan>& records);

struct KtaImagePlan {
  bool bigEndian = false;
  bool epoch = true;      // time form of every stamp
  bool plainFile = true;  // byte order, time form and sample-information offset in the header
  uint32_t kindWord = 0x03000001;
  uint32_t version = 0x02010300;
  uint32_t value24a = 0;
  int16_t value24b = 0, value24c = 0;
  std::array<uint8_t, 8> value24d{};
  uint32_t valueA = 0;
  uint32_t dataKind = 1;
  uint32_t modelCode = 0x10021;
  int16_t valueB = 0;
  uint32_t valueC = 0, valueD = 0;
  int16_t valueE = 0, valueF = 0, valueG = 0, valueH = 0;
  std::string deviceText, headerText, text168;
  int16_t languageCode = 0;
  bool optionalPresent = true;

  std::vector<KtaChannelPlan> channels;
  std::vector<KtaGroupPlan> groups;
  uint32_t placesPerGroup = 16;
  std::vector<KtaMessagePlan> messages;
  uint32_t spareMessageSlots = 0;
  KtaBatchPlan batch;
  std::vector<KtaOptionalPlan> optional;

  int16_t intervalDenominator = 1, intervalValue = 1;
  KtaStampPlan startTime, lastTime;
  int64_t firstSample = 0, lastSample = 0, extraSample = 0, referenceSample = 0;
  std::vector<std::array<int16_t, 4>> startStates;  // default: one zero entry a channel
  std::vector<KtaAlarmPlan> alarms;
  std::vector<KtaSamplePlan> samples;

  // Section versions, when a test wants one too new (keys: "channels", "groups", ...).
  std::map<std::string, uint32_t> versions;
};

// Where a built image's sections lie.
struct KtaBuiltImage {
  std::vector<uint8_t> bytes;
  size_t channels = 0, groups = 0, messages = 0, batch = 0, sampleInfo = 0, alarms = 0, samples = 0;
  std::vector<size_t> optional;
  uint32_t bytesPerSample = 0;
  std::vector<int16_t> valueOffsets;
};
KtaBuiltImage BuildKtaImage(const KtaImagePlan& plan);

// Stores a fresh CRC in the last two bytes of the section (or block) at `offset` with `size`.
void FixKtaCrc(std::vector<uint8_t>& bytes, size_t offset, size_t size);
// The size word of the section at `offset` (at its byte 0, or 8 for the sample information).
uint32_t KtaSectionSize(const std::vector<uint8_t>& bytes, size_t offset, bool bigEndian, size_t sizeAt = 0);

// --- the secured file --------------------------------------------------------------------------

struct KtaUserPlan {
  int32_t value0 = 0, value4 = 0;
  std::string name, text2, password;
  int32_t a = 0, b = 0, c = 0;
};

struct KtaLogContinuationPlan {
  int32_t value4 = 0;
  std::vector<uint8_t> payload;
};

struct KtaLogEntryPlan {
  int32_t value4 = 0;
  KtaStampPlan time;
  int32_t value24 = 0;
  uint32_t type = 0;
  std::string user;
  std::vector<uint8_t> detail;  // in the file's byte order
  std::vector<KtaLogContinuationPlan> continuations;
  std::optional<uint8_t> recordCount;  // byte 0 of the head; default 1 + continuations
};

struct KtaSignaturePlan {
  int32_t result = -1;
  std::string name, comment;
  KtaStampPlan time;
};

struct KtaPasswordServerPlan {
  uint32_t value = 0;
  std::string text;
};

struct KtaSecuredPlan {
  uint32_t key = 0;
  uint32_t fileVersion = 0x01000000;
  uint32_t kindWord = 0x03000002;
  bool badHeaderCrc = false;
  KtaImagePlan image;  // its byte order and time form are the file's
  uint32_t dataBlockId = 0x02000007;

  std::string headerText = "header";
  uint32_t headerValue = 1;

  uint32_t userNameWidth = 24, userText2Width = 16, userPasswordWidth = 24;
  std::optional<uint32_t> userEntrySize;
  std::vector<KtaUserPlan> users;

  uint32_t logUserWidth = 24, logDetailWidth = 16;
  std::optional<uint32_t> logRecordSize;
  std::vector<KtaLogEntryPlan> log;

  uint32_t signNameWidth = 24, signCommentWidth = 40;
  std::optional<uint32_t> signEntrySize;
  std::vector<KtaSignaturePlan> signatures{3};

  uint16_t userCheckOn = 1, loginServerOn = 0;
  uint32_t loginSetting = 0, loginOption = 0;
  std::string serverText1, loginText, serverText2;
  std::vector<KtaPasswordServerPlan> passwordServers;

  std::string configName = "settings-name";
  uint32_t configId = 7;
  KtaStampPlan configTime;

  // Blocks in file order (default: header, login, configuration, log, sign-in, manager,
  // configuration header, data). The same id twice writes the block twice.
  std::vector<uint32_t> order;
  bool endRecord = true;
};

struct KtaBuiltSecured {
  std::vector<uint8_t> bytes;              // as stored (scrambled when keyed)
  std::vector<uint8_t> plain;              // the same with every block unscrambled
  std::map<uint32_t, size_t> blockOffset;  // last block of each id
  std::map<uint32_t, size_t> blockSize;
  size_t endRecord = 0;
  KtaBuiltImage image;  // offsets relative to the data block's image
};
KtaBuiltSecured BuildKtaSecuredFile(const KtaSecuredPlan& plan);

// The unscrambled secured file `file` with every block and the end record scrambled by `key`.
std::vector<uint8_t> ScrambleKtaBlocks(std::vector<uint8_t> file, uint32_t key);
// The scrambled secured file `file` with every block and the end record unscrambled.
std::vector<uint8_t> UnscrambleKtaBlocks(std::vector<uint8_t> file, uint32_t key);

// A small complete image: two measured channels, one computed, one external, two groups, three
// messages, batch data with comments, all four optional sections, samples and alarms.
KtaImagePlan SampleKtaImage(bool bigEndian, bool epoch = true, uint32_t dataKind = 1);
// A secured file around SampleKtaImage with users, log entries, signatures and login settings.
KtaSecuredPlan SampleKtaSecured(bool bigEndian, uint32_t key = 0);
// The plan with `count` samples (copies of its last one, a second apart, epoch stamps) and no
// alarms: a long recording whose header values lie far before its end.
KtaImagePlan WithKtaSamples(KtaImagePlan plan, int count);

}  // namespace ost::test
