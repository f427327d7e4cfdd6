#include "ui/framework/UiFonts.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

int& FontClass() {
  static int fontClass = CG_FONT_CLASS_OTHER;
  return fontClass;
}

LOGFONTW MakeRow(const char16_t* face, uint8_t charSet, int height) {
  LOGFONTW font;
  font.lfHeight = height;
  font.lfWeight = 400;
  font.lfCharSet = charSet;
  font.lfPitchAndFamily = 0x30;
  std::u16string_view name(face);
  std::copy_n(name.data(), std::min<size_t>(name.size(), LF_FACESIZE - 1), font.lfFaceName);
  return font;
}

struct SUiFontTable {
  LOGFONTW rows[2][6];
  SUiFontTable() {
    struct Row {
      const char16_t* face;
      uint8_t charSet;
      int normal;
    };
    static constexpr Row kRows[6] = {
        {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 128, 12},  // ＭＳ ゴシック
        {u"\u5B8B\u4F53", 134, 12},                           // 宋体
        {u"DotumChe", 129, 12},
        {u"Arial", 204, 14},
        {u"\u5B8B\u4F53", 136, 12},
        {u"Arial", 0, 14},
    };
    for (int c = 0; c < 6; ++c) {
      rows[0][c] = MakeRow(kRows[c].face, kRows[c].charSet, kRows[c].normal);
      rows[1][c] = MakeRow(kRows[c].face, kRows[c].charSet, kRows[c].normal * 2);
    }
  }
};

const SUiFontTable& Table() {
  static const SUiFontTable table;
  return table;
}

}  // namespace

void CZrLocalizationData::SetUiFontClass(LANGID language) {
  switch (PRIMARYLANGID(language)) {
    case LANG_JAPANESE: FontClass() = CG_FONT_CLASS_JAPANESE; break;
    case LANG_CHINESE:
      FontClass() =
          (language & 0xFC00) == 0x0800 ? CG_FONT_CLASS_SIMPLIFIED_CHINESE : CG_FONT_CLASS_TRADITIONAL_CHINESE;
      break;
    case LANG_KOREAN: FontClass() = CG_FONT_CLASS_KOREAN; break;
    case LANG_RUSSIAN: FontClass() = CG_FONT_CLASS_RUSSIAN; break;
    default: FontClass() = CG_FONT_CLASS_OTHER; break;
  }
}

int CZrLocalizationData::GetUiFontClass() { return FontClass(); }

const LOGFONTW* CZrLocalizationData::GetUiLogFont(int mode, int fontClass) {
  if (mode < 0 || mode > 1 || fontClass < 0 || fontClass > 5) return nullptr;
  return &Table().rows[mode][fontClass];
}

const LOGFONTW* CZrLocalizationData::GetUiLogFont() {
  return GetUiLogFont(CGFontSizeType::GetMode() == 1 ? 1 : 0, FontClass());
}

CFont& CZrLocalizationData::UiFont() {
  static CFont font;
  return font;
}

CFont* CZrLocalizationData::CreateUiFont() {
  LOGFONTW logFont;
  if (!GetCurrentLanguageFont(&logFont)) return nullptr;
  CFont& font = UiFont();
  font.DeleteObject();
  font.CreateFontIndirect(&logFont);
  return &font;
}

void CGApplyFontRecursive(CGCore* element, const LOGFONTW& logFont) {
  auto* primitive = CGCast<CGPrimitive>(element);
  if (!primitive) return;
  primitive->SetLogFont(logFont);
  for (int i = 0; CGCore* child = element->GetChild(i); ++i)
    if (CGCast<CGPrimitive>(child)) CGApplyFontRecursive(child, logFont);
}

void ApplyUiFontToTree(CGCore* element) {
  CZrLocalizationData::SetUiFontClass(LANGIDFROMLCID(GetThreadLocale()));
  if (const LOGFONTW* font = CZrLocalizationData::GetUiLogFont()) CGApplyFontRecursive(element, *font);
}

void SetDialogControlsFont(HWND dialog, CFont* font) {
  if (!dialog) return;
  const WPARAM handle = reinterpret_cast<WPARAM>(font);
  SendMessage(dialog, WM_SETFONT, handle, 1);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_SETFONT, handle, 1);
}

void SetDialogUiFont(HWND dialog) {
  CZrLocalizationData::SetUiFontClass(LANGIDFROMLCID(GetThreadLocale()));
  if (CFont* font = CZrLocalizationData::CreateUiFont()) SetDialogControlsFont(dialog, font);
}

void SetDialogFontHeight(HWND dialog) {
  if (!dialog) return;
  CZrLocalizationData::SetUiFontClass(LANGIDFROMLCID(GetThreadLocale()));
  CFont* uiFont = CZrLocalizationData::CreateUiFont();
  auto* current = reinterpret_cast<CFont*>(SendMessage(dialog, WM_GETFONT, 0, 0));
  LOGFONTW font;
  if (!current || !current->GetLogFont(&font)) return;
  LOGFONTW ui;
  font.lfHeight = uiFont && uiFont->GetLogFont(&ui) ? ui.lfHeight : -12;
  if (CGFont* cached = CGGetFontIndirect(font)) SetDialogControlsFont(dialog, cached->GetFont());
}

void SetFileDialogFontHeight(HWND dialogObject) {
  if (dialogObject) SetDialogFontHeight(GetParent(dialogObject));
}

}  // namespace ost
