#include "tests/app/sample/SampleFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/document/MarkNotes.h"
#include "platform/TextCodec.h"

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

// ---- The plant sample

namespace {

constexpr int64_t kPlantStart = 1767254400;  // 2026-01-01 08:00:00 UTC
constexpr int kPlantScans = 4800;            // an hour and 20 minutes at one-second scans

// A repeatable noise in [-1, 1] for (channel, scan, t).
double Noise(int channel, int64_t scan, int t) {
  uint64_t h = static_cast<uint64_t>(scan) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(channel) * 0xBF58476D1CE4E5B9ull +
               static_cast<uint64_t>(t) * 0x94D049BB133111EBull;
  h ^= h >> 31;
  h *= 0xD6E8FEB8660F5B35ull;
  h ^= h >> 29;
  return static_cast<double>(h % 20001) / 10000.0 - 1.0;
}

// 0 before `at`, rising smoothly to 1 over `length` seconds.
double Rise(double s, double at, double length) {
  if (s <= at) return 0;
  if (s >= at + length) return 1;
  const double x = (s - at) / length;
  return x * x * (3 - 2 * x);
}

constexpr double kPi = 3.14159265358979323846;
double Wave(double s, double period, double phase = 0) { return std::sin(2 * kPi * s / period + phase); }

struct PlantChannel {
  const char* name;
  const char* tag;
  const char* unit;
  int32_t spanLow, spanHigh;  // in tenths
  uint32_t color;             // 0xRRGGBB00, dark enough to read on white
};

// In file order; four a group.
const PlantChannel kPlantChannels[] = {
    {"Drum level", "LI-101", "%", 0, 1000, 0x006E8200u},         {"Drum pressure", "PI-102", "bar", 0, 200, 0x00780000u},
    {"Steam out", "TI-103", "degC", 0, 3000, 0xB4000000u},       {"Flue gas", "TI-104", "degC", 0, 5000, 0xA8500000u},
    {"Feed water in", "TI-201", "degC", 0, 3000, 0x143CB400u},   {"Feed flow", "FI-202", "t/h", 0, 200, 0x6E28A000u},
    {"Feed pump", "XS-203", "", 0, 1, 0x78461E00u},              {"Header pressure", "PI-204", "bar", 0, 200, 0xA0007800u},
    {"Cooling in", "TI-301", "degC", 0, 600, 0x143CB400u},       {"Cooling out", "TI-302", "degC", 0, 600, 0xB4000000u},
    {"Condenser", "PI-303", "kPa", 0, 300, 0x00780000u},         {"Cooling flow", "FI-304", "m3/h", 0, 2000, 0xA8500000u},
};
constexpr int kLevel = 0, kPump = 6;
constexpr double kLevelHigh = 72, kLevelLow = 28;  // the level's trip lines, in percent

// The drum level, in percent: a slow swing of the feed control that overshoots its trips twice.
double Level(double s) { return 50 + 21 * Wave(s, 1500, -kPi / 2) + 5 * Wave(s, 4100, 1.0) + 1.2 * Wave(s, 97); }

// The feed pump runs while the level's slow swing rises (the swing without its ripple).
bool PumpRunning(int64_t scan) {
  const auto swing = [](double s) { return 21 * Wave(s, 1500, -kPi / 2) + 5 * Wave(s, 4100, 1.0); };
  const double s = static_cast<double>(scan);
  return swing(s + 1) > swing(s);
}

// The level's alarm bits at a scan (bit 0 high, bit 1 low): a trip comes on past its line and
// goes off two percent back inside it.
uint16_t LevelAlarmBits(int64_t scan) {
  static const std::vector<uint16_t> bits = [] {
    std::vector<uint16_t> b(kPlantScans);
    bool high = false, low = false;
    for (int64_t i = 0; i < kPlantScans; ++i) {
      const double level = Level(static_cast<double>(i));
      high = high ? level > kLevelHigh - 2 : level > kLevelHigh;
      low = low ? level < kLevelLow + 2 : level < kLevelLow;
      b[static_cast<size_t>(i)] = static_cast<uint16_t>((high ? 1 : 0) | (low ? 2 : 0));
    }
    return b;
  }();
  return scan >= 0 && scan < kPlantScans ? bits[static_cast<size_t>(scan)] : 0;
}

// A channel's value in engineering units at second s (t: 0 the minimum, 1 the maximum of the scan).
double PlantValue(int channel, int64_t scan, int t) {
  const double s = static_cast<double>(scan);
  const double load = 0.55 + 0.45 * Rise(s, 300, 1200) - 0.12 * Rise(s, 3300, 300) + 0.12 * Rise(s, 4200, 400);
  const double n = Noise(channel, scan, 0) * 0.6 + (t == 1 ? 0.4 : -0.4) * (0.5 + 0.5 * Noise(channel, scan, 1));
  switch (channel) {
    case 0: return Level(s) + 0.6 * n;
    case 1: return 4 + 8.5 * load + 0.4 * Wave(s, 1100) + 0.15 * n;
    case 2: return 150 + 110 * load + 4 * Wave(s, 1300, 0.5) + 1.5 * n;
    case 3: return 95 + 95 * load + 6 * Wave(s, 700, 1.2) + 2.5 * n;
    case 4: return 104 + 6 * load + 1.5 * Wave(s, 900) + 0.8 * n;
    case 5: return 3 + 9 * load + 1.8 * (PumpRunning(scan) ? 1 : -1) * Rise(s, 300, 60) + 0.3 * n;
    case 7: return 3.5 + 7.5 * load + 0.3 * Wave(s, 800, 2) + 0.12 * n;
    case 8: return 18 + 2 * Wave(s, 5400, -kPi / 2) + 0.3 * n;
    case 9: return 18 + 2 * Wave(s, 5400, -kPi / 2) + 4 + 9 * load + 0.5 * Wave(s, 600) + 0.4 * n;
    case 10: return 8 + 6 * load + 0.5 * Wave(s, 1000, 1) + 0.2 * n;
    case 11: return 60 + 90 * load + 6 * Wave(s, 1200, 0.3) + 2 * n;
    default: return 0;
  }
}

SNKTTime PlantTime(int64_t scan) { return At(kPlantStart + scan, 0); }

MessageSpec PlantMessage(int64_t scan, const std::string& text, int64_t groups = -1, const std::string& user = "") {
  MessageSpec m;
  m.time = PlantTime(scan);
  m.time2 = m.time;
  m.groupMask = groups;
  m.positions = {SNKTDataPos{1, scan}, SNKTDataPos{2, 0}};
  m.text = text;
  m.user = user;
  m.kind = 1;
  m.cause = 1;
  return m;
}

void SetText(char16_t* field, size_t units, const std::string& text) {
  const std::u16string t = Utf8ToUtf16(text);
  const size_t n = std::min(units - 1, t.size());
  std::copy_n(t.begin(), n, field);
  field[n] = 0;
}

// A host for the document the sample's settings are saved from.
class CSampleHost : public IHostDocument {
 public:
  CString GetPathName() const override { return path_; }
  void SetPathName(const CString& path, bool) override { path_ = path; }
  void SetModifiedFlag(bool) override {}
  bool IsModified() const override { return false; }
  bool DoSave(const char16_t*) override { return true; }

 private:
  CString path_;
};

}  // namespace

NktFileSpec PlantSampleFile() {
  NktFileSpec s = RealisticNktFile(true, false);
  const NktChannelSpec model = s.channels[0];
  s.channels.clear();
  for (int i = 0; i < 12; ++i) {
    const PlantChannel& p = kPlantChannels[i];
    NktChannelSpec c = model;
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = i == kPump ? 0 : 2;  // the pump's on/off state is its status words' sign bit
    c.decimals = i == kPump ? 0 : 1;
    c.unit = p.unit;
    c.comment = p.name;
    c.tag = p.tag;
    c.disp.span1 = p.spanLow;
    c.disp.span2 = p.spanHigh;
    c.disp.zoneStart = 0;
    c.disp.zoneEnd = 100;
    c.disp.color = p.color;
    c.disp.groupFlag = 1;
    c.disp.channelByte = 0;
    c.disp.text1 = i == kPump ? "STOP" : "";
    c.disp.text2 = i == kPump ? "RUN" : "";
    s.channels.push_back(c);
  }
  std::vector<NktGroupSpec> groups = *s.groups;
  NktGroupSpec base = groups[0];
  groups.clear();
  const char* groupNames[] = {"Boiler", "Feed", "Cooling"};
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
  s.data.flags = 0;
  s.data.interval = 1000;
  s.data.scans = kPlantScans;
  s.data.firstNumber = 0;
  s.data.firstTime = PlantTime(0);
  s.data.lastTime = PlantTime(kPlantScans - 1);
  s.data.refIndex = 0;
  s.timeChanges = std::vector<TimeChangeSpec>{};
  s.batch.reset();
  s.bias = 0;  // the recorder keeps UTC
  s.standard = {};
  s.daylight = {};
  s.sampleValue = [](int position, int64_t scan, int t) -> uint64_t {
    const double v = std::round(PlantValue(position, scan, t) * 10);
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32000.0, 32000.0)));
  };
  // Bit 0 and bit 1: the level's high and low alarms; the sign bit: the pump runs.
  s.sampleStatus = [](int position, int64_t scan, int) -> uint16_t {
    if (position == kPump) return PumpRunning(scan) ? 0x8000 : 0;
    if (position != kLevel) return 0;
    return LevelAlarmBits(scan);
  };

  // The level's alarms, each where it crosses a trip line: on going past, off coming back.
  std::vector<AlarmRecordSpec> alarms;
  for (int64_t scan = 0; scan < kPlantScans; ++scan) {
    const uint16_t before = scan == 0 ? 0 : LevelAlarmBits(scan - 1), now = LevelAlarmBits(scan);
    for (uint8_t bit = 0; bit < 2; ++bit) {
      if (((before ^ now) >> bit & 1) == 0) continue;
      AlarmRecordSpec a;
      a.time = PlantTime(scan);
      a.positions = {SNKTDataPos{1, scan}, SNKTDataPos{2, 0}};
      a.key = {1, static_cast<uint16_t>(kLevel + 1)};
      a.number = static_cast<uint8_t>(bit + 1);
      a.state = (now >> bit & 1) ? 1 : 0;  // the file's codes: 1 on, 0 off
      a.type = static_cast<uint8_t>(bit + 1);  // 1 high, 2 low
      alarms.push_back(a);
    }
  }
  s.alarms = alarms;

  // Marks with texts (the operators' messages), and one camera picture.
  s.marks->messages = {PlantMessage(720, "Burner lit"), PlantMessage(1560, "Full load"),
                       PlantMessage(3300, "Soot blowing"), PlantMessage(4200, "Full load")};
  s.topMessages = {PlantMessage(2400, "Shift change", -1, "operator")};
  ImageSpec image = s.marks->images.at(0);
  image.head = PlantMessage(2100, "", -1, "camera");
  image.head.byte98 = 9;
  image.head.byte100 = 11;
  image.positions2 = {SNKTDataPos{1, 2100}, SNKTDataPos{2, 0}};
  image.positions3 = {SNKTDataPos{2, 0}, SNKTDataPos{1, 2100}};
  // The document shows and prints an image mark's second payload; the file format calls the
  // first the image data. Both hold the picture.
  image.payload1 = kPicture;
  image.payload2 = kPicture;
  s.marks->images = {image};
  s.log.reset();
  s.signInfo.reset();
  s.signatures.clear();
  return s;
}

bool WritePlantSample(const std::string& path, std::string& why) {
  const std::vector<uint8_t> bytes = BuildNktFile(PlantSampleFile());
  {
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
      why = "cannot write " + path;
      return false;
    }
  }
  // The display work a user would keep beside it, saved by the viewer's own document: the
  // whole recording at 20 minutes a division, the level's trip lines, a mark note and a range
  // comment.
  CSampleHost host;
  auto doc = std::make_unique<CGDataDoc>(nullptr, 0, &host);
  doc->NewDocument();
  const std::u16string path16 = Utf8ToUtf16(path);
  if (doc->LoadDocument(path16.c_str()) != 1) {
    why = "cannot open " + path;
    return false;
  }
  doc->GetDisplayParams().GetTimeAxisParam().SetGridIntervalIndex(14);
  doc->GetDisplayParams().GetYAxisParam().SetChannelNameMode(2);  // the channels' names
  doc->GetDisplayParams().SetShowAlarm(1);
  if (CGGroupDataManager* groups = doc->GetGroupDataManager()) {
    for (int g = 0; g < 3; ++g) {
      CGZRGroupData* group = groups->GetGroup(g);
      if (group) group->SetYAxisAreaWidth(240);  // room for the four value axes
      for (int place = 0; group && place < 4; ++place) {
        CGKtChannelSetting* setting = group->GetChannelSetting(place);
        if (!setting) continue;
        const bool level = g == 0 && place == kLevel;
        const int32_t types[4] = {level ? 1 : 0, level ? 2 : 0, 0, 0};
        const double values[4] = {level ? kLevelHigh : 0, level ? kLevelLow : 0, 0, 0};
        const uint32_t colours[4] = {0x020000D0u, 0x02D07000u, 0, 0};
        setting->SetAlarmMarks(4, types, values, colours);
        setting->SetLogDisplay(0);
        // Each place titled with its channel's name.
        setting->SetAttributeF(1);
        setting->SetCommentText(CString(Utf8ToUtf16(kPlantChannels[g * 4 + place].name).c_str()).c_str());
      }
    }
  }
  SMarkNoteRecord note;
  note.dataNumber = 1500;
  note.verticalPosition = 0.8;
  SetText(note.title, kNoteTitleUnits, "Steam valve");
  SetText(note.comment, kNoteCommentUnits, "Main steam valve opened to 80 %");
  doc->GetMarkNoteManager().AddNote(0, note, 1);
  SRangeCommentRecord comment;
  comment.start = 300;
  comment.end = 1200;
  comment.verticalPosition = 0.15;
  SetText(comment.text, kNgRangeCommentTextUnits, "Start-up");
  doc->GetRangeCommentManager().AddRangeComment(0, comment);
  if (doc->SaveSettingsFile(path16.c_str()) != 1) {
    why = "cannot write the settings of " + path;
    return false;
  }
  return true;
}

}  // namespace ost::test
