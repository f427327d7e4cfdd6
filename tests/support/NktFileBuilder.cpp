/*
 * Turns a description of an NKT recording into a tree of blocks and then into the bytes of a file,
 * and supplies ready descriptions for tests. A spec goes through NktFileBlocks, which lays the
 * blocks in file order with the body builders, and then through BuildNktFile, which marks the
 * blocks to scramble and hands the tree to BlockFileBuilder. A test may change the tree between
 * the two steps. Sample values, status words and scan times are pure functions of channel
 * position, scan and index within the scan, so a test can compute what a reader must return
 * instead of storing it. The fixtures at the end build on each other, and no state is kept between
 * calls.
 */
#include "tests/support/NktFileBuilder.h"

#include <algorithm>
#include <bit>

#include "fileaccess/blocks/nkt/NktBackfillBlock.h"
#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktControlBlocks.h"
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "fileaccess/blocks/nkt/NktInputCorrection.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktLoginBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/blocks/nkt/NktUnitBlocks.h"
#include "foundation/ByteOrder.h"

namespace ost::test {

// --- samples --------------------------------------------------------------------------------

float NktSampleFloat(int position, int64_t scan, int t) {
  // All terms are multiples of 0.125 and the scan part stays at or below 1023.75, so for small
  // positions the sum is exact in a float and can be compared for equality. Position 2, scan 4, t
  // 1 gives 4.5 + 1 + 0.125 = 5.625.
  return static_cast<float>(position + 1) * 1.5f + static_cast<float>(scan % 4096) * 0.25f +
         static_cast<float>(t) * 0.125f;
}

// Returns the bit pattern of a value in the low bytes of a 64-bit word; NktSampleBody then stores
// as many bytes as the entry is wide. Signed values pass through the signed type of their width
// and then the unsigned one, so a negative number leaves the upper bits zero.
uint64_t NktSampleValue(const NktChannelSpec& channel, int position, int64_t scan, int t) {
  // The byte-values bit is tested before the width, because it overrides the width in the low byte
  // of the format. The sum wraps at 256: position 4, scan 2, t 1 gives 48 + 68 + 10 + 3 = 129.
  if ((channel.format & SNKTDataScan::kByteValuesBit) != 0)
    return static_cast<uint8_t>(0x30 + position * 17 + scan * 5 + t * 3);
  const uint32_t width = channel.format & 0xFF;
  // A float is made only for a width of 4; with another width the float bit is ignored and the
  // integer cases below apply.
  if ((channel.format & SNKTDataScan::kFloatBit) != 0 && width == 4)
    return std::bit_cast<uint32_t>(NktSampleFloat(position, scan, t));
  switch (width) {
    // The remainder keeps long recordings within int16: position 0 runs from -500 up to about
    // 19500 and then starts again.
    case 2: return static_cast<uint16_t>(static_cast<int16_t>(-500 + position * 100 + (scan * 3) % 20000 + t * 7));
    case 4: return static_cast<uint32_t>(static_cast<int32_t>(-100000 * (position + 1) + scan * 11 + t));
    // The position is counted in steps of 2^32, so the upper half of the word is never zero for
    // ordinary positions and a reader that drops it or swaps the halves gives a different number.
    case 8: return static_cast<uint64_t>(int64_t{0x100000000} * (position + 1) + scan * 13 + t);
    default: return 0;
  }
}

// Builds a status word that varies in each of its parts. Scan 2, position 1, t 0 gives 15 in the
// high byte, 2 in the low four bits, 0x80 because bit 1 of the scan is set, and 0x8000 because 2 +
// 1 + 0 divides by 3: 0x8F82 in all.
uint16_t NktSampleStatus(int position, int64_t scan, int t) {
  // The remainder is at most 18, so this part reaches 0x1200 at most and never touches the bits
  // 0x2000, 0x4000 and 0x8000 set further down.
  uint32_t s = static_cast<uint32_t>(((scan * 7 + position + t) % 19) << 8);
  s |= static_cast<uint32_t>((scan + t) & 0x0F);
  if ((scan >> 1) & 1) s |= 0x80;
  if (scan % 11 == 0) s |= 0x4000;
  if (scan % 13 == 0) s |= 0x2000;
  if ((scan + position + t) % 3 == 0) s |= 0x8000;
  return static_cast<uint16_t>(s);
}

// Counts back from the time of the last scan, so firstTime is not read and has to agree with
// lastTime, scans and interval by itself. With 40 scans of 500 ms ending at 1700000019.500, scan 0
// lies 39 * 500 = 19500 ms earlier, at 1700000000.000.
SNKTTime NktScanTime(const NktFileSpec& spec, int64_t scan) {
  const int64_t lastMs = spec.data.lastTime.seconds * 1000 + spec.data.lastTime.milliseconds;
  const int64_t ms = lastMs - (static_cast<int64_t>(spec.data.scans) - 1 - scan) * spec.data.interval;
  SNKTTime t;
  // Rounds down for times before zero as well, since plain division rounds towards zero and would
  // leave negative milliseconds. For ms = -1 this gives second -1 and 999 ms; for ms = -1000 it
  // gives second -1 and 0 ms.
  t.seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  t.milliseconds = static_cast<int32_t>(ms - t.seconds * 1000);
  // The microseconds lie outside the arithmetic: each scan carries those of the last one.
  t.microseconds = spec.data.lastTime.microseconds;
  return t;
}

// Lays out one scan record: the time, then per channel its status words followed by its values,
// with no padding between them. DataBlock stores these entries and NktSampleBody writes by them,
// so both must use this function to agree on the offsets. LargeNktFile calls it for the record
// size alone.
std::vector<SNKTDataScan> NktScanEntries(const NktFileSpec& spec, uint32_t& recordSize) {
  const uint32_t m = static_cast<uint32_t>(spec.ValuesPerScan());
  uint32_t offset = kNktTimeSize;
  std::vector<SNKTDataScan> entries;
  for (const NktChannelSpec& c : spec.channels) {
    SNKTDataScan e;
    e.kind = c.key.kind;
    e.number = c.key.number;
    e.format = c.format;
    // With two values per scan, a 2-byte channel followed by a 4-byte one, and T as the size of
    // the time, the offsets are T and T + 4, then T + 8 and T + 12, and the record is T + 20 bytes
    // long.
    e.statusOffset = offset;
    offset += 2 * m;
    e.valueOffset = offset;
    offset += e.ValueBytes() * m;
    entries.push_back(e);
  }
  // Without channels the record is just the time, so the size is never zero.
  recordSize = offset;
  return entries;
}

// Writes the scan records back to back in the byte order of the file. Without recorded scans the
// body is empty and the loop writes nothing.
std::vector<uint8_t> NktSampleBody(const NktFileSpec& spec) {
  uint32_t recordSize = 0;
  const std::vector<SNKTDataScan> entries = NktScanEntries(spec, recordSize);
  const int m = spec.ValuesPerScan();
  const int64_t scans = spec.RecordedScans();
  const bool big = spec.big;
  // Zero-filled, so a byte that no field covers has a defined value and two builds of one spec
  // give equal bytes.
  std::vector<uint8_t> body(static_cast<size_t>(recordSize) * static_cast<size_t>(scans), 0);
  for (int64_t s = 0; s < scans; ++s) {
    uint8_t* rec = body.data() + static_cast<size_t>(s) * recordSize;
    const SNKTTime t = NktScanTime(spec, s);
    Store64(rec, static_cast<uint64_t>(t.seconds), big);
    Store32(rec + 8, static_cast<uint32_t>(t.milliseconds), big);
    Store32(rec + 12, static_cast<uint32_t>(t.microseconds), big);
    // Entry i belongs to channel i, because NktScanEntries adds one entry per channel in the same
    // order.
    for (size_t i = 0; i < entries.size(); ++i) {
      const SNKTDataScan& e = entries[i];
      const NktChannelSpec& c = spec.channels[i];
      const int position = static_cast<int>(i);
      for (int k = 0; k < m; ++k) {
        // A function in the spec replaces the standard pattern. Status and value are replaced
        // independently, so a test can set one and keep the other.
        const uint16_t status = spec.sampleStatus ? spec.sampleStatus(position, s, k) : NktSampleStatus(position, s, k);
        Store16(rec + e.statusOffset + 2 * k, status, big);
        const uint64_t v = spec.sampleValue ? spec.sampleValue(position, s, k) : NktSampleValue(c, position, s, k);
        // The offset steps by the width of one value. Values need not be aligned in the record,
        // which is why they are stored through the byte-order helpers and not through a wider
        // pointer.
        uint8_t* p = rec + e.valueOffset + e.ValueBytes() * static_cast<uint32_t>(k);
        switch (e.ValueBytes()) {
          case 1: *p = static_cast<uint8_t>(v); break;
          case 2: Store16(p, static_cast<uint16_t>(v), big); break;
          case 4: Store32(p, static_cast<uint32_t>(v), big); break;
          case 8: Store64(p, v, big); break;
          default: break;
        }
      }
    }
  }
  return body;
}

// --- blocks ---------------------------------------------------------------------------------

namespace {

// Marks by block id through the whole tree. Compound blocks are passed over even when their id is
// in the set, but their children are still visited. Marks are only set and never cleared, so a
// second run over the same tree changes nothing.
void MarkScrambled(BlockSpec& b, const std::set<uint32_t>& ids) {
  if (ids.count(b.id) != 0 && !b.compound) b.scrambled = true;
  for (BlockSpec& c : b.children) MarkScrambled(c, ids);
}

// The version of the display information must follow the layout of its body, since both depend on
// disp.version2: the 152-byte layout goes with 0x02010400, the 144-byte one with 0x01010100.
BlockSpec ChannelBlock(bool big, const NktChannelSpec& c) {
  return Compound(
      kNktChannelBlockId,
      {Single(kNktChannelInfoBlockId, ChannelInfoBody(big, c.key, c.spanForm, c.decimals, {c.unit, c.comment, c.tag})),
       Single(kNktChannelDispInfoBlockId, ChannelDispInfoBody(big, c.disp),
              c.disp.version2 ? 0x02010400 : 0x01010100)});
}

// The scan entries and the sample data come from two separate runs of NktScanEntries over the same
// spec, which gives them equal offsets and an equal record size.
BlockSpec DataBlock(const NktFileSpec& s) {
  const bool big = s.big;
  uint32_t recordSize = 0;
  const std::vector<SNKTDataScan> entries = NktScanEntries(s, recordSize);
  std::vector<BlockSpec> children = {Single(kNktDataInfoBlockId, DataInfoBody(big, s.data)),
                                     Single(kNktDataScanInfoBlockId, DataScanInfoBody(big, recordSize, entries)),
                                     Single(kNktSampleDataBlockId, NktSampleBody(s), 0x01010300)};
  // An unset list leaves the time change block out; a list that is set but empty gives a block
  // with count 0 and no records.
  if (s.timeChanges)
    children.push_back(
        Compound(kNktTimeChangeBlockId,
                 {Single(kNktTimeChangeInfoBlockId,
                         TimeChangeInfoBody(big, static_cast<int32_t>(s.timeChanges->size()), s.timeChangedFlag)),
                  Single(kNktTimeChangeDataBlockId, TimeChangeDataBody(big, *s.timeChanges))}));
  return Compound(kNktDataBlockId, std::move(children));
}

}  // namespace

// Lays the top-level blocks in a fixed order. An optional part that is unset gives no block at
// all, while one that is set but empty still gives its block, with a zero count or without
// children. Where a body has more than one layout, the version passed to Single has to name the
// layout the body was built in. The counts are taken from the lists, so they match the records.
std::vector<BlockSpec> NktFileBlocks(const NktFileSpec& s) {
  const bool big = s.big;
  std::vector<BlockSpec> blocks;
  blocks.push_back(Single(kNktCommonFileFmtBlockId, CommonFileFmtBody(big, 1, 2)));
  blocks.push_back(
      Single(kNktFileInfoBlockId, FileInfoBody(big, s.fileGuid, {s.model, s.text2, s.serial}), s.fileInfoVersion));
  if (s.timeZone)
    blocks.push_back(Single(kNktTimeZoneInfoBlockId, TimeZoneBody(big, s.bias, s.standard, s.daylight, s.zoneValue)));
  // The key word stored here and the key BuildNktFile gives to the file builder are both the key
  // of the spec, so they agree.
  if (s.secured) {
    blocks.push_back(Single(kNktFileAttributeBlockId, WordBody(big, 0x00000101)));
    blocks.push_back(Single(kNktEncryptionInfoBlockId, WordBody(big, s.key)));
  }
  if (s.startStop) blocks.push_back(Single(kNktStartStopInfoBlockId, StartStopInfoBody(big, *s.startStop), 0x01010500));
  if (s.displayFormat)
    blocks.push_back(
        Compound(kNktDispInfoBlockId, {Single(kNktCommonDispBlockId, CommonDispBody(big, *s.displayFormat))}));
  if (s.batch) blocks.push_back(Single(kNktBatchInfoBlockId, BatchInfoBody(big, *s.batch)));
  // Leaving this block out does not empty the data block: DataBlock still lays scan entries and
  // samples for the channels of the spec.
  if (s.channelsBlock) {
    std::vector<BlockSpec> channels;
    for (const NktChannelSpec& c : s.channels) channels.push_back(ChannelBlock(big, c));
    blocks.push_back(Compound(kNktChannelsBlockId, std::move(channels)));
  }
  if (s.groups) {
    std::vector<BlockSpec> groups;
    for (const NktGroupSpec& g : *s.groups) groups.push_back(GroupSpec(big, g.info, g.places));
    blocks.push_back(Compound(kNktGroupsBlockId, std::move(groups)));
  }
  if (s.dataBlock) blocks.push_back(DataBlock(s));
  // The 64-byte records carry one more value than the 56-byte ones, and the version tells a reader
  // which size to expect.
  if (s.alarms)
    blocks.push_back(Compound(kNktAlarmBlockId,
                              {Single(kNktAlarmInfoBlockId, CountInfoBody(big, static_cast<int32_t>(s.alarms->size()))),
                               Single(kNktAlarmDataBlockId, AlarmDataBody(big, s.alarmRecordSize, *s.alarms),
                                      s.alarmRecordSize == 64 ? 0x01020100 : 0x01010100)}));
  if (s.marks) {
    // The count covers messages and images together; two messages and one image give 3. The
    // messages and images placed at the top level of the file further down are not counted.
    std::vector<BlockSpec> children = {
        Single(kNktMarkInfoBlockId,
               CountInfoBody(big, static_cast<int32_t>(s.marks->messages.size() + s.marks->images.size())))};
    for (const MessageSpec& m : s.marks->messages)
      children.push_back(Single(kNktMessageBlockId, MessageBody(big, m), 0x01020100));
    for (const ImageSpec& i : s.marks->images)
      children.push_back(Single(kNktImageBlockId, ImageBody(big, i), 0x01020100));
    blocks.push_back(Compound(kNktMarksBlockId, std::move(children)));
  }
  for (const MessageSpec& m : s.topMessages)
    blocks.push_back(Single(kNktTopMessageBlockId, MessageBody(big, m), 0x01020100));
  for (const ImageSpec& i : s.topImages) blocks.push_back(Single(kNktTopImageBlockId, ImageBody(big, i), 0x01020100));
  if (s.log)
    blocks.push_back(Compound(
        kNktStartStopLogId,
        {Single(kNktStartStopLogInfoId,
                StartStopLogInfoBody(big, 0x1122334455667788ull, static_cast<uint32_t>(s.log->entries.size()),
                                     s.log->recordSize)),
         Single(kNktStartStopLogDataId, StartStopLogDataBody(big, s.log->recordSize, s.log->entries), 0x01030700)}));
  if (s.signInfo)
    blocks.push_back(
        Single(kNktSignInfoId, SignInfoBody(big, s.signInfo->mode, s.signInfo->recordSize, s.signInfo->levels)));
  for (const SignatureSpec& sig : s.signatures) blocks.push_back(Single(kNktSignatureId, SignatureBody(big, sig)));
  if (s.users) blocks.push_back(Single(kNktUserInfoId, UserInfoBody(big, s.users->recordSize, s.users->users)));
  if (s.login) {
    std::vector<BlockSpec> children = {
        Single(kNktLoginBaseInfoId, LoginBaseBody(s.login->serverOn, s.login->setting)),
        Single(kNktPasswordCertificationId, PasswordCertificationBody(big, s.login->option, s.login->texts))};
    for (const NktPasswordServerSpec& p : s.login->servers)
      children.push_back(Single(kNktPasswordServerInfoId, PasswordServerBody(big, p.value, p.orderKey, p.text)));
    blocks.push_back(Compound(kNktLoginManagementId, std::move(children)));
  }
  if (s.crossRealm) {
    std::vector<BlockSpec> children = {Single(kNktCrossRealmBaseInfoId, CrossRealmBaseBody(s.crossRealm->on))};
    for (const NktCrossRealmEntrySpec& e : s.crossRealm->entries)
      children.push_back(
          Single(kNktCrossRealmServerInfoId, CrossRealmServerBody(big, e.orderKey, e.value, {e.realm, e.server})));
    blocks.push_back(Compound(kNktCrossRealmId, std::move(children)));
  }
  if (s.units) {
    std::vector<BlockSpec> units;
    for (const NktUnitSpec& u : *s.units) {
      std::vector<BlockSpec> children = {Single(kNktUnitId, UnitBody(big, 0x0102, u.texts))};
      for (const ModuleSpec& m : u.modules) children.push_back(Single(kNktModuleId, ModuleBody(big, m)));
      units.push_back(Compound(kNktSysUnitsId, std::move(children)));
    }
    blocks.push_back(Compound(kNktSysArchitectureId, std::move(units)));
  }
  if (s.corrections) {
    std::vector<BlockSpec> children;
    // The version follows the size of the points: four int32 values make 16 bytes and go with
    // 0x01020100, the 8-byte points with 0x01010100.
    for (const CorrectionSpec& c : *s.corrections)
      children.push_back(
          Single(kNktIOChInputCorrectionId, IOChInputCorrectionBody(big, c), c.fourValues ? 0x01020100 : 0x01010100));
    blocks.push_back(Compound(kNktInputCorrectionId, std::move(children)));
  }
  if (s.control)
    blocks.push_back(
        Compound(kNktCtrlId, {Single(kNktCtrlMgrId, CtrlMgrBody(big, static_cast<int32_t>(s.control->loops.size()),
                                                                static_cast<int32_t>(s.control->patterns.size()))),
                              Single(kNktCtrlInfoId, CtrlInfoBody(big, s.control->loops)),
                              Single(kNktProgPatternId, ProgPatternBody(big, s.control->patterns))}));
  if (s.ctrlActions)
    blocks.push_back(
        Compound(kNktCtrlActSumId,
                 {Single(kNktCtrlActSumInfoId, CtrlSumInfoBody(big, static_cast<int32_t>(s.ctrlActions->size()))),
                  Single(kNktCtrlActSumDataId, CtrlActSumDataBody(big, *s.ctrlActions))}));
  if (s.ctrlAlarms)
    blocks.push_back(
        Compound(kNktCtrlAlarmSumId,
                 {Single(kNktCtrlAlarmSumInfoId, CtrlSumInfoBody(big, static_cast<int32_t>(s.ctrlAlarms->size()))),
                  Single(kNktCtrlAlarmSumDataId, CtrlAlarmSumDataBody(big, *s.ctrlAlarms))}));
  if (s.backfill) blocks.push_back(Single(kNktBackfillInfoId, BackfillInfoBody(big, *s.backfill)));
  // Done here too, so that a caller who passes the list straight to a BlockFileBuilder gets the
  // marks.
  for (BlockSpec& b : blocks) MarkScrambled(b, s.scrambled);
  return blocks;
}

// Takes the list by value, so marking does not touch the caller's tree.
std::vector<uint8_t> BuildNktFile(const NktFileSpec& spec, std::vector<BlockSpec> blocks) {
  // Needed although NktFileBlocks has marked its own blocks: a test may have added or replaced
  // some since then.
  for (BlockSpec& b : blocks) MarkScrambled(b, spec.scrambled);
  return BlockFileBuilder(spec.big, spec.key).Build(blocks);
}

std::vector<uint8_t> BuildNktFile(const NktFileSpec& spec) { return BuildNktFile(spec, NktFileBlocks(spec)); }

// --- files ----------------------------------------------------------------------------------

namespace {

SNKTTime Time(int64_t seconds, int32_t ms, int32_t us = 0) {
  SNKTTime t;
  t.seconds = seconds;
  t.milliseconds = ms;
  t.microseconds = us;
  return t;
}

// A pair of data positions: the display data first, then the event data.
std::array<SNKTDataPos, 2> Positions(int8_t kind1, int64_t number1, int8_t kind2, int64_t number2) {
  // The kinds are stored as given, and callers use both orders: the first alarm passes kind 2
  // before kind 1, the second the other way round.
  std::array<SNKTDataPos, 2> p{};
  p[0].dataKind = kind1;
  p[0].dataNumber = number1;
  p[1].dataKind = kind2;
  p[1].dataNumber = number2;
  return p;
}

// Gives the settings the sample channels share: the 152-byte display layout, shown, over the full
// zone of 0 to 100. The spans stay 0 until the caller sets them.
NktChannelSpec Channel(SNKTChannelKey key, uint32_t format, uint8_t decimals, const std::string& unit,
                       const std::string& comment, const std::string& tag) {
  NktChannelSpec c;
  c.key = key;
  c.format = format;
  c.decimals = decimals;
  c.unit = unit;
  c.comment = comment;
  c.tag = tag;
  c.disp.version2 = true;
  c.disp.displayFlag = 1;
  c.disp.zoneStart = 0;
  c.disp.zoneEnd = 100;
  return c;
}

}  // namespace

// Makes one part of a recording split over several files, by moving the data of the base along by
// whole parts. Part 0 keeps the base's numbers and times. Alarms, marks and time changes are
// carried over without a shift.
NktFileSpec NktBatchPartFile(NktFileSpec base, int part) {
  NktFileSpec s = std::move(base);
  if (!s.batch) {
    BatchInfoSpec batch;
    batch.kind = 2;
    batch.lot = 1;
    batch.name = "BATCH";
    s.batch = batch;
  }
  if (!s.startStop) {
    StartStopInfoSpec ss;
    ss.guid = SampleGuid(9);
    s.startStop = ss;
  }
  // Mode 0 is forced even on a base with sign-in information of its own, such as RealisticNktFile
  // with mode 1.
  if (!s.signInfo) s.signInfo = NktSignInfoSpec{};
  s.signInfo->mode = 0;
  // Each part gets its own file GUID, while the GUID in the start and stop information stays the
  // same for all parts.
  s.fileGuid = SampleGuid(static_cast<uint8_t>(40 + part));
  const int64_t scans = s.data.scans;
  // The shift is in whole seconds, so parts follow on exactly when scans * interval is a multiple
  // of 1000. For 40 scans of 500 ms it is 20 s, and part 1 of a base starting at number 1000
  // starts at 1040.
  const int64_t seconds = scans * s.data.interval / 1000;
  s.data.firstNumber += part * scans;
  s.data.firstTime.seconds += part * seconds;
  s.data.lastTime.seconds += part * seconds;
  return s;
}

// Fills the blocks with few records but with unlike values: lists out of number order, references
// to absent channels, text beyond ASCII, negative and wide numbers. NktReaderSeeds,
// PlainRecordingNktFile and ImageMarksNktFile start from it, so a change here reaches them too.
NktFileSpec RealisticNktFile(bool big, bool secured) {
  NktFileSpec s;
  s.big = big;
  s.secured = secured;
  if (secured)
    s.scrambled = {kNktSampleDataBlockId, kNktUserInfoId, kNktSignatureId, kNktAlarmDataBlockId,
                   kNktStartStopLogDataId};
  s.fileGuid = SampleGuid(3);
  s.model = "TQ20";
  s.text2 = "second text";
  s.serial = "S5N-0042-\xC3\xA9t\xC3\xA9";  // UTF-8 "été"
  s.bias = -540;
  s.standard = {10, 5, 0, 3};
  s.daylight = {3, 2, 0, 2};
  s.zoneValue = 0x00C0FFEE;

  StartStopInfoSpec ss;
  ss.guid = SampleGuid(9);
  ss.timesValue1 = 1700000000123ll;
  ss.timesValue2 = -77;
  ss.recordingValue = 0x1234567890ll;
  ss.startMode = 2;
  ss.stopMode = 5;
  ss.startCause = 3;
  ss.stopCause = 7;
  ss.strings = {"text one", "text two", "Line 4 boiler", "", "inspector"};
  s.startStop = ss;
  s.displayFormat = 6;

  BatchInfoSpec batch;
  batch.kind = 2;
  batch.lot = 123456;
  for (int i = 0; i < 24; ++i)
    batch.fields[static_cast<size_t>(i)] = {"Title " + std::to_string(i), "Value " + std::to_string(i * 3)};
  batch.comments[0] = {Time(1700000100, 250), "Shift", "started the batch"};
  batch.comments[1] = {Time(1700000200, 500), "Check", "temperatures in range"};
  batch.comments[2] = {Time(1700000300, 750), "End", ""};
  batch.name = "BATCH-A7";
  s.batch = batch;

  // Channels in file order, out of key order: an int16, an int32 on a logarithmic scale of
  // values, a float on a logarithmic scale of exponents, an int64 and a two-state channel.
  NktChannelSpec c0 = Channel({1, 2}, 2, 1, "degC", "Inlet temperature", "TI-102");
  c0.disp.span1 = -1000;
  c0.disp.span2 = 1500;
  c0.disp.color = 0x11223300u;
  c0.disp.zoneStart = 10;
  c0.disp.zoneEnd = 90;
  c0.disp.groupFlag = 1;
  c0.disp.channelByte = 0x42;
  c0.disp.text1 = "LOW";
  c0.disp.text2 = "HIGH";
  NktChannelSpec c1 = Channel({1, 1}, 4, 2, "kPa", "Pressure", "PI-101");
  c1.disp.span1 = 1;
  c1.disp.span2 = 1000;
  c1.disp.logDisplay = 1;
  c1.disp.color = 0x00FF0000u;
  NktChannelSpec c2 = Channel({2, 1}, 4 | SNKTDataScan::kFloatBit, 3, "ppm", "Trace gas", "AI-201");
  // The display information has to be told separately that the spans are floats: only valueType 1
  // makes its body lay fspan1 and fspan2.
  c2.spanForm = 1;
  c2.disp.valueType = 1;
  c2.disp.fspan1 = -1.5f;
  c2.disp.fspan2 = 3.0f;
  c2.disp.logDisplay = 1;
  c2.disp.color = 0x0000FF00u;
  NktChannelSpec c3 = Channel({3, 5}, 8, 0, "pcs", "Counter", "CC-305");
  c3.disp.span1 = 0;
  c3.disp.span2 = 100000;
  c3.disp.displayFlag = 0;
  // Format 0 has no width, so NktSampleValue gives 0 for this channel in each scan; only its
  // status words vary.
  NktChannelSpec c4 = Channel({1, 3}, 0, 0, "", "Door contact", "DI-103");
  c4.disp.span1 = 0;
  c4.disp.span2 = 1;
  s.channels = {c0, c1, c2, c3, c4};

  // Group 3 is put before group 1, so file order and number order differ.
  NktGroupSpec g3;
  g3.info.number = 3;
  g3.info.name = "Auxiliary";
  g3.info.on = {1, 0, 1, 1};
  g3.info.colors = {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x12345600u};
  g3.info.positions = {50, 20, 95, 10};
  g3.places = {{3, 5}, {1, 3}};
  NktGroupSpec g1;
  g1.info.number = 1;
  g1.info.name = "Main";
  g1.info.on = {1, 1, 0, 0};
  g1.info.colors = {0xAA000000u, 0x00BB0000u, 0x0000CC00u, 0xDDEEFF00u};
  g1.info.positions = {75, 25, 40, 60};
  // The last place names a channel that the file does not have.
  g1.places = {{1, 1}, {1, 2}, {2, 1}, {9, 9}};
  s.groups = std::vector<NktGroupSpec>{g3, g1};

  s.data.kind = kNktMinMaxDataKind;
  s.data.flags = 0x10;
  s.data.interval = 500;
  // These fields have to fit together: 39 steps of 500 ms lead from the first time to the last,
  // and the data are numbered 1000 to 1039. Positions of kind 1 in the events below stay within
  // that range.
  s.data.scans = 40;
  s.data.firstTime = Time(1700000000, 0);
  s.data.lastTime = Time(1700000019, 500, 250);
  s.data.firstNumber = 1000;
  s.data.refIndex = 12;
  s.timeChanges = std::vector<TimeChangeSpec>{{Time(1700000005, 0), SNKTDataPos{1, 1010}},
                                              {Time(1700000015, 500), SNKTDataPos{1, 1030}}};

  AlarmRecordSpec a0;
  a0.time = Time(1700000002, 500);
  // The alarm comes 2.5 s after the first scan, which is 5 steps of 500 ms and so data number
  // 1005.
  a0.positions = Positions(2, 77, 1, 1005);
  a0.key = {1, 2};
  a0.number = 2;
  a0.state = 1;
  a0.type = 3;
  a0.value = 0xBEEF;
  AlarmRecordSpec a1 = a0;
  a1.time = Time(1700000004, 0);
  a1.positions = Positions(1, 1009, 2, 88);
  a1.state = 2;
  a1.number = 0;
  a1.type = 8;
  // An alarm without a channel: the key goes back to its default, since a1 began as a copy of a0.
  a1.key = {};
  AlarmRecordSpec a2 = a0;
  a2.time = Time(1700000006, 0);
  // No channel of the file has this key.
  a2.key = {4, 4};
  a2.state = 0;
  a2.number = 4;
  a2.type = 12;
  s.alarms = std::vector<AlarmRecordSpec>{a0, a1, a2};

  MessageSpec m0;
  m0.time = Time(1700000003, 120);
  m0.time2 = Time(1700000003, 130);
  m0.value = 0x0000000500000007ll;
  m0.groupMask = 0;
  m0.positions = Positions(1, 1006, 2, 50);
  m0.text = "Valve opened";
  m0.kind = 1;
  m0.cause = 1;
  m0.value2 = 0x4321;
  MessageSpec m1 = m0;
  m1.time = Time(1700000008, 0);
  m1.groupMask = 8;
  m1.positions = Positions(2, 60, 1, 1016);
  m1.user = "operator";
  m1.text = "Checked \xE2\x9C\x93";  // UTF-8 check mark
  m1.kind = 2;
  m1.cause = 4;
  MessageSpec top = m0;
  top.time = Time(1700000017, 999);
  top.groupMask = 6;
  top.positions = Positions(1, 1035, 2, 0);
  top.text = "Shift change";
  top.kind = 3;
  top.cause = 7;
  ImageSpec image;
  image.head = m0;
  image.head.user = "camera";
  // As a signed 64-bit number, -1 sets every bit of the mask.
  image.head.groupMask = -1;
  image.head.positions = Positions(1, 1020, 2, 0);
  image.head.byte98 = 9;
  image.head.byte100 = 11;
  image.positions2 = Positions(1, 1018, 2, 5);
  image.positions3 = Positions(2, 3, 1, 1022);
  image.value1 = 0xCAFE0001u;
  image.value2 = 0x0102;
  image.copied = {1, 2, 3, 4};
  image.imageByte = 0x5E;
  image.payload1 = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6};
  image.payload2 = {7, 8, 9};
  s.marks = NktMarksSpec{{m0, m1}, {image}};
  s.topMessages = {top};

  OperationLogEntrySpec e0;
  e0.time = Time(1700000001, 10);
  e0.reference = 0x7FFFFFFF00000011ll;
  e0.detailCode = 0x0D0200;
  e0.source = 3;
  e0.entryId = 0x0102;
  e0.user = "admin";
  OperationLogEntrySpec e1 = e0;
  e1.time = Time(1700000009, 20);
  e1.detailCode = 0x790302;
  e1.source = 100;
  e1.entryId = 0x0203;
  // The 96 bytes are what a 160-byte entry has left after its first 64. The other two entries give
  // no detail, so their area is zero-filled.
  e1.detail.assign(96, 0);
  e1.detail[80] = 0x5A;
  OperationLogEntrySpec e2 = e0;
  e2.time = Time(1700000010, 30);
  e2.detailCode = 0x120301;
  e2.source = 42;
  e2.user = "";
  s.log = NktLogSpec{160, {e0, e1, e2}};

  // Records of 32 bytes leave 24 for the level name, and the levels stand in the order 1, 3, 2.
  s.signInfo = NktSignInfoSpec{1, 32, {{1, "Operator"}, {3, "Manager"}, {2, "Supervisor"}}};
  SignatureSpec sig;
  sig.time = Time(1700000500, 125);
  sig.result = 1;
  sig.level = 1;
  sig.texts = {"operator", "approved after check"};
  s.signatures = {sig};
  UserSpec u0;
  u0.kind = 1;
  u0.level = 7;
  u0.value = 9;
  u0.flag = 1;
  u0.check = 1;
  u0.texts = {"admin", "Administrator", "plant A"};
  UserSpec u1;
  u1.kind = 0;
  u1.level = 3;
  u1.value = 2;
  u1.flag = 1;
  u1.texts = {"operator", "Operator", "plant B"};
  s.users = NktUsersSpec{104, {u0, u1}};
  s.login = NktLoginSpec{
      1, 5, 0x33, {"ldap://one", "please sign in", "ldap://three"}, {{11, 2, "server-b"}, {12, 1, "server-a"}}};
  s.crossRealm = NktCrossRealmSpec{1, {{4, 21, "REALM.EXAMPLE", "kdc.example"}}};

  ModuleSpec mod0;
  mod0.value1 = 1;
  mod0.value2 = 2;
  mod0.value3 = 300;
  mod0.texts = {"hidden", "AI module", "rev 3", "slot 1", "ok"};
  ModuleSpec mod1 = mod0;
  mod1.value3 = 301;
  mod1.texts = {"hidden", "DI module", "rev 1", "slot 2", "ok"};
  s.units = std::vector<NktUnitSpec>{{{"Main unit", "u2", "u3", "u4"}, {mod0, mod1}}};
  CorrectionSpec corr;
  corr.key = {1, 2};
  corr.on = 1;
  corr.setting = 2;
  corr.fourValues = true;
  corr.points = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  s.corrections = std::vector<CorrectionSpec>{corr};
  s.control = NktControlSpec{{{1, "LOOP-1", "first loop"}, {2, "LOOP-2", "second loop"}},
                             {{0x1234, "PATTERN A"}, {0x0005, "PATTERN B"}}};
  CtrlActionSpec act;
  act.time = Time(1700000011, 0);
  act.first = SNKTDataPos{1, 1025};
  act.second = SNKTDataPos{2, 9};
  act.actionCode = 7;
  act.value1 = 0x0A0B;
  act.value2 = 0x0C0D;
  act.code2 = 3;
  act.byteValue = 4;
  act.code3 = 25;
  CtrlActionSpec act2 = act;
  act2.actionCode = 99;
  act2.code3 = 26;
  s.ctrlActions = std::vector<CtrlActionSpec>{act, act2};
  CtrlAlarmSpec calarm;
  calarm.time = Time(1700000012, 0);
  calarm.first = SNKTDataPos{2, 4};
  calarm.second = SNKTDataPos{1, 1027};
  calarm.code1 = 3;
  calarm.code2 = 2;
  calarm.code3 = 30;
  calarm.value = 0x5151;
  s.ctrlAlarms = std::vector<CtrlAlarmSpec>{calarm};
  BackfillSpec bf;
  bf.byte1 = 1;
  bf.byte2 = 2;
  bf.value1 = 300;
  bf.value2 = 400;
  bf.wide1 = -5;
  bf.wide2 = 1ll << 40;
  bf.text = "backfilled from card";
  // The second record keeps its defaults, so a list with an empty entry is covered as well.
  s.backfill = std::vector<BackfillSpec>{bf, BackfillSpec{}};
  return s;
}

// Gives nine files: for each pair of byte order and secured or not, the full file and a variant of
// it, and at the end one without a data block.
std::vector<std::vector<uint8_t>> NktReaderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {true, false})
    for (bool secured : {false, true}) {
      NktFileSpec s = RealisticNktFile(big, secured);
      seeds.push_back(BuildNktFile(s));
      // The same spec is changed and built again to reach other layouts: another data kind, no
      // groups block, 56-byte alarm records and another version of the file information.
      s.data.kind = 0;
      s.groups.reset();
      s.alarmRecordSize = 56;
      s.fileInfoVersion = 0x01010100;
      s.data.scans = 5;
      seeds.push_back(BuildNktFile(s));
    }
  NktFileSpec tiny;
  tiny.dataBlock = false;
  seeds.push_back(BuildNktFile(tiny));
  return seeds;
}

// A recording with one scan per second in which data number n lies at base + n seconds. Files with
// the same base therefore share one time axis: first 100 and 50 scans cover the seconds 100 to
// 149, and a file with first 150 follows on directly.
NktFileSpec PlainRecordingNktFile(int64_t base, int64_t first, int scans, uint16_t startMode, uint16_t stopMode,
                                  int64_t series) {
  NktFileSpec s = RealisticNktFile(false, false);
  s.batch.reset();
  // Set to an empty list, not reset, so the time change block stays in the file with count 0.
  s.timeChanges = std::vector<TimeChangeSpec>{};
  s.alarms.reset();
  s.marks.reset();
  s.topMessages.clear();
  s.topImages.clear();
  s.data.interval = 1000;
  s.data.scans = scans;
  s.data.firstNumber = first;
  s.data.refIndex = 0;
  s.data.firstTime = SNKTTime{base + first, 0, 0};
  s.data.lastTime = SNKTTime{base + first + scans - 1, 0, 0};
  // The start and stop information is always there, because RealisticNktFile sets it.
  s.startStop->startMode = startMode;
  s.startStop->stopMode = stopMode;
  s.startStop->timesValue2 = series;
  return s;
}

// Builds a recording with many image marks and no messages. Each mark holds its own copy of the
// picture, so memory grows with marks times the picture's size. A count of zero or less gives a
// marks block without images.
NktFileSpec ImageMarksNktFile(int marks, const std::vector<uint8_t>& picture, int scans) {
  // At least two scans are laid; the code below reads the number back from the spec, so that the
  // raised value counts.
  NktFileSpec s = PlainRecordingNktFile(1700000000, 0, std::max(scans, 2));
  NktMarksSpec m;
  m.images.reserve(static_cast<size_t>(std::max(marks, 0)));
  const int64_t last = s.data.scans - 1;
  for (int i = 0; i < marks; ++i) {
    // Spans of up to 10 data, their ends walking over the data.
    const int64_t end = (int64_t{i} * 7) % (last + 1);
    // The start lies 1 to 10 data before the end, but not below 0. With 100 scans, mark 3 runs
    // from 17 to 21, and mark 15 ends at 105 % 100 = 5 and starts at 0.
    const int64_t start = std::max<int64_t>(0, end - 1 - i % 10);
    ImageSpec image;
    image.head.time = Time(1700000000 + end, 0);
    image.head.time2 = image.head.time;
    image.head.value = i + 1;  // the image number
    image.head.groupMask = -1;
    image.head.positions = Positions(1, end, 2, end);
    image.head.user = "camera";
    image.positions2 = Positions(1, start, 2, start);
    image.positions3 = Positions(1, end, 2, end);
    image.payload2 = picture;
    m.images.push_back(std::move(image));
  }
  s.marks = std::move(m);
  return s;
}

// Chooses the number of scans so that the sample data come close to the wanted size; the other
// blocks come on top. Channel numbers are 16 bits wide, so keys are unique for up to 65535
// channels.
NktFileSpec LargeNktFile(size_t bytes, int channels) {
  NktFileSpec s;
  s.big = true;
  s.model = "TN10";
  s.serial = "BENCH";
  static constexpr uint32_t kFormats[] = {2, 4, 4 | SNKTDataScan::kFloatBit, 8};
  for (int i = 0; i < channels; ++i) {
    NktChannelSpec c;
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = kFormats[i % 4];
    c.disp.span2 = 1000;
    s.channels.push_back(c);
  }
  s.data.kind = 0;
  s.data.interval = 100;
  s.data.lastTime.seconds = 1700000000;
  uint32_t recordSize = 0;
  // Only the record size is wanted here. The channels must be complete by now, as each one
  // lengthens the record.
  NktScanEntries(s, recordSize);
  // Rounds down: 10,000,000 bytes in records of 300 give 33,333 scans, and a size below one record
  // gives none.
  s.data.scans = static_cast<int32_t>(bytes / recordSize);
  s.timeChanges = std::vector<TimeChangeSpec>{};
  return s;
}

}  // namespace ost::test
