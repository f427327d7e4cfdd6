// The language switch of the running viewer: the menus kept in the current language, the
// language popup in place of "Language(&Q)" (command 30422), the language commands 32512 to
// 32767, status prompts and tooltips from the language strings, and the re-application of the
// new language to fonts, cached texts, screens and the main frame.
//
// Menus are the frame's own (CMenu of platform/frame/Menu.h). A frame attaches each of its menus
// under its resource id: every item is tagged once with its key in the language file (item
// data: "%u#%u" of the menu id and the command id, "%u#%s" of the menu id and the pop-up's
// resource caption) and translated; a switch re-captions every attached menu in place. An item
// whose key the new language lacks keeps the caption it had.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/LogFont.h"
#include "platform/frame/Menu.h"

namespace ost {

inline constexpr uint32_t kLanguageMenuCommand = 30422;  // "Language(&Q)"
inline constexpr uint32_t kFirstLanguageCommand = 32512;
inline constexpr uint32_t kLastLanguageCommand = 32767;
inline constexpr uint32_t kMsgLanguageChanged = 0x7FFF;

class CMLMenuManager {
 public:
  static CMLMenuManager* GetInstance();
  static void DeleteInstance();

  // Tags and translates the menu of a resource id and keeps it re-captioned at every switch
  // until it is detached; its owner keeps it alive and in place meanwhile.
  void AttachMenu(unsigned menuId, CMenu* menu);
  void DetachMenu(CMenu* menu);
  // The popup of every language of the language file (command 32512 + index, the language's
  // name); false when it exists already. Languages past the 256 the command range holds are
  // listed disabled, so that their items can never carry another command's id.
  bool BuildLanguageMenu();
  // The language popup, null until built.
  const SMenuItem* LanguagePopup() const { return languagePopup_ ? &*languagePopup_ : nullptr; }
  // Every attached item with a key takes its text in the current language.
  void RetranslateMenus();
  // Checks the current language's item in the language popup and in every copy of it in the
  // attached menus; true when an item was checked.
  bool CheckCurrentLanguageItem();

 private:
  std::vector<CMenu*> menus_;
  std::optional<SMenuItem> languagePopup_;
};

// Before a pop-up opens: the run of window-list items (0xFF00 to 0xFF09) that starts at the
// first 0xFF00 is removed when a separator follows it (the separator stays); a run that ends
// the pop-up or is followed by another item stays. True when items were removed.
bool TrimWindowListRun(SMenuItem& popup);

// The prompt (before the first "\n") and the tooltip (after it) of a command text; without a
// line feed the prompt is the whole text and the tooltip empty. Either output may be null.
void SplitPromptAndTip(const CString& text, CString* prompt, CString* tip);
// The status prompt of a command from the language strings; false (the output as it was) when
// the command has no text.
bool GetCommandPrompt(uint32_t command, CString* out);
// The tooltip of a tool-bar button's command; false when the command has no text.
bool GetCommandToolTip(uint32_t command, CString* out);

// A status-bar pane: id 0 panes keep their text.
struct SStatusPane {
  uint32_t id = 0;
  CString text;
  int width = 0;
};
// Every pane whose id has a language text takes it, and the width `measure` gives it.
void UpdateStatusBarTexts(std::vector<SStatusPane>& panes, const std::function<int(const CString&)>& measure);

// What the viewer's parts do when the language changes; every hook may be empty.
struct SLanguageHooks {
  std::function<void(const LOGFONTW&)> setMenuFont;
  std::function<void()> reapplyTextTables;
  std::function<void()> notifyPanels;
  std::function<void()> setStatusIndicators;
  std::function<void(const CString&)> setStatusPaneText;
  // After a switch: the frame's message 0x7FFF and its repaint.
  std::function<void(uint32_t command, LANGID locale)> frameLanguageChanged;
  bool largeFontMode = false;
};

// Re-applies the current language to the whole program: menu font, thread locale (English
// when no language file was loaded), UI font class, framework font size, face and character
// set, tooltip font, the cached texts of the screen modules, the text tables of every language
// root under the root master (and what the hook adds), every document (notifications 295 and
// 4), the panels and the status bar.
void ApplyUiLanguage(bool languageFileLoaded, const SLanguageHooks& hooks);

// The language text's start: the path of the text, whether the choice is kept in the profile
// (not in print/convert mode), the manager started and the language popup built. On failure
// the built-in texts stay and the box "Failed to load external resource file %s!\rDefault
// language settings will be used!" is shown, unless no language text is installed at all
// (`textInstalled` false) and the language asked for (the profile's "LANGID", else the
// system's) is English, the built-in language, which needs none. Answers whether the text was
// loaded.
bool StartLanguage(const std::string& textPath, bool printConvertMode, bool textInstalled);

// A language command (32512 + index): the language switched, the program's parts told, the
// menus re-captioned and the frame told. False when the command has no language or the switch
// failed (nothing changes then).
bool OnLanguageCommand(uint32_t command, bool languageFileLoaded, const SLanguageHooks& hooks);

}  // namespace ost
