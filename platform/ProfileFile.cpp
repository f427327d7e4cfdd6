/*
 * Reads and changes "key=value" settings in sectioned text files. Nothing is cached: each call
 * loads the file through ReadLines, and SectionOf and KeyOf classify its lines. The two getters
 * share FindValue, while the writer edits the list of lines in place and writes it back whole. No
 * lock is held between that read and the write, so of two writers at the same moment the later one
 * decides what the file holds.
 */
#include "platform/ProfileFile.h"

#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

std::u16string Trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

// Both names are compared whole, ignoring case; blanks must be trimmed beforehand, which SectionOf
// and KeyOf do for the names they return.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return CString(a).CompareNoCase(CString(b).c_str()) == 0;
}

// The file's lines (without their line ends); empty for a missing or oversized file, and for
// anything but a regular file: a symbolic link at the path is not followed, so a file that
// others may replace by a link never shows them the lines of the file it points to.
std::vector<std::u16string> ReadLines(const char16_t* path) {
  std::vector<std::u16string> lines;
  std::vector<uint8_t> bytes;
  if (ReadRegularFileBytes(path, bytes, kMaxProfileFileSize) != ReadFileResult::ok) return lines;
  std::u16string text;
  // FF FE marks UTF-16 with the low byte first. Decoding starts behind the mark, and an odd last
  // byte is dropped.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  } else {
    size_t start = (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start));
  }
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(u'\n', begin);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    // Stepping past the line feed means a final one adds no empty line: "a\nb\n" gives two lines,
    // as does "a\nb".
    begin = end + 1;
  }
  return lines;
}

// The section name of a "[Name]" line.
bool SectionOf(const std::u16string& line, std::u16string& name) {
  // Text behind the bracket is ignored, so "[ Net ] x" names the section "Net".
  const std::u16string t = Trimmed(line);
  if (t.size() < 2 || t.front() != u'[') return false;
  const size_t close = t.find(u']');
  if (close == std::u16string::npos) return false;
  name = Trimmed(std::u16string_view(t).substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line.
bool KeyOf(const std::u16string& line, std::u16string& key, std::u16string& value) {
  // The first equals sign splits the line, so "a=b=c" gives the key "a" and the value "b=c".
  const size_t eq = line.find(u'=');
  if (eq == std::u16string::npos) return false;
  key = Trimmed(std::u16string_view(line).substr(0, eq));
  if (key.empty()) return false;
  value = Trimmed(std::u16string_view(line).substr(eq + 1));
  // One pair of quotes is taken off, and blanks inside it stay. The size check keeps a value that
  // is a single quote character from counting as a pair.
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
  return true;
}

// The first match wins. Sections that share a name are all searched, because each header line sets
// inSection anew.
bool FindValue(const std::vector<std::u16string>& lines, const char16_t* section, const char16_t* key,
               std::u16string& value) {
  bool inSection = false;
  for (const auto& line : lines) {
    std::u16string name, k, v;
    if (SectionOf(line, name)) {
      inSection = SameName(name, section);
      continue;
    }
    if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
      value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

CString GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                const char16_t* path) {
  std::u16string value;
  if (section && key && path && FindValue(ReadLines(path), section, key, value)) return CString(value);
  return CString(defaultValue ? defaultValue : u"");
}

uint32_t GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const char16_t* path) {
  std::u16string value;
  if (!section || !key || !path || !FindValue(ReadLines(path), section, key, value))
    return static_cast<uint32_t>(defaultValue);
  // KeyOf trims before it removes quotes, so a quoted value can still begin with blanks here.
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && value[i] == u'-') {
    negative = true;
    ++i;
  }
  uint64_t n = 0;
  if (i + 1 < value.size() && value[i] == u'0' && (value[i + 1] == u'x' || value[i + 1] == u'X')) {
    for (i += 2; i < value.size(); ++i) {
      const char16_t c = value[i];
      int d = (c >= u'0' && c <= u'9')   ? c - u'0'
              : (c >= u'a' && c <= u'f') ? c - u'a' + 10
              : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                         : -1;
      if (d < 0) break;
      n = (n << 4) | static_cast<uint64_t>(d);
      // Only the low 32 bits are returned, so cutting to 48 bits after each digit loses nothing
      // that counts.
      n &= 0xFFFFFFFFFFFFull;
    }
  } else {
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
      n = n * 10 + static_cast<uint64_t>(value[i] - u'0');
      n &= 0xFFFFFFFFFFFFull;  // keeps the low bits of an overlong number without overflow
    }
  }
  const uint32_t low = static_cast<uint32_t>(n);
  // Negation wraps in unsigned arithmetic: "-1" gives 4294967295, which is -1 again when cast to
  // int.
  return negative ? 0u - low : low;
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const char16_t* path, uint32_t mode) {
  if (!section || !key || !path || !*section || !*key) return false;
  std::vector<std::u16string> lines = ReadLines(path);
  while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
  const std::u16string entry = std::u16string(key) + u"=" + (value ? value : u"");
  bool inSection = false, sectionFound = false, done = false;
  // The index just behind the section's last non-blank line, where a new entry goes. For "[a]",
  // "x=1", "", "[b]" it ends as 2, so the blank line stays between the sections.
  size_t sectionEnd = 0;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    std::u16string name, k, v;
    if (SectionOf(lines[i], name)) {
      // Only the first section of that name is edited. An entry added there is also the one
      // FindValue meets first.
      if (inSection) break;
      inSection = SameName(name, section);
      if (inSection) {
        sectionFound = true;
        sectionEnd = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (KeyOf(lines[i], k, v) && SameName(k, key)) {
      if (value)
        lines[i] = entry;
      else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      // The loop must stop here, since an erase has shifted the later lines down by one.
      done = true;
      break;
    }
    if (!Trimmed(lines[i]).empty()) sectionEnd = i + 1;
  }
  // Deleting a key that is not there adds nothing, yet the file is still written and the result is
  // that of the write.
  if (!done && value) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      lines.push_back(u"[" + std::u16string(section) + u"]");
      lines.push_back(entry);
    }
  }
  std::u16string text;
  // Every line gets a CR LF end and the text goes out as UTF-8, also when the file was read as
  // UTF-16 or had bare line feeds.
  for (const auto& line : lines) text += line + u"\r\n";
  const std::string bytes = Utf16ToUtf8(text);
  return WriteFileAtomically(CString(path), bytes.data(), bytes.size(), mode);
}

}  // namespace ost
