/*
 * Turns a description of an NL file into bytes, reads such bytes back into decoded blocks, and
 * supplies a detailed sample file and a set of seeds made from it. Body functions lay out single
 * blocks, NlFileBlocks puts them into a list of block specs, and BuildNlFile has BlockFileBuilder
 * write that list. Several layouts depend on the block version, so a body and its header must be
 * given the same one. Scan times and entry offsets come from the NKT builder's helpers, by way of
 * a reduced NKT description.
 */
#include "tests/support/NlFileBuilder.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "foundation/ByteOrder.h"
#include "tests/support/NktFileBuilder.h"

namespace ost::test {
namespace {

// Fields the NL bodies never convert: laid little-endian whatever the file's byte order.
void PutRawU16(ByteWriter& w, uint16_t v) {
  // The bytes are ordered here and copied as they are, so 0x1234 goes out as 34 12 even through a
  // big-endian writer.
  uint8_t b[2];
  StoreLE16(b, v);
  w.bytes(b, 2);
}
void PutRawU32(ByteWriter& w, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  w.bytes(b, 4);
}
void PutRawDouble(ByteWriter& w, double d) {
  uint8_t b[8];
  StoreDoubleLE(b, d);
  w.bytes(b, 8);
}

// A text in a field of `width` bytes, cut to the width (a text that fills the field has no NUL),
// the rest zero.
void PutField(ByteWriter& w, const std::string& text, size_t width) {
  // n never exceeds width, so the count of zeros below cannot wrap. In a field of 24, "alice"
  // gives 5 characters and 19 zeros, and a text of 30 is cut to its first 24.
  const size_t n = text.size() < width ? text.size() : width;
  w.bytes(text.data(), n).zeros(width - n);
}

// Versions compare as signed values, as the blocks' version checks do.
bool VersionUpTo(uint32_t version, uint32_t bound) {
  // With the top bit set a version turns negative: 0x80000000 counts as older than 0x01010100,
  // where an unsigned comparison would call it newer.
  return static_cast<int32_t>(version) <= static_cast<int32_t>(bound);
}

}  // namespace

// --- bodies ----------------------------------------------------------------------------------

std::vector<uint8_t> NlFileLinkBody(bool big, const SNKTGuid& first, const SNKTGuid& second, uint16_t flag) {
  ByteWriter w(big);
  PutGuid(w, first);
  PutGuid(w, second);
  w.u16(flag).zeros(6);
  return w.take();
}

std::vector<uint8_t> NlFileCommentBody(uint32_t version, const std::array<NlCommentEntrySpec, 8>& entries) {
  // The version decides the entry size: 56 + 200 = 256 bytes up to 0x01010100, 68 + 260 = 328
  // after it, so eight entries take 2048 or 2624 bytes.
  const bool small = VersionUpTo(version, 0x01010100);
  ByteWriter w(false);
  for (const NlCommentEntrySpec& e : entries)
    w.fixedText(e.title, small ? 56 : 68).fixedText(e.text, small ? 200 : 260);
  return w.take();
}

std::vector<uint8_t> NlBatchBody(const NlBatchSpec& s) {
  // Takes no byte order from the caller: the two numbers and the comment times are little-endian
  // even in a big-endian file.
  ByteWriter w(false);
  w.i32(s.kind).i32(s.lot);
  for (const auto& [title, text] : s.fields) w.fixedText(title, 88).fixedText(text, 144);
  for (const BatchCommentSpec& c : s.comments) {
    PutTime(w, c.time);
    w.fixedText(c.title, 24).fixedText(c.text, 264);
  }
  // The name is the one part without a set width. It runs to its closing NUL at the end of the
  // body, so the body grows with it.
  w.bytes(s.name.data(), s.name.size()).u8(0);
  return w.take();
}

std::vector<uint8_t> NlMessageBody(bool big, const NlMessageSpec& m) {
  ByteWriter w(big);
  PutTime(w, m.time);
  PutTime(w, m.time2);
  w.i64(m.value);
  // Both forms fill eight bytes, so the fields behind them do not move. Newer versions keep the
  // low 32 bits of the group in file order and put groupRaw, little-endian, in the other four: a
  // group of 0x0000000700000009 would lose its 7 there.
  if (VersionUpTo(m.version, 0x01020100)) {
    w.u64(m.group);
  } else {
    w.u32(static_cast<uint32_t>(m.group));
    PutRawU32(w, m.groupRaw);
  }
  PutDataPos(w, m.positions[0]);
  PutDataPos(w, m.positions[1]);
  PutField(w, m.user, 24);
  // The three 0x77 bytes belong to no field. Being non-zero, they change the answer of a reader
  // that takes byte100 for something wider than a byte.
  w.i16(m.kind).u8(m.byte98).i8(m.cause).u8(m.byte100).fill(0x77, 3);
  PutField(w, m.text, 68);
  return w.take();
}

// Lays the records end to end with no count, so their number has to follow from the body's length
// and the record size. With a 128-byte text a record is 248 bytes; with 96 it is 216, and
// everything behind the text lies 32 bytes lower.
std::vector<uint8_t> NlGroupChannelBody(bool big, uint32_t version, const std::vector<NlGroupChannelSpec>& records) {
  const size_t textSize = VersionUpTo(version, 0x01010100) ? 96 : 128;
  ByteWriter w(big);
  for (const NlGroupChannelSpec& r : records) {
    w.u16(r.place).u8(r.displayByte).u8(0x3A).u16(r.channel).u16(r.code6);
    // This word and all the doubles are little-endian whatever the file is, while the words around
    // them and the trip colours follow the file's order.
    PutRawU16(w, r.value8);
    w.u16(r.flag10).u16(r.code12).u16(r.code14).fixedText(r.text, textSize);
    for (double d : {r.spanLower, r.spanUpper, r.zoneLower, r.zoneUpper}) PutRawDouble(w, d);
    for (double d : r.tripValues) PutRawDouble(w, d);
    for (uint32_t c : r.tripColors) w.u32(c);
    w.bytes(r.tripOn.data(), 4).u32(r.displaySettings).fill(0x5B, 7).u8(r.byte239);
    PutRawDouble(w, r.double240);
  }
  return w.take();
}

std::vector<uint8_t> NlChannelInfoBody(bool big, SNKTChannelKey key, uint8_t byte4, uint8_t logFlag, uint8_t decimals,
                                       const std::vector<std::string>& texts) {
  ByteWriter w(big);
  PutChannelKey(w, key);
  // The order in the body is logFlag before decimals. 0x5C fills a byte that no field of the
  // arguments sets.
  w.u8(byte4).u8(0x5C).u8(logFlag).u8(decimals);
  PutStrings(w, texts);
  return w.take();
}

std::vector<uint8_t> NlChannelDispInfoBody(bool big, const NlChannelDispSpec& s) {
  ByteWriter w(big);
  // Six unconverted doubles take the first 48 bytes; the words after them are in file order again.
  for (double d : {s.spanLower, s.spanUpper, s.logLower, s.logUpper, s.extra1, s.extra2}) PutRawDouble(w, d);
  w.u16(s.value48).u16(s.scaleKind).fill(0x3C, 4);
  // Each setting takes 12 bytes: the type, three filler bytes that differ from one another, and
  // two 32-bit values.
  for (const NlAlarmSettingSpec& a : s.alarms) w.u8(a.type).u8(0x11).u8(0x22).u8(0x33).u32(a.value1).u32(a.value2);
  w.fixedText(s.text1, 16);
  // The last text may outgrow its field: "high   " still takes 16 bytes, while 20 characters take
  // 21 with the NUL. The first text has no such room, as this one starts right behind it.
  w.fixedText(s.text2, s.text2.size() + 1 > 16 ? s.text2.size() + 1 : 16);
  return w.take();
}

// --- whole files -----------------------------------------------------------------------------

namespace {

// The NKT file description with the data layout of an NL one, for the NKT builder's scan helpers.
NktFileSpec DataLayoutOf(const NlFileSpec& spec) {
  // Carries over the data description and each channel's key and format, in the order of
  // dataChannels; the other NKT fields keep their defaults.
  NktFileSpec n;
  n.data = spec.data;
  for (const NlDataChannelSpec& c : spec.dataChannels) {
    NktChannelSpec channel;
    channel.key = c.key;
    channel.format = c.format;
    n.channels.push_back(channel);
  }
  return n;
}

}  // namespace

SNKTTime NlScanTime(const NlFileSpec& spec, int64_t scan) { return NktScanTime(DataLayoutOf(spec), scan); }

std::vector<SNKTDataScan> NlScanEntries(const NlFileSpec& spec, uint32_t& recordSize) {
  return NktScanEntries(DataLayoutOf(spec), recordSize);
}

namespace {

BlockSpec DataBlock(const NlFileSpec& spec) {
  const bool big = spec.big;
  uint32_t recordSize = 0;
  const std::vector<SNKTDataScan> entries = NlScanEntries(spec, recordSize);
  std::vector<SampleChannel> samples;
  // Entry i is joined with the samples of data channel i, so the entries have to come back in the
  // order of spec.dataChannels.
  for (size_t i = 0; i < entries.size(); ++i)
    samples.push_back({entries[i], spec.dataChannels[i].status, spec.dataChannels[i].values});
  std::vector<SNKTTime> times;
  // Follows the scans recorded, not the count stated in spec.data, which DataInfoBody receives as
  // it is. The two can differ, as in the last seed.
  for (int s = 0; s < spec.RecordedScans(); ++s) times.push_back(NlScanTime(spec, s));
  return Compound(kNktDataBlockId, {Single(kNktDataInfoBlockId, DataInfoBody(big, spec.data)),
                                    Single(kNktDataScanInfoBlockId, DataScanInfoBody(big, recordSize, entries)),
                                    Single(kNktSampleDataBlockId,
                                           SampleDataBody(big, recordSize, times, spec.ValuesPerScan(), samples))});
}

BlockSpec ChannelBlock(bool big, const NlChannelSpec& c) {
  std::vector<BlockSpec> children;
  // Either child can be left out on its own; with both switched off the channel is a compound
  // block without children.
  if (c.info)
    children.push_back(
        Single(0x02006300, NlChannelInfoBody(big, c.key, c.byte4, c.logFlag, c.decimals, c.texts), c.infoVersion));
  if (c.dispInfo) children.push_back(Single(0x03000500, NlChannelDispInfoBody(big, c.disp)));
  return Compound(0x02006200, std::move(children), 0x01030100);
}

BlockSpec GroupBlock(bool big, const NlGroupSpec& g) {
  // channelsVersion goes into the body and into the header. If they differed, a reader would step
  // through 248-byte records in strides of 216, or the reverse.
  return Compound(0x02005200,
                  {Single(0x02005300, GroupInfoBody(big, g.info), g.infoVersion),
                   Single(0x03000400, NlGroupChannelBody(big, g.channelsVersion, g.places), g.channelsVersion)});
}

}  // namespace

std::vector<BlockSpec> NlFileBlocks(const NlFileSpec& spec) {
  const bool big = spec.big;
  std::vector<BlockSpec> blocks;
  if (spec.commonFormat) blocks.push_back(Single(0x01000100, CommonFileFmtBody(big, 1, 2)));
  if (spec.fileInfo)
    blocks.push_back(
        Single(0x01000200, FileInfoBody(big, spec.fileGuid, {spec.model, spec.text2, spec.serial}), 0x02010100));
  if (spec.timeZone)
    blocks.push_back(Single(0x01000300, TimeZoneBody(big, spec.bias, spec.standard, spec.daylight, spec.zoneValue)));
  if (spec.startStop) blocks.push_back(Single(0x02000100, StartStopInfoBody(big, *spec.startStop), 0x01010500));
  if (spec.link)
    blocks.push_back(Single(0x03000200, NlFileLinkBody(big, spec.link->first, spec.link->second, spec.link->flag)));
  if (spec.comments)
    blocks.push_back(Single(0x03000300, NlFileCommentBody(spec.commentsVersion, *spec.comments), spec.commentsVersion));
  if (spec.batch) blocks.push_back(Single(0x03003100, NlBatchBody(*spec.batch)));
  // An empty list and an unset one differ: the first writes a compound block with no children, the
  // second writes no block at all.
  if (spec.groups) {
    std::vector<BlockSpec> groups;
    for (const NlGroupSpec& g : *spec.groups) groups.push_back(GroupBlock(big, g));
    blocks.push_back(Compound(0x02005100, std::move(groups)));
  }
  if (spec.channelsBlock) {
    std::vector<BlockSpec> channels;
    for (const NlChannelSpec& c : spec.channels) channels.push_back(ChannelBlock(big, c));
    blocks.push_back(Compound(0x02006100, std::move(channels)));
  }
  if (spec.dataBlock) blocks.push_back(DataBlock(spec));
  if (spec.messages) {
    std::vector<BlockSpec> messages;
    // The version inside the spec picks the body's layout and is also written as the block's
    // version, so messages of several versions can stand side by side.
    for (const NlMessageSpec& m : *spec.messages)
      messages.push_back(Single(0x02002300, NlMessageBody(big, m), m.version));
    blocks.push_back(Compound(0x02002100, std::move(messages)));
  }
  return blocks;
}

std::vector<uint8_t> BuildNlFile(const NlFileSpec& spec) {
  return BlockFileBuilder(spec.big).Build(NlFileBlocks(spec));
}

// Hands back the blocks that could be read together with the reader's result code, which a caller
// may decline by passing null. The damage value is received because the call needs it and is then
// dropped.
std::vector<std::unique_ptr<CFileBlock>> ReadNlBlocks(const std::vector<uint8_t>& file, int* result) {
  CMemoryBlockInput input(file);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  const int r = ReadBlockSequence(input, GetNlBlockFactory(), blocks, damage);
  if (result) *result = r;
  // Runs whatever r says, so the blocks obtained before an error are decoded as well.
  for (auto& b : blocks) b->Decode(nullptr, 0);
  return blocks;
}

// --- a realistic file ------------------------------------------------------------------------

namespace {

// The alarm bits walk through every change of the four levels; bits 8-12 run through the status
// codes; bit 15 marks every third value.
uint16_t RealisticStatus(int position, int scan, int t) {
  // For position 1, scan 2, t 0: entry 3 of the table gives 3, the code is (6 + 1) % 20 = 7,
  // giving 0x700, and 2 + 1 is a multiple of 3, which sets bit 15: 0x8703.
  static constexpr uint8_t kAlarmBits[] = {0, 1, 1, 3, 7, 15, 14, 12, 8, 0, 5, 10};
  uint32_t s = kAlarmBits[static_cast<size_t>(scan + position + t) % std::size(kAlarmBits)];
  // The remainder is at most 19, which fits the five bits 8 to 12 and cannot spill into bit 15.
  s |= static_cast<uint32_t>((scan * 3 + position + t) % 20) << 8;
  // t is left out, so both values of a min/max scan agree in this bit.
  if ((scan + position) % 3 == 0) s |= 0x8000;
  return static_cast<uint16_t>(s);
}

uint64_t RealisticValue(uint32_t format, int position, int scan, int t) {
  // Tested before the width, because a byte-value format can carry a width as well and would
  // otherwise be taken for a number. The cast keeps the low eight bits.
  if ((format & SNKTDataScan::kByteValuesBit) != 0) return static_cast<uint8_t>(0x60 + position * 11 + scan * 3 + t);
  const uint32_t width = format & 0xFF;
  // Returns the float's bit pattern: position 1, scan 2, t 1 make 1.5 + 0.5 - 1 = 1.0, returned as
  // 0x3F800000.
  if (width == 4 && (format & 0x100) != 0)
    return std::bit_cast<uint32_t>(static_cast<float>(position) * 1.5f + static_cast<float>(scan) * 0.25f - t);
  switch (width) {
    // Going through the unsigned type of the same width leaves the upper bits of the result zero:
    // -300 becomes 0xFED4, not a sign-extended 64-bit number.
    case 2: return static_cast<uint16_t>(static_cast<int16_t>(-300 + position * 50 + scan * 7 + t));
    case 4: return static_cast<uint32_t>(static_cast<int32_t>(-70000 * (position + 1) + scan * 9 + t));
    // Starts above 32 bits, so a reader that kept half of the value would give a different number.
    // The int64_t factor makes the whole product 64-bit.
    case 8: return static_cast<uint64_t>(int64_t{0x300000000} * (position + 1) + scan * 5 + t);
    default: return 0;
  }
}

}  // namespace

// Fills most parts of the spec with values that differ by index, so an answer taken from the wrong
// channel, scan or field shows. The order matters further down: the data description must be
// complete before scan times and values per scan are asked for, and the channel table before the
// data channels are made from it.
NlFileSpec RealisticNlFile(bool big, bool minMax) {
  NlFileSpec s;
  s.big = big;
  s.daylight = {3, 5, 0, 2};
  s.standard = {10, 5, 0, 3};
  s.zoneValue = 0xA5A5;

  StartStopInfoSpec ss;
  ss.guid = SampleGuid(2);
  ss.timesValue1 = 11;
  ss.timesValue2 = 22;
  ss.recordingValue = 0x1234567890LL;
  ss.startMode = 1;
  ss.stopMode = 5;
  ss.startCause = 2;
  ss.stopCause = 7;
  // The fourth text is empty between filled ones, so a reader that skips empty strings would give
  // the fifth in its place.
  ss.strings = {"one", "two", "Boiler house logger", "", "night shift"};
  s.startStop = ss;
  s.link = NlFileSpec::Link{SampleGuid(3), SampleGuid(4), 1};

  std::array<NlCommentEntrySpec, 8> comments;
  for (int i = 0; i < 8; ++i) comments[i] = {"Title " + std::to_string(i) + "   ", "Comment text " + std::to_string(i)};
  s.comments = comments;

  NlBatchSpec batch;
  batch.kind = 2;
  batch.lot = 4321;
  for (int i = 0; i < 24; ++i) batch.fields[i] = {"Field " + std::to_string(i) + "  ", "Value " + std::to_string(i)};
  for (int i = 0; i < 3; ++i)
    batch.comments[i] = {{1700000000 + i, 100 * i, 7}, "Note " + std::to_string(i), "Batch remark  "};
  batch.name = "Batch-A   ";
  s.batch = batch;

  // Channels stored out of key order; the data entries in key order.
  struct Ch {
    SNKTChannelKey key;
    uint32_t format;
  };
  // Formats cover widths 2, 4 and 8, a float (0x100) and a format of 0, for which RealisticValue
  // gives zeros.
  const Ch channels[] = {{{1, 3}, 2 | 0x200}, {{1, 1}, 4 | 0x100}, {{2, 5}, 4}, {{3, 2}, 0}, {{1, 2}, 8}};
  for (size_t i = 0; i < std::size(channels); ++i) {
    NlChannelSpec c;
    c.key = channels[i].key;
    c.decimals = static_cast<uint8_t>(i % 3);
    c.byte4 = static_cast<uint8_t>(0x40 + i);
    c.logFlag = i == 2 ? 1 : 0;
    c.texts = {"unit" + std::to_string(i) + " ", "comment " + std::to_string(i), "TAG" + std::to_string(i) + "  "};
    c.disp.spanLower = -10.0 * static_cast<double>(i);
    c.disp.spanUpper = 100.0 + static_cast<double>(i);
    c.disp.logLower = 0.01;
    c.disp.logUpper = 1000;
    c.disp.scaleKind = static_cast<uint16_t>(i == 2 ? 3 : 1);
    // The five channels use up types 0 to 19, one for each setting, so the remainder by 24 takes
    // effect once a seventh channel is added.
    for (int k = 0; k < 4; ++k)
      c.disp.alarms[k] = {static_cast<uint8_t>((i * 4 + static_cast<size_t>(k)) % 24), 100u + k, 200u + k};
    c.disp.text1 = "low ";
    c.disp.text2 = "high   ";
    s.channels.push_back(c);
  }

  GroupInfoSpec g1;
  g1.number = 1;
  g1.on = {1, 0, 1, 0};
  g1.colors = {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x10203000u};
  g1.positions = {10, 20, 30, 40};
  g1.name = "Furnace  ";
  // Copied after g1 is complete, so the groups differ in number and name and share trip lines and
  // colours.
  GroupInfoSpec g3 = g1;
  g3.number = 3;
  g3.name = "Stack";
  NlGroupChannelSpec place;
  place.channel = 3;
  place.code6 = 2;
  place.value8 = 0x1234;
  place.flag10 = 1;
  place.code12 = 3;
  place.code14 = 2;
  place.text = "Inlet temperature   ";
  place.spanLower = -5;
  place.spanUpper = 250;
  // The lower end is above the upper one, and the fractions tell truncation from rounding: 12.9
  // becomes 12 or 13, and -87.6 becomes -87 or -88.
  place.zoneLower = 12.9;
  place.zoneUpper = -87.6;
  place.tripValues = {1.5, 2.5, 3.5, 4.5};
  place.tripColors = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
  place.tripOn = {1, 0, 1, 1};
  place.displaySettings = 0xCAFEF00Du;
  place.byte239 = 0xEE;
  place.double240 = 0.125;
  NlGroupChannelSpec place2 = place;
  place2.place = 7;
  place2.channel = 1;
  place2.text = "Outlet";
  // The first group's records have 128-byte texts and the second's 96, so both record sizes occur
  // in one file.
  s.groups =
      std::vector<NlGroupSpec>{{g1, 0x01020100, 0x01020100, {place, place2}}, {g3, 0x01010100, 0x01010100, {place2}}};

  s.data.kind = static_cast<int8_t>(minMax ? 1 : 0);
  s.data.interval = 500;
  s.data.scans = 12;
  s.data.lastTime = {1700000100, 250, 0};
  // NlScanTime works from s as it stands, so the data fields set above must come before this call.
  s.data.firstTime = NlScanTime(s, 0);
  s.data.firstNumber = 1000;
  s.data.refIndex = 3;
  const int m = s.ValuesPerScan();
  // Sorts indexes and leaves the channels alone, giving 1, 4, 0, 2, 3 for the keys {1, 1}, {1, 2},
  // {1, 3}, {2, 5}, {3, 2}.
  std::vector<size_t> byKey(std::size(channels));
  for (size_t i = 0; i < byKey.size(); ++i) byKey[i] = i;
  std::sort(byKey.begin(), byKey.end(),
            [&](size_t a, size_t b) { return NktChannelKeyLess(channels[a].key, channels[b].key); });
  for (size_t i : byKey) {
    NlDataChannelSpec d;
    d.key = channels[i].key;
    d.format = channels[i].format;
    // The position in storage, not in key order, goes into the values, so channel {1, 1} is built
    // with 1 although its entry comes first.
    const int position = static_cast<int>(i);
    // Values go in scan by scan, with the m values of a scan next to each other: 12 * m per
    // channel, and as many statuses.
    for (int scan = 0; scan < s.data.scans; ++scan)
      for (int t = 0; t < m; ++t) {
        d.status.push_back(RealisticStatus(position, scan, t));
        d.values.push_back(RealisticValue(d.format, position, scan, t));
      }
    s.dataChannels.push_back(d);
  }

  std::vector<NlMessageSpec> messages;
  const uint32_t versions[] = {0x01010100, 0x01020000, 0x01020100, 0x01030100};
  // The second group has bits above 32 and goes with version 0x01020000, which still stores all
  // 64. Only the last version, 0x01030100, uses the split form, and its 5 fits.
  const uint64_t groups[] = {0x4, 0x0000000700000009ULL, 0x10, 5};
  for (int i = 0; i < 4; ++i) {
    NlMessageSpec msg;
    msg.version = versions[i];
    msg.time = {1700000050 + i, 10 * i, 3};
    msg.time2 = {1700000060 + i, 0, 0};
    msg.value = 0x0000000500000000LL + 40 + i;
    msg.group = groups[i];
    msg.groupRaw = 0xA1B2C3D4u;
    // Numbering starts at 1000 and there are 12 scans, so these data numbers, 1002 to 1007, fall
    // on scans the file holds.
    msg.positions = {SNKTDataPos{1, 1002 + i}, SNKTDataPos{0, 1004 + i}};
    msg.user = i == 1 ? "alice" : "";
    msg.text = "Message " + std::to_string(i);
    // Runs from -2 to 1, so a reader that took the kind as unsigned would differ on the first two
    // messages.
    msg.kind = static_cast<int16_t>(-2 + i);
    msg.byte98 = 0x98;
    msg.cause = static_cast<int8_t>(i + 1);
    msg.byte100 = 0x64;
    messages.push_back(msg);
  }
  s.messages = messages;
  return s;
}

// Gives seven files: four samples for the two byte orders with and without min/max, one without
// the optional blocks, one in older versions, and one damaged.
std::vector<std::vector<uint8_t>> NlReaderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {true, false})
    for (bool minMax : {false, true}) seeds.push_back(BuildNlFile(RealisticNlFile(big, minMax)));

  NlFileSpec bare = RealisticNlFile(true);
  bare.groups.reset();
  bare.batch.reset();
  bare.link.reset();
  bare.comments.reset();
  bare.startStop.reset();
  bare.messages.reset();
  seeds.push_back(BuildNlFile(bare));

  NlFileSpec older = RealisticNlFile(false);
  // The versions are lowered in the spec before building, so the bodies take their older sizes
  // along with the headers.
  older.commentsVersion = 0x01010100;
  for (NlGroupSpec& g : *older.groups) g.channelsVersion = 0x01010100;
  for (NlChannelSpec& c : older.channels) c.infoVersion = 0x01010100;
  for (NlMessageSpec& m : *older.messages) m.version = 0x01010100;
  seeds.push_back(BuildNlFile(older));

  // Bodies cut short of their fields, and a scan count beyond the scans held.
  NlFileSpec cut = RealisticNlFile(true);
  // The stated count is about a billion, while recordedScans holds the scan times actually laid
  // down to five; without it the loop in DataBlock would follow the larger number.
  cut.data.scans = 1 << 30;
  cut.recordedScans = 5;
  std::vector<BlockSpec> blocks = NlFileBlocks(cut);
  for (BlockSpec& b : blocks) {
    // A third of the 40-byte link body is 13 bytes, which ends inside its first GUID.
    if (b.id == 0x03003100 || b.id == 0x03000200) b.data.resize(b.data.size() / 3);
    for (BlockSpec& c : b.children)
      if (c.id == 0x02002300 || c.id == 0x02006200) {
        // A channel block has no body of its own to cut, so its first child is shortened, to the
        // key and one byte more. The test for children keeps index 0 valid. A message is cut to
        // 100 bytes, before its text.
        if (c.compound && !c.children.empty())
          c.children[0].data.resize(5);
        else
          c.data.resize(100);
      }
  }
  // Has to be big-endian, like the spec the blocks were made from.
  seeds.push_back(BlockFileBuilder(true).Build(blocks));
  return seeds;
}

}  // namespace ost::test
