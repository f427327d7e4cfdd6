// The running viewer's language switch.
#include "app/startup/Language.h"

#include <algorithm>

#include "app/startup/UiTexts.h"
#include "app/startup/WidgetStyles.h"
#include "foundation/lang/LangStrings.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/factory/GraphStyles.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "screens/settings/DisplaySetting.h"
#include "screens/settings/DisplaySettingSkins.h"
#include "ui/framework/Document.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/LangRoot.h"

namespace ost {
namespace {

std::unique_ptr<CMLMenuManager>& ManagerInstance() {
  static std::unique_ptr<CMLMenuManager> instance;
  return instance;
}

CString DecimalText(uint32_t n) { return CString(Utf8ToUtf16(std::to_string(n))); }

// Depth first in position order, a pop-up before its items.
template <typename F>
void ForEachMenuItem(std::vector<SMenuItem>& items, F&& visit) {
  for (SMenuItem& item : items) {
    if (item.separator) continue;
    visit(item);
    if (item.popup) ForEachMenuItem(item.items, visit);
  }
}

bool Translate(SMenuItem& item) {
  if (item.key.IsEmpty()) return false;
  CString text;
  if (!CMLLanguageManager::GetInstance()->GetMenuText(item.key, &text)) return false;
  item.text = text;
  return true;
}

bool IsLanguageCommand(UINT id) { return id >= kFirstLanguageCommand && id <= kLastLanguageCommand; }

// Checks the current language's command among the language items of `items`.
bool CheckLanguageItems(std::vector<SMenuItem>& items, uint32_t command) {
  bool checked = false;
  for (SMenuItem& item : items) {
    if (item.popup || !IsLanguageCommand(item.id)) continue;
    item.checked = item.id == command;
    checked = checked || item.checked;
  }
  return checked;
}

const char16_t* FaceOfLanguage(LANGID language) {
  switch (PRIMARYLANGID(language)) {
    case LANG_CHINESE: return u"\u5B8B\u4F53";                            // 宋体
    case LANG_JAPANESE: return u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";  // ＭＳ ゴシック
    case LANG_KOREAN: return u"DotumChe";
    default: return u"Arial";
  }
}

void CollectLanguageRoots(CGCore* node, std::vector<CGMLLangRoot*>& roots) {
  for (int i = 0; CGCore* child = node->GetChild(i); ++i) {
    if (auto* root = CGCast<CGMLLangRoot>(child))
      roots.push_back(root);
    else
      CollectLanguageRoots(child, roots);
  }
}

}  // namespace

CMLMenuManager* CMLMenuManager::GetInstance() {
  if (!ManagerInstance()) ManagerInstance().reset(new CMLMenuManager);
  return ManagerInstance().get();
}

void CMLMenuManager::DeleteInstance() { ManagerInstance().reset(); }

void CMLMenuManager::AttachMenu(unsigned menuId, CMenu* menu) {
  if (!menu || std::find(menus_.begin(), menus_.end(), menu) != menus_.end()) return;
  const CString prefix = DecimalText(menuId) + u"#";
  ForEachMenuItem(menu->Popups(), [&](SMenuItem& item) {
    // An item keeps the key it was first given (a language popup put in place of an item
    // keeps that item's key).
    if (item.key.IsEmpty()) item.key = item.popup ? prefix + item.text : prefix + DecimalText(item.id);
    Translate(item);
  });
  menus_.push_back(menu);
}

void CMLMenuManager::DetachMenu(CMenu* menu) {
  menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
}

bool CMLMenuManager::BuildLanguageMenu() {
  if (languagePopup_) return false;
  SMenuItem popup = MenuPopup(u"Language(&Q)", {});
  CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
  for (int i = 0; i < languages->GetLanguageCount(); ++i) {
    CMLLanguage language;
    if (!languages->GetLanguage(i, &language)) continue;
    // Past the command range a language is listed but cannot be chosen.
    const uint32_t command = kFirstLanguageCommand + uint32_t(i);
    SMenuItem item;
    item.id = command;
    item.text = language.name;
    item.enabled = command <= kLastLanguageCommand;
    popup.items.push_back(std::move(item));
  }
  languagePopup_ = std::move(popup);
  return true;
}

void CMLMenuManager::RetranslateMenus() {
  for (CMenu* menu : menus_) ForEachMenuItem(menu->Popups(), [](SMenuItem& item) { Translate(item); });
  CheckCurrentLanguageItem();
}

bool CMLMenuManager::CheckCurrentLanguageItem() {
  const int current = CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex();
  if (current < 0) return false;
  const uint32_t command = kFirstLanguageCommand + uint32_t(current);
  bool checked = languagePopup_ && CheckLanguageItems(languagePopup_->items, command);
  for (CMenu* menu : menus_)
    ForEachMenuItem(menu->Popups(), [&](SMenuItem& item) {
      if (item.popup && CheckLanguageItems(item.items, command)) checked = true;
    });
  return checked;
}

bool TrimWindowListRun(SMenuItem& popup) {
  auto& items = popup.items;
  const auto isWindowItem = [](const SMenuItem& item) {
    return !item.popup && !item.separator && item.id >= 0xFF00 && item.id <= 0xFF09;
  };
  auto first = std::find_if(items.begin(), items.end(),
                            [](const SMenuItem& item) { return !item.popup && !item.separator && item.id == 0xFF00; });
  if (first == items.end()) return false;
  auto last = first;
  while (last != items.end() && isWindowItem(*last)) ++last;
  if (last == items.end() || !last->separator) return false;
  items.erase(first, last);
  return true;
}

void SplitPromptAndTip(const CString& text, CString* prompt, CString* tip) {
  if (prompt) prompt->Empty();
  if (tip) tip->Empty();
  const int lf = text.Find(u'\n');
  if (prompt) *prompt = lf < 0 ? text : text.Left(lf);
  if (tip && lf >= 0) *tip = text.Mid(lf + 1);
}

bool GetCommandPrompt(uint32_t command, CString* out) {
  CString text;
  if (!out || !CMLLanguageManager::GetInstance()->GetString(command, &text)) return false;
  SplitPromptAndTip(text, out, nullptr);
  return true;
}

bool GetCommandToolTip(uint32_t command, CString* out) {
  CString text;
  if (!out || !CMLLanguageManager::GetInstance()->GetString(command, &text)) return false;
  SplitPromptAndTip(text, nullptr, out);
  return true;
}

void UpdateStatusBarTexts(std::vector<SStatusPane>& panes, const std::function<int(const CString&)>& measure) {
  for (SStatusPane& pane : panes) {
    CString text;
    if (pane.id == 0 || !CMLLanguageManager::GetInstance()->GetString(pane.id, &text)) continue;
    if (measure) pane.width = measure(text);
    pane.text = text;
  }
}

void ApplyUiLanguage(bool languageFileLoaded, const SLanguageHooks& hooks) {
  LOGFONTW languageFont;
  const bool hasFont = GetCurrentLanguageFont(&languageFont);
  if (hasFont && hooks.setMenuFont) {
    LOGFONTW menuFont = languageFont;
    menuFont.lfHeight = hooks.largeFontMode ? 20 : -12;
    hooks.setMenuFont(menuFont);
  }
  if (!languageFileLoaded) {
    SetThreadLocale(0x0409);
    SetThreadUILanguage(0x0409);
  }
  const LANGID locale = LANGIDFROMLCID(GetThreadLocale());
  CZrLocalizationData::SetUiFontClass(locale);
  CGSetBaseFontSizeForLocale(locale);
  CGSetDefaultFontFace(FaceOfLanguage(locale));
  if (hasFont) CGSetDefaultCharset(languageFont.lfCharSet);
  CGRootMaster* master = CGRootMaster::GetInstance();
  if (master)
    if (const LOGFONTW* uiFont = CZrLocalizationData::GetUiLogFont()) master->SetTooltipFont(*uiFont);

  // The modules' cached texts first, so that the screens rebuilt below already see them.
  CZrLocalizedTexts::GetInstance()->RefreshAll();
  CZrLocalizedTexts::ReleaseInstance();
  ApplyChannelSheetLanguage();
  // The display-setting screen's column titles, tips and choices; the trend graph's shared
  // texts; the graph layer's time texts through the display-setting screen.
  CGDisplaySetting::LoadTexts();
  ApplyGraphTexts(LoadNgGraphTexts());
  CString timeTexts[kGraphTimeTextCount];
  CGCircleTrendAxis::LoadTableTexts(timeTexts);
  SetGraphTimeTexts(timeTexts);

  // Every language root of the tree (the views' screens, the panels) applies its table once.
  if (master) {
    std::vector<CGMLLangRoot*> roots;
    CollectLanguageRoots(master, roots);
    for (CGMLLangRoot* root : roots) root->ApplyOwnTexts();
  }
  if (hooks.reapplyTextTables) hooks.reapplyTextTables();
  if (master) {
    // The language id travels as the notification's data value.
    void* language = reinterpret_cast<void*>(uintptr_t(locale));
    for (int i = 0; CGCore* child = master->GetChild(i); ++i)
      if (auto* document = CGCast<CGDocument>(child)) {
        document->Notify(295, language);
        document->Notify(4, nullptr);
      }
  }
  if (hooks.notifyPanels) hooks.notifyPanels();
  if (hooks.setStatusIndicators) hooks.setStatusIndicators();
  CString ready;
  if (hooks.setStatusPaneText && LoadLangString(57345, &ready)) hooks.setStatusPaneText(ready);
}

bool StartLanguage(const std::string& textPath, bool printConvertMode, bool textInstalled) {
  CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
  languages->SetFilePath(CString(Utf8ToUtf16(textPath)).c_str());
  languages->SetStoreInProfile(printConvertMode ? 0 : 1);
  languages->SetLanguageMenuBuilder([] {
    CMLMenuManager::GetInstance()->BuildLanguageMenu();
    return true;
  });
  // The language asked for, taken before a failed start falls back to the system's.
  LANGID asked = languages->GetProfileLangId();
  if (asked == 0) asked = GetSystemDefaultLangID();
  const bool loaded = languages->Initialize();
  // English is built in: asked for with no language text installed, nothing failed.
  const bool builtInWithoutText = !textInstalled && PRIMARYLANGID(asked) == LANG_ENGLISH;
  if (!loaded && !builtInWithoutText) {
    // The path is shown as it is, never used as a format.
    const CString text = CString(u"Failed to load external resource file ") + CString(Utf8ToUtf16(textPath)) +
                         u"!\rDefault language settings will be used!";
    MessageBoxEx(nullptr, text, u"Ostrevan", MB_OK, 0);
  }
  return loaded;
}

bool OnLanguageCommand(uint32_t command, bool languageFileLoaded, const SLanguageHooks& hooks) {
  if (command < kFirstLanguageCommand || command > kLastLanguageCommand) return false;
  CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
  CMLLanguage language;
  if (!languages->GetLanguage(int(command - kFirstLanguageCommand), &language)) return false;
  // The choice is kept under the maker's key when the application has none yet.
  if (CWinAppProfile* app = AfxGetAppProfile()) {
    if (HKEY key = app->GetAppRegistryKey())
      RegCloseKey(key);
    else
      app->SetRegistryKey(u"Tarvesko");
  }
  if (!languages->SwitchLanguage(language.langId)) return false;
  ApplyUiLanguage(languageFileLoaded, hooks);
  CMLMenuManager::GetInstance()->RetranslateMenus();
  if (hooks.frameLanguageChanged) hooks.frameLanguageChanged(command, LANGIDFROMLCID(GetThreadLocale()));
  return true;
}

}  // namespace ost
