// Loads mutated settings files and superimposed-display files. The first byte chooses how the
// rest is read: 0 as a whole file of both kinds; 1 as patches over one of the builder's
// settings files (current kinds, link files, templates, each older version with its lists, an
// older products' link file), which are too large to mutate whole; 2 as patches over one of
// the builder's ".OVD" files. A file that loads must save and load again, and is applied to a
// document holding a data file (groups, places, windows), which then stores itself again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "model/document/DataDoc.h"
#include "settings/DualSettingFile.h"
#include "settings/SettingFile.h"
#include "tests/support/FuzzInputFile.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/SettingsFileBuilder.h"

namespace {

using namespace ost;
using namespace ost::test;

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Lists(uint32_t markSize, bool comments) {
  VktMarkSpec mark;
  mark.firstText = u"mark";
  std::vector<uint8_t> marks = markSize == 312   ? VktMarkEntry(mark)
                               : markSize == 304 ? VktMarkRecord304(mark)
                                                 : std::vector<uint8_t>(markSize, 0x11);
  auto out = Join({marks, VktMarkNoteEntry(1, 2, 3)});
  if (comments) out = Join({out, VktRangeCommentEntry(0, 1, 2, 3, u"c")});
  return Join({out, VktImageMarkEntry(1, 2, 3)});
}

const std::vector<std::vector<uint8_t>>& SettingBases() {
  static const std::vector<std::vector<uint8_t>> bases = [] {
    std::vector<std::vector<uint8_t>> b;
    ByteWriter record = DefaultVktRecord();
    record.i32At(8, 1), record.i32At(12, 1), record.i32At(16, 1), record.i32At(20, 1);
    b.push_back(Join({VktHeader({.kind = 1}), record.bytes(), Lists(312, true)}));
    b.push_back(Join({VktHeader({.kind = 17}), VktLinkHeader({1, 2, u"first.nkt"}), record.bytes(), Lists(312, true)}));
    b.push_back(Join({VktHeader({.kind = 256}), DefaultVktRecord().bytes()}));
    for (uint32_t format : OlderVktFormats()) {
      const bool comments = format >= 0x02030100;
      b.push_back(Join({VktHeader({.kind = 2, .formatWord = format}), BuildOlderVktRecord(format, 1, 1, 1, 1).older,
                        Lists(OlderVktMarkSize(format), comments)}));
    }
    b.push_back(Join({OlderHeader({.kindText = "Link Display Settings File", .formatWord = 0x01000003, .kind = 17}),
                      OlderLinkHeader("old.kt", 1, 1, 0x01030100), BuildOlderVktRecord(0x01030100, 1, 1, 1).older,
                      Lists(232, false)}));
    return b;
  }();
  return bases;
}

const std::vector<std::vector<uint8_t>>& DualBases() {
  static const std::vector<std::vector<uint8_t>> bases = [] {
    std::vector<std::vector<uint8_t>> b;
    for (uint32_t format : {0x03040100u, 0x03020100u, 0x03010100u}) {
      OvdSpec spec;
      spec.formatWord = format;
      spec.base = {u"/data/", 3, 1, {u"a.nkt"}, {}};
      spec.superimposed = {u"C:\\x\\", 4, 0, {u"b.nl", u"c.nl"}, {}};
      b.push_back(OvdFile(spec));
    }
    return b;
  }();
  return bases;
}

// Applies patches {uint32 offset, uint8 length, bytes} read from `in`; a first uint32 other
// than 0 cuts the file to that length (modulo its size).
std::vector<uint8_t> Patched(const std::vector<uint8_t>& base, const uint8_t* in, size_t n) {
  std::vector<uint8_t> out = base;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, in + at, 4);
    return v;
  };
  size_t at = 0;
  uint32_t cut = 0;
  if (n >= 4) {
    cut = u32(0);
    at = 4;
  }
  while (at + 5 <= n) {
    const size_t offset = u32(at) % out.size();
    const size_t length = std::min<size_t>(in[at + 4], n - at - 5);
    at += 5;
    for (size_t i = 0; i < length && offset + i < out.size(); ++i) out[offset + i] = in[at + i];
    at += length;
  }
  if (cut) out.resize(cut % out.size());
  return out;
}

// A document of the first recorder seed that opens with channels and groups; null when none.
CGDataDoc* SettingsDocument() {
  static CGDataDoc* doc = [] {
    static const FuzzInputFile input("settings_document");
    for (const std::vector<uint8_t>& seed : NktReaderSeeds()) {
      if (!input.Write(seed.data(), seed.size())) break;
      auto* d = new CGDataDoc;
      d->NewDocument();
      if (d->OpenFile(input.Wide()) && d->GetGroupDataManager() && d->GetSourceChannelCount() > 0) return d;
      delete d;
    }
    return static_cast<CGDataDoc*>(nullptr);
  }();
  return doc;
}

// The objects are kept from one input to the next (a load into an object that held another
// file is a use of its own), which also spares building two default records per input.
void LoadSettings(std::span<const uint8_t> bytes) {
  static CSettingFile file;
  static CSettingFile again;
  if (file.LoadBytes(bytes) != kSettingLoadDone) return;
  if (again.LoadBytes(file.SaveBytes(file.Kind())) != kSettingLoadDone) __builtin_trap();
  if (CGDataDoc* doc = SettingsDocument()) {
    doc->ApplyDisplaySettings(file, true);
    doc->FillSettingsFile(again, true);
  }
}

void LoadDual(std::span<const uint8_t> bytes) {
  CDualSettingFile file;
  if (file.LoadBytes(bytes) != kSettingLoadDone) return;
  CDualSettingFile again;
  if (again.LoadBytes(file.SaveBytes()) != kSettingLoadDone) __builtin_trap();
}

}  // namespace

// The bases take seconds to build under the sanitizers: they are built before the first input,
// so that their cost never counts against one input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SettingBases();
  DualBases();
  SettingsDocument();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0] % 3;
  if (mode == 0) {
    const std::span<const uint8_t> rest(data + 1, size - 1);
    LoadSettings(rest);
    LoadDual(rest);
  } else if (mode == 1) {
    const auto& bases = SettingBases();
    LoadSettings(Patched(bases[data[1] % bases.size()], data + 2, size - 2));
  } else {
    const auto& bases = DualBases();
    LoadDual(Patched(bases[data[1] % bases.size()], data + 2, size - 2));
  }
  return 0;
}
