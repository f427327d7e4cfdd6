#include "fileaccess/frontend/InformationOpen.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "foundation/ByteView.h"

namespace ost {

namespace {

// The kind words of the plain and the secured KTA files, at byte 8.
constexpr uint32_t kKtaPlainKind = 0x03000001;
constexpr uint32_t kKtaSecuredKind = 0x03000002;

// The bytes of the whole file as the source holds or reads them (the length taken once; a file
// that shrinks meanwhile gives what it still holds). `copy` holds them when the source does not.
std::span<const uint8_t> WholeFile(const FileKindSource& file, std::vector<uint8_t>& copy) {
  const std::span<const uint8_t> held = file.HeldAt(0);
  if (held.size() >= file.Size()) return held.first(static_cast<size_t>(file.Size()));
  copy.resize(static_cast<size_t>(file.Size()));
  size_t done = 0;
  while (done < copy.size()) {
    const size_t got = file.ReadAt(done, copy.data() + done, copy.size() - done);
    if (got == 0) break;
    done += got;
  }
  copy.resize(done);
  return copy;
}

// The first `n` bytes of the file (fewer when it is shorter), as a vector the KTA reader takes.
std::vector<uint8_t> Prefix(const FileKindSource& file, uint64_t n) {
  const size_t want = static_cast<size_t>(std::min(n, file.Size()));
  const std::span<const uint8_t> held = file.HeldAt(0);
  // Bytes the open already holds are copied as they are, without clearing a buffer first.
  if (held.size() >= want) return std::vector<uint8_t>(held.begin(), held.begin() + static_cast<ptrdiff_t>(want));
  std::vector<uint8_t> bytes(want);
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t got = file.ReadAt(done, bytes.data() + done, bytes.size() - done);
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

// A block file through its reader's information read over the one open.
template <class Reader>
int32_t OpenBlocks(const FileKindSource& file, std::unique_ptr<IFileAccess>& out) {
  auto reader = std::make_unique<Reader>();
  CSourceBlockInput input(file);
  const int32_t r = reader->OpenForInformation(input);
  if (r == kFaOk) out = std::move(reader);
  return r;
}

// A reader that parses the whole file's bytes (its OpenBytes copies what it keeps; a reader that
// can keep them takes over the bytes read for it instead).
template <class Reader>
int32_t OpenWhole(const FileKindSource& file, std::unique_ptr<IFileAccess>& out) {
  std::vector<uint8_t> copy;
  const std::span<const uint8_t> bytes = WholeFile(file, copy);
  auto reader = std::make_unique<Reader>();
  int32_t r = kFaOk;
  if constexpr (requires { reader->OpenOwnedBytes(std::move(copy)); })
    r = bytes.data() == copy.data() ? reader->OpenOwnedBytes(std::move(copy))
                                    : reader->OpenOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  else if constexpr (requires { reader->OpenBytes(bytes); })
    r = reader->OpenBytes(bytes);
  else
    r = reader->OpenFromBytes(bytes);
  if (r == kFaOk) out = std::move(reader);
  return r;
}

// A KTA file as the adapter's Open reads it: the kind word chooses the plain or the secured
// reader. The plain reader's header-only open reads no further than the sample information, so
// it is given the bytes the open already holds when they reach that far, else the whole file.
int32_t OpenKta(const FileKindSource& file, std::unique_ptr<IFileAccess>& out) {
  uint8_t lead[24];
  if (file.ReadAt(0, lead, sizeof lead) != sizeof lead) return kFaBadArgument;
  const uint32_t kind = ByteReader(lead, sizeof lead, EndianOf(lead[6] != 0)).u32At(8);
  std::unique_ptr<CKTADVFileAccessIF> reader;
  if (kind == kKtaPlainKind) {
    auto plain = std::make_unique<CKTADVFileAccess>();
    const uint64_t held = std::max<uint64_t>(file.HeldAt(0).size(), CFileKindSource::kLeadBytes);
    // Bytes the source holds are checked where they lie, and only what the open reads is kept.
    const std::span<const uint8_t> lead = file.HeldAt(0);
    const size_t want = static_cast<size_t>(std::min(held, file.Size()));
    int32_t r =
        lead.size() >= want ? plain->OpenHeaderLead(lead.first(want)) : plain->OpenHeaderBytes(Prefix(file, held));
    if (r != kKtaOk && file.Size() > held) r = plain->OpenHeaderBytes(Prefix(file, file.Size()));
    if (r != kKtaOk) return kFaCannotOpen;
    reader = std::move(plain);
  } else if (kind == kKtaSecuredKind) {
    auto secured = std::make_unique<CKTADVSecFileAccess>();
    std::vector<uint8_t> copy;
    if (secured->OpenBytes(WholeFile(file, copy)) != kKtaOk) return kFaCannotOpen;
    reader = std::move(secured);
  } else {
    return kFaBadArgument;
  }
  auto adapter = std::make_unique<CKTAFileAccessAdapter>();
  adapter->Attach(std::move(reader));
  out = std::move(adapter);
  return kFaOk;
}

// A KT file through its header blocks, its records summed for the damage state but neither kept
// nor parsed; a file the open already holds whole is parsed from those bytes, which is quicker.
int32_t OpenKt(const FileKindSource& file, std::unique_ptr<IFileAccess>& out) {
  if (file.HeldAt(0).size() >= file.Size()) return OpenWhole<CKTFileAccessAdapter>(file, out);
  auto reader = std::make_unique<CKTFileAccessAdapter>();
  const int32_t r = reader->OpenHeaderBlocks(file);
  if (r == kFaOk) out = std::move(reader);
  return r;
}

int32_t OpenOfKind(int kind, const FileKindSource& file, std::unique_ptr<IFileAccess>& out) {
  switch (kind) {
    case kFileKindNkt: return OpenBlocks<CNKTFileAccess>(file, out);
    case kFileKindNl: return OpenBlocks<CNLFileAccess>(file, out);
    case kFileKindZy: return OpenBlocks<CZyFileAccess>(file, out);
    case kFileKindKta: return OpenKta(file, out);
    case kFileKindKt: return OpenKt(file, out);
    case kFileKindPl: return OpenWhole<CPLFileAccessAdapter>(file, out);
    case kFileKindKtp: return OpenWhole<CKTPFileAccessAdapter>(file, out);
    case kFileKindFenLogger: return OpenWhole<CFENLFlieAccess>(file, out);
    case kFileKindFen32Plus: return OpenWhole<CFENPLUSFileAccess>(file, out);
    default: return kFaBadArgument;
  }
}

// The open of a file of a kind identified (kFileKindUnknown: none was).
int32_t OpenIdentified(const FileKindSource& file, int kind, IFileAccess** reader) {
  *reader = nullptr;
  // Like OpenFileAccess, nothing is thrown: a reader that throws (an allocation the file's
  // size asks for and the machine refuses) is not opened.
  try {
    if (kind == kFileKindUnknown) return kFaBadArgument;
    std::unique_ptr<IFileAccess> out;
    const int32_t r = OpenOfKind(kind, file, out);
    if (r != kFaOk) return r;
    *reader = out.release();
    return kFaOk;
  } catch (...) {
    return kFaBadArgument;
  }
}

}  // namespace

int32_t OpenFileAccessForInformation(const FileKindSource& file, IFileAccess** reader) {
  if (!reader) return kFaBadArgument;
  *reader = nullptr;
  int kind = kFileKindUnknown;
  try {
    uint32_t family = 0;
    if (!IdentifyFile(file, &kind, &family)) return kFaBadArgument;
  } catch (...) {
    return kFaBadArgument;
  }
  return OpenIdentified(file, kind, reader);
}

IFileAccess* OpenFileAccessForInformationOfKind(const FileKindSource& file, int kind) {
  IFileAccess* reader = nullptr;
  OpenIdentified(file, kind, &reader);
  return reader;
}

IFileAccess* OpenFileAccessForInformation(const FileKindSource& file) {
  IFileAccess* reader = nullptr;
  OpenFileAccessForInformation(file, &reader);
  return reader;
}

IFileAccess* OpenFileAccessForInformation(const char16_t* path) {
  if (!path) return nullptr;
  try {
    CFileKindSource file;
    if (!file.Open(path)) return nullptr;
    return OpenFileAccessForInformation(file);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace ost
