#include "fileaccess/frontend/OlderRecorderHeaders.h"

#include "fileaccess/older/lib/KTADVFileAccessIF.h"

namespace ost {

namespace {

constexpr int kBadHeader = 2;

class COlderRecorderHeaders final : public IOlderRecorderHeaders {
 public:
  int ReadKtBinaryFileHeader(const FileKindSource&, uint32_t&) override { return kBadHeader; }

  int ReadKtaFileHeader(const FileKindSource& file, uint32_t& family) override {
    const KtaFileReader read = [&file](uint64_t offset, uint8_t* out, size_t n) { return file.ReadAt(offset, out, n); };
    SKtaFileHeaderInfo header;
    const int32_t r = ost::ReadKtaFileHeader(file.Size(), read, &header);
    if (r == 0) family = header.fileKindFlags;
    return r;
  }
};

}  // namespace

IOlderRecorderHeaders& OlderRecorderHeaders() {
  static COlderRecorderHeaders headers;
  return headers;
}

void InstallOlderRecorderHeaders() { SetOlderRecorderHeaders(&OlderRecorderHeaders()); }

}  // namespace ost
