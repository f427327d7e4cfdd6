// A data document of the screens' tests, loaded from a scripted file: `dataCount` data one
// second apart from 2023-11-14 22:13:20 UTC, three channels in one display group, a file zone
// of UTC, and the family given (0x11 uses the file's own zone).
#pragma once

#include <cstdint>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost::test {

inline constexpr int64_t kDocStart = 1700000000;

struct LoadedDataDoc {
  explicit LoadedDataDoc(uint32_t family = 0x11, int32_t dataCount = 600, int channels = 3) {
    SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.intervalMs = 1000;
    shape.family = family;
    shape.firstSeconds = kDocStart;
    shape.storageTypes.assign(static_cast<size_t>(channels), 2);
    ScriptDataFile(reader, shape);
    reader.zone = _SFATimeZone{};
    reader.zoneResult = kFaOk;
    SetReaderOpener(&opener);
    doc.NewDocument();
    loaded = doc.LoadDocument(u"/data/header.nkt") == 1;
    SetReaderOpener(nullptr);
  }
  struct Opener : IReaderOpener {
    explicit Opener(CScriptedFileAccess& r) : reader(r) {}
    IFileAccess* Open(const char16_t*) override { return &reader; }
    void Close(IFileAccess*) override {}
    CScriptedFileAccess& reader;
  };
  CScriptedFileAccess reader;
  Opener opener{reader};
  CGDataDoc doc;
  bool loaded = false;
};

}  // namespace ost::test
