#include "fileaccess/frontend/FileFormats.h"

#include <memory>
#include <span>

#include "fileaccess/frontend/QuickHeaderReaders.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/logger/LoggerFileKind.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktFileKind.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/OlderRecorderKinds.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "fileaccess/zy/ZyFileKind.h"

namespace ost {

namespace {

// A reader made with new; null when it cannot be made (nothing is left behind when its
// constructor throws).
template <class Reader>
IFileAccess* NewReader() {
  try {
    return new Reader();
  } catch (...) {
    return nullptr;
  }
}

int32_t KtHeaderOf(const FileKindSource& f, uint32_t family, _SFAFileHeader* h) {
  return ReadKtFileHeaderQuick(f, family, h);
}
int32_t PlHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) {
  return ReadPlFileHeaderQuick(f, h, DecodePlHeader);
}
int32_t KtpHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) { return ReadKtpFileHeaderQuick(f, h); }
int32_t KtaHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) { return ReadKtaFileHeaderQuick(f, h); }
int32_t NktHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) { return ReadNktFileHeader(f, h); }
int32_t NlHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) { return ReadNlFileHeader(f, h); }
int32_t ZyHeaderOf(const FileKindSource& f, uint32_t, _SFAFileHeader* h) { return ReadZyFileHeader(f, h); }

// The header of a reader that parses a whole file's bytes, from the file detection opened: its
// bytes are read through it as the reader's Open reads them (the length taken once, a file
// that shrinks meanwhile giving what it still holds), then parsed (OpenOverBytes). Open's
// result when it fails, else GetFileHeader's; nothing is thrown.
template <class Reader>
int32_t HeaderOfBytes(const FileKindSource& f, uint32_t, _SFAFileHeader* h) {
  if (!h) return kFaBadArgument;
  try {
    // A file the source holds whole (most logger files) is parsed where it lies; a longer one
    // is read into a buffer that is not cleared first, as only the bytes read are looked at.
    const std::span<const uint8_t> held = f.HeldAt(0);
    std::unique_ptr<uint8_t[]> copy;
    std::span<const uint8_t> bytes;
    if (held.size() >= f.Size()) {
      bytes = held.first(static_cast<size_t>(f.Size()));
    } else {
      const size_t size = static_cast<size_t>(f.Size());
      copy = std::make_unique_for_overwrite<uint8_t[]>(size);
      size_t done = 0;
      while (done < size) {
        const size_t got = f.ReadAt(done, copy.get() + done, size - done);
        if (got == 0) break;
        done += got;
      }
      bytes = std::span<const uint8_t>(copy.get(), done);
    }
    // The reader goes after the bytes, so it ends first: its blocks view them instead of
    // copying them.
    Reader reader;
    const int32_t r = reader.OpenOverBytes(bytes);
    return r != kFaOk ? r : reader.GetFileHeader(h);
  } catch (...) {
    ClearRecord(*h);
    return kFaBadArgument;
  }
}

// The older recorder files before the block files; the KTA files before the Zy files, as the
// family of a file was always found; the loggers last.
constexpr SFileFormat kFormats[] = {
    {kFileKindKt, &IdentifyOlderRecorderFile, nullptr, &NewReader<CKTFileAccessAdapter>, &ReadKtFileHeaderQuick,
     &KtHeaderOf},
    {kFileKindPl, &IdentifyOlderRecorderFile, nullptr, &NewReader<CPLFileAccessAdapter>, &ReadPlFileHeaderQuick,
     &PlHeaderOf},
    {kFileKindKtp, &IdentifyOlderRecorderFile, nullptr, &NewReader<CKTPFileAccessAdapter>, &ReadKtpFileHeaderQuick,
     &KtpHeaderOf},
    {kFileKindNkt, &IdentifyNktFile, nullptr, &NewReader<CNKTFileAccess>, &ReadNktFileHeader, &NktHeaderOf},
    {kFileKindNl, &IdentifyNktFile, nullptr, &NewReader<CNLFileAccess>, &ReadNlFileHeader, &NlHeaderOf},
    {kFileKindKta, &IdentifyKtaFile, &IsReportStyleKtaFile, &NewReader<CKTAFileAccessAdapter>, &ReadKtaFileHeaderQuick,
     &KtaHeaderOf},
    {kFileKindZy, &IdentifyZyFile, nullptr, &NewReader<CZyFileAccess>, &ReadZyFileHeader, &ZyHeaderOf},
    {kFileKindFenLogger, &IdentifyLoggerFile, nullptr, &NewReader<CFENLFlieAccess>,
     &ReadHeaderThroughReader<CFENLFlieAccess>, &HeaderOfBytes<CFENLFlieAccess>},
    {kFileKindFen32Plus, &IdentifyLoggerFile, nullptr, &NewReader<CFENPLUSFileAccess>,
     &ReadHeaderThroughReader<CFENPLUSFileAccess>, &HeaderOfBytes<CFENPLUSFileAccess>},
};

using FamilyTest = bool (*)(const FileKindSource&, uint32_t&);

// Runs a family test on the file.
struct SDirectTests {
  const FileKindSource& f;
  bool operator()(FamilyTest test, uint32_t& family) const { return test(f, family); }
};

// Runs each family test on the file once, answering a test run before from what it gave (the
// tests only read the file).
class CRememberedTests {
 public:
  explicit CRememberedTests(const FileKindSource& f) : f_(f) {}
  bool operator()(FamilyTest test, uint32_t& family) {
    for (size_t i = 0; i < count_; ++i)
      if (runs_[i].test == test) {
        family = runs_[i].family;
        return runs_[i].recognised;
      }
    Run run{test, false, 0};
    run.recognised = test(f_, run.family);
    if (count_ < std::size(runs_)) runs_[count_++] = run;
    family = run.family;
    return run.recognised;
  }

 private:
  struct Run {
    FamilyTest test;
    bool recognised;
    uint32_t family;
  };
  const FileKindSource& f_;
  Run runs_[std::size(kFormats)];
  size_t count_ = 0;
};

template <class Tests>
bool KindWith(const FileKindSource& f, Tests&& run, int* kind, uint32_t* familyOut = nullptr) {
  int k = kFileKindUnknown;
  uint32_t familyFound = 0;
  bool found = false;
  FamilyTest tried = nullptr;
  for (const SFileFormat& format : kFormats) {
    if (format.recognise) {
      if (format.recognise(f)) {
        found = true;
        k = format.kind;
        break;
      }
      continue;
    }
    if (format.identify == tried) continue;
    tried = format.identify;
    uint32_t family = 0;
    if (run(format.identify, family)) {
      found = true;
      familyFound = family;
      k = FileKindOfFamilyByte(FamilyByte(family));
      break;
    }
  }
  if (kind) *kind = k;
  if (familyOut) *familyOut = familyFound;
  return found;
}

template <class Tests>
bool FamilyWith(Tests&& run, uint32_t* family) {
  FamilyTest tried = nullptr;
  for (const SFileFormat& format : kFormats) {
    if (format.identify == tried) continue;
    tried = format.identify;
    uint32_t code = 0;
    if (run(format.identify, code)) {
      if (family) *family = code;
      return true;
    }
  }
  if (family) *family = 0;
  return false;
}

bool KindOf(const FileKindSource& f, int* kind, uint32_t* familyOut = nullptr) {
  return KindWith(f, SDirectTests{f}, kind, familyOut);
}

bool FamilyOf(const FileKindSource& f, uint32_t* family) { return FamilyWith(SDirectTests{f}, family); }

}  // namespace

std::span<const SFileFormat> FileFormats() { return kFormats; }

const SFileFormat* FileFormatOfKind(int kind) {
  for (const SFileFormat& format : kFormats)
    if (format.kind == kind) return &format;
  return nullptr;
}

bool IdentifyFileKind(std::span<const uint8_t> bytes, int* kind) { return KindOf(CSpanKindSource(bytes), kind); }

bool IdentifyFileKind(const char16_t* path, int* kind) {
  CFileKindSource f;
  if (!f.Open(path)) {
    if (kind) *kind = kFileKindUnknown;
    return false;
  }
  return KindOf(f, kind);
}

bool IdentifyFileFamily(std::span<const uint8_t> bytes, uint32_t* family) {
  return FamilyOf(CSpanKindSource(bytes), family);
}

bool IdentifyFileFamily(const FileKindSource& file, uint32_t* family) { return FamilyOf(file, family); }

bool IdentifyFile(const FileKindSource& file, int* kind, uint32_t* family) { return KindOf(file, kind, family); }

SFileDetection DetectFileKindAndFamily(const FileKindSource& file) {
  SFileDetection id;
  CRememberedTests tests(file);
  id.familyFound = FamilyWith(tests, &id.family);
  // The kind's own tests are run where the reader's open catches what they throw: a kind that
  // cannot be told is none.
  try {
    id.kindFound = KindWith(file, tests, &id.kind, &id.kindFamily);
  } catch (...) {
    id.kindFound = false;
    id.kind = kFileKindUnknown;
    id.kindFamily = 0;
  }
  return id;
}

bool IdentifyFileFamily(const char16_t* path, uint32_t* family) {
  CFileKindSource f;
  if (!f.Open(path)) {
    if (family) *family = 0;
    return false;
  }
  return FamilyOf(f, family);
}

}  // namespace ost
