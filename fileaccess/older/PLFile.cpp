#include "fileaccess/older/PLFile.h"

#include "fileaccess/older/lib/KtDataImage.h"
#include "platform/CFile.h"
#include "platform/FileBytes.h"

namespace ost {

namespace {

// A PL file is a few megabytes at most; a larger file is not read into memory.
constexpr uint64_t kMaxPlFileSize = 1u << 30;

}  // namespace

CPLFile::CPLFile() : factory_([] { return std::make_unique<CKtDataImage>(); }) {}

int CPLFile::Load(const char16_t* path) {
  std::vector<uint8_t> bytes;
  switch (ReadFileBytes(path ? path : u"", bytes, kMaxPlFileSize)) {
    case ReadFileResult::ok: break;
    // A file that cannot be opened leaves what was loaded before.
    case ReadFileResult::cannotOpen: return kPlFileCannotOpen;
    default:
      // The old content is given up for the read, and the parser over it with it.
      parser_.reset();
      content_.clear();
      return kPlFileReadFailure;
  }
  return LoadContent(std::move(bytes));
}

int CPLFile::LoadContent(std::vector<uint8_t> content) {
  parser_.reset();
  content_ = std::move(content);
  if (factory_) parser_ = factory_();
  if (!parser_) return kPlFileNoParser;
  return parser_->Parse(content_);
}

int ReadPlHeaderValues(const char16_t* path, SPlHeaderValues& values) {
  return ReadPlHeaderValues(path, values, DecodePlHeader);
}

int ReadPlHeaderValues(const char16_t* path, SPlHeaderValues& values, const PlHeaderDecoder& decoder) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return kPlFileCannotOpen;
  uint8_t header[kPlHeaderSize];
  if (file.Read(header, sizeof header) != sizeof header) return kPlFileReadFailure;
  if (!decoder) return kPlFileNoParser;
  return decoder(std::span<const uint8_t, kPlHeaderSize>(header), values);
}

}  // namespace ost
