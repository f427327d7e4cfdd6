/*
 * Keeps a registry in text files, one per hive, and offers it through calls shaped like the
 * Windows ones. Each call takes g_mutex, turns its handle into a hive and a key path with Resolve,
 * and looks the key up in the tree from Hive::Current, which reads the file again when it has
 * changed. Changes go as functions to Hive::Modify, which rewrites the file under a lock file or,
 * while a write batch is open, holds them for CommitHeld. SerializeNode and ParseHive are a pair,
 * so a change of format must be made in both.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/LastError.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

// Names compare with ASCII and Latin-1 letters folded to lower case.
std::u16string Fold(std::u16string_view s) {
  std::u16string r(s);
  for (auto& c : r) {
    // 0xD7 is the multiplication sign in the middle of the capital letters, so it has no lower
    // case. U+00C9 becomes U+00E9.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  }
  return r;
}

// The bytes are kept as given, without checking them against the type; a REG_DWORD of three bytes
// can be stored and read back.
struct Value {
  std::u16string name;
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
};

// The maps are keyed by Fold(name), while name keeps the spelling to show and write. A lookup with
// an unfolded name misses any key that has capitals.
struct Node {
  std::u16string name;
  std::map<std::u16string, Value> values;   // by folded name
  std::map<std::u16string, Node> children;  // by folded name
};

using KeyPath = std::vector<std::u16string>;

// The deepest key, as the Windows registry limits it: a hive's keys nest at most 512 levels
// below its root. Reading, copying, writing and freeing the tree walk it level by level, so
// the bound keeps them within any thread's stack, whatever a damaged hive file holds.
constexpr size_t kMaxKeyDepth = 512;

// Empty parts are dropped, so "\A\\B\" gives A and B. Null and an empty string both give an empty
// path, which stands for the starting key itself.
KeyPath SplitPath(const char16_t* subKey) {
  KeyPath path;
  if (!subKey) return path;
  std::u16string part;
  for (const char16_t* p = subKey;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (!part.empty()) path.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return path;
}

// An empty path answers the root. The pointer is good only until the tree is reloaded or replaced,
// so callers look it up afresh under the lock.
Node* FindNode(Node& root, const KeyPath& path) {
  Node* n = &root;
  for (const auto& part : path) {
    auto it = n->children.find(Fold(part));
    if (it == n->children.end()) return nullptr;
    n = &it->second;
  }
  return n;
}

// --- The hive file -------------------------------------------------------------------------

void AppendEscaped(std::string& out, std::u16string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // The two halves of a surrogate pair must be converted together, because neither has a UTF-8
    // form alone. A half without its partner is written as an escape below.
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (pair) {
      out += Utf16ToUtf8(s.substr(i, 2));
      ++i;
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += Utf16ToUtf8(s.substr(i, 1));
    }
  }
  out += '"';
}

std::optional<uint64_t> ParseHexNumber(std::string_view s) {
  // Sixteen digits fill 64 bits; one more would push the first digit out.
  if (s.empty() || s.size() > 16) return std::nullopt;
  uint64_t v = 0;
  for (char h : s) {
    v <<= 4;
    if (h >= '0' && h <= '9')
      v |= h - '0';
    else if (h >= 'A' && h <= 'F')
      v |= h - 'A' + 10;
    else if (h >= 'a' && h <= 'f')
      v |= h - 'a' + 10;
    else
      return std::nullopt;
  }
  return v;
}

// Reads a quoted text at line[pos] (the opening quote); pos ends after the closing quote.
std::optional<std::u16string> ParseEscaped(const std::string& line, size_t& pos) {
  // On failure pos is left as it was; it moves only once the closing quote is found.
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::u16string out;
  // Bytes are gathered before conversion because one character may span several of them, and
  // converting byte by byte would break it.
  std::string run;  // plain UTF-8 bytes not yet converted
  auto flush = [&] {
    out += Utf8ToUtf16(run);
    run.clear();
  };
  for (size_t i = pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      flush();
      pos = i + 1;
      return out;
    }
    if (c != '\\') {
      run += c;
      continue;
    }
    if (i + 1 >= line.size()) return std::nullopt;
    const char e = line[++i];
    if (e == '"' || e == '\\') {
      // Here i stands on the "u", so i + 4 is the last hex digit and must lie within the line.
      run += e;
    } else if (e == 'u' && i + 4 < line.size()) {
      flush();
      const std::optional<uint64_t> v = ParseHexNumber(std::string_view(line).substr(i + 1, 4));
      if (!v) return std::nullopt;
      // The unit is appended directly, not by way of UTF-8, so a lone surrogate comes back as it
      // was stored.
      out += static_cast<char16_t>(*v);
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A REG_SZ-like value that can be written as text: UTF-16 units with one NUL, at the end.
bool IsPlainText(const Value& v, std::u16string& text) {
  // Whatever fails here, such as an odd size, a missing NUL or one in the middle, is written as
  // hex, so its exact bytes survive. When the answer is false, text may hold a part and must not
  // be used.
  if ((v.type != REG_SZ && v.type != REG_EXPAND_SZ) || v.data.size() < 2 || v.data.size() % 2) return false;
  const size_t n = v.data.size() / 2;
  text.clear();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = static_cast<char16_t>(v.data[2 * i] | (v.data[2 * i + 1] << 8));
    if (c == 0) return i == n - 1;
    text += c;
  }
  return false;
}

void AppendHex(std::string& out, uint64_t v, int digits) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(v));
  out += buf;
}

// Values come before child keys because a header line in the file redirects every value line after
// it. Keys without values get a header too, or they would vanish on the next read.
void SerializeNode(std::string& out, const Node& n, const std::u16string& path) {
  // The root has no header; its values stand at the top, where ParseHive starts with the root as
  // current key.
  if (!path.empty()) {
    out += '[';
    AppendEscaped(out, path);
    out += "]\n";
  }
  for (const auto& [folded, v] : n.values) {
    AppendEscaped(out, v.name);
    out += '=';
    std::u16string text;
    if (v.type == REG_DWORD && v.data.size() == 4) {
      out += "dword:";
      // The bytes 02 01 00 00 are written as dword:00000102.
      AppendHex(out, v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t{v.data[3]} << 24), 8);
    } else if (v.type == REG_QWORD && v.data.size() == 8) {
      uint64_t q = 0;
      for (int i = 7; i >= 0; --i) q = (q << 8) | v.data[i];
      out += "qword:";
      AppendHex(out, q, 16);
    } else if (IsPlainText(v, text)) {
      out += v.type == REG_SZ ? "sz:" : "expand_sz:";
      AppendEscaped(out, text);
    } else {
      out += "hex(" + std::to_string(v.type) + "):";
      for (size_t i = 0; i < v.data.size(); ++i) {
        if (i) out += ',';
        AppendHex(out, v.data[i], 2);
      }
    }
    out += '\n';
  }
  for (const auto& [folded, child] : n.children) {
    SerializeNode(out, child, path.empty() ? child.name : path + u"\\" + child.name);
  }
}

// Here pos is the first character behind the equals sign. The type prefix chooses the decoder, and
// an unknown prefix or a malformed number rejects the whole value.
std::optional<Value> ParseValueData(const std::string& line, size_t pos, std::u16string name) {
  Value v;
  v.name = std::move(name);
  const std::string_view rest(line.c_str() + pos, line.size() - pos);
  // Undoes the number formatting of SerializeNode: 0x102 with four bytes gives 02 01 00 00.
  auto little = [&](uint64_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.data.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  if (rest.starts_with("dword:")) {
    auto x = ParseHexNumber(rest.substr(6));
    if (!x || *x > 0xFFFFFFFFu) return std::nullopt;
    v.type = REG_DWORD;
    little(*x, 4);
  } else if (rest.starts_with("qword:")) {
    auto x = ParseHexNumber(rest.substr(6));
    if (!x) return std::nullopt;
    v.type = REG_QWORD;
    little(*x, 8);
  } else if (rest.starts_with("sz:") || rest.starts_with("expand_sz:")) {
    v.type = rest.starts_with("sz:") ? REG_SZ : REG_EXPAND_SZ;
    // Skips "sz:" (3 characters) or "expand_sz:" (10), so that at stands on the opening quote.
    size_t at = pos + (v.type == REG_SZ ? 3 : 10);
    auto text = ParseEscaped(line, at);
    if (!text) return std::nullopt;
    for (char16_t c : *text) little(c, 2);
    // The ending NUL is not in the text form, because IsPlainText leaves it out, so it is put back
    // here.
    little(0, 2);
  } else if (rest.starts_with("hex(")) {
    const size_t close = rest.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    const std::string typeText(rest.substr(4, close - 4));
    // With at most nine digits the type stays below 2^32, and stoul can neither overflow nor
    // throw.
    if (typeText.empty() || typeText.find_first_not_of("0123456789") != std::string::npos || typeText.size() > 9)
      return std::nullopt;
    v.type = static_cast<uint32_t>(std::stoul(typeText));
    std::string_view bytes = rest.substr(close + 2);
    // No bytes at all is valid and gives an empty value, which is how SerializeNode writes one.
    while (!bytes.empty()) {
      const size_t comma = bytes.find(',');
      auto b = ParseHexNumber(bytes.substr(0, comma));
      if (!b || *b > 0xFF) return std::nullopt;
      v.data.push_back(static_cast<uint8_t>(*b));
      if (comma == std::string_view::npos) break;
      bytes.remove_prefix(comma + 1);
    }
  } else {
    return std::nullopt;
  }
  return v;
}

// Lines that do not parse are skipped: a damaged line loses that line, not the hive.
Node ParseHive(const std::string& text) {
  Node root;
  // Null after a refused header: the value lines below it are skipped until the next good header,
  // so they do not land in the previous key.
  Node* current = &root;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t pos = 0;
    if (line.starts_with("[")) {
      pos = 1;
      auto path = ParseEscaped(line, pos);
      if (!path) {
        current = nullptr;
        continue;
      }
      const KeyPath parts = SplitPath(path->c_str());
      if (parts.size() > kMaxKeyDepth) {  // refused with its values; the other keys stay
        current = nullptr;
        continue;
      }
      current = &root;
      for (const auto& part : parts) {
        // Missing parents are made on the way, so a header for A\B works without one for A. The
        // first spelling of a name is kept.
        Node& child = current->children[Fold(part)];
        if (child.name.empty()) child.name = part;
        current = &child;
      }
    } else if (line.starts_with("\"") && current) {
      auto name = ParseEscaped(line, pos);
      if (!name || pos >= line.size() || line[pos] != '=') continue;
      auto value = ParseValueData(line, pos + 1, *name);
      // When a name occurs twice under one key, the later line replaces the earlier.
      if (value) current->values[Fold(value->name)] = std::move(*value);
    }
  }
  return root;
}

// Tells whether the hive file is still the one last read. Device and inode are compared as well,
// so a file put in its place can be noticed even with equal size and time.
struct FileSignature {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const FileSignature&) const = default;
};

FileSignature SignatureOf(const std::string& file) {
  struct stat st;
  FileSignature s;
  // A missing file gives the default signature. Two of these are equal, so a hive without a file
  // is not parsed again on every call.
  if (stat(file.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

// A hive larger than this is not a hive this program wrote.
constexpr uint64_t kMaxHiveSize = 64u << 20;

// The hive's text; a missing file is an empty hive, any other failure keeps what is loaded.
bool ReadHiveText(const std::string& file, std::string& text) {
  text.clear();
  std::vector<uint8_t> bytes;
  CFileException error;
  switch (ReadFileBytes(CString(Utf8ToUtf16(file)), bytes, kMaxHiveSize, &error)) {
    case ReadFileResult::ok: text.assign(bytes.begin(), bytes.end()); return true;
    // The cause matters: only a file that does not exist counts as an empty hive, so a permission
    // problem does not wipe the loaded tree.
    case ReadFileResult::cannotOpen: return error.m_cause == CFileException::fileNotFound;
    default: return false;
  }
}

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

// Set while a CRegistryWriteBatch lives (under g_mutex): changes are kept in memory and
// written by the outermost batch's commit.
int g_batchDepth = 0;

// One hive file with its tree in memory. It has no lock of its own: callers hold g_mutex against
// other threads, and the lock file in Rewrite keeps out other processes.
class Hive {
 public:
  using Change = std::function<LSTATUS(Node&)>;
  explicit Hive(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // The tree as the file now holds it, with the changes a batch holds back made again on it.
  Node& Current() {
    // Taken before the read. If the file changes in between, the stored signature is already old
    // and the next call reads again.
    const FileSignature now = SignatureOf(file_);
    if (!loaded_ || !(now == signature_)) {
      std::string text;
      if (ReadHiveText(file_, text)) {
        root_ = ParseHive(text);
        // Replayed in their original order, since a later change may need a key that an earlier
        // one made. A change that no longer fits the new tree returns an error, which is ignored
        // here.
        for (const Change& change : held_) change(root_);
      }
      signature_ = now;
      loaded_ = true;
    }
    return root_;
  }

  // Applies a change to the newest tree and writes it; the change returns ERROR_SUCCESS to be
  // written, anything else to be dropped. Within a batch the change is kept in memory and
  // written with the batch. The change may be made again (on a tree another process wrote in
  // between), so it holds copies of what it needs.
  LSTATUS Modify(Change change) {
    if (g_batchDepth > 0) {
      // Straight on the tree in memory: every change checks before it changes anything, so one
      // that fails leaves the tree as it was.
      Node& tree = Current();
      // Must be copied before the first change runs; it is the state CommitHeld falls back to.
      if (held_.empty()) beforeHeld_ = tree;
      const LSTATUS result = change(tree);
      if (result == static_cast<LSTATUS>(ERROR_SUCCESS)) held_.push_back(std::move(change));
      return result;
    }
    return Rewrite([&](Node& tree) { return change(tree); });
  }

  // Writes the changes a batch held back, in one rewrite; a hive that cannot be written drops
  // them, as a single change that cannot be written is dropped.
  bool CommitHeld() {
    if (held_.empty()) return true;
    // The change does nothing because Current, called inside Rewrite, already answers a tree with
    // the held changes in it.
    const LSTATUS result = Rewrite([](Node&) { return static_cast<LSTATUS>(ERROR_SUCCESS); });
    // Cleared before the next Current, which would otherwise apply the same changes a second time
    // after a reload.
    held_.clear();
    if (result != static_cast<LSTATUS>(ERROR_SUCCESS)) {
      // Back to the tree before the batch, and the file read again when it can be.
      root_ = std::move(beforeHeld_);
      loaded_ = false;
    }
    beforeHeld_ = Node();
    return result == static_cast<LSTATUS>(ERROR_SUCCESS);
  }

 private:
  // Under the hive's lock: the newest tree (with the held changes), the change on a copy of it,
  // and the copy written over the file as one atomic rewrite.
  template <typename F>
  LSTATUS Rewrite(F change) {
    const std::string folder = FolderOf(file_);
    if (!CreateFolderPath(folder)) return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    // The lock sits on a file of its own because the hive file is replaced by each write, and a
    // lock on the replaced file would not stop a process that opens the new one.
    const std::string lockFile = file_ + ".lock";
    const int lock = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Read only after the lock is held, so another process's last write is included and not
    // overwritten. The work is done on a copy, so a failed change or write leaves root_ untouched.
    Node tree = Current();
    LSTATUS result = change(tree);
    if (result == static_cast<LSTATUS>(ERROR_SUCCESS)) {
      result = Write(tree);
      if (result == static_cast<LSTATUS>(ERROR_SUCCESS)) {
        root_ = std::move(tree);
        // Remembered while the lock is still held, so the next Current does not parse again what
        // was just written.
        signature_ = SignatureOf(file_);
      }
    }
    close(lock);  // releases the lock
    return result;
  }

  LSTATUS Write(const Node& tree) {
    // This line begins with neither a bracket nor a quote, so ParseHive passes over it.
    std::string text = "; registry hive, UTF-8\n";
    SerializeNode(text, tree, u"");
    return WriteFileAtomically(CString(Utf8ToUtf16(file_)), text.data(), text.size())
               ? static_cast<LSTATUS>(ERROR_SUCCESS)
               : static_cast<LSTATUS>(ERROR_WRITE_FAULT);
  }

  std::string file_;
  Node root_;
  FileSignature signature_;
  bool loaded_ = false;
  std::vector<Change> held_;  // a batch's changes, in order, not yet written
  Node beforeHeld_;           // the tree before the first of them
};

}  // namespace

// A handle keeps a path, not a Node pointer, because a reload replaces the whole tree. If the key
// is deleted, later calls find no node and answer ERROR_KEY_DELETED; if it is made again, the
// handle works again.
struct RegKeyHandle {
  std::shared_ptr<Hive> hive;
  KeyPath path;
  REGSAM access = 0;
};

namespace {

// Guards the hives, the handles, the root folder and the batch depth. It is not recursive, so code
// that holds it, including a change passed to Modify, must not call the public Reg functions.
std::mutex g_mutex;
std::optional<std::string> g_root;
// Keyed by file path: after SetRegistryRoot the predefined keys lead to other Hive objects, while
// open handles keep the hive they were opened on.
std::map<std::string, std::shared_ptr<Hive>> g_hives;
// The open handles. Resolve looks a pointer up here before reading through it, so a closed or
// made-up handle is not dereferenced.
std::set<RegKeyHandle*> g_handles;

std::string HiveFileLocked(HKEY hive) {
  const char* name = hive == HKEY_CURRENT_USER ? "HKCU.reg" : hive == HKEY_LOCAL_MACHINE ? "HKLM.reg" : nullptr;
  if (!name) return {};
  if (g_root) return *g_root + "/" + name;
  const std::string folder = hive == HKEY_CURRENT_USER ? GetUserMakerFolder() : GetCommonMakerFolder();
  return folder + "/Registry/" + name;
}

// The hive, path and access of a handle; false for a handle that is neither a hive nor open.
bool Resolve(HKEY key, RegKeyHandle& out) {
  // The predefined keys are no real pointers and must be caught before the handle is dereferenced
  // below. They need no closing and carry full access.
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    const std::string file = HiveFileLocked(key);
    auto& hive = g_hives[file];
    if (!hive) hive = std::make_shared<Hive>(file);
    out.hive = hive;
    out.path.clear();
    out.access = KEY_ALL_ACCESS;
    return true;
  }
  if (!key || !g_handles.count(key)) return false;
  out = *key;
  return true;
}

// The new handle belongs to the caller until RegCloseKey. Its access is what the caller asked for,
// not what the base handle had.
HKEY NewHandle(const RegKeyHandle& base, const KeyPath& sub, REGSAM access) {
  auto* h = new RegKeyHandle{base.hive, base.path, access};
  h->path.insert(h->path.end(), sub.begin(), sub.end());
  g_handles.insert(h);
  return h;
}

constexpr LSTATUS kSuccess = static_cast<LSTATUS>(ERROR_SUCCESS);
constexpr LSTATUS Status(uint32_t code) { return static_cast<LSTATUS>(code); }

std::u16string ValueName(const char16_t* name) { return name ? std::u16string(name) : std::u16string(); }

// A handle's hive and path, the sub-key's own path and the full path below the hive; false for
// a bad handle.
bool ResolveSubKey(HKEY key, const char16_t* subKey, RegKeyHandle& base, KeyPath& sub, KeyPath& full) {
  if (!Resolve(key, base)) return false;
  sub = SplitPath(subKey);
  full = base.path;
  full.insert(full.end(), sub.begin(), sub.end());
  return true;
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, uint32_t, REGSAM access, HKEY* result) {
  if (!result) return Status(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  std::lock_guard lock(g_mutex);
  RegKeyHandle base;
  KeyPath sub, full;
  if (!ResolveSubKey(key, subKey, base, sub, full)) return Status(ERROR_INVALID_HANDLE);
  // Two causes are told apart: the base key still exists but the sub-key does not, or the base key
  // itself was deleted after it was opened.
  if (!FindNode(base.hive->Current(), full)) {
    return Status(base.path.empty() || FindNode(base.hive->Current(), base.path) ? ERROR_FILE_NOT_FOUND
                                                                                 : ERROR_KEY_DELETED);
  }
  *result = NewHandle(base, sub, access);
  return kSuccess;
}

LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, uint32_t, const char16_t*, uint32_t, REGSAM access,
                       const void*, HKEY* result, uint32_t* disposition) {
  if (!result) return Status(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  std::lock_guard lock(g_mutex);
  RegKeyHandle base;
  KeyPath sub, full;
  if (!ResolveSubKey(key, subKey, base, sub, full)) return Status(ERROR_INVALID_HANDLE);
  // Refused up front, because ParseHive would drop a deeper key when the file is next read.
  if (full.size() > kMaxKeyDepth) return Status(ERROR_INVALID_PARAMETER);
  if (FindNode(base.hive->Current(), full)) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    *result = NewHandle(base, sub, access);
    return kSuccess;
  }
  // Checked only now, so opening a key that already exists works without the right to create.
  if (!(base.access & KEY_CREATE_SUB_KEY)) return Status(ERROR_ACCESS_DENIED);
  // The path and names are captured by value, since a batch may run this again long after the call
  // has returned. The base key is looked up anew because that run may see a different tree.
  const LSTATUS st = base.hive->Modify([path = base.path, sub](Node& root) {
    Node* n = FindNode(root, path);
    if (!n) return Status(ERROR_KEY_DELETED);
    for (const auto& part : sub) {
      Node& child = n->children[Fold(part)];
      if (child.name.empty()) child.name = part;
      n = &child;
    }
    return kSuccess;
  });
  if (st != kSuccess) return st;
  if (disposition) *disposition = REG_CREATED_NEW_KEY;
  *result = NewHandle(base, sub, access);
  return kSuccess;
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return kSuccess;
  std::lock_guard lock(g_mutex);
  // The handle leaves the set before it is deleted, and a pointer that was not in the set never
  // reaches the delete.
  if (!key || !g_handles.erase(key)) return Status(ERROR_INVALID_HANDLE);
  delete key;
  return kSuccess;
}

LSTATUS RegQueryValueEx(HKEY key, const char16_t* name, uint32_t*, uint32_t* type, uint8_t* data, uint32_t* dataSize) {
  if (data && !dataSize) return Status(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  Node* n = FindNode(h.hive->Current(), h.path);
  if (!n) return Status(ERROR_KEY_DELETED);
  auto it = n->values.find(Fold(ValueName(name)));
  if (it == n->values.end()) return Status(ERROR_FILE_NOT_FOUND);
  const Value& v = it->second;
  // Set before the size check, so a caller whose buffer is too small still learns the type along
  // with the size it needs.
  if (type) *type = v.type;
  const uint32_t size = static_cast<uint32_t>(v.data.size());
  if (!data) {
    if (dataSize) *dataSize = size;
    return kSuccess;
  }
  if (*dataSize < size) {
    *dataSize = size;
    return Status(ERROR_MORE_DATA);
  }
  if (size) std::memcpy(data, v.data.data(), size);
  *dataSize = size;
  return kSuccess;
}

LSTATUS RegSetValueEx(HKEY key, const char16_t* name, uint32_t, uint32_t type, const uint8_t* data, uint32_t dataSize) {
  if (!data && dataSize) return Status(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  if (!(h.access & KEY_SET_VALUE)) return Status(ERROR_ACCESS_DENIED);
  Value v;
  v.name = ValueName(name);
  v.type = type;
  // The caller's bytes are copied, because the change may be written only after the buffer is
  // gone.
  if (dataSize) v.data.assign(data, data + dataSize);
  return h.hive->Modify([path = h.path, v](Node& root) {
    Node* n = FindNode(root, path);
    if (!n) return Status(ERROR_KEY_DELETED);
    // Replaces the whole value, so its type and the spelling of its name change along with the
    // data.
    n->values[Fold(v.name)] = v;
    return kSuccess;
  });
}

LSTATUS RegDeleteValue(HKEY key, const char16_t* name) {
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  if (!(h.access & KEY_SET_VALUE)) return Status(ERROR_ACCESS_DENIED);
  return h.hive->Modify([path = h.path, folded = Fold(ValueName(name))](Node& root) {
    Node* n = FindNode(root, path);
    if (!n) return Status(ERROR_KEY_DELETED);
    // A missing value makes the change fail, and so nothing is written or held for it.
    return n->values.erase(folded) ? kSuccess : Status(ERROR_FILE_NOT_FOUND);
  });
}

namespace {

// Serves both delete calls. With tree set, child keys go too, and an empty sub-key empties the key
// behind the handle but keeps the key itself; without it, both cases are refused.
LSTATUS DeleteKey(HKEY key, const char16_t* subKey, bool tree) {
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  const KeyPath sub = SplitPath(subKey);
  if (sub.empty() && !tree) return Status(ERROR_INVALID_PARAMETER);
  return h.hive->Modify([path = h.path, sub, tree](Node& root) {
    KeyPath parentPath = path;
    // At this point the path leads to the target; the pop_back further down turns it into the
    // parent's.
    parentPath.insert(parentPath.end(), sub.begin(), sub.end());
    Node* target = FindNode(root, parentPath);
    if (!target) return Status(ERROR_FILE_NOT_FOUND);
    if (sub.empty()) {  // empty the key itself
      target->values.clear();
      target->children.clear();
      return kSuccess;
    }
    if (!tree && !target->children.empty()) return Status(ERROR_ACCESS_DENIED);
    parentPath.pop_back();
    // Needs no null check: the target was just found below this parent.
    Node* parent = FindNode(root, parentPath);
    parent->children.erase(Fold(sub.back()));
    return kSuccess;
  });
}

// Copies a name into a caller's buffer with the enumeration rules.
LSTATUS CopyName(const std::u16string& name, char16_t* out, uint32_t* length) {
  // On entry length counts the NUL, on return it does not. "Run" needs a length of 4 and reports
  // 3, and the ERROR_MORE_DATA case reports 3 too, so a caller who retries must add one.
  if (!out || !length) return Status(ERROR_INVALID_PARAMETER);
  if (*length < name.size() + 1) {
    *length = static_cast<uint32_t>(name.size());
    return Status(ERROR_MORE_DATA);
  }
  std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
  out[name.size()] = 0;
  *length = static_cast<uint32_t>(name.size());
  return kSuccess;
}

}  // namespace

LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey) { return DeleteKey(key, subKey, false); }
LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey) { return DeleteKey(key, subKey, true); }

LSTATUS RegEnumKeyEx(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength) {
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  Node* n = FindNode(h.hive->Current(), h.path);
  if (!n) return Status(ERROR_KEY_DELETED);
  // The index follows the order of the folded names and is counted anew on each call. Deleting a
  // key while counting up therefore skips its successor; counting down avoids that.
  if (index >= n->children.size()) return Status(ERROR_NO_MORE_ITEMS);
  auto it = n->children.begin();
  std::advance(it, index);
  return CopyName(it->second.name, name, nameLength);
}

LSTATUS RegEnumValue(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength, uint32_t* type, uint8_t* data,
                     uint32_t* dataSize) {
  std::lock_guard lock(g_mutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return Status(ERROR_INVALID_HANDLE);
  Node* n = FindNode(h.hive->Current(), h.path);
  if (!n) return Status(ERROR_KEY_DELETED);
  if (index >= n->values.size()) return Status(ERROR_NO_MORE_ITEMS);
  auto it = n->values.begin();
  std::advance(it, index);
  const Value& v = it->second;
  const LSTATUS st = CopyName(v.name, name, nameLength);
  if (st != kSuccess) return st;
  if (type) *type = v.type;
  if (dataSize) {
    const uint32_t size = static_cast<uint32_t>(v.data.size());
    // Without a data buffer only the size is reported. The name has already been copied by now,
    // even when the data turns out not to fit.
    if (data && *dataSize < size) {
      *dataSize = size;
      return Status(ERROR_MORE_DATA);
    }
    if (data && size) std::memcpy(data, v.data.data(), size);
    *dataSize = size;
  }
  return kSuccess;
}

void SetRegistryRoot(const std::string& folder) {
  std::lock_guard lock(g_mutex);
  if (folder.empty()) {
    g_root.reset();
  } else {
    // The folder is made before any hive file in it is used. An empty argument goes back to the
    // standard folders.
    CreateFolderPath(folder);
    g_root = folder;
  }
}

std::string RegistryHiveFile(HKEY hive) {
  std::lock_guard lock(g_mutex);
  return HiveFileLocked(hive);
}

bool WriteHeldRegistryChanges() {
  std::lock_guard lock(g_mutex);
  bool ok = true;
  // CommitHeld stands left of the && so that it runs for every hive, even after one has failed. An
  // open batch stays open, and later changes are held again; CProcess::Start relies on this to let
  // a child see current values.
  for (auto& [file, hive] : g_hives) ok = hive->CommitHeld() && ok;
  return ok;
}

CRegistryWriteBatch::CRegistryWriteBatch() {
  std::lock_guard lock(g_mutex);
  ++g_batchDepth;
}

// The result is dropped here, so a caller who needs to know whether the write worked calls Commit
// itself first.
CRegistryWriteBatch::~CRegistryWriteBatch() { Commit(); }

bool CRegistryWriteBatch::Commit() {
  std::lock_guard lock(g_mutex);
  // An explicit Commit is followed by the one in the destructor; without this check the depth
  // would be lowered twice and an outer batch would end early.
  if (committed_) return true;
  committed_ = true;
  // For an inner batch true means only that its changes remain held. A failure to write them shows
  // in the outermost Commit or in WriteHeldRegistryChanges.
  if (--g_batchDepth > 0) return true;
  bool ok = true;
  for (auto& [file, hive] : g_hives) ok = hive->CommitHeld() && ok;
  return ok;
}

}  // namespace ost
