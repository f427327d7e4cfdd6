// The screen font of each UI language, and putting it on framework trees and dialogs.
//
// CZrLocalizationData keeps the font class of the UI language (0 Japanese, 1 Simplified
// Chinese, 2 Korean, 3 Russian, 4 Traditional Chinese, 5 any other), the table of screen fonts
// by font-size mode and class, and the program-wide UI font made from the language's font.
// Process-wide state of the UI thread.
#pragma once

#include "platform/Locale.h"
#include "platform/LogFont.h"
#include "platform/window/Window.h"

namespace ost {

class CFont;
class CGCore;

class CZrLocalizationData {
 public:
  virtual ~CZrLocalizationData() = default;

  // The class from the primary language (low 10 bits): Japanese 0; Chinese 1 for the
  // sublanguage bits of the PRC (0x0800 after masking with 0xFC00), else 4; Korean 2;
  // Russian 3; anything else 5.
  static void SetUiFontClass(LANGID language);
  static int GetUiFontClass();
  // The table row of the font-size mode in force and the current class.
  static const LOGFONTW* GetUiLogFont();
  // The row of a mode (0 Normal, 1 Large) and class; null outside the table.
  static const LOGFONTW* GetUiLogFont(int mode, int fontClass);
  // The UI font made anew from the current language's font; null (the font unchanged) when the
  // language file has none for the language.
  static CFont* CreateUiFont();
  // The UI font as last made (empty before the first CreateUiFont).
  static CFont& UiFont();

 private:
  CZrLocalizationData() = default;
};

// The element's SetLogFont, then the same for every direct child that is a visual element,
// depth first.
void CGApplyFontRecursive(CGCore* element, const LOGFONTW& logFont);
// The font class of the thread locale, then its UI font on the whole tree of `element`.
void ApplyUiFontToTree(CGCore* element);

// WM_SETFONT (the font, redraw) to the dialog and then to each of its direct child windows in
// z-order; a null font sends a null one.
void SetDialogControlsFont(HWND dialog, CFont* font);
// The font class of the thread locale; the UI font on the dialog when the language has one.
void SetDialogUiFont(HWND dialog);
// The dialog's own font (WM_GETFONT) with the height of the language's UI font, or -12 when
// the language has none, from the framework's font cache, on the dialog and its children; the
// face stays. Nothing for a dialog without a font, or without the cache.
void SetDialogFontHeight(HWND dialog);
// The same for the common file dialog that hosts the window of a file-dialog object (its
// parent); nothing for a null window.
void SetFileDialogFontHeight(HWND dialogObject);

}  // namespace ost
