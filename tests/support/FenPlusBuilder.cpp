#include "tests/support/FenPlusBuilder.h"

#include <algorithm>
#include <cstring>

#include "tests/support/MarkedRecord.h"

namespace ost::test {
namespace {

using Bytes = ByteWriter;
constexpr uint8_t kMarker = kRecordMarker;

}  // namespace

FenPlusImage BuildFenPlusFile(const FenPlusFileFixture& fixture) {
  uint16_t a = 0;
  uint16_t b = 0;
  for (const FenPlusChannelFixture& c : fixture.channels) (c.dataType == 4 ? b : a)++;
  a = fixture.channels16.value_or(a);
  b = fixture.channels32.value_or(b);
  const uint16_t recordSize =
      fixture.scanRecordSize.value_or(static_cast<uint16_t>(16 + 2 * a + 4 * b + fixture.statusAreaSize));
  const int32_t scanCount = fixture.scanCount.value_or(static_cast<int32_t>(fixture.scans.size()));

  FenPlusImage image;
  image.scanRecordSize = recordSize;
  image.channels16 = a;
  image.channels32 = b;
  Bytes f = MarkedRecord(16);
  const uint8_t ident[] = {'K', 'S', 'C', kMarker, 'D', 'W'};
  std::memcpy(f.bytes().data(), ident, sizeof ident);
  f.u16At(10, fixture.version);

  image.offset[1] = 16;
  f.extendTo(16 + 64);
  f.u32At(16 + 16, fixture.firstDataNumber);
  f.u32At(16 + 20, fixture.lastDataNumber);
  f.u16At(16 + 34, fixture.recordingMode);

  image.offset[2] = 80;
  f.extendTo(80 + 128);
  for (size_t i = 0; i < 3; ++i) f.i16At(80 + 2 * i, fixture.intervalFactors[i]);
  f.u16At(80 + 32, fixture.hardwareCount);
  f.i32At(80 + 108, fixture.timeZoneOffset);
  f.u16At(80 + 112, fixture.daylightFlag);
  f.u16At(80 + 122, fixture.groupCount.value_or(static_cast<uint16_t>(fixture.groups.size())));
  f.u16At(80 + 124, fixture.placesPerGroup);

  image.offset[3] = 208;
  f.extendTo(208 + size_t{fixture.hardwareCount} * 144);

  const size_t info = 208 + size_t{fixture.hardwareCount} * 144;
  image.offset[4] = info;
  f.extendTo(info + 48);
  f.u32At(info + 4, fixture.startTime);
  f.u32At(info + 8, fixture.endTime);
  f.i32At(info + 12, scanCount);
  f.i32At(info + 24, fixture.triggerScanNumber);
  f.u16At(info + 32, recordSize);
  f.u16At(info + 34, a);
  f.u16At(info + 36, b);
  f.u16At(info + 38, fixture.alarmCount.value_or(static_cast<uint16_t>(fixture.alarms.size())));

  size_t at = info + 48;
  image.offset[5] = at;
  for (const FenPlusChannelFixture& c : fixture.channels) {
    f.extendTo(at + 48);
    f.u8At(at + 1, c.dataType);
    f.u8At(at + 2, c.decimalPlaces);
    f.i16At(at + 4, c.channelNumber);
    f.i16At(at + 6, c.channelId);
    f.i16At(at + 10, c.statusIndex);
    f.textAt(at + 12, c.unit, 6);
    f.textAt(at + 18, c.comment, 16);
    f.textAt(at + 34, c.tag, 8);
    at += 48;
  }
  image.offset[6] = at;
  for (const FenPlusAlarmFixture& alarm : fixture.alarms) {
    f.extendTo(at + 48);
    for (size_t e = 0; e < 4; ++e) f.u8At(at + 4 + e, alarm.types[e]);
    f.i32At(at + 40, alarm.channelId);
    at += 48;
  }
  image.offset[7] = at;
  for (const FenPlusGroupFixture& group : fixture.groups) {
    f.extendTo(at + 2080);
    f.textAt(at, group.name, 32);
    for (size_t p = 0; p < group.places.size() && p < 32; ++p) {
      const FenPlusPlaceFixture& place = group.places[p];
      const size_t q = at + 32 + p * 64;
      f.i16At(q + 2, place.channelId);
      f.u8At(q + 4, place.shown);
      f.u8At(q + 6, place.mark1Shown);
      f.u8At(q + 7, place.mark2Shown);
      f.f64At(q + 8, place.spanLow);
      f.f64At(q + 16, place.spanHigh);
      f.i16At(q + 24, place.markRangeLower);
      f.i16At(q + 26, place.markRangeUpper);
      f.i32At(q + 28, place.displaySettings);
      f.f64At(q + 32, place.mark1Position);
      f.f64At(q + 40, place.mark2Position);
      f.u8At(q + 48, place.displayInformation);
      f.u8At(q + 49, place.scaleValue);
    }
    at += 2080;
  }

  const size_t data = at + fixture.dataGap;
  image.offset[8] = fixture.dataOffset.value_or(static_cast<uint32_t>(data));
  f.u32At(info + 40, static_cast<uint32_t>(image.offset[8]));
  f.extendTo(data);
  for (size_t s = 0; s < fixture.scans.size(); ++s) {
    const FenPlusScanFixture& scan = fixture.scans[s];
    const size_t r = data + s * recordSize;
    f.extendTo(r + recordSize);
    f.u32At(r + 4, scan.halfSeconds);
    f.u8At(r + 12, scan.noData);
    size_t v = r + 16;
    for (size_t c = 0; c < fixture.channels.size(); ++c) {
      const int32_t value = c < scan.values.size() ? scan.values[c] : 0;
      if (fixture.channels[c].dataType == 4) {
        f.i32At(v, value);
        v += 4;
      } else {
        f.i16At(v, static_cast<int16_t>(value));
        v += 2;
      }
    }
    for (size_t i = 0; i < scan.status.size() && v + i < r + recordSize; ++i) f.u8At(v + i, scan.status[i]);
  }
  image.bytes = std::move(f.bytes());
  return image;
}

FenPlusFileFixture SampleFenPlusFixture(int scans) {
  FenPlusFileFixture fixture;
  fixture.version = 3;
  fixture.firstDataNumber = 0;
  fixture.lastDataNumber = static_cast<uint32_t>(scans > 0 ? scans - 1 : 0);
  fixture.recordingMode = 2;
  fixture.intervalFactors = {2, 3, 1};
  fixture.hardwareCount = 2;
  fixture.timeZoneOffset = -32400;
  fixture.daylightFlag = 1;
  fixture.placesPerGroup = 3;
  fixture.startTime = 3400000001u;
  fixture.endTime = fixture.startTime + static_cast<uint32_t>(scans > 0 ? (scans - 1) * 6 : 0);
  fixture.triggerScanNumber = 1;
  fixture.statusAreaSize = 3;
  fixture.channels = {
      {2, 1, 7, 101, 0, "^C", "Furnace zone", "TI-7"},
      {2, 0, 8, 102, -1, "mm", "Level", "LI-8"},
      {4, 2, 905, 205, 2, "kW", "Power math", "JI-905"},
  };
  fixture.alarms = {{{1, 2, 3, 9}, 101}, {{4, 5, 6, 0}, 205}, {{6, 6, 6, 6}, 101}};
  FenPlusPlaceFixture first{102, 1, 1, 0, -10, 90, 5, 95, 0x00FF00, 70, 10, 1, 1};
  FenPlusPlaceFixture second{205, 1, 0, 1, 0, 1000, 0, 100, 0x0000FF, 0, 250, 0, 7};
  FenPlusPlaceFixture unknown{999, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  FenPlusPlaceFixture empty;
  fixture.groups = {{"Furnace", {first, second, unknown}}, {"Spare", {empty, empty, empty}}};

  const uint8_t status0[] = {0x00, 0x01, 0x02, 0x0A, 0x00, 0x00};
  const uint8_t status2[] = {0x00, 0x00, 0x00, 0x08, 0x08, 0x00};
  for (int i = 0; i < scans; ++i) {
    FenPlusScanFixture scan;
    scan.halfSeconds = fixture.startTime + static_cast<uint32_t>(i * 6 + (i % 2));
    const int k = i % 6;
    scan.noData = k == 5 ? 1 : 0;
    int32_t zone = 200 + i;
    if (k == 2) zone = static_cast<int16_t>(0x8002);
    if (k == 3) zone = 0x7FFF;
    const int32_t power = k == 4 ? static_cast<int32_t>(0x80048004u) : 100000 + 1000 * i;
    scan.values = {zone, -5 * i, power};
    scan.status = {status0[k], 0x0F, status2[k]};
    fixture.scans.push_back(scan);
  }
  return fixture;
}

}  // namespace ost::test
