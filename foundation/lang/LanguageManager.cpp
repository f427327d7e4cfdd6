/*
 * Loads the language file, keeps the texts of the current language and serves them by string id or
 * menu key. Initialize reads the symbol maps, chooses a language, applies it to the thread and
 * loads the file; SwitchLanguage applies another language and loads again. A load collects into
 * local maps and replaces the manager's own once the read has succeeded. The manager's state is
 * guarded by mutex_, which several methods lock again while already holding it, so it has to be
 * recursive. The free functions of LangStrings.h reach this state through the single instance.
 */
#include "foundation/lang/LanguageManager.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <utility>

#include "foundation/TSVReader.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "platform/CodePage.h"
#include "platform/FileBytes.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

// Covers the making and deleting of g_instance; the manager's own data is under its mutex_.
std::mutex g_instanceMutex;
CMLLanguageManager* g_instance = nullptr;

// Rows and columns of the language file.
constexpr int kRowLocale = 0;
constexpr int kRowMenuName = 1;
constexpr int kRowFontFace = 2;
constexpr int kRowFontHeight = 3;
constexpr int kRowCharSet = 4;
constexpr int kFirstTextRow = 5;
// This column is both the first language and the built-in text that a popup's key may need, so
// WantCell takes it whichever language is current.
constexpr int kFirstLanguageColumn = 3;

// Kinds are compared whole and by case with column 2. A row of another kind is stored under its
// symbol.
constexpr char16_t kKindString[] = u"string (x-stringtable)";
constexpr char16_t kKindPopup[] = u"caption (popupmenu)";
constexpr char16_t kKindMenuItem[] = u"caption (menuitem)";
constexpr char16_t kKindShortcut[] = u"shortcut (menuitem)";

constexpr size_t kFormatBufferSize = 2048;  // characters, the terminating zero included

// "\a" "\b" "\f" "\n" "\r" "\t" "\v" become control characters; a backslash before anything
// else stays, and the scan goes on at the character after it.
CString Unescape(const std::u16string& s) {
  // Most texts hold no escape at all: those are kept as they are.
  const size_t first = s.find(u'\\');
  if (first == std::u16string::npos) return CString(s);
  std::u16string out(s, 0, first);
  out.reserve(s.size());
  for (size_t i = first; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size()) {
      char16_t c = 0;
      switch (s[i + 1]) {
        case u'a': c = 7; break;
        case u'b': c = 8; break;
        case u'f': c = 12; break;
        case u'n': c = 10; break;
        case u'r': c = 13; break;
        case u't': c = 9; break;
        case u'v': c = 11; break;
        default: break;
      }
      // For two backslashes and an n, the first backslash is kept and the second forms a line feed
      // with the n.
      if (c) {
        out += c;
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return CString(std::move(out));
}

// A decimal integer as the C runtime's _wtoi reads it: leading blanks, a sign, digits up to
// the first other character; out of range clamps.
int DecimalOf(const CString& text) {
  const std::u16string& s = text.str();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    // Stopping here keeps v from overflowing however many digits follow: 99999999999 ends at
    // 9999999999 and is clamped below.
    if (v > INT_MAX) break;
  }
  // The sign goes on before the clamp, so -2147483648 comes out exactly.
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

bool AllOf(std::u16string_view s, bool (*pred)(char16_t)) {
  // An empty run counts as no number, which makes ParseSymbolValue refuse a missing value or a
  // lone sign.
  if (s.empty()) return false;
  for (char16_t c : s) {
    if (!pred(c)) return false;
  }
  return true;
}
bool IsDec(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) { return IsDec(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The value of a "#define" line: a decimal number (with a sign), a hexadecimal number with
// "0x", or a bare run of hexadecimal digits; an integer suffix (U, L) is allowed. Anything
// else (an expression, another symbol) is no value.
bool ParseSymbolValue(std::u16string_view v, uint64_t& out) {
  // L and U are not hexadecimal digits, so this cannot eat part of a bare hexadecimal value.
  while (!v.empty() && (v.back() == u'L' || v.back() == u'l' || v.back() == u'U' || v.back() == u'u'))
    v.remove_suffix(1);
  int base = 10;
  bool negative = false;
  if (v.size() > 2 && v[0] == u'0' && (v[1] == u'x' || v[1] == u'X')) {
    v.remove_prefix(2);
    base = 16;
  } else {
    if (!v.empty() && (v[0] == u'-' || v[0] == u'+')) {
      negative = v[0] == u'-';
      v.remove_prefix(1);
    }
    // One letter turns the whole run hexadecimal: "100" is 100, but "1A0" is 416.
    if (!AllOf(v, IsDec)) base = 16;
  }
  // Sixteen digits are the most that surely fit 64 bits in base 16, so the loop below needs no
  // overflow check. A sign is accepted with decimal digits only.
  if (!AllOf(v, base == 16 ? IsHex : IsDec) || (base == 16 && negative) || v.size() > 16) return false;
  uint64_t value = 0;
  for (char16_t c : v) {
    // Setting bit 0x20 folds capitals onto small letters, so both 'C' and 'c' give 12.
    const unsigned d = IsDec(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
    value = value * base + d;
  }
  out = negative ? uint64_t{0} - value : value;
  return true;
}

// Whether a resource without a byte-order mark is UTF-16LE text: every second byte zero over
// its first line, as text of ASCII symbols is.
bool LooksLikeUtf16(std::span<const uint8_t> data) {
  if (data.size() < 4 || data.size() % 2) return false;
  size_t checked = 0;
  for (size_t i = 0; i + 1 < data.size() && checked < 64; i += 2, ++checked) {
    // Up to 64 units are tested, even past the end of the first line; one unit outside 1-255 sends
    // the data to the code page conversion.
    if (data[i + 1] != 0 || data[i] == 0) return false;
  }
  return true;
}

std::u16string ResidMapText(std::span<const uint8_t> data) {
  auto utf16 = [](std::span<const uint8_t> d) {
    std::u16string s(d.size() / 2, u'\0');
    // Joining the bytes by hand makes this independent of the data's alignment and the machine's
    // byte order; an odd last byte is ignored.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    return s;
  };
  // The byte-order mark decides first and is dropped, so that it does not stick to the first line
  // and hide its "#define".
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) return utf16(data.subspan(2));
  if (LooksLikeUtf16(data)) return utf16(data);
  return MultiByteToWide(CP_ACP, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string ExecutablePath() { return GetProgramPath(); }

// Moved on whenever the texts by string id may have changed: a file read, the manager made anew
// or deleted.
std::atomic<uint64_t> g_textsGeneration{1};

// The release pairs with the acquire in LangTextsGeneration: a thread that sees the new count also
// sees what was written before it. Callers therefore change the texts first and call this last.
void TextsChanged() { g_textsGeneration.fetch_add(1, std::memory_order_release); }

}  // namespace

// These font values stay in force for each cell the file leaves empty, because
// LanguageFileCells::Cell skips empty cells.
CMLLanguage::CMLLanguage() {
  const char16_t face[] = u"Arial";
  for (size_t i = 0; i < std::size(face); ++i) logFont.lfFaceName[i] = face[i];
  logFont.lfHeight = 14;
  logFont.lfCharSet = 0;
  logFont.lfPitchAndFamily = 0x30;
}

CMLLanguageManager* CMLLanguageManager::GetInstance() {
  std::lock_guard lock(g_instanceMutex);
  if (!g_instance) g_instance = new CMLLanguageManager();
  return g_instance;
}

// GetInstance hands out a bare pointer, so no thread may still be using the manager at this point.
// A later GetInstance makes a new one without symbols or texts until Initialize runs again.
void CMLLanguageManager::DeleteInstance() {
  std::lock_guard lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
  TextsChanged();
}

// Changes the path only; the file is read at the next load. Set before Initialize, it also keeps
// the default path from being made.
void CMLLanguageManager::SetFilePath(const char16_t* path) {
  if (!path) return;
  std::lock_guard lock(mutex_);
  filePath_ = path;
}

void CMLLanguageManager::GetFilePath(CString* out) const {
  if (!out) return;
  std::lock_guard lock(mutex_);
  *out = filePath_;
}

void CMLLanguageManager::SetStoreInProfile(int store) {
  std::lock_guard lock(mutex_);
  storeInProfile_ = store;
}

// The builder runs inside Initialize with mutex_ held. It may call the manager on the same thread,
// but must not wait for another thread that does.
void CMLLanguageManager::SetLanguageMenuBuilder(std::function<bool()> builder) {
  std::lock_guard lock(mutex_);
  menuBuilder_ = std::move(builder);
}

// True when the file was read and the menu builder, if there is one, succeeded. After a failed
// read the manager still works: GetString then answers from the built-in strings.
bool CMLLanguageManager::Initialize() {
  std::lock_guard lock(mutex_);
  if (filePath_.IsEmpty()) {
    // <folder of the executable>/<application name>Lang.txt
    const std::u16string exe = Utf8ToUtf16(ExecutablePath());
    // For /opt/app/viewer and an application named Ost the path becomes /opt/app/OstLang.txt, and
    // without an application name /opt/app/viewerLang.txt. With no slash the folder is empty.
    const size_t slash = exe.rfind(u'/');
    std::u16string appName;
    if (CWinAppProfile* app = AfxGetAppProfile()) appName = app->GetAppName().str();
    if (appName.empty()) appName = exe.substr(slash == std::u16string::npos ? 0 : slash + 1);
    filePath_ = CString(exe.substr(0, slash == std::u16string::npos ? 0 : slash + 1) + appName + u"Lang.txt");
  }
  // Has to precede the load, which drops string rows whose symbol is not known yet. A name defined
  // in several maps takes its value from the last.
  for (const auto& map : GetModuleResidMaps()) ParseResidMap({map.data, map.size});

  currentLangId_ = 0;
  ReadLangIdFromProfile();
  if (currentLangId_ == 0) currentLangId_ = GetSystemDefaultLangID();
  // A kept language that cannot be applied gives way to the system's before the file is read,
  // since the load selects its column by currentLangId_.
  if (!ApplyThreadLanguage(currentLangId_)) {
    currentLangId_ = GetSystemDefaultLangID();
    ApplyThreadLanguage(currentLangId_);
  }
  if (LoadLanguageFileLocked()) {
    const bool built = menuBuilder_ ? menuBuilder_() : true;
    // Written after the load because that may have moved currentLangId_ to the file's first
    // language.
    WriteLangIdToProfile();
    return built;
  }
  // Without texts from the file the thread returns to the system language. If storing is on, this
  // also replaces the choice kept in the profile.
  currentLangId_ = GetSystemDefaultLangID();
  ApplyThreadLanguage(currentLangId_);
  WriteLangIdToProfile();
  return false;
}

bool CMLLanguageManager::LoadLanguageFile() {
  std::lock_guard lock(mutex_);
  return LoadLanguageFileLocked();
}

namespace {

// A language of row 0's header cell: its id, and the name shown when row 1 gives none. Id 0
// when the header names no known locale.
CMLLanguage LanguageOfHeader(std::u16string_view header) {
  // "Name[S;ja-JP]" gives the name "Name" and the locale "ja-JP": the brackets go first, then
  // leading capital S and semicolons. The comparison is by case, so "sv-SE" keeps its s. A header
  // without a bracket serves as both name and locale.
  CMLLanguage lang;
  std::u16string locale(header);
  const size_t bracket = locale.find(u'[');
  if (bracket == std::u16string::npos) {
    lang.name = CString(header);
  } else {
    lang.name = CString(locale.substr(0, bracket));
    locale = locale.substr(bracket);
    locale.erase(0, locale.find_first_not_of(u'['));
    while (!locale.empty() && locale.back() == u']') locale.pop_back();
    const size_t keep = locale.find_first_not_of(u"S;");
    locale.erase(0, keep == std::u16string::npos ? locale.size() : keep);
  }
  lang.langId = LANGIDFROMLCID(LocaleNameToLCID(locale));
  return lang;
}

// The language file in one pass: the languages from rows 0-4, then from row 5 on the four
// leading cells and the current language's cell of each row. No other cell is collected, so
// the memory read takes follows the texts kept, not the file.
class LanguageFileCells final : public ITSVCellReader {
 public:
  explicit LanguageFileCells(LANGID current) : current_(current) {}

  // Relies on rows arriving in file order: row 0 fills the language list, rows 1-4 complete it,
  // and the first text row fixes the choice for the rest of the file.
  bool WantCell(int line, int column) override {
    if (line == kRowLocale) return column >= kFirstLanguageColumn;
    // Columns whose header was refused in row 0 are passed over here, which lets Cell use
    // IndexOfColumn without testing for -1.
    if (line < kFirstTextRow) return IndexOfColumn(column) >= 0;
    if (!chosen_) Choose();
    return column <= kFirstLanguageColumn || column == column_;
  }

  void Cell(int line, int column, std::u16string_view text) override {
    if (line == kRowLocale) {
      if (text.empty()) return;  // names no locale
      CMLLanguage lang = LanguageOfHeader(text);
      if (lang.langId == 0) return;
      // Both lists grow together, so index i means the same language in each. The columns may have
      // gaps: an unknown header in column 4 can leave 3 and 5.
      languages.push_back(std::move(lang));
      columns.push_back(column);
      return;
    }
    if (line < kFirstTextRow) {
      if (text.empty()) return;
      CMLLanguage& lang = languages[static_cast<size_t>(IndexOfColumn(column))];
      const CString cell{text};
      if (line == kRowMenuName) {
        lang.name = cell;
      } else if (line == kRowFontFace) {
        // At most 31 units are taken and the rest of the field is zeroed, so the name stays
        // terminated and nothing of the default face is left behind.
        const int n = std::min(cell.GetLength(), LF_FACESIZE - 1);
        for (int i = 0; i < LF_FACESIZE; ++i) lang.logFont.lfFaceName[i] = i < n ? cell[i] : u'\0';
      } else if (line == kRowCharSet) {
        lang.logFont.lfCharSet = static_cast<uint8_t>(DecimalOf(cell) & 0xFF);
      } else if (line == kRowFontHeight) {
        lang.logFont.lfHeight = DecimalOf(cell);
      }
      return;
    }
    // When the first language is current, this cell is stored twice, as the language text here and
    // as leading[3] below.
    if (column == column_) {
      row_.language.assign(text);
      // The flag rather than the text tells that the cell was there, so an empty translation also
      // reaches onRow.
      row_.hasLanguage = true;
    }
    if (column <= kFirstLanguageColumn) row_.leading[static_cast<size_t>(column)].assign(text);
  }

  void LineEnd(int line, int) override {
    if (line >= kFirstTextRow && row_.hasLanguage && onRow) onRow(row_.leading, row_.language);
    // Emptied, not made anew: the next row's cells reuse the room.
    for (std::u16string& cell : row_.leading) cell.clear();
    row_.language.clear();
    row_.hasLanguage = false;
  }

  // The languages found, the file column of each, and the one made current: the one that was,
  // when the file has it, else the file's first.
  std::vector<CMLLanguage> languages;
  std::vector<int> columns;
  LANGID Current() {
    // A file without text rows never made WantCell choose, so the choice is made up here.
    if (!chosen_) Choose();
    return current_;
  }
  // Each text row that has a cell in the current language's column: its cells 0-3 (symbol,
  // menu pair, kind, built-in text; empty where the row has none) and that cell.
  std::function<void(const std::array<std::u16string, 4>&, const std::u16string&)> onRow;

 private:
  int IndexOfColumn(int column) const {
    const auto it = std::find(columns.begin(), columns.end(), column);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
  }
  void Choose() {
    chosen_ = true;
    auto it =
        std::find_if(languages.begin(), languages.end(), [&](const CMLLanguage& l) { return l.langId == current_; });
    if (it == languages.end() && !languages.empty()) it = languages.begin();
    if (it != languages.end()) current_ = it->langId;
    // With no languages in the file, current_ is unchanged and column 3 is read.
    column_ = it == languages.end() ? kFirstLanguageColumn : columns[static_cast<size_t>(it - languages.begin())];
  }

  struct Row {
    std::array<std::u16string, 4> leading;
    std::u16string language;
    bool hasLanguage = false;
  };
  LANGID current_;
  bool chosen_ = false;
  int column_ = kFirstLanguageColumn;
  Row row_;
};

}  // namespace

// The caller holds mutex_. On failure the languages, texts and current id are as they were, which
// SwitchLanguage counts on when it goes back.
bool CMLLanguageManager::LoadLanguageFileLocked() {
  // The language text, read in one pass. The zip archive of the language pack is no language
  // text: read as one it would give no languages and seemingly succeed, so it counts as
  // unreadable.
  std::unordered_map<uint16_t, CString> byId;
  std::map<std::u16string, CString> byKey;
  // A menu item's caption and shortcut stand in separate rows, in either order, so both wait here
  // under their menu pair until the whole file is read.
  std::map<std::u16string, CString> captions, shortcuts;
  LanguageFileCells file(currentLangId_);
  file.onRow = [&](const std::array<std::u16string, 4>& leading, const std::u16string& languageCell) {
    const std::u16string& symbol = leading[0];
    const std::u16string& menuPair = leading[1];
    const std::u16string& kind = leading[2];
    CString text = Unescape(languageCell);
    if (kind == kKindString) {
      auto it = symbolIds_.find(symbol);
      // A text whose symbol has no id is dropped, as GetString could not find it.
      if (it != symbolIds_.end() && it->second != 0) byId[it->second] = std::move(text);
    } else if (kind == kKindPopup) {
      const CString builtIn(leading[3]);
      CString key;
      // If the part after '#' is no known symbol, the popup's built-in text takes its place in the
      // key, so popups of one menu stay apart.
      if (MakeMenuKeyLocked(CString(menuPair), &builtIn, &key)) byKey[key.str()] = std::move(text);
    } else if (kind == kKindMenuItem) {
      // emplace keeps the first row of a repeated pair, while the string and popup rows above
      // assign, so there the last one wins.
      captions.emplace(menuPair, std::move(text));
    } else if (kind == kKindShortcut) {
      shortcuts.emplace(menuPair, std::move(text));
    } else {
      byKey[symbol] = std::move(text);
    }
  };
  const auto notAnArchive = [](std::span<const uint8_t> start) {
    return !(start.size() >= 4 && std::memcmp(start.data(), "PK\x03\x04", 4) == 0);
  };
  if (ReadTSVCells(filePath_, kMaxLanguageFileSize, file, notAnArchive) != CTSVReader::kOk) return false;

  // Must be asked before the moves below: Current may still have to choose, and for that it
  // searches file.languages and file.columns.
  const LANGID current = file.Current();
  languages_ = std::move(file.languages);
  languageColumns_ = std::move(file.columns);
  // The file lacks the wanted language and settled on its first, so the thread has to follow the
  // texts.
  if (current != currentLangId_) {
    currentLangId_ = current;
    ApplyThreadLanguage(currentLangId_);
  }
  // "Open" with the shortcut "Ctrl+O" becomes both joined by a tab, which a Windows menu uses to
  // set the shortcut apart. An empty caption without a shortcut becomes one space. A shortcut that
  // has no caption row is left out.
  for (auto& [pair, caption] : captions) {
    auto shortcut = shortcuts.find(pair);
    if (shortcut != shortcuts.end())
      caption = caption + u'\t' + shortcut->second;
    else if (caption.IsEmpty())
      caption = u" ";
    CString key;
    if (MakeMenuKeyLocked(CString(pair), nullptr, &key)) byKey[key.str()] = caption;
  }
  textById_ = std::move(byId);
  textByKey_ = std::move(byKey);
  // Comes after both maps are replaced, so whoever sees the new count and asks again gets the new
  // texts.
  TextsChanged();
  return true;
}

bool CMLLanguageManager::SwitchLanguage(LANGID id) {
  std::lock_guard lock(mutex_);
  if (FindLanguage(id) < 0) return false;
  if (id == currentLangId_) return true;
  if (!ApplyThreadLanguage(id)) return false;
  const LANGID old = currentLangId_;
  // Set before the load, which picks the column to read from this id.
  currentLangId_ = id;
  if (LoadLanguageFileLocked()) {
    WriteLangIdToProfile();
    return true;
  }
  // The old texts are still in place after a failed load, so the id and the thread's locale are
  // set back to match them.
  currentLangId_ = old;
  ApplyThreadLanguage(old);
  return false;
}

bool CMLLanguageManager::GetString(unsigned id, CString* out) const {
  // Ids have 16 bits. Without this test the cast below would turn 0x10001 into 1 and answer with
  // another string's text.
  if (!out || id > 0xFFFF) return false;
  {
    std::lock_guard lock(mutex_);
    auto it = textById_.find(static_cast<uint16_t>(id));
    if (it != textById_.end()) {
      *out = it->second;
      return true;
    }
  }
  // An empty text from the file counts as found above, while an empty built-in one counts as none.
  const char16_t* builtIn = FindModuleString(id);
  if (!builtIn || !*builtIn) return false;
  *out = builtIn;
  return true;
}

bool CMLLanguageManager::GetMenuText(const CString& key, CString* out) const {
  if (!out) return false;
  std::lock_guard lock(mutex_);
  auto it = textByKey_.find(key.str());
  // Unlike GetString there is no built-in text to fall back on, and *out is left alone.
  if (it == textByKey_.end()) return false;
  *out = it->second;
  return true;
}

int CMLLanguageManager::FindLanguage(LANGID id) const {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].langId == id) return static_cast<int>(i);
  }
  return -1;
}

int CMLLanguageManager::GetCurrentLanguageIndex() const {
  std::lock_guard lock(mutex_);
  // -1 when the current language is not in the file; GetLanguage refuses that index, so the result
  // can be passed on to it directly.
  return FindLanguage(currentLangId_);
}

int CMLLanguageManager::GetLanguageCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(languages_.size());
}

bool CMLLanguageManager::GetLanguage(int index, CMLLanguage* out) const {
  std::lock_guard lock(mutex_);
  if (!out || index < 0 || index >= static_cast<int>(languages_.size())) return false;
  *out = languages_[index];
  return true;
}

LANGID CMLLanguageManager::GetCurrentLangId() const {
  std::lock_guard lock(mutex_);
  return currentLangId_;
}

bool CMLLanguageManager::FindSymbol(const CString& symbol, uint16_t* id) const {
  std::lock_guard lock(mutex_);
  auto it = symbolIds_.find(symbol.str());
  if (it == symbolIds_.end()) return false;
  // `id` may be null when the caller only wants to know whether the symbol exists.
  if (id) *id = it->second;
  return true;
}

bool CMLLanguageManager::MakeMenuKey(const CString& pair, const CString* fallback, CString* key) const {
  std::lock_guard lock(mutex_);
  return MakeMenuKeyLocked(pair, fallback, key);
}

// Turns a pair of symbols into the key of textByKey_. With the menu symbol at 128 and the item at
// 40001 the key is "128#40001"; an unknown item gives "128#" and the fallback text, or plain "128"
// without a fallback. An unknown menu symbol gives no key. The caller holds mutex_.
bool CMLLanguageManager::MakeMenuKeyLocked(const CString& pair, const CString* fallback, CString* key) const {
  const std::u16string& p = pair.str();
  const size_t first = p.find(u'#');
  if (p.empty() || first == std::u16string::npos || !key) return false;
  auto menu = symbolIds_.find(p.substr(0, first));
  if (menu == symbolIds_.end()) return false;
  // Searched from the end, so in a pair with more than one '#' the middle parts are ignored.
  auto item = symbolIds_.find(p.substr(p.rfind(u'#') + 1));
  const unsigned m = menu->second;
  if (item != symbolIds_.end())
    *key = CString(FormatWide(u"%u#%u", m, unsigned{item->second}));
  else if (fallback)
    *key = CString(FormatWide(u"%u#%s", m, fallback->c_str()));
  else
    *key = CString(FormatWide(u"%u", m));
  return true;
}

void CMLLanguageManager::ParseResidMap(std::span<const uint8_t> data) {
  const std::u16string text = ResidMapText(data);
  std::lock_guard lock(mutex_);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line(text.data() + start, end - start);
    start = end + 1;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (!line.starts_with(u"#define")) continue;
    line.remove_prefix(7);
    const size_t comment = line.find(u"//");
    if (comment != std::u16string_view::npos && comment > 0) line = line.substr(0, comment);
    auto token = [&line]() {
      while (!line.empty() && (line.front() == u' ' || line.front() == u'\t')) line.remove_prefix(1);
      size_t n = 0;
      while (n < line.size() && line[n] != u' ' && line[n] != u'\t') ++n;
      std::u16string_view t = line.substr(0, n);
      line.remove_prefix(n);
      return t;
    };
    const std::u16string_view name = token();
    // A token ends at the first blank, so of "(1 + 2)" only "(1" arrives here, and
    // ParseSymbolValue refuses it.
    const std::u16string_view value = token();
    uint64_t v = 0;
    // Skips defines without a value, such as include guards, and values whose low 16 bits are
    // zero, so symbolIds_ never holds id 0.
    if (name.empty() || !ParseSymbolValue(value, v) || (v & 0xFFFF) == 0) continue;
    symbolIds_[std::u16string(name)] = static_cast<uint16_t>(v & 0xFFFF);
  }
}

// Answers 0 for no kept language, whether the profile, its key or the value is absent.
LANGID CMLLanguageManager::GetProfileLangId() const {
  CWinAppProfile* app = AfxGetAppProfile();
  if (!app) return 0;
  HKEY key = app->GetAppRegistryKey();
  if (!key) return 0;
  uint32_t value = 0;
  const bool read = RegQueryDword(key, u"LANGID", value);
  RegCloseKey(key);
  return read ? static_cast<LANGID>(value & 0xFFFF) : 0;
}

void CMLLanguageManager::ReadLangIdFromProfile() {
  // Leaves the id alone when nothing is kept; Initialize sets it to 0 beforehand and reads that as
  // a sign to use the system language.
  if (const LANGID kept = GetProfileLangId()) currentLangId_ = kept;
}

void CMLLanguageManager::WriteLangIdToProfile() const {
  if (!storeInProfile_) return;
  CWinAppProfile* app = AfxGetAppProfile();
  if (!app) return;
  HKEY key = app->GetAppRegistryKey();
  if (!key) return;
  const uint32_t v = currentLangId_;
  // A REG_DWORD is stored low byte first: 0x0411 becomes 11 04 00 00. The upper two bytes are zero
  // because a LANGID has 16 bits.
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), 0, 0};
  RegSetValueEx(key, u"LANGID", 0, REG_DWORD, bytes, 4);
  RegCloseKey(key);
}

// --- The interface of LangStrings.h ------------------------------------------------------

bool LoadLangString(unsigned id, CString* out) { return CMLLanguageManager::GetInstance()->GetString(id, out); }

CString LoadLangString(unsigned id) {
  CString s;
  LoadLangString(id, &s);
  return s;
}

uint64_t LangTextsGeneration() { return g_textsGeneration.load(std::memory_order_acquire); }

// Uses up `args`, so the caller must not read from it again afterwards.
bool FormatLangStringV(CString* out, unsigned id, va_list args) {
  if (!out) return false;
  CString format;
  if (!CMLLanguageManager::GetInstance()->GetString(id, &format)) return false;
  const char16_t* builtIn = id <= 0xFFFF ? FindModuleString(id) : nullptr;
  if (!builtIn) builtIn = u"";
  // The arguments were passed to suit the built-in text, so a translation turning "%s: %d" into
  // "%d: %s" would read them with the wrong types. An id with no built-in text is compared with an
  // empty format, so its file text is used only if it has no specifications.
  if (!CheckFormatSpecs(builtIn, format)) format = builtIn;
  std::u16string text = FormatWideV(format, args);
  size_t limit = kFormatBufferSize - 1;
  if (text.size() > limit) {
    // With a high surrogate as unit 2,047 the text is cut to 2,046 units.
    if (text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF) --limit;  // keep pairs whole
    text.resize(limit);
  }
  *out = CString(std::move(text));
  return true;
}

bool FormatLangString(CString* out, unsigned id, ...) {
  va_list args;
  va_start(args, id);
  const bool ok = FormatLangStringV(out, id, args);
  va_end(args);
  return ok;
}

void SetLanguageFilePath(const char16_t* path) { CMLLanguageManager::GetInstance()->SetFilePath(path); }
void SetLanguageStoreFlag(int store) { CMLLanguageManager::GetInstance()->SetStoreInProfile(store); }

bool GetCurrentLanguageFont(LOGFONTW* out) {
  if (!out) return false;
  CMLLanguageManager* m = CMLLanguageManager::GetInstance();
  CMLLanguage lang;
  if (!m->GetLanguage(m->GetCurrentLanguageIndex(), &lang)) return false;
  *out = lang.logFont;
  return true;
}

bool ApplyThreadLanguage(LANGID id) {
  // Changes the calling thread only; other threads keep their locale after a switch.
  SetThreadLocale(MAKELCID(id, SORT_DEFAULT));
  return SetThreadUILanguage(id) == id;
}

}  // namespace ost
