#include "fileaccess/frontend/FileAccessFrontEnd.h"

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/OlderRecorderHeaders.h"
#include "fileaccess/frontend/QuickHeaderReaders.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "fileaccess/zy/ZyFileAccess.h"

namespace ost {

namespace {

const SFileAccessFactoryContext kFactoryContext{};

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

CNKTFileAccess* AsNkt(IFileAccess* reader) { return dynamic_cast<CNKTFileAccess*>(reader); }

}  // namespace

IFileAccess* CreateFileAccess(const SFileAccessFactoryContext*, int kind) {
  switch (kind) {
    case kFileKindKt: return NewReader<CKTFileAccessAdapter>();
    case kFileKindPl: return NewReader<CPLFileAccessAdapter>();
    case kFileKindKtp: return NewReader<CKTPFileAccessAdapter>();
    case kFileKindKta: return NewReader<CKTAFileAccessAdapter>();
    case kFileKindNkt: return NewReader<CNKTFileAccess>();
    case kFileKindNl: return NewReader<CNLFileAccess>();
    case kFileKindZy: return NewReader<CZyFileAccess>();
    case kFileKindFenLogger: return NewReader<CFENLFlieAccess>();
    case kFileKindFen32Plus: return NewReader<CFENPLUSFileAccess>();
    default: return nullptr;
  }
}

IFileAccess* OpenFileAccess(const char16_t* path) {
  EnsureOlderRecorderLibrary();
  int kind = kFileKindUnknown;
  if (!path || !IdentifyFileKind(path, &kind) || kind == kFileKindUnknown) return nullptr;
  IFileAccess* reader = CreateFileAccess(&kFactoryContext, kind);
  if (!reader) return nullptr;
  int32_t r = kFaBadArgument;
  try {
    r = reader->Open(path);
  } catch (...) {
    r = kFaBadArgument;
  }
  if (r != kFaOk) {
    delete reader;
    return nullptr;
  }
  return reader;
}

void CloseFileAccess(IFileAccess* reader) {
  if (!reader) return;
  reader->Close();
  delete reader;
}

ISignin* GetSigninInterface(IFileAccess* reader) { return dynamic_cast<ISignin*>(reader); }

namespace {

int32_t ReadHeaderOfKind(const char16_t* path, int kind, _SFAFileHeader* header) {
  switch (kind) {
    case kFileKindKt: return ReadKtFileHeaderQuick(path, header);
    case kFileKindPl: return ReadPlFileHeaderQuick(path, header);
    case kFileKindKtp: return ReadKtpFileHeaderQuick(path, header);
    case kFileKindKta: return ReadKtaFileHeaderQuick(path, header);
    case kFileKindNkt: return ReadNktFileHeader(path, header);
    case kFileKindNl: return ReadNlFileHeader(path, header);
    case kFileKindZy: return ReadHeaderThroughReader<CZyFileAccess>(path, header);
    case kFileKindFenLogger: return ReadHeaderThroughReader<CFENLFlieAccess>(path, header);
    case kFileKindFen32Plus: return ReadHeaderThroughReader<CFENPLUSFileAccess>(path, header);
    default: return kFaBadArgument;
  }
}

}  // namespace

int32_t ReadFileHeader(const char16_t* path, _SFAFileHeader* header) {
  if (!path || !header) return kFaBadArgument;
  EnsureOlderRecorderLibrary();
  ClearRecord(*header);
  // Like OpenFileAccess, the header read throws nothing: the print service and the search call
  // it over whole folders.
  try {
    int kind = kFileKindUnknown;
    if (!IdentifyFileKind(path, &kind)) return kFaBadArgument;
    return ReadHeaderOfKind(path, kind, header);
  } catch (...) {
    ClearRecord(*header);
    return kFaBadArgument;
  }
}

int32_t GetNktInputCorrection(IFileAccess* reader, int32_t channel, SNktInputCorrection* correction) {
  CNKTFileAccess* nkt = AsNkt(reader);
  if (!nkt) return kFaNotSupported;
  if (!correction) return kFaBadArgument;
  int32_t r = nkt->GetInputCorrection(channel, &correction->on, &correction->setting, &correction->pointCount);
  for (int32_t point = 0; r == kFaOk && point < correction->pointCount && point < kNktInputCorrectionPoints; ++point)
    r = nkt->GetInputCorrectionPoint(channel, point, correction->points[point]);
  return r;
}

int32_t GetNktUnitCount(IFileAccess* reader, int32_t* count) {
  CNKTFileAccess* nkt = AsNkt(reader);
  return nkt ? nkt->GetUnitCount(count) : kFaNotSupported;
}

int32_t GetNktModuleCount(IFileAccess* reader, int32_t unit, int32_t* count) {
  CNKTFileAccess* nkt = AsNkt(reader);
  return nkt ? nkt->GetModuleCount(unit, count) : kFaNotSupported;
}

int32_t GetNktModuleInfo(IFileAccess* reader, int32_t unit, int32_t module, int32_t values[3], char16_t texts[4][40]) {
  CNKTFileAccess* nkt = AsNkt(reader);
  return nkt ? nkt->GetModuleInfo(unit, module, values, texts) : kFaNotSupported;
}

}  // namespace ost
