// Reads mutated search cache files: each input is a folder's "~zrcache.lif", whose header and
// records are loaded and every record's block read. Nothing may read past the file, allocate by a
// size the file cannot back, or take a block whose counts do not make its size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/engine/SearchCache.h"
#include "tests/support/BlockFileBuilder.h"

namespace {

// A folder of its own in the temporary folder, also the root of the user's cache folder; removed
// when the process ends.
struct WorkFolder {
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_search_cache_XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
    ost::SetSpecialFolderRoot(path + "/root");
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& Folder() {
  static const WorkFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  const std::string& folder = Folder();
  if (!test::WriteFile((folder + "/~zrcache.lif").c_str(), std::vector<uint8_t>(data, data + size))) return 0;
  const CString wideFolder(Utf8ToUtf16(folder));
  CGCacheFile cache;
  if (!cache.OpenForFolder(wideFolder)) return 0;
  cache.CheckHeader(wideFolder);
  if (!cache.LoadRecords()) return 0;
  for (const SFSBasicInfo& record : cache.Records()) {
    CGFileInfo info;
    if (cache.ReadBlock(record.name, info)) {
      // Every entry the counts claim reads back without leaving the record.
      for (int i = 0; i < info.GetMessageCount(); ++i) {
        CString text;
        info.GetMessage(i, &text);
      }
      for (int i = 0; i < info.GetChannelCount(); ++i) {
        SFoundChannel channel;
        info.GetChannel(i, &channel);
      }
      for (int i = 0; i < info.GetSignatureCount(); ++i) {
        SFoundSignature signature;
        info.GetSignature(i, &signature);
      }
    }
  }
  return 0;
}
