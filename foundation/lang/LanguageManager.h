// CMLLanguageManager: the one language manager of the process, behind LangStrings.h.
//
// It reads the language file (tab-separated, one column per language: see LoadLanguageFile),
// keeps the texts of the current language by string id and by key (menu keys and raw keys),
// maps resource symbols to ids from the module's symbol maps, and switches the language at run
// time, keeping the choice in the profile value "LANGID" of the application's registry key.
//
// Each read of the language file replaces the texts wholesale: an id or key that the new
// language's column lacks falls back to the built-in text, never to a text of the language
// that was current before.
//
// Used from the UI thread; the calls are serialized by a lock, so that a worker thread may load
// texts too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/LogFont.h"

namespace ost {

// The largest language file read (a larger file is not one of the program's), and the most the
// language pack ("Ostrevan.lang", unpacked into the private data folder at start-up) may unpack
// to: its language file and room for what comes beside it. A pack that states more is refused
// before anything of it is written.
inline constexpr uint64_t kMaxLanguageFileSize = 256u << 20;
inline constexpr uint64_t kLanguagePackUnpackLimit = 2 * kMaxLanguageFileSize;

// One language of the language file.
struct CMLLanguage {
  CMLLanguage();
  LOGFONTW logFont;  // defaults: "Arial", height 14, character set 0, pitch and family 0x30
  LANGID langId = 0;
  CString name;  // shown in the language menu
};

class CMLLanguageManager {
 public:
  // The manager, created on first use; DeleteInstance ends it (the application's destructor).
  static CMLLanguageManager* GetInstance();
  static void DeleteInstance();

  void SetFilePath(const char16_t* path);
  void GetFilePath(CString* out) const;
  void SetStoreInProfile(int store);

  // Start-up: default file path, symbol maps, the language from "LANGID" (else the system
  // default) applied to the thread, then the language file. True when the file was read (and
  // the language menu built, when a builder is set).
  bool Initialize();
  // Reads the file for the current language; false (and nothing changed) when it cannot be read
  // or is the language pack's zip archive itself rather than its text.
  bool LoadLanguageFile();
  // Makes a language of the file current; true when it is current afterwards.
  bool SwitchLanguage(LANGID id);

  bool GetString(unsigned id, CString* out) const;
  bool GetMenuText(const CString& key, CString* out) const;

  int FindLanguage(LANGID id) const;
  int GetCurrentLanguageIndex() const;
  int GetLanguageCount() const;
  bool GetLanguage(int index, CMLLanguage* out) const;
  LANGID GetCurrentLangId() const;
  // The language kept in the profile value "LANGID", 0 when none is kept there.
  LANGID GetProfileLangId() const;

  // "menu#item" symbols as a menu key: "%u#%u" of the two ids, "%u#%s" of the menu id and the
  // fallback text when the item symbol is unknown and a fallback is given, else "%u" of the
  // menu id; false when the pair has no "#" or the menu symbol is unknown.
  bool MakeMenuKey(const CString& pair, const CString* fallback, CString* key) const;
  // The id of a resource symbol (case-sensitive); false when the symbol maps have none.
  bool FindSymbol(const CString& symbol, uint16_t* id) const;
  // Adds the "#define" lines of one symbol-map resource (UTF-16 with or without a byte-order
  // mark, else ANSI text) to the symbol map.
  void ParseResidMap(std::span<const uint8_t> data);

  // The language menu of the frame classes, built after the file was read at start-up; its
  // result is the result of Initialize. Without a builder the menu counts as built.
  void SetLanguageMenuBuilder(std::function<bool()> builder);

 private:
  CMLLanguageManager() = default;

  struct FileTexts;
  bool LoadLanguageFileLocked();
  void ReadLangIdFromProfile();
  void WriteLangIdToProfile() const;
  bool MakeMenuKeyLocked(const CString& pair, const CString* fallback, CString* key) const;

  mutable std::recursive_mutex mutex_;
  int storeInProfile_ = 1;
  CString filePath_;
  LANGID currentLangId_ = 0;
  std::unordered_map<uint16_t, CString> textById_;
  std::map<std::u16string, CString> textByKey_;
  std::unordered_map<std::u16string, uint16_t> symbolIds_;
  std::vector<CMLLanguage> languages_;
  std::vector<int> languageColumns_;  // the file column of each language
  std::function<bool()> menuBuilder_;
};

}  // namespace ost
