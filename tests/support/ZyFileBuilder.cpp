/*
 * Turns plain descriptions of test data into the bytes of block files, in either byte order. Each
 * body function writes one block's content through a ByteWriter, with filler bytes where the
 * description has no value. ZyFileBlocks calls them for a whole description and wraps the results
 * as single or compound blocks, and BuildZyFile makes the file from that list. ZyRecordSize and
 * ZyEntryOf fix the offsets that both the data scan entries and the sample records use, so a
 * change of the scan layout must reach both. SampleZyFile supplies a filled description, which
 * ZyReaderSeeds also cuts down to smaller files.
 */
#include "tests/support/ZyFileBuilder.h"

#include <algorithm>

#include "tests/support/NktBodies.h"

namespace ost::test {

SZyDateTime ZyTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                   uint8_t eighths, uint8_t daylight) {
  return {year, month, day, hour, minute, second, eighths, daylight};
}

// Eight single bytes, so they come out alike in both byte orders. The scan head relies on this
// size: 8 bytes of its own and one time make kZyScanHead, 16.
void PutZyTime(ByteWriter& w, const SZyDateTime& t) {
  w.u8(t.year).u8(t.month).u8(t.day).u8(t.hour).u8(t.minute).u8(t.second).u8(t.eighths).u8(t.daylight);
}

// --- bodies ----------------------------------------------------------------------------------

std::vector<uint8_t> ZySystemInfoBody(bool big, uint16_t language, const std::vector<std::string>& strings) {
  ByteWriter w(big);
  w.u16(language).fill(0xEE, 6);
  PutStrings(w, strings);
  return w.take();
}

// After the 16 bytes of the GUID the names give the offsets: word16 at 16, fileNumber at 20,
// word24 at 24, eight marker bytes 0x30 to 0x37 at 28, word36 at 36. The three zeros bring the
// body to 48 bytes.
std::vector<uint8_t> ZyStartStopInfoBody(bool big, const ZyStartStopSpec& s) {
  ByteWriter w(big);
  PutGuid(w, s.guid);
  w.u32(s.word16).u32(s.fileNumber).u32(s.word24);
  for (uint8_t b = 0; b < 8; ++b) w.u8(static_cast<uint8_t>(0x30 + b));
  w.u32(s.word36).u16(s.startMode).u16(s.startFlags).u8(s.printoutSet).zeros(3);
  return w.take();
}

std::vector<uint8_t> ZyChannelInfoBody(bool big, const ZyChannelSpec& s) {
  ByteWriter w(big);
  w.u16(s.kind).u16(s.number).i32(s.spanLower).i32(s.spanUpper);
  // Red, green, blue, 0 whatever the byte order.
  w.u8(s.colorref & 0xFF).u8((s.colorref >> 8) & 0xFF).u8((s.colorref >> 16) & 0xFF).u8(0);
  // word20 lands at offset 20 and word24 at 24 only because of the two filler bytes between them;
  // the fillers hold the later fields in place too.
  w.u16(s.zoneLower).u16(s.zoneUpper).u16(s.word20).fill(0xDD, 2).u32(s.word24).fill(0xDD, 2);
  w.i8(s.setting).u8(s.decimals).fill(0xDD, 8);
  // The texts start at offsets 40, 48 and 152, so a channel body takes 160 bytes.
  w.fixedText(s.unit, 8).fixedText(s.comment, 104).fixedText(s.tag, 8);
  return w.take();
}

// A storedCount that differs from the number of words gives a body whose count disagrees with its
// records; the records themselves are written in full either way.
std::vector<uint8_t> ZyTimeChangeInfoBody(bool big, uint32_t flag, const std::vector<uint32_t>& recordWords,
                                          std::optional<uint32_t> storedCount) {
  ByteWriter w(big);
  w.u32(storedCount.value_or(static_cast<uint32_t>(recordWords.size()))).u32(flag);
  for (uint32_t word : recordWords) w.fill(0x11, 8).u32(word).fill(0x22, 4);
  return w.take();
}

// The first three bytes are filled up to 8, which puts interval at 8, word12 at 12, scans at 16,
// the two times at 20 and 28, and first at 36. The body takes 40 bytes.
std::vector<uint8_t> ZyDataInfoBody(bool big, const ZyDataInfoSpec& s) {
  ByteWriter w(big);
  w.u8(s.kind).u8(s.state).u8(s.endSet).fill(0xCC, 5);
  w.u32(s.interval).u32(s.word12).u32(s.scans);
  PutZyTime(w, s.firstTime);
  PutZyTime(w, s.lastTime);
  w.u32(s.first);
  return w.take();
}

uint32_t ZyRecordSize(size_t channels) { return kZyScanHead + 6 * static_cast<uint32_t>(channels); }

// The offsets follow from the channel's position in the record, not from its kind or number:
// position 2 gives the status at 16 + 12 = 28 and the value at 30.
SNKTDataScan ZyEntryOf(const ZyChannelSpec& channel, size_t position) {
  SNKTDataScan e;
  e.kind = channel.kind;
  e.number = channel.number;
  e.format = channel.format;
  e.statusOffset = kZyScanHead + 6 * static_cast<uint32_t>(position);
  e.valueOffset = e.statusOffset + 2;
  return e;
}

// Records start zeroed, so whatever is not written stays 0: a channel with no status or value in
// the scan, and the value of a channel whose width is not 4.
std::vector<uint8_t> ZySampleDataBody(bool big, uint32_t recordSize, const std::vector<SNKTDataScan>& layout,
                                      const std::vector<ZyScanSpec>& scans) {
  std::vector<uint8_t> body(static_cast<size_t>(recordSize) * scans.size(), 0);
  for (size_t s = 0; s < scans.size(); ++s) {
    uint8_t* record = body.data() + s * recordSize;
    // Drops a field that would cross the end of the record, whole rather than cut, so a small
    // recordSize never spills into the next record or past the body.
    const auto put = [&](uint32_t offset, const ByteWriter& w) {
      if (offset + w.size() <= recordSize) std::copy(w.buffer().begin(), w.buffer().end(), record + offset);
    };
    ByteWriter head(big);
    // Numbers that grow with the scan index, so the heads of neighbouring records differ even
    // where their times are equal.
    head.u32(static_cast<uint32_t>(0xA0000000u + s)).u16(static_cast<uint16_t>(0xB000 + s)).u8(0x5A).u8(0x5B);
    PutZyTime(head, scans[s].time);
    put(0, head);
    for (size_t c = 0; c < layout.size(); ++c) {
      if (c < scans[s].status.size()) put(layout[c].statusOffset, ByteWriter(big).u16(scans[s].status[c]));
      if (layout[c].ValueWidth() == 4 && c < scans[s].values.size())
        put(layout[c].valueOffset, ByteWriter(big).i32(scans[s].values[c]));
    }
  }
  return body;
}

std::vector<uint8_t> ZyAlarmMsgInfoBody(bool big, uint32_t count, uint32_t recordSize, uint32_t textSize) {
  ByteWriter w(big);
  w.u32(0x12345678).u32(count).u32(recordSize).u32(textSize);
  return w.take();
}

// The fields before the text take 24 bytes: two words, the time, four single bytes and the
// channel's two numbers.
std::vector<uint8_t> ZyAlarmMsgDataBody(bool big, uint32_t recordSize, const std::vector<ZyEventSpec>& events) {
  std::vector<uint8_t> body;
  for (const ZyEventSpec& e : events) {
    ByteWriter w(big);
    w.u32(0xFEEDF00D).u32(e.scan);
    PutZyTime(w, e.written);
    w.u8(e.kind).u8(e.level).u8(e.event).u8(e.type).u16(e.channel.kind).u16(e.channel.number);
    w.bytes(e.text.data(), e.text.size()).u8(0);
    std::vector<uint8_t> record = w.take();
    // Pads with zeros or cuts to the record size. At 64 bytes there is room for 40 bytes of text
    // with its NUL; a text of 40 characters or more loses the NUL.
    record.resize(recordSize, 0);
    body.insert(body.end(), record.begin(), record.end());
  }
  return body;
}

std::vector<uint8_t> ZyBatchInfoBody(bool big, const ZyBatchSpec& s) {
  ByteWriter w(big);
  w.u8(s.digits).u8(s.length).fill(0x77, 2).u32(s.lot);
  // All start texts come before all end texts, each by set and then line. That makes 20 fields of
  // s.length bytes after the first 8, so with a length of 33 the name begins at 8 + 660 = 668.
  for (const auto* texts : {&s.start, &s.end})
    for (const auto& set : *texts)
      for (const std::string& line : set) w.fixedText(line, s.length);
  w.bytes(s.name.data(), s.name.size()).u8(0);
  return w.take();
}

// --- whole files -----------------------------------------------------------------------------

std::vector<BlockSpec> ZyFileBlocks(const ZyFileSpec& spec, bool big) {
  std::vector<BlockSpec> blocks;
  blocks.push_back(Single(kZyIdFileInfo, FileInfoBody(big, spec.fileGuid, {spec.model, spec.text2, spec.serial})));
  blocks.push_back(Single(kZyIdSystemInfo, ZySystemInfoBody(big, spec.language, {"SYS-A", "SYS-B", "SYS-C  "})));
  blocks.push_back(Single(kZyIdStartStop, ZyStartStopInfoBody(big, spec.startStop)));

  std::vector<BlockSpec> channels;
  std::vector<SNKTDataScan> layout;
  for (size_t c = 0; c < spec.channels.size(); ++c) {
    channels.push_back(Single(kZyIdChannelInfo, ZyChannelInfoBody(big, spec.channels[c])));
    layout.push_back(ZyEntryOf(spec.channels[c], c));
  }
  blocks.push_back(Compound(kZyIdChannels, channels));

  // Reordering moves only the entries; each keeps the offsets of its channel's position. An order
  // that leaves out or repeats a position does the same to the entries, and a position past the
  // channels throws from at().
  std::vector<SNKTDataScan> stored;
  if (spec.entryOrder.empty()) stored = layout;
  for (size_t position : spec.entryOrder) stored.push_back(layout.at(position));
  const uint32_t recordSize = ZyRecordSize(spec.channels.size());
  blocks.push_back(Single(kZyIdDataScanInfo, DataScanInfoBody(big, recordSize, stored)));

  for (const ZySegmentSpec& segment : spec.segments) {
    // A copy, since the description is const and the scan count may be replaced. With
    // keepScanCount the given count is laid even if it disagrees with the scans.
    ZyDataInfoSpec info = segment.info;
    if (!segment.keepScanCount) info.scans = static_cast<uint32_t>(segment.scans.size());
    std::vector<BlockSpec> children = {
        Single(kZyIdTimeChangeInfo, ZyTimeChangeInfoBody(big, segment.timeChangedFlag, {0x01020304, 0x05060708})),
        Single(kZyIdDataInfo, ZyDataInfoBody(big, info)),
        Single(kZyIdSampleData, ZySampleDataBody(big, recordSize, layout, segment.scans)),
    };
    // Without this flag both blocks are left out, even if the segment has events; with it and no
    // events they are laid with a count of 0.
    if (segment.withEvents) {
      children.push_back(Single(kZyIdAlarmMsgInfo, ZyAlarmMsgInfoBody(big, static_cast<uint32_t>(segment.events.size()),
                                                                      segment.eventRecordSize, segment.textSize)));
      children.push_back(Single(kZyIdAlarmMsgData, ZyAlarmMsgDataBody(big, segment.eventRecordSize, segment.events)));
    }
    blocks.push_back(Compound(kZyIdData, children));
  }
  if (spec.batch) blocks.push_back(Single(kZyIdBatchInfo, ZyBatchInfoBody(big, *spec.batch)));
  return blocks;
}

std::vector<uint8_t> BuildZyFile(const ZyFileSpec& spec, bool big) {
  return BlockFileBuilder(big).Build(ZyFileBlocks(spec, big));
}

ZyFileSpec SampleZyFile() {
  ZyFileSpec f;
  f.model = "Zy20000pen";
  f.fileGuid = SampleGuid(3);
  f.serial = "SN-0042  ";
  f.language = 1;
  f.startStop.guid = SampleGuid(7);
  f.startStop.fileNumber = 0xFFFFFFF0u;
  f.startStop.startMode = 1;
  f.startStop.startFlags = 0x2;
  f.startStop.printoutSet = 2;

  ZyChannelSpec c0;
  c0.kind = 1, c0.number = 3, c0.spanLower = -500, c0.spanUpper = 1500, c0.decimals = 1;
  c0.colorref = 0x000000FF, c0.zoneLower = 0, c0.zoneUpper = 180, c0.setting = 1;
  c0.unit = "^C", c0.comment = "Boiler {A}", c0.tag = "TI-3";
  ZyChannelSpec c1;
  c1.kind = 1, c1.number = 1, c1.spanLower = 0, c1.spanUpper = 1000, c1.decimals = 2;
  c1.colorref = 0x0000FF00, c1.zoneLower = 18, c1.zoneUpper = 162, c1.setting = 0;
  c1.unit = "kPa", c1.comment = "Feed", c1.tag = "PI-1";
  ZyChannelSpec c2;
  c2.kind = 2, c2.number = 13, c2.spanLower = 0, c2.spanUpper = 100, c2.decimals = 0;
  c2.colorref = 0x00FF0000, c2.unit = "k|", c2.comment = "Sum", c2.tag = "M13";
  ZyChannelSpec c3;
  c3.kind = 2, c3.number = 12, c3.format = 2, c3.unit = "m}", c3.tag = "M12";
  f.channels = {c0, c1, c2, c3};
  // Stored neither in the channels' order nor in key order.
  f.entryOrder = {3, 0, 2, 1};

  ZySegmentSpec first;
  first.info.kind = 2;  // event data
  first.info.state = 1;
  first.info.interval = 1000;
  first.info.first = 100;
  first.info.lastTime = ZyTime(24, 1, 1, 0, 0, 7);
  // Scans 100 to 105, one second apart from second 2 to second 7, the last matching lastTime.
  // Channel and scan can be read from a value: 3004 is the third channel in the fifth scan.
  for (uint8_t s = 0; s < 6; ++s) {
    ZyScanSpec scan;
    scan.time = ZyTime(24, 1, 1, 0, 0, static_cast<uint8_t>(2 + s));
    scan.status = {static_cast<uint16_t>(0x0100 | s), static_cast<uint16_t>(0x0230 | (s + 1)),
                   static_cast<uint16_t>(0x00F0 | (s % 4)), 0x000F};
    scan.values = {1000 + s, 2000 + s, 3000 + s, 4000 + s};
    first.scans.push_back(scan);
  }
  first.scans[2].values[0] = 32767;                              // +OVER
  first.scans[3].values[0] = -32766;                             // SKIP
  // The literal is above the largest int32_t, so the cast keeps its bits and gives a negative
  // number.
  first.scans[1].values[2] = static_cast<int32_t>(0x80018001u);  // -OVER
  // Scan numbers count on from info.first: 103 is the fourth scan, taken at second 5, and its
  // message is written four eighths, half a second, later.
  first.events = {
      {101, ZyTime(24, 1, 1, 0, 0, 3), 2, 2, 1, 3, {1, 1}, ""},
      {103, ZyTime(24, 1, 1, 0, 0, 5, 4), 3, 0, 0, 0, {0, 0}, "Start ^ {ok}"},
      {104, ZyTime(24, 1, 1, 0, 0, 6), 2, 7, 5, 12, {9, 9}, ""},
  };

  ZySegmentSpec last;
  last.info.kind = 2;
  last.info.state = 2;  // stopped
  last.info.endSet = 1;
  last.info.interval = 500;
  // Follows on from the first segment, whose six scans end at 105. A change in the number of scans
  // there has to be carried over here and to the events below.
  last.info.first = 106;
  last.info.lastTime = ZyTime(24, 1, 1, 0, 0, 10);
  last.timeChangedFlag = 1;
  // Half-second steps to match the interval of 500: 8.5, 9, 9.5 and 10, the last equal to
  // lastTime.
  const SZyDateTime lastTimes[] = {ZyTime(24, 1, 1, 0, 0, 8, 4), ZyTime(24, 1, 1, 0, 0, 9),
                                   ZyTime(24, 1, 1, 0, 0, 9, 4), ZyTime(24, 1, 1, 0, 0, 10)};
  for (uint8_t s = 0; s < 4; ++s) {
    ZyScanSpec scan;
    scan.time = lastTimes[s];
    scan.status = {static_cast<uint16_t>(0x0200 | (6 + s)), 0x0001, 0x0002, 0x0003};
    scan.values = {1100 + s, 2100 + s, 3100 + s, 4100 + s};
    last.scans.push_back(scan);
  }
  last.events = {
      {107, ZyTime(24, 1, 1, 0, 0, 9), 2, 4, 0, 7, {2, 13}, ""},
      {108, ZyTime(24, 1, 1, 0, 0, 9, 4), 1, 0, 0, 0, {0, 0}, "skipped kind"},
      {108, ZyTime(24, 1, 1, 0, 0, 9, 4), 3, 0, 0, 0, {0, 0}, "End 25~"},
      {109, ZyTime(24, 1, 1, 0, 0, 10), 2, 1, 1, 0, {0, 0}, ""},
  };
  f.segments = {first, last};

  ZyBatchSpec batch;
  batch.digits = 6;
  batch.length = 33;
  batch.lot = 123456;
  for (int set = 0; set < 2; ++set)
    for (int line = 0; line < 5; ++line) {
      batch.start[set][line] = "Start " + std::to_string(set + 1) + "." + std::to_string(line + 1) + "   ";
      batch.end[set][line] = "End " + std::to_string(set + 1) + "." + std::to_string(line + 1);
    }
  batch.name = "Batch ~A  ";
  f.batch = batch;
  return f;
}

// Four files: for each byte order, big first, the full sample and then a reduced one.
std::vector<std::vector<uint8_t>> ZyReaderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {true, false}) {
    ZyFileSpec spec = SampleZyFile();
    seeds.push_back(BuildZyFile(spec, big));
    spec.batch.reset();
    spec.segments.resize(1);
    // The events stay in the description but their two blocks are not laid, so the reduced file
    // has one segment without alarms or messages, and no batch.
    spec.segments[0].withEvents = false;
    seeds.push_back(BuildZyFile(spec, big));
  }
  return seeds;
}

}  // namespace ost::test
