#include "tests/support/KtFileBuilder.h"

#include "foundation/Crc16.h"

namespace ost::test {

namespace {

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

int SeriesPerChannel(const KtLegacySpec& s) { return s.dataKind == 1 ? 2 : 1; }
int WidthOf(const KtLegacyChannelSpec& c) { return c.dataType == 6 ? 4 : 2; }

std::vector<uint8_t> AlarmRecords(const KtLegacySpec& s) {
  std::vector<uint8_t> out;
  for (const auto& a : s.alarms) {
    ByteWriter r(28, Endian::kBig);
    if (s.version == 1)
      r.u8At(0, static_cast<uint8_t>(a.number)).u8At(1, a.level).u8At(2, a.alarmType);
    else
      r.u16At(0, static_cast<uint16_t>(a.number)).u8At(2, a.level).u8At(3, a.alarmType);
    r.bytesAt(4, a.on).u32At(12, a.onSequence).bytesAt(16, a.off).u32At(24, a.offSequence);
    Append(out, r.bytes());
  }
  return out;
}

std::vector<uint8_t> MessageRecords(const KtLegacySpec& s) {
  std::vector<uint8_t> out;
  for (const auto& m : s.messages) {
    ByteWriter r(48, Endian::kBig);
    r.textAt(0, m.text, 16).bytesAt(16, m.time).u32At(24, m.sequence).u8At(28, static_cast<uint8_t>(m.number));
    r.u8At(29, static_cast<uint8_t>(m.kind)).textAt(30, m.text2, 16);
    Append(out, r.bytes());
  }
  return out;
}

std::vector<uint8_t> InfoRecord(const KtLegacyInfoSpec& i) {
  ByteWriter r(256, Endian::kBig);
  r.u8At(0, static_cast<uint8_t>(i.startCause)).textAt(1, i.startText, 16).u8At(17, static_cast<uint8_t>(i.stopCause));
  r.textAt(18, i.stopText, 16).u8At(35, i.batchPresent);
  for (size_t k = 0; k < 3; ++k) r.textAt(36 + 16 * k, i.textFields[k], 16);
  r.textAt(84, i.batchNumber, 16).u16At(100, static_cast<uint16_t>(i.lotNumber)).textAt(102, i.commentHeading, 16);
  for (size_t k = 0; k < 3; ++k) r.textAt(118 + 32 * k, i.comments[k], 32);
  r.bytesAt(214, i.commentTime);
  return r.bytes();
}

std::vector<uint8_t> GroupRecords(const KtLegacySpec& s) {
  std::vector<uint8_t> out;
  for (const auto& g : s.groups) {
    ByteWriter r(54, Endian::kBig);
    r.u8At(1, g.inUse ? 1 : 0);
    for (size_t k = 0; k < 10; ++k) r.u16At(2 + 2 * k, static_cast<uint16_t>(g.numbers[k]));
    r.textAt(22, g.name, 16);
    for (size_t l = 0; l < 4; ++l)
      r.u8At(38 + l, g.tripOn[l])
          .u8At(42 + l, g.tripColor[l])
          .u16At(46 + 2 * l, static_cast<uint16_t>(g.tripPosition[l]));
    Append(out, r.bytes());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> BuildKtLegacyFile(const KtLegacySpec& s) {
  const bool v2 = s.version == 2;
  std::vector<KtLegacyChannelSpec> channels = s.channels;
  size_t next = 0;
  for (auto& c : channels) {
    if (c.valueOffset < 0) {
      c.valueOffset = static_cast<int32_t>(next);
      next += size_t(WidthOf(c)) * size_t(SeriesPerChannel(s));
    }
  }
  const size_t recordSize = s.recordSize > 0 ? size_t(s.recordSize) : std::max<size_t>(next, 2);
  const int32_t records = s.recordsOverride >= 0 ? s.recordsOverride : static_cast<int32_t>(s.rows.size());

  const std::vector<uint8_t> alarms = AlarmRecords(s), messages = MessageRecords(s), groups = GroupRecords(s);
  const std::vector<uint8_t> info = s.info ? InfoRecord(*s.info) : std::vector<uint8_t>{};
  struct Entry {
    uint8_t kind;
    uint32_t count;
    const std::vector<uint8_t>* body;
  };
  std::vector<Entry> entries;
  if (v2) {
    if (!s.alarms.empty()) entries.push_back({0x00, uint32_t(s.alarms.size()), &alarms});
    if (!s.messages.empty()) entries.push_back({0x10, uint32_t(s.messages.size()), &messages});
    if (s.info) entries.push_back({0x20, 1, &info});
    if (!s.groups.empty()) entries.push_back({0x30, uint32_t(s.groups.size()), &groups});
  }
  const size_t headerArea = v2 ? 212 + 16 * entries.size() : 320;
  size_t offset = headerArea + 64 * channels.size();
  std::vector<size_t> entryOffsets;
  for (const auto& e : entries) {
    entryOffsets.push_back(offset);
    offset += e.body->size();
  }
  if (!v2) offset += alarms.size() + messages.size() + info.size();
  const size_t dataOffset = offset;

  ByteWriter h(v2 ? 208 : 320, Endian::kBig);
  h.u8At(0, s.letter).u8At(1, s.formatByte ? s.formatByte : (v2 ? 0x80 : 0x20)).u8At(2, 'Q').u8At(3, 'D');
  h.u8At(5, s.model).u8At(6, s.dataKind).u16At(8, s.word8).u16At(10, static_cast<uint16_t>(s.word10));
  h.textAt(12, s.text1, 16).textAt(28, s.text2, 32);
  h.u32At(60, uint32_t(s.before60)).u32At(64, uint32_t(s.last64));
  h.u32At(68, uint32_t(s.newest68 >= 0 ? s.newest68 : s.before60 + records));
  h.u8At(72, s.setting).u8At(73, s.stopMode).u8At(74, s.startMode);
  if (v2)
    h.u32At(80, uint32_t(dataOffset));
  else
    h.u16At(82, uint16_t(dataOffset));
  h.u16At(84, static_cast<uint16_t>(s.channelCountOverride >= 0 ? s.channelCountOverride : int16_t(channels.size())));
  h.u16At(86, uint16_t(recordSize)).u32At(88, s.word88).u32At(92, uint32_t(records)).u32At(96, uint32_t(s.ringStart));
  h.u32At(100, uint32_t(s.before100)).u8At(105, s.intervalUnit).u16At(106, static_cast<uint16_t>(s.intervalValue));
  h.bytesAt(108, s.reference);
  const size_t tail = v2 ? 184 : 292;
  h.u8At(tail, s.tagSwitch).u8At(tail + 1, s.periodMode).u8At(tail + 2, static_cast<uint8_t>(s.periodCount));
  h.u8At(tail + 3, s.periodUnit);
  if (v2) {
    h.u16At(206, uint16_t(entries.size()));
  } else {
    for (size_t g = 0; g < 4; ++g) {
      const KtLegacyGroupSpec spec = g < s.groups.size() ? s.groups[g] : KtLegacyGroupSpec{};
      for (size_t l = 0; l < 4; ++l) {
        h.u8At(118 + 4 * g + l, spec.tripOn[l]).u8At(134 + 4 * g + l, spec.tripColor[l]);
        h.u16At(150 + 2 * (4 * g + l), static_cast<uint16_t>(spec.tripPosition[l]));
      }
      for (size_t k = 0; k < 10; ++k) h.u8At(182 + 10 * g + k, static_cast<uint8_t>(spec.numbers[k]));
      if (g < s.groups.size()) h.textAt(222 + 16 * g, spec.name, 16);
    }
    h.u16At(286, uint16_t(s.alarms.size())).u16At(288, uint16_t(s.messages.size())).u16At(290, s.info ? 1 : 0);
  }
  std::vector<uint8_t> bytes = h.bytes();
  if (v2) {
    for (size_t i = 0; i < entries.size(); ++i) {
      ByteWriter e(16, Endian::kBig);
      e.u8At(0, entries[i].kind).u32At(4, uint32_t(entryOffsets[i])).u32At(8, entries[i].count);
      Append(bytes, e.bytes());
    }
    bytes.push_back(0x12);
    bytes.push_back(0x34);
  }
  const uint16_t headerCrc =
      Crc16Update(kCrc16Start, bytes.size() - (v2 ? 0 : 2), bytes.data()) ^ (s.breakHeaderCrc ? 1 : 0);
  if (!v2) bytes.resize(318);
  bytes.push_back(uint8_t(headerCrc));
  bytes.push_back(uint8_t(headerCrc >> 8));

  for (const auto& c : channels) {
    ByteWriter r(64, Endian::kBig);
    r.u32At(0, uint32_t(c.spanLow)).u32At(4, uint32_t(c.spanHigh)).u16At(8, uint16_t(c.scaleLow));
    r.u16At(10, uint16_t(c.scaleHigh)).u16At(12, uint16_t(c.number)).u16At(14, uint16_t(c.valueOffset));
    r.u8At(16, c.dataType).u8At(18, c.rangeKind).u8At(19, c.decimals).textAt(20, c.unit, 6).textAt(26, c.tag, 16);
    r.u8At(42, c.color).u8At(43, c.flag).u16At(52, uint16_t(c.expLow)).u16At(54, uint16_t(c.expHigh));
    Append(bytes, r.bytes());
  }
  if (v2) {
    for (const auto& e : entries) Append(bytes, *e.body);
  } else {
    Append(bytes, alarms);
    Append(bytes, messages);
    Append(bytes, info);
  }

  std::vector<KtRingSlot> slots;
  for (const auto& c : channels) slots.push_back({size_t(c.valueOffset), WidthOf(c)});
  const std::vector<uint8_t> ring = KtRing(s.rows, s.ringStart, recordSize, slots, SeriesPerChannel(s), {});
  Append(bytes, ring);
  const uint16_t bodyCrc =
      Crc16Update(kCrc16Start, bytes.size() - headerArea, bytes.data() + headerArea) ^ (s.breakBodyCrc ? 1 : 0);
  bytes.push_back(uint8_t(bodyCrc));
  bytes.push_back(uint8_t(bodyCrc >> 8));
  return bytes;
}

KtLegacySpec SampleKtLegacy(int version, uint8_t dataKind, int32_t records, int32_t ringStart) {
  KtLegacySpec s;
  s.version = version;
  s.dataKind = dataKind;
  s.ringStart = records > 0 ? ringStart % records : 0;
  s.before100 = 1;
  s.channels.resize(3);
  s.channels[0].number = 0;
  s.channels[0].color = 1;
  s.channels[1].number = 7;
  s.channels[1].dataType = 6;
  s.channels[1].decimals = 2;
  s.channels[2].number = version == 2 ? 150 : 12;
  s.channels[2].rangeKind = 3;
  s.channels[2].spanLow = -2;
  s.channels[2].spanHigh = 4;
  s.channels[2].expLow = -2;
  s.channels[2].expHigh = 4;
  s.channels[2].unit = "Pa";
  const int perChannel = dataKind == 1 ? 2 : 1;
  for (int32_t i = 0; i < records; ++i) {
    std::vector<int32_t> row;
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < perChannel; ++k) {
        const int32_t series = c * perChannel + k;
        row.push_back(c == 1 ? -(70000 + 10 * i + series) : 10 * i + series);
      }
    s.rows.push_back(row);
  }
  KtLegacyGroupSpec first;
  first.name = "ALPHA";
  first.numbers[0] = 0;
  first.numbers[1] = 7;
  first.numbers[2] = version == 2 ? 150 : 12;
  first.numbers[3] = 33;  // a number no channel has
  first.tripOn = {1, 1, 0, 1};
  first.tripColor = {2, 3, 4, 5};
  first.tripPosition = {50, 200, 10, 0};
  KtLegacyGroupSpec second;
  second.name = "BETA";
  second.numbers[0] = 7;
  s.groups = {first, second};
  const uint32_t newest = uint32_t(s.before60 + records);
  KtLegacyAlarmSpec a;
  a.number = 7;
  a.level = 1;
  a.alarmType = 4;
  a.onSequence = newest - uint32_t(records) + 2;
  a.offSequence = newest - uint32_t(records) + 4;
  KtLegacyAlarmSpec b;
  b.number = 0;
  b.level = 3;
  b.alarmType = 2;
  b.onSequence = newest - 1;
  b.offSequence = 0;
  s.alarms = {a, b};
  KtLegacyMessageSpec m;
  m.sequence = newest - 1;
  m.number = 3;
  m.kind = 2;
  s.messages = {m};
  s.info = KtLegacyInfoSpec{};
  return s;
}

}  // namespace ost::test
