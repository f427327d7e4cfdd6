// A second user of shared folders (mode 0777, no sticky bit), for the print service's tests: it
// watches the folders it is given and, the moment a file with a temporary name of the service's
// atomic rewrites appears, moves that file aside and puts a link to a file only the service may
// write under its name. Each swap that worked is written to a log, one path a line.
//
// Usage: shared_folder_racer SECRET SWAP_LOG READY_FILE FOLDER...
// It writes READY_FILE once its watches are set and runs until it is signalled.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stopping = 0;

bool IsServiceTemporary(const std::string& name) {
  const size_t at = name.rfind(".~tmp");
  return at != std::string::npos && name.size() == at + 5 + 8;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string secret = argv[1];
  FILE* swaps = std::fopen(argv[2], "a");
  if (!swaps) return 2;
  ::signal(SIGTERM, [](int) { stopping = 1; });
  const int in = ::inotify_init1(IN_CLOEXEC);
  std::vector<std::pair<int, std::string>> watches;
  for (int i = 4; i < argc; ++i) watches.emplace_back(::inotify_add_watch(in, argv[i], IN_CREATE), argv[i]);
  if (FILE* ready = std::fopen(argv[3], "w")) std::fclose(ready);
  std::set<std::string> planted;
  alignas(inotify_event) char buffer[65536];
  while (!stopping) {
    pollfd p{in, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->len == 0) continue;
      const std::string name(e->name, strnlen(e->name, e->len));
      if (!IsServiceTemporary(name)) continue;
      std::string folder;
      for (const auto& [wd, path] : watches)
        if (wd == e->wd) folder = path;
      const std::string path = folder + "/" + name;
      if (folder.empty() || !planted.insert(path).second) continue;
      if (::rename(path.c_str(), (path + ".aside").c_str()) != 0) continue;
      if (::symlink(secret.c_str(), path.c_str()) != 0) continue;
      std::fprintf(swaps, "%s\n", path.c_str());
      std::fflush(swaps);
    }
  }
  std::fclose(swaps);
  return 0;
}
