/*
 * Builds ten small NKT files in memory, five sets of blocks in each of two byte orders. The
 * helpers fill spec structures, have the body builders turn them into bytes, and wrap those in
 * Single or Compound block specs, which BlockFileBuilder lays out as a file. Bodies are already
 * bytes when the builder gets them, so the same byte order flag has to go to the helper and to the
 * builder.
 */
#include "tests/support/NktRecordSeeds.h"

#include <bit>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost::test {
namespace {

// Works on its own copy and sets a flag; the body bytes stay plain in the spec.
BlockSpec Scrambled(BlockSpec b) {
  b.scrambled = true;
  return b;
}

std::vector<BlockSpec> FileLevelBlocks(bool big) {
  StartStopInfoSpec startStop;
  startStop.strings = {"1", "2", "message", "start user", "stop user"};
  BatchInfoSpec batch;
  // One field and the second comment are filled and the others keep their defaults, so the block
  // holds both used and unused entries.
  batch.fields[0] = {"title", "value"};
  batch.comments[1] = {{1600000000, 1, 2}, "comment", "text"};
  batch.name = "batch";
  // The word in block 0x02000200 is the same 0x12345678 that NktRecordBlockSeeds gives the
  // builder; the two have to change together, or the file states another key than the one it was
  // built with.
  return {Single(0x01000100, CommonFileFmtBody(big, 1, 2)),
          Single(0x01000200, FileInfoBody(big, SampleGuid(1), {"TQ10", "two", "serial"}), 0x02010100),
          Single(0x01000300, TimeZoneBody(big, -540, {10, 5, 0, 3}, {3, 5, 0, 2}, 7)),
          Single(0x01000400, WordBody(big, 1)),
          Single(0x02000100, StartStopInfoBody(big, startStop), 0x01010500),
          Single(0x02000200, WordBody(big, 0x12345678)),
          Scrambled(Single(0x02003100, BatchInfoBody(big, batch)))};
}

std::vector<BlockSpec> ChannelGroupBlocks(bool big) {
  ChannelDispSpec floatSpan;
  floatSpan.valueType = 1;
  floatSpan.fspan1 = -1.5f;
  floatSpan.fspan2 = 2.5f;
  floatSpan.zoneEnd = 100;
  ChannelDispSpec version1;
  version1.version2 = false;
  version1.span1 = 10;
  GroupInfoSpec group;
  group.number = 1;
  group.on = {1, 1, 0, 1};
  group.positions = {10, 20, 30, 40};
  group.name = "group";
  // The channels are stored out of key order, and the group's last place, {9, 9}, names a channel
  // this file does not hold, so a lookup that finds nothing is covered too.
  return {Compound(0x02006100,
                   {ChannelSpec(big, {2, 1}, floatSpan), ChannelSpec(big, {1, 3}, version1), ChannelSpec(big, {1, 1})}),
          Compound(0x02004100, {Single(0x02004200, CommonDispBody(big, 3))}),
          Compound(0x02005100, {GroupSpec(big, group, {{1, 1}, {2, 1}, {9, 9}})})};
}

BlockSpec DataBlock(bool big) {
  // Three channels: int16, float32 and byte values, min/max data, four scans.
  const auto entry = [](uint16_t kind, uint16_t number, uint32_t format, uint32_t status, uint32_t value) {
    SNKTDataScan e;
    e.kind = kind;
    e.number = number;
    e.format = format;
    e.statusOffset = status;
    e.valueOffset = value;
    return e;
  };
  // The offsets divide a 44-byte scan record: two sixteen-bit statuses per channel at 16, 20 and
  // 24, then two int16 from 28, two floats from 32 and the byte channel from 40. Moving one means
  // moving those after it and the 44 below.
  std::vector<SampleChannel> channels = {{entry(1, 2, 2, 16, 28), {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
                                         {entry(1, 1, 0x104, 20, 32), {}, {}},
                                         {entry(3, 1, 0x404, 24, 40), {}, {9, 9, 9, 9, 9, 9, 9, 9}}};
  // Values are held as raw bits, so 0.5f goes in as 0x3F000000; a plain conversion to an integer
  // would store 0.
  for (int i = 0; i < 8; ++i) channels[1].values.push_back(std::bit_cast<uint32_t>(0.5f * static_cast<float>(i)));
  std::vector<SNKTTime> times;
  for (int s = 0; s < 4; ++s) times.push_back({1600000000 + s, 0, 0});
  DataInfoSpec info;
  info.kind = 1;
  info.interval = 1000;
  info.scans = 4;
  // Needs times filled first, since back() on an empty vector is undefined; here it is 1600000003.
  info.lastTime = times.back();
  info.firstNumber = 10;
  std::vector<SNKTDataScan> entries;
  for (const auto& c : channels) entries.push_back(c.entry);
  // The scan info and the sample data get the same record size and the same entries. The time
  // change points at data number 11, the second scan, as numbering starts at 10.
  return Compound(
      0x02007100,
      {Single(0x02007500, DataInfoBody(big, info)), Single(0x02007600, DataScanInfoBody(big, 44, entries)),
       Scrambled(Single(0x02007700, SampleDataBody(big, 44, times, 2, channels), 0x01010300)),
       Compound(0x02007200, {Single(0x02007300, TimeChangeInfoBody(big, 1, 1)),
                             Single(0x02007400, TimeChangeDataBody(big, {{{1600000001, 0, 0}, {1, 11}}}))})});
}

std::vector<BlockSpec> EventBlocks(bool big) {
  AlarmRecordSpec alarm;
  alarm.key = {1, 1};
  alarm.positions = {SNKTDataPos{1, 11}, SNKTDataPos{0, 3}};
  MessageSpec message;
  message.user = "user";
  message.text = "text";
  message.groupMask = 2;
  ImageSpec image;
  image.head = message;
  image.payload1 = {1, 2, 3, 4};
  image.payload2 = {5, 6};
  // Each count agrees with what follows it: two alarms, one alarm, then one message plus one
  // image. The alarm records come in 64 and 56 bytes, each size with its own block version.
  return {Compound(0x02001100, {Single(0x02001200, CountInfoBody(big, 2)),
                                Single(0x02001300, AlarmDataBody(big, 64, {alarm, alarm}), 0x01020400)}),
          Compound(0x02001100, {Single(0x02001200, CountInfoBody(big, 1)),
                                Single(0x02001300, AlarmDataBody(big, 56, {alarm}), 0x01010100)}),
          Compound(0x02002100, {Single(0x02002200, CountInfoBody(big, 2)),
                                Scrambled(Single(0x02002300, MessageBody(big, message), 0x01020100)),
                                Single(0x02002400, ImageBody(big, image), 0x01020100)}),
          Single(0x02008100, MessageBody(big, message), 0x01010100),
          Scrambled(Single(0x02008200, ImageBody(big, image), 0x01010100))};
}

std::vector<BlockSpec> ZepBlocks(bool big) {
  return {Compound(0x0200E000, {Single(0x01000400, WordBody(big, 0))}),
          Compound(0x02013100, {Single(0x02013200, ZepConfigBody(big, 10, 1, 2, 3, "unit 1")),
                                Single(0x02013200, ZepConfigBody(big, 10, 11, 4, 5, "unit 2"))}),
          Single(0x02015100, RebootInfoBody(big, 2, {1, 2}))};
}

}  // namespace

std::vector<std::vector<uint8_t>> NktRecordBlockSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  // Big-endian files take places 0 to 4 of the result and little-endian ones 5 to 9, in the same
  // order of helpers.
  for (bool big : {true, false}) {
    const BlockFileBuilder builder(big, 0x12345678);
    seeds.push_back(builder.Build(FileLevelBlocks(big)));
    seeds.push_back(builder.Build(ChannelGroupBlocks(big)));
    seeds.push_back(builder.Build({DataBlock(big)}));
    seeds.push_back(builder.Build(EventBlocks(big)));
    seeds.push_back(builder.Build(ZepBlocks(big)));
  }
  return seeds;
}

}  // namespace ost::test
