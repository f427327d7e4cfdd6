#include "tests/support/FenLoggerBuilder.h"

#include <algorithm>
#include <cstring>

#include "tests/support/MarkedRecord.h"

namespace ost::test {
namespace {

using Body = ByteWriter;
constexpr uint8_t kMarker = kRecordMarker;

std::vector<uint8_t> TagBody(const FenLogFileFixture& fixture) {
  Body body = MarkedRecord(8);
  body.i16At(0, fixture.tagCount.value_or(static_cast<int16_t>(fixture.tags.size())));
  body.u32At(4, fixture.tagRecordSize);
  size_t at = 8;
  for (const FenLogTagFixture& tag : fixture.tags) {
    body.extendTo(at + fixture.tagRecordSize);
    body.i16At(at + 0, tag.number);
    body.i16At(at + 2, tag.channelIndex);
    body.i16At(at + 4, tag.inUse);
    body.textAt(at + 12, tag.comment, 18);
    body.textAt(at + 30, tag.text, 18);
    at += fixture.tagRecordSize;
  }
  return body.bytes();
}

std::vector<uint8_t> LogBody(const FenLogFileFixture& fixture) {
  Body body = MarkedRecord(140 + 8 * 88);
  if (fixture.version >= 8) {
    body.f64At(88, fixture.intervalSeconds);
    body.i32At(96, fixture.startSeconds);
    body.f64At(104, fixture.startFraction);
  }
  if (fixture.version >= 9) body.i32At(132, fixture.tickDivisor);
  if (fixture.version >= 11) {
    body.i32At(136, fixture.commentCount.value_or(static_cast<int32_t>(fixture.comments.size())));
    for (size_t i = 0; i < 8; ++i) {
      const size_t at = 140 + i * 88;
      body.zerosAt(at, 88);
      if (i < fixture.comments.size()) {
        body.textAt(at, fixture.comments[i].first, 20);
        body.textAt(at + 20, fixture.comments[i].second, 68);
      }
    }
  }
  return body.bytes();
}

void Place(Body& body, size_t at, const FenLogPlaceFixture& p, uint16_t version) {
  body.i16At(at + 0, p.tagNumber);
  body.i16At(at + 2, p.second);
  body.i16At(at + 6, p.value6);
  body.i16At(at + 24, p.mark1Shown);
  body.i16At(at + 26, p.mark2Shown);
  body.i32At(at + 36, p.displaySettings);
  body.i16At(at + 40, p.scaleValue);
  body.i16At(at + 42, p.displayInformation);
  body.i16At(at + 46, p.twoValued);
  if (version >= 8) {
    body.f64At(at + 48, p.spanLow);
    body.f64At(at + 56, p.spanHigh);
    body.i32At(at + 64, p.markRangeLower);
    body.i32At(at + 68, p.markRangeUpper);
    body.f64At(at + 72, p.mark1Position);
    body.f64At(at + 80, p.mark2Position);
  } else {
    body.f32At(at + 8, static_cast<float>(p.spanLow));
    body.f32At(at + 12, static_cast<float>(p.spanHigh));
    body.f32At(at + 16, static_cast<float>(p.markRangeLower));
    body.f32At(at + 20, static_cast<float>(p.markRangeUpper));
    body.f32At(at + 28, static_cast<float>(p.mark1Position));
    body.f32At(at + 32, static_cast<float>(p.mark2Position));
  }
}

std::vector<uint8_t> DisplayBody(const FenLogFileFixture& fixture) {
  Body body = MarkedRecord(12);
  body.i16At(4, fixture.groupCount.value_or(static_cast<int16_t>(fixture.groups.size())));
  body.u32At(8, fixture.groupFixedSize);
  size_t at = 12;
  for (const FenLogGroupFixture& group : fixture.groups) {
    body.extendTo(at + fixture.groupFixedSize);
    body.textAt(at, group.name, 18);
    body.i16At(at + 18, static_cast<int16_t>(group.places.size()));
    body.i32At(at + 24, fixture.placeSize);
    at += fixture.groupFixedSize;
    for (const FenLogPlaceFixture& p : group.places) {
      body.extendTo(at + static_cast<size_t>(fixture.placeSize));
      Place(body, at, p, fixture.version);
      at += static_cast<size_t>(fixture.placeSize);
    }
  }
  return body.bytes();
}

struct ScanLayout {
  uint16_t recordSize = 0;
  uint16_t valuesOffset = 8;
  uint16_t statusOffset = 0;
  std::vector<uint16_t> valueOffsets;
};

ScanLayout LayOutScans(const FenLogFileFixture& fixture) {
  ScanLayout layout;
  uint16_t values = 0;
  for (const FenLogChannelFixture& c : fixture.channels) {
    layout.valueOffsets.push_back(values);
    values = static_cast<uint16_t>(values + FenLogValueWidth(c.storageType));
  }
  layout.statusOffset = static_cast<uint16_t>(layout.valuesOffset + values);
  layout.recordSize =
      fixture.scanRecordSize.value_or(static_cast<uint16_t>(layout.statusOffset + 2 * fixture.channels.size()));
  return layout;
}

std::vector<uint8_t> DataHeaderBody(const FenLogFileFixture& fixture, const ScanLayout& layout) {
  Body body = MarkedRecord(104);
  std::memcpy(body.bytes().data(), fixture.recordingStart.data(), 16);
  body.i32At(20, fixture.recordingValue);
  body.i32At(28, fixture.firstScanNumber);
  body.i32At(36, fixture.triggerScanNumber);
  if (fixture.version < 8) body.i32At(48, fixture.headerIntervalSeconds);
  body.i32At(56, fixture.scanCount.value_or(static_cast<int32_t>(fixture.scans.size())));
  body.i32At(60, fixture.dataCount);
  body.i16At(76, fixture.channelCount.value_or(static_cast<int16_t>(fixture.channels.size())));
  body.u32At(80, fixture.channelFixedSize);
  body.u16At(84, layout.recordSize);
  body.u16At(90, layout.valuesOffset);
  body.u16At(92, layout.statusOffset);
  body.u16At(94, fixture.timeOffset.value_or(0));
  body.u16At(96, fixture.timeSize);
  size_t at = 104;
  for (size_t i = 0; i < fixture.channels.size(); ++i) {
    const FenLogChannelFixture& c = fixture.channels[i];
    const int16_t items = fixture.alarmItemCount.value_or(static_cast<int16_t>(c.alarmTypes.size()));
    body.extendTo(at + fixture.channelFixedSize);
    body.i16At(at + 2, c.storageType);
    body.i16At(at + 4, c.decimalPlaces);
    body.i16At(at + 6, c.value6);
    if (fixture.version < 8) {
      body.i32At(at + 8, static_cast<int32_t>(c.spanLow));
      body.i32At(at + 12, static_cast<int32_t>(c.spanHigh));
    }
    body.textAt(at + 52, c.unit, 18);
    body.textAt(at + 70, c.text, 18);
    body.u16At(at + 106, c.valueOffset.value_or(layout.valueOffsets[i]));
    body.u16At(at + 108, c.statusOffset.value_or(static_cast<uint16_t>(2 * i)));
    body.u16At(at + 110, c.valueSize.value_or(FenLogValueWidth(c.storageType)));
    body.i16At(at + 116, items);
    body.i32At(at + 120, fixture.alarmItemSize);
    if (fixture.version >= 8) {
      body.f64At(at + 128, c.spanLow);
      body.f64At(at + 136, c.spanHigh);
    }
    if (fixture.version >= 11) {
      body.u16At(at + 144, c.logarithmic ? 0x0200 : 0x0001);
      body.f64At(at + 152, c.logSpanLow);
      body.f64At(at + 160, c.logSpanHigh);
      body.f64At(at + 168, c.lowerExponent);
    }
    at += fixture.channelFixedSize;
    for (size_t e = 0; e < c.alarmTypes.size(); ++e) {
      body.extendTo(at + static_cast<size_t>(fixture.alarmItemSize));
      body.i16At(at, c.alarmTypes[e]);
      at += static_cast<size_t>(fixture.alarmItemSize);
    }
  }
  return body.bytes();
}

std::vector<uint8_t> DataBody(const FenLogFileFixture& fixture, const ScanLayout& layout) {
  Body body = MarkedRecord(0);
  const size_t timeAt = fixture.timeOffset.value_or(0);
  for (size_t s = 0; s < fixture.scans.size(); ++s) {
    const FenLogScanFixture& scan = fixture.scans[s];
    const size_t at = s * layout.recordSize;
    body.extendTo(at + layout.recordSize);
    body.i32At(at + timeAt, scan.seconds);
    if (fixture.version >= 9)
      body.i32At(at + timeAt + 4, scan.ticks);
    else
      body.i16At(at + timeAt + 4, static_cast<int16_t>(scan.ticks));
    for (size_t c = 0; c < fixture.channels.size(); ++c) {
      const size_t v = at + layout.valuesOffset + layout.valueOffsets[c];
      const int32_t value = c < scan.values.size() ? scan.values[c] : 0;
      if (FenLogValueWidth(fixture.channels[c].storageType) == 2)
        body.i16At(v, static_cast<int16_t>(value));
      else
        body.i32At(v, value);
      body.u16At(at + layout.statusOffset + 2 * c, c < scan.status.size() ? scan.status[c] : 0);
    }
  }
  body.bytes().resize(fixture.scans.size() * layout.recordSize, kMarker);
  return body.bytes();
}

}  // namespace

size_t FenLogImage::DirectoryOffsetField(int id) {
  const int slot = id <= 4 ? id - 1 : id;
  return 144 + 4 * static_cast<size_t>(slot);
}

size_t FenLogImage::DirectorySizeField(int id) { return DirectoryOffsetField(id) + 32; }

FenLogImage BuildFenLogFile(const FenLogFileFixture& fixture) {
  const ScanLayout layout = LayOutScans(fixture);
  std::array<std::vector<uint8_t>, 8> bodies;
  bodies[1] = {1, 0, kMarker, kMarker, 48, 0, 0, 0};
  bodies[1].resize(8 + 48, kMarker);
  bodies[2] = TagBody(fixture);
  bodies[3] = std::vector<uint8_t>(16, kMarker);
  bodies[4] = LogBody(fixture);
  bodies[5] = DisplayBody(fixture);
  bodies[6] = DataHeaderBody(fixture, layout);
  bodies[7] = DataBody(fixture, layout);

  FenLogImage image;
  image.scanRecordSize = layout.recordSize;
  image.valuesOffset = layout.valuesOffset;
  image.statusOffset = layout.statusOffset;
  Body file = MarkedRecord(144 + 64);
  const uint8_t ident[] = {'K', 'S', 'C', kMarker, 'E', 'L', kMarker, kMarker, 1};
  std::memcpy(file.bytes().data(), ident, sizeof ident);
  file.u16At(10, fixture.version);
  // Slot 4 is never read: it points far outside the file.
  file.u32At(144 + 4 * 4, 0xFFFFFFF0u);
  file.u32At(144 + 32 + 4 * 4, 0xFFFFFFF0u);
  for (int id = 7; id >= 1; --id) {
    image.offset[id] = static_cast<uint32_t>(file.size());
    image.size[id] = static_cast<uint32_t>(bodies[id].size());
    file.u32At(FenLogImage::DirectoryOffsetField(id), image.offset[id]);
    file.u32At(FenLogImage::DirectorySizeField(id), image.size[id]);
    file.bytes(bodies[id]);
  }
  image.bytes = std::move(file.bytes());
  return image;
}

FenLogFileFixture SampleFenLogFixture(uint16_t version, int scans) {
  FenLogFileFixture fixture;
  fixture.version = version;
  fixture.intervalSeconds = 2.5;
  fixture.headerIntervalSeconds = 3;
  fixture.startSeconds = 1700000000;
  fixture.startFraction = 0.25;
  fixture.tickDivisor = 100;
  fixture.recordingValue = 41;
  fixture.firstScanNumber = 0;
  fixture.triggerScanNumber = 2;
  fixture.dataCount = scans;
  for (int i = 0; i < 16; ++i) fixture.recordingStart[static_cast<size_t>(i)] = static_cast<uint8_t>(0x10 + i);
  fixture.comments = {{"Batch", "Line 3 start-up"}, {"", ""}, {"Operator", "Shift B"}};

  FenLogChannelFixture temp;
  temp.storageType = 2;
  temp.decimalPlaces = 1;
  temp.value6 = 7;
  temp.spanLow = 0;
  temp.spanHigh = 1000;
  temp.unit = "^C";
  temp.text = "TEMP";
  temp.alarmTypes = {1, 3, 5, 21};
  FenLogChannelFixture pressure;
  pressure.storageType = 3;
  pressure.decimalPlaces = 2;
  pressure.value6 = 9;
  pressure.spanLow = -500;
  pressure.spanHigh = 500;
  pressure.unit = "kPa";
  pressure.text = "";
  pressure.alarmTypes = {2, 4, 6, 0};
  FenLogChannelFixture flow;
  flow.storageType = 4;
  flow.decimalPlaces = 0;
  flow.value6 = 3;
  flow.spanLow = 1;
  flow.spanHigh = 10000;
  flow.unit = "m3/h";
  flow.text = "FLOW";
  flow.logarithmic = true;
  flow.logSpanLow = 1;
  flow.logSpanHigh = 10000;
  flow.lowerExponent = 0;
  flow.alarmTypes = {7, 8, 30, 99};
  fixture.channels = {temp, pressure, flow};

  fixture.tags = {
      {0, 1, 1, "Pressure", "PT-1"}, {1, 0, 0, "Spare", "OLD"}, {2, -1, 1, "Marker", "MK"},
      {3, 0, 1, "Temperature", ""},  {4, 2, 1, "Flow", "FT-9"},
  };

  FenLogPlaceFixture a{3, 0, 1, 0, 1000, 10, 90, 1, 0, 800, 200, 0x00FF00, 1, 1, 1};
  FenLogPlaceFixture b{4, 0, 1, 1, 10000, 0, 100, 0, 1, 5000, 100, 0x0000FF, 0, 0, 7};
  FenLogPlaceFixture marker{2, 0, 1, 0, 50, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0};
  FenLogPlaceFixture empty;
  fixture.groups = {{"Group A", {a, b, empty}}, {"Group B", {marker, empty}}, {"Idle", {empty, empty}}};

  const uint16_t status0[] = {0x0000, 0x0001, 0x0005, 0x0A04, 0x0000, 0x0300};
  const uint16_t status1[] = {0x0000, 0x0000, 0x0008, 0x0008, 0x0000, 0x0000};
  const uint16_t status2[] = {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0002};
  for (int i = 0; i < scans; ++i) {
    FenLogScanFixture scan;
    scan.seconds = 1700000000 + i * 2;
    scan.ticks = version >= 9 ? (i * 37) % 100 : (i % 2);
    const int k = i % 6;
    int32_t temperature = 100 + 3 * i;
    if (k == 2) temperature = 0x7FFF;
    if (k == 3) temperature = static_cast<int16_t>(0x8004);
    const int32_t pressureValue = k == 4 ? static_cast<int32_t>(0x80028002u) : -1000 * i;
    scan.values = {temperature, pressureValue, 1000 * i};
    scan.status = {status0[k], status1[k], status2[k]};
    fixture.scans.push_back(scan);
  }
  return fixture;
}

}  // namespace ost::test
