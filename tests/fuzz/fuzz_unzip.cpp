// Archives of any content through the unpacker: whatever the bytes, unpacking ends with one of
// its results, writes only below its destination, and leaves no temporary file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/zip/Zip.h"

namespace {

namespace fs = std::filesystem;

// What one input may unpack to: enough for every seed, small enough for a quick run.
constexpr uint64_t kUnpackLimit = 16u << 20;

// The scratch folder of this run, removed when the run ends (kept alive past the other statics
// so that the exit handler can still name it).
const fs::path& Scratch() {
  static const fs::path* root = [] {
    std::string pattern = (fs::temp_directory_path() / "ost-fuzz-unzip-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    auto* path = new fs::path(pattern);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return path;
  }();
  return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Scratch();
  const fs::path archive = root / "input.zip";
  const fs::path target = root / "inner" / "out";
  {
    std::ofstream f(archive, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::error_code ec;
  fs::remove_all(root / "inner", ec);
  fs::create_directories(root / "inner", ec);

  uint32_t rc = ost::UnzipArchive(archive.c_str(), target.c_str(), kUnpackLimit);
  if (rc != ost::kZipOk && rc != ost::kZipFailed && rc != ost::kZipDamaged) abort();
  for (auto& e : fs::directory_iterator(root / "inner"))
    if (e.path().filename() != "out") abort();  // written beside the destination
  for (auto& e : fs::directory_iterator(root))
    if (e.path().filename() != "inner" && e.path().filename() != "input.zip") abort();
  ost::MeasureSplitArchive(archive.c_str());
  return 0;
}
