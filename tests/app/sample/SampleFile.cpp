#include "tests/app/sample/SampleFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ost::test {
namespace {

// A 32 x 24 picture (sky over grass) in PNG: the sample's image marks show and print it.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x18, 0x08, 0x02, 0x00, 0x00, 0x00, 0x14, 0x31, 0x68,
    0x63, 0x00, 0x00, 0x00, 0x29, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x70, 0x6B, 0xDA, 0x42,
    0x53, 0xC4, 0x30, 0x6A, 0xC1, 0xA8, 0x05, 0xA3, 0x16, 0x8C, 0x5A, 0x30, 0x6A, 0xC1, 0x90, 0xB0,
    0x20, 0x6A, 0x9A, 0x1B, 0x4D, 0xD1, 0xA8, 0x05, 0xA3, 0x16, 0x0C, 0x01, 0x0B, 0x00, 0xC2, 0x93,
    0x2E, 0x3D, 0xC5, 0xA7, 0x43, 0x5F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
    0x60, 0x82};

SNKTTime At(int64_t seconds, int32_t ms) {
  SNKTTime t;
  t.seconds = seconds;
  t.milliseconds = ms;
  return t;
}

}  // namespace

NktFileSpec SampleDisplayFile() {
  NktFileSpec s = RealisticNktFile(true, false);
  const char* names[] = {"Boiler inlet", "Boiler outlet", "Steam drum", "Feed water", "Flue gas",   "Stack",
                         "Pump A",       "Pump B",        "Header",     "Condenser",  "Cooling in", "Cooling out"};
  const char* units[] = {"degC", "degC", "kPa", "degC", "degC", "degC", "kPa", "kPa", "kPa", "degC", "degC", "degC"};
  const NktChannelSpec model = s.channels[0];
  s.channels.clear();
  for (int i = 0; i < 12; ++i) {
    NktChannelSpec c = model;
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = 2;
    c.decimals = 1;
    c.unit = units[i];
    c.comment = names[i];
    c.tag = "TI-" + std::to_string(101 + i);
    c.disp.span1 = -1000;
    c.disp.span2 = 1500;
    c.disp.color = 0x10204000u + static_cast<uint32_t>(i) * 0x00150A00u;
    c.disp.groupFlag = 1;
    s.channels.push_back(c);
  }
  std::vector<NktGroupSpec> groups = *s.groups;
  NktGroupSpec base = groups[0];
  groups.clear();
  const char* groupNames[] = {"Boiler", "Pumps", "Cooling"};
  for (int g = 0; g < 3; ++g) {
    NktGroupSpec group = base;
    group.info.number = static_cast<uint16_t>(g + 1);
    group.info.name = groupNames[g];
    group.places.clear();
    for (int p = 0; p < 4; ++p) group.places.push_back({1, static_cast<uint16_t>(g * 4 + p + 1)});
    groups.push_back(group);
  }
  s.groups = groups;
  s.data.kind = kNktMinMaxDataKind;
  s.data.interval = 1000;
  s.data.scans = 3600;
  s.data.firstTime = At(1767225600, 0);  // 2026-01-01 00:00:00 UTC
  s.data.lastTime = At(1767225600 + 3599, 0);
  s.data.refIndex = 0;
  s.timeChanges = std::vector<TimeChangeSpec>{};
  s.batch.reset();
  // Alarms and marks keep the builder's positions (data numbers near the start), at the hour's
  // times.
  for (auto& a : *s.alarms) a.time.seconds = a.time.seconds - 1700000000 + 1767225600;
  if (s.alarms) (*s.alarms)[2].key = {1, 4};
  for (auto& m : s.marks->messages) m.time.seconds = m.time.seconds - 1700000000 + 1767225600;
  for (auto& image : s.marks->images) {
    image.head.time.seconds = image.head.time.seconds - 1700000000 + 1767225600;
    // The document shows and prints an image mark's second payload; the file format calls the
    // first the image data. Both hold the picture.
    image.payload1 = kPicture;
    image.payload2 = kPicture;
  }
  return s;
}

}  // namespace ost::test
