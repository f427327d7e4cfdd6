#include "tests/support/KtDataImageBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost::test {

namespace {

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

int SeriesPerChannel(const KtImageSpec& s) { return s.dataKind == 1 ? 2 : 1; }
int WidthOf(const KtImageChannelSpec& c) { return c.valueType == 6 ? 4 : 2; }

}  // namespace

std::array<uint8_t, 6> KtRowStamp(int year, int month, int day, int hour, int minute, int second, int eighths,
                                  bool dst) {
  const uint16_t a = static_cast<uint16_t>((month << 12) | (day << 7) | (hour << 2));
  const uint16_t b = static_cast<uint16_t>((minute << 10) | (second << 4) | (eighths << 1));
  return {uint8_t(a >> 8), uint8_t(a), uint8_t(b >> 8), uint8_t(b), uint8_t(year), uint8_t(dst ? 0x40 : 0)};
}

KtBuiltImage BuildKtDataImage(const KtImageSpec& s) {
  KtBuiltImage out;
  const size_t headerSize = s.version == 18 ? 220 : 208;
  const size_t entrySize = s.version == 16 ? 8 : 16;
  const size_t e = headerSize + entrySize * s.sections.size();
  out.channelTable = e + 4;

  // Value offsets: behind the row time stamp, in channel order.
  std::vector<KtImageChannelSpec> channels = s.channels;
  size_t next = s.stampedRows > 0 ? 6 : 0;
  for (auto& c : channels) {
    if (c.valueOffset < 0) {
      c.valueOffset = static_cast<int32_t>(next);
      next += size_t(WidthOf(c)) * SeriesPerChannel(s);
    }
  }
  size_t rowSize = s.rowSize > 0 ? size_t(s.rowSize) : std::max<size_t>(next, 2);

  size_t offset = out.channelTable + 64 * channels.size();
  for (const auto& section : s.sections) {
    out.sectionOffsets.push_back(offset);
    offset += section.body.size();
  }
  out.dataOffset = offset;
  const int32_t held = s.heldOverride >= 0 ? s.heldOverride : static_cast<int32_t>(s.rows.size());

  ByteWriter h(headerSize, Endian::kBig);
  h.u8At(0, 'u').u8At(1, s.variant).u8At(2, 'Q').u8At(3, 'D').u8At(5, s.family).u8At(6, s.dataKind);
  h.u8At(7, static_cast<uint8_t>(s.stampedRows)).u16At(8, s.version).u16At(10, static_cast<uint16_t>(s.value10));
  h.textAt(12, s.identification, 16).textAt(28, s.deviceText, 32);
  h.u32At(60, static_cast<uint32_t>(s.before60)).u32At(64, static_cast<uint32_t>(s.second64));
  h.u32At(68, static_cast<uint32_t>(s.newest68 >= 0 ? s.newest68 : s.before60 + held));
  h.u8At(72, s.byte72).u8At(73, s.stopMode).u8At(74, s.startMode);
  h.u16At(76, static_cast<uint16_t>(out.channelTable));
  if (s.version == 16) h.u16At(80, static_cast<uint16_t>(out.dataOffset));
  h.u16At(82, static_cast<uint16_t>(channels.size())).u16At(84, static_cast<uint16_t>(rowSize));
  h.u32At(88, s.value88).u32At(92, static_cast<uint32_t>(held)).u32At(96, static_cast<uint32_t>(s.ringStart));
  h.u32At(100, static_cast<uint32_t>(s.intervalsBefore100)).u8At(105, s.intervalUnit);
  h.u16At(106, static_cast<uint16_t>(s.intervalValue)).bytesAt(108, s.reference);
  h.textAt(118, s.comment, 64).u8At(184, s.noTags184).u8At(185, s.byte185).u8At(186, s.periodCount186);
  h.u8At(187, s.periodUnit187);
  if (s.version != 16) h.u32At(188, static_cast<uint32_t>(out.dataOffset));
  h.u32At(192, s.value192);
  if (s.version == 18) {
    h.u32At(196, s.extra[0]).u32At(200, s.extra[1]).u32At(204, s.extra[2]);
    h.u16At(218, static_cast<uint16_t>(s.sections.size()));
  } else {
    h.u16At(206, static_cast<uint16_t>(s.sections.size()));
  }
  std::vector<uint8_t>& bytes = out.bytes;
  bytes = h.bytes();

  for (size_t i = 0; i < s.sections.size(); ++i) {
    const auto& section = s.sections[i];
    const uint64_t at = section.offsetOverride >= 0 ? uint64_t(section.offsetOverride) : out.sectionOffsets[i];
    const uint64_t size = section.sizeOverride >= 0 ? uint64_t(section.sizeOverride) : section.body.size();
    ByteWriter d(entrySize, Endian::kBig);
    d.u8At(0, section.type);
    if (s.version == 16)
      d.u16At(2, uint16_t(at)).u16At(4, static_cast<uint16_t>(section.count)).u16At(6, uint16_t(size));
    else
      d.u32At(4, uint32_t(at)).u32At(8, static_cast<uint32_t>(section.count)).u32At(12, uint32_t(size));
    Append(bytes, d.bytes());
  }
  bytes.push_back(0xA5);
  bytes.push_back(0x5A);
  const uint16_t crc1 = Crc16Update(kCrc16Start, bytes.size(), bytes.data()) ^ (s.breakCrc1 ? 1 : 0);
  bytes.push_back(uint8_t(crc1));
  bytes.push_back(uint8_t(crc1 >> 8));

  for (const auto& c : channels) {
    ByteWriter r(64, Endian::kBig);
    r.u32At(0, static_cast<uint32_t>(c.spanLow)).u32At(4, static_cast<uint32_t>(c.spanHigh));
    r.u16At(8, static_cast<uint16_t>(c.rawLow)).u16At(10, static_cast<uint16_t>(c.rawHigh));
    r.u16At(12, static_cast<uint16_t>(c.position)).u16At(14, static_cast<uint16_t>(c.valueOffset));
    r.u8At(16, c.valueType).u8At(18, c.rangeKind).u8At(19, c.decimals).textAt(20, c.unit, 6).textAt(26, c.tag, 16);
    r.u8At(42, c.color).u8At(43, c.flag43).u8At(45, static_cast<uint8_t>(c.byte45));
    r.u16At(52, static_cast<uint16_t>(c.expLow)).u16At(54, static_cast<uint16_t>(c.expHigh));
    Append(bytes, r.bytes());
  }
  for (const auto& section : s.sections) Append(bytes, section.body);

  std::vector<KtRingSlot> slots;
  for (const auto& c : channels) slots.push_back({size_t(c.valueOffset), WidthOf(c)});
  const std::vector<uint8_t> ring = KtRing(s.rows, s.ringStart, rowSize, slots, SeriesPerChannel(s), s.stamps);
  Append(bytes, ring);
  const uint16_t crc2 = Crc16Update(kCrc16Start, bytes.size() - out.channelTable, bytes.data() + out.channelTable) ^
                        (s.breakCrc2 ? 1 : 0);
  bytes.push_back(uint8_t(crc2));
  bytes.push_back(uint8_t(crc2 >> 8));
  return out;
}

std::vector<uint8_t> KtRing(const std::vector<std::vector<int32_t>>& rows, int32_t ringStart, size_t rowSize,
                            const std::vector<KtRingSlot>& channels, int seriesPerChannel,
                            const std::vector<std::array<uint8_t, 6>>& stamps) {
  const size_t n = rows.size();
  std::vector<uint8_t> ring(n * rowSize, 0);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* row = ring.data() + ((i + size_t(std::max(ringStart, 0))) % n) * rowSize;
    if (i < stamps.size() && rowSize >= 6) std::copy(stamps[i].begin(), stamps[i].end(), row);
    for (size_t c = 0; c < channels.size(); ++c) {
      const int width = channels[c].width;
      for (int k = 0; k < seriesPerChannel; ++k) {
        const size_t series = c * size_t(seriesPerChannel) + size_t(k);
        const size_t at = channels[c].valueOffset + size_t(k * width);
        if (series >= rows[i].size() || at + size_t(width) > rowSize) continue;
        if (width == 4)
          StoreBE32(row + at, static_cast<uint32_t>(rows[i][series]));
        else
          StoreBE16(row + at, static_cast<uint16_t>(rows[i][series]));
      }
    }
  }
  return ring;
}

std::vector<uint8_t> KtAlarmRecords(const std::vector<KtAlarmSpec>& alarms, bool longForm) {
  std::vector<uint8_t> out;
  for (const auto& a : alarms) {
    ByteWriter r(longForm ? 64 : 28, Endian::kBig);
    r.u16At(0, static_cast<uint16_t>(a.position)).u8At(2, a.alarmNumber).u8At(3, a.alarmType).bytesAt(4, a.occurrence);
    r.u32At(12, static_cast<uint32_t>(a.occurrenceNumber)).bytesAt(16, a.release);
    r.u32At(24, static_cast<uint32_t>(a.releaseNumber));
    if (longForm) {
      r.bytesAt(28, a.acknowledge).u32At(36, static_cast<uint32_t>(a.acknowledgeNumber)).textAt(40, a.user, 20);
      r.u8At(60, static_cast<uint8_t>(a.byte60));
    }
    Append(out, r.bytes());
  }
  return out;
}

std::vector<uint8_t> KtMessageRecords(const std::vector<KtMessageSpec>& messages, KtMessageForm form) {
  std::vector<uint8_t> out;
  for (const auto& m : messages) {
    if (form == KtMessageForm::b68) {
      ByteWriter r(68, Endian::kBig);
      r.textAt(0, m.text, 32).bytesAt(32, m.time).u32At(40, static_cast<uint32_t>(m.number));
      r.u8At(44, static_cast<uint8_t>(m.further)).u8At(45, static_cast<uint8_t>(m.group));
      r.u8At(46, static_cast<uint8_t>(m.kind)).textAt(47, m.writer, 20);
      Append(out, r.bytes());
    } else if (form == KtMessageForm::b52) {
      ByteWriter r(52, Endian::kBig);
      r.textAt(0, m.text, 16).bytesAt(16, m.time).u32At(24, static_cast<uint32_t>(m.number));
      r.u16At(28, static_cast<uint16_t>(m.group)).u8At(30, static_cast<uint8_t>(m.kind)).textAt(32, m.writer, 16);
      Append(out, r.bytes());
    } else {
      ByteWriter r(48, Endian::kBig);
      r.textAt(0, m.text, 16).bytesAt(16, m.time).u32At(24, static_cast<uint32_t>(m.number));
      r.u8At(28, static_cast<uint8_t>(m.group)).u8At(29, static_cast<uint8_t>(m.kind)).textAt(30, m.writer, 16);
      Append(out, r.bytes());
    }
  }
  return out;
}

std::vector<uint8_t> KtBatchRecord(const KtBatchSpec& b, bool longForm) {
  if (!longForm) {
    ByteWriter r(256, Endian::kBig);
    r.u8At(0, static_cast<uint8_t>(b.startCause))
        .textAt(1, b.startedBy, 16)
        .u8At(17, static_cast<uint8_t>(b.stopCause));
    r.textAt(18, b.stoppedBy, 16).u8At(35, b.batchFlag);
    for (size_t i = 0; i < 3; ++i) r.textAt(36 + 16 * i, b.texts[i], 16);
    r.textAt(84, b.batchName, 16).u16At(100, static_cast<uint16_t>(b.lotNumber)).textAt(102, b.writers[0], 16);
    for (size_t i = 0; i < 3; ++i) r.textAt(118 + 32 * i, b.comments[i], 32);
    r.bytesAt(214, b.times[0]);
    return r.bytes();
  }
  ByteWriter r(452, Endian::kBig);
  r.u8At(0, static_cast<uint8_t>(b.startCause)).textAt(1, b.startedBy, 20).u8At(21, static_cast<uint8_t>(b.stopCause));
  r.textAt(22, b.stoppedBy, 20).u8At(42, b.batchFlag).u8At(43, b.lotPresent);
  for (size_t i = 0; i < 3; ++i) r.textAt(44 + 64 * i, b.texts[i], 64);
  r.textAt(236, b.batchName, 32).u32At(268, static_cast<uint32_t>(b.lotNumber));
  for (size_t i = 0; i < 3; ++i) {
    r.textAt(272 + 20 * i, b.writers[i], 20).textAt(332 + 32 * i, b.comments[i], 32).bytesAt(428 + 8 * i, b.times[i]);
  }
  return r.bytes();
}

std::vector<uint8_t> KtFixedGroupBlock(const std::vector<KtGroupSpec>& groups) {
  ByteWriter r(520, Endian::kBig);
  for (size_t g = 0; g < 10; ++g) {
    const KtGroupSpec spec = g < groups.size() ? groups[g] : KtGroupSpec{};
    for (size_t l = 0; l < 4; ++l) {
      r.u8At(g * 4 + l, spec.tripOn[l]).u8At(40 + g * 4 + l, spec.tripColor[l]);
      r.u16At(80 + g * 8 + l * 2, static_cast<uint16_t>(spec.tripRaw[l]));
    }
    for (size_t p = 0; p < 10; ++p) r.u16At(160 + g * 20 + p * 2, static_cast<uint16_t>(spec.positions[p]));
    if (g < groups.size()) r.textAt(360 + g * 16, spec.name, 16);
  }
  return r.bytes();
}

std::vector<uint8_t> KtGroupRecords(const std::vector<KtGroupSpec>& groups) {
  std::vector<uint8_t> out;
  for (const auto& g : groups) {
    ByteWriter r(52, Endian::kBig);
    for (size_t l = 0; l < 4; ++l) {
      r.u8At(l, g.tripOn[l]).u8At(4 + l, g.tripColor[l]).u16At(8 + l * 2, static_cast<uint16_t>(g.tripRaw[l]));
    }
    for (size_t p = 0; p < 10; ++p) r.u16At(16 + p * 2, static_cast<uint16_t>(g.positions[p]));
    r.textAt(36, g.name, 16);
    Append(out, r.bytes());
  }
  return out;
}

KtImageSpec SampleKtImage(uint8_t family, uint8_t dataKind, uint16_t version, int32_t held, int32_t ringStart) {
  const bool ktp = family == '0' || family == '1';
  const bool longVersion = version >= 17;
  KtImageSpec s;
  s.family = family;
  s.dataKind = dataKind;
  s.version = version;
  s.variant = ktp ? 'p' : '0';
  s.before60 = 1000;
  s.ringStart = held > 0 ? ringStart % held : 0;
  s.intervalsBefore100 = 2;
  s.intervalValue = 1;
  s.value192 = 0x1234;
  s.value10 = -7;
  s.extra = {11, 22, 33};
  s.channels.resize(3);
  s.channels[0].position = 0;
  s.channels[1].position = 31;
  s.channels[1].valueType = 6;
  s.channels[1].decimals = 2;
  s.channels[1].color = 2;
  s.channels[2].position = ktp ? 100 : 5;
  s.channels[2].rangeKind = 3;
  s.channels[2].expLow = -1;
  s.channels[2].expHigh = 3;
  s.channels[2].unit = "Pa";
  const int perChannel = dataKind == 1 ? 2 : 1;
  for (int32_t i = 0; i < held; ++i) {
    std::vector<int32_t> row;
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < perChannel; ++k) {
        const int32_t series = c * perChannel + k;
        // Long recordings run the second channel past the 32-bit range: it wraps (the
        // conversion is modular), as the recorder's counters do.
        row.push_back(c == 1 ? static_cast<int32_t>(-(int64_t{100000} * i + series)) : 100 * i + series);
      }
    s.rows.push_back(row);
  }
  const int32_t newest = s.before60 + held;
  KtAlarmSpec alarm;
  alarm.position = 31;
  alarm.alarmNumber = 1;
  alarm.alarmType = 3;
  alarm.occurrenceNumber = newest - held + 2;
  alarm.releaseNumber = newest - held + 4;
  alarm.release = KtTimeOf(10, 3, 4, 12, 0, 5);
  alarm.user = "ACKER";
  const bool longAlarms = ktp || longVersion;
  s.sections.push_back({uint8_t(longAlarms ? 1 : 0), 1, KtAlarmRecords({alarm}, longAlarms)});
  KtMessageSpec message;
  message.number = newest - 1;
  message.writer = "WRITER";
  message.group = 2;
  message.kind = 1;
  const KtMessageForm form = longVersion ? KtMessageForm::b68 : ktp ? KtMessageForm::b52 : KtMessageForm::b48;
  s.sections.push_back({uint8_t(longVersion ? 17 : 16), 1, KtMessageRecords({message}, form)});
  const bool longBatch = ktp || longVersion;
  auto batch = KtBatchRecord(KtBatchSpec{}, longBatch);
  s.sections.push_back({uint8_t(longBatch ? 33 : 32), 1, batch});
  KtGroupSpec group;
  group.name = "FIRST";
  group.positions[0] = 0;
  group.positions[1] = 31;
  group.tripOn = {1, 1, 0, 0};
  group.tripColor = {3, 4, 0, 0};
  group.tripRaw = {500, 2000, 0, 0};
  if (!ktp && !longVersion)
    s.sections.push_back({64, 1, KtFixedGroupBlock({group})});
  else
    s.sections.push_back({65, 2, KtGroupRecords({group, KtGroupSpec{}})});
  return s;
}

}  // namespace ost::test
