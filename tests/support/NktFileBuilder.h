// Builds whole NKT files for the reader's tests, fuzz seeds and benchmark: a description of the
// file (NktFileSpec) becomes its top-level blocks, laid by the body builders of NktBodies.h, and
// then bytes through BlockFileBuilder. Every block a test does not ask for is left out.
//
// Sample data is laid by formula, so that a test computes the value of every channel and scan
// itself (NktSampleValue, NktSampleStatus) and a large file needs no table of values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost::test {

// One channel: its information and display blocks and how its samples are stored.
struct NktChannelSpec {
  SNKTChannelKey key;
  // Value format of the data scan entry: width in bits 0-7 (2, 4 or 8; 0 for a channel without
  // values, read from its status), bit 8 a float, bit 10 one byte a value (the width unused).
  uint32_t format = 2;
  uint8_t decimals = 1;
  uint8_t spanForm = 0;  // byte 6 of the channel information
  ChannelDispSpec disp;
  std::string unit, comment, tag;
};

struct NktGroupSpec {
  GroupInfoSpec info;
  std::vector<SNKTChannelKey> places;
};

struct NktMarksSpec {
  std::vector<MessageSpec> messages;
  std::vector<ImageSpec> images;
};

struct NktLogSpec {
  uint32_t recordSize = 160;
  std::vector<OperationLogEntrySpec> entries;
};

struct NktSignInfoSpec {
  uint16_t mode = 1;
  uint16_t recordSize = 32;
  std::vector<LevelSpec> levels;
};

struct NktUsersSpec {
  uint16_t recordSize = 104;
  std::vector<UserSpec> users;
};

struct NktPasswordServerSpec {
  uint32_t value = 0;
  uint8_t orderKey = 0;
  std::string text;
};

struct NktLoginSpec {
  uint8_t serverOn = 0, setting = 0;
  uint32_t option = 0;
  std::vector<std::string> texts;  // login server text 1, login text, login server text 2
  std::vector<NktPasswordServerSpec> servers;
};

struct NktCrossRealmEntrySpec {
  uint8_t orderKey = 0;
  uint32_t value = 0;
  std::string realm, server;
};

struct NktCrossRealmSpec {
  uint8_t on = 0;
  std::vector<NktCrossRealmEntrySpec> entries;
};

struct NktControlSpec {
  std::vector<CtrlInfoSpec> loops;
  std::vector<ProgPatternSpec> patterns;
};

struct NktUnitSpec {
  std::vector<std::string> texts;
  std::vector<ModuleSpec> modules;
};

struct NktFileSpec {
  bool big = true;
  // Secured: the attribute block's bit 0 and an encryption information block with the key.
  bool secured = false;
  uint32_t key = 0x2F1E3D4C;
  // Ids (bit 0 clear) of the blocks, at any depth, whose bodies are scrambled with the key.
  std::set<uint32_t> scrambled;

  uint32_t fileInfoVersion = 0x02010100;
  SNKTGuid fileGuid;
  std::string model = "TQ20", text2, serial;
  bool timeZone = true;
  int32_t bias = 0;
  std::array<uint8_t, 4> standard{}, daylight{};
  uint32_t zoneValue = 0;
  std::optional<StartStopInfoSpec> startStop;
  std::optional<uint16_t> displayFormat;  // the display information block
  std::optional<BatchInfoSpec> batch;

  bool channelsBlock = true;
  std::vector<NktChannelSpec> channels;  // in file order
  std::optional<std::vector<NktGroupSpec>> groups;

  bool dataBlock = true;
  DataInfoSpec data;       // kind, interval, scan count, times, first data number, reference scan
  int recordedScans = -1;  // scan records laid in the sample data; -1: data.scans
  // The file's own samples, for a file that is to look like a recording: the value and the
  // status word of (channel position, scan, t) as NktSampleValue and NktSampleStatus give them.
  // Either left empty lays the formula's.
  std::function<uint64_t(int position, int64_t scan, int t)> sampleValue;
  std::function<uint16_t(int position, int64_t scan, int t)> sampleStatus;
  std::optional<std::vector<TimeChangeSpec>> timeChanges;
  int32_t timeChangedFlag = 1;

  std::optional<std::vector<AlarmRecordSpec>> alarms;
  uint32_t alarmRecordSize = 64;
  std::optional<NktMarksSpec> marks;
  std::vector<MessageSpec> topMessages;
  std::vector<ImageSpec> topImages;
  std::optional<NktLogSpec> log;
  std::optional<NktSignInfoSpec> signInfo;
  std::vector<SignatureSpec> signatures;
  std::optional<NktUsersSpec> users;
  std::optional<NktLoginSpec> login;
  std::optional<NktCrossRealmSpec> crossRealm;
  std::optional<std::vector<NktUnitSpec>> units;
  std::optional<std::vector<CorrectionSpec>> corrections;
  std::optional<NktControlSpec> control;
  std::optional<std::vector<CtrlActionSpec>> ctrlActions;
  std::optional<std::vector<CtrlAlarmSpec>> ctrlAlarms;
  std::optional<std::vector<BackfillSpec>> backfill;

  int ValuesPerScan() const { return data.kind == kNktMinMaxDataKind ? 2 : 1; }
  int RecordedScans() const { return recordedScans < 0 ? data.scans : recordedScans; }
};

// The stored value and status word of value t (0, or 1 for the maximum of min/max data) of a
// channel (its position in NktFileSpec::channels) at a scan. A value is given in the channel's
// width (a float channel's value is the float's bit pattern; one byte with bit 10 of the format).
uint64_t NktSampleValue(const NktChannelSpec& channel, int position, int64_t scan, int t);
uint16_t NktSampleStatus(int position, int64_t scan, int t);
// The float a float channel stores at that place.
float NktSampleFloat(int position, int64_t scan, int t);
// The time a scan record holds: the last scan time less (scans - 1 - scan) intervals.
SNKTTime NktScanTime(const NktFileSpec& spec, int64_t scan);

// The layout of a scan record: the time, then each channel's status words and values in file
// order. Entries are in the order of NktFileSpec::channels.
std::vector<SNKTDataScan> NktScanEntries(const NktFileSpec& spec, uint32_t& recordSize);
std::vector<uint8_t> NktSampleBody(const NktFileSpec& spec);

std::vector<BlockSpec> NktFileBlocks(const NktFileSpec& spec);
std::vector<uint8_t> BuildNktFile(const NktFileSpec& spec);
// Lays blocks as the described file is laid (byte order, key, scrambled bodies).
std::vector<uint8_t> BuildNktFile(const NktFileSpec& spec, std::vector<BlockSpec> blocks);

// A file of every kind of block: several groups and channels of every storage type, min/max
// data, two time changes, alarms, marks with messages and an image, an operation log, users,
// login settings and a signature. Secured files scramble some bodies.
NktFileSpec RealisticNktFile(bool big, bool secured);
// Builder-made files of several shapes, both byte orders, plain and secured: the starting
// corpus of the reader's fuzz target.
std::vector<std::vector<uint8_t>> NktReaderSeeds();
// Part `part` (0, 1, ...) of one batch recorded into several files, made from `base`: every part
// has the batch information (the base's, else a plain one), one recording (the start/stop
// information's GUID, the base's or a fixed one), signing in batch mode (sign mode 0) and its
// own file GUID; its data numbers and times follow those of the part before. Parts written into
// one folder join one batch of the document's batch groups.
NktFileSpec NktBatchPartFile(NktFileSpec base, int part);
// One file of a plain recording, made from the realistic file without its batch, alarms, marks,
// messages and images (its time-change block stays, empty: a file with start/stop information
// needs one): `scans` data of 1 s from data number `first`, data number n at `base` + n seconds,
// with the start and stop modes and the start/stop information's series value given.
NktFileSpec PlainRecordingNktFile(int64_t base, int64_t first, int scans, uint16_t startMode = 1,
                                  uint16_t stopMode = 1, int64_t series = -77);
// One plain recording of `scans` data (1 s apart) with `marks` image marks, each carrying
// `picture` as its picture and its own image number, their spans spread over the data: the
// shape of a file of many pictures (hostile ones: a tiny picture declaring a huge size, a
// picture of many scans, or thousands of one-byte pictures).
NktFileSpec ImageMarksNktFile(int marks, const std::vector<uint8_t>& picture, int scans = 600);
// A file of `channels` channels of mixed widths whose sample data takes about `bytes` bytes.
NktFileSpec LargeNktFile(size_t bytes, int channels = 16);

}  // namespace ost::test
