// Writes the starting corpus of the search cache's fuzz target into the folder given: cache files
// written by the search itself, with none, one and three records of files with messages and
// channels.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/engine/SearchCache.h"

int main(int argc, char** argv) {
  using namespace ost;
  namespace fs = std::filesystem;
  if (argc < 2) return 2;
  std::string work = (fs::temp_directory_path() / "seeds_search_cache_XXXXXX").string();
  if (!mkdtemp(work.data())) return 1;
  SetSpecialFolderRoot(work + "/root");
  int n = 0;
  for (int files : {0, 1, 3}) {
    CGMemoryCache memory;
    memory.Prepare();
    for (int i = 0; i < files; ++i) {
      CGFileInfo info;
      if (!info.AllocateRecord(found_record::RecordSize(i, 2))) return 1;
      info.SetPath(CString(Utf8ToUtf16(work + "/f" + std::to_string(i) + ".tsd")));
      info.SetMessageCount(i);
      info.SetChannelCount(2);
      info.SetSignatureCount(1);
      memory.Store(info);
    }
    CGCacheFile cache;
    if (!cache.Write(CString(Utf8ToUtf16(work)), memory)) return 1;
    fs::copy_file(work + "/~zrcache.lif", std::string(argv[1]) + "/seed" + std::to_string(n++),
                  fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
  return 0;
}
