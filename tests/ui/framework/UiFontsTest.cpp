// The UI font of each language class and mode, and the font put on a whole tree.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "foundation/lang/LanguageManager.h"
#include "platform/Locale.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/LanguageFileScope.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

// The font class is static state of CZrLocalizationData: one call sets it and the next reads it.
// The class hangs on the whole language id, not on its low byte alone: 0x0804 and 0x0404 share the
// low byte 0x04 but give 1 and 4. Id 0 gives class 5, as 0x0409 does.
TEST(UiFonts, ClassOfEachLanguage) {
  const struct {
    LANGID language;
    int fontClass;
  } kCases[] = {{0x0804, 1}, {0x0404, 4}, {0x0C04, 4}, {0x1004, 4}, {0x1404, 4}, {0x0411, 0},
                {0x0412, 2}, {0x0419, 3}, {0x0409, 5}, {0x0407, 5}, {0x0000, 5}};
  for (const auto& c : kCases) {
    CZrLocalizationData::SetUiFontClass(c.language);
    EXPECT_EQ(CZrLocalizationData::GetUiFontClass(), c.fontClass) << std::hex << c.language;
  }
  // The class outlives the test, so it is put back to a named language's instead of staying at
  // whatever the last case set.
  CZrLocalizationData::SetUiFontClass(0x0409);
}

TEST(UiFonts, TableRowsByModeAndClass) {
  const struct {
    int mode, fontClass;
    std::u16string face;
    int height, charSet;
  } kRows[] = {
      {0, 0, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 12, 128},
      {1, 0, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 24, 128},
      {0, 1, u"\u5B8B\u4F53", 12, 134},
      {0, 2, u"DotumChe", 12, 129},
      {1, 3, u"Arial", 28, 204},
      {0, 4, u"\u5B8B\u4F53", 12, 136},
      {0, 5, u"Arial", 14, 0},
      {1, 5, u"Arial", 28, 0},
  };
  for (const auto& row : kRows) {
    const LOGFONTW* font = CZrLocalizationData::GetUiLogFont(row.mode, row.fontClass);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::u16string(font->lfFaceName), row.face);
    EXPECT_EQ(font->lfHeight, row.height);
    EXPECT_EQ(font->lfCharSet, row.charSet);
    EXPECT_EQ(font->lfWeight, 400);
    // In a LOGFONT, 0x30 is the modern family with default pitch, and a width of 0 leaves the
    // width to the font mapper.
    EXPECT_EQ(font->lfPitchAndFamily, 0x30);
    EXPECT_EQ(font->lfWidth, 0);
  }
  // The table covers modes 0-1 and classes 0-5. One step past either end answers null, so callers
  // with unchecked values must test the pointer.
  EXPECT_EQ(CZrLocalizationData::GetUiLogFont(2, 0), nullptr);
  EXPECT_EQ(CZrLocalizationData::GetUiLogFont(0, 6), nullptr);

  // The row in force follows the font-size mode and the class.
  CGFontSizeType::SetMode(1);
  // Language 0x0419 is class 3, so with mode 1 the call without arguments must find row {1, 3}:
  // Arial, 28, character set 204.
  CZrLocalizationData::SetUiFontClass(0x0419);
  const LOGFONTW* large = CZrLocalizationData::GetUiLogFont();
  EXPECT_EQ(std::u16string(large->lfFaceName), u"Arial");
  EXPECT_EQ(large->lfHeight, 28);
  EXPECT_EQ(large->lfCharSet, 204);
  CGFontSizeType::SetMode(0);
  CZrLocalizationData::SetUiFontClass(0x0409);
}

// Records the height of each font it is given and does not pass the font on to the base class. The
// list grows by one entry per call, so it also shows how often an element was visited.
class FontRecorder : public CGPrimitive {
 public:
  FontRecorder(CGCore* parent, int id) : CGPrimitive(parent, id, CG_STATE_ACTIVE, 0, 0, 10, 10) {}
  void SetLogFont(const LOGFONTW& font) override { heights.push_back(font.lfHeight); }
  std::vector<int> heights;
};

TEST(UiFonts, TreeGetsTheFontOfTheThreadLanguageDepthFirst) {
  FontRecorder top(nullptr, 1);
  auto* child = new FontRecorder(&top, 2);
  auto* grandChild = new FontRecorder(child, 3);
  new CGCore(&top, 4);  // not a visual element: skipped
  auto* second = new FontRecorder(&top, 5);
  // The class comes from the thread's locale: 0x0411 is class 0, and in mode 0 that row is 12
  // high.
  ASSERT_TRUE(SetThreadLocale(0x0411));
  ApplyUiFontToTree(&top);
  EXPECT_EQ(CZrLocalizationData::GetUiFontClass(), 0);
  // Exactly one 12 each: a second visit would give {12, 12}. The grandchild shows that the walk
  // goes below direct children, and the last element that a skipped sibling does not end it.
  for (FontRecorder* element : {&top, child, grandChild, second}) EXPECT_EQ(element->heights, std::vector<int>{12});
  SetThreadLocale(LOCALE_USER_DEFAULT);
  CZrLocalizationData::SetUiFontClass(0x0409);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A dialog and its controls that keep the font they are given and answer it.
std::vector<std::pair<HWND, CFont*>>* g_fonts = nullptr;
LRESULT FontKeepingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // An unknown window gets a null entry on first lookup, so WM_GETFONT answers 0 for a window that
  // was never given a font.
  static std::map<HWND, CFont*> kept;
  if (message == WM_SETFONT) {
    kept[hwnd] = reinterpret_cast<CFont*>(wParam);
    if (g_fonts) g_fonts->emplace_back(hwnd, reinterpret_cast<CFont*>(wParam));
    return 0;
  }
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(kept[hwnd]);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(UiFonts, DialogTakesTheLanguageHeightAndKeepsItsFace) {
  CGRootMaster master;
  master.CreateManagers();
  WNDCLASS cls;
  cls.lpfnWndProc = FontKeepingProcedure;
  cls.lpszClassName = u"UiFontsDialog";
  WNDCLASS existing;
  // A window class stays registered for the process, so a repeated run of the test must not
  // register it again.
  if (!GetClassInfo(cls.lpszClassName, existing)) RegisterClass(cls);
  HWND dialog = CreateWindowEx(0, cls.lpszClassName, u"dialog", WS_POPUP, 0, 0, 200, 100, nullptr, 0, nullptr);
  HWND first = CreateWindowEx(0, cls.lpszClassName, u"a", WS_CHILD, 0, 0, 10, 10, dialog, 1, nullptr);
  HWND second = CreateWindowEx(0, cls.lpszClassName, u"b", WS_CHILD, 0, 20, 10, 10, dialog, 2, nullptr);
  ASSERT_NE(second, nullptr);
  CFont own;
  LOGFONTW ownRecord = CGMakeFontRecord(u"Courier New", 20, 0, 0);
  ASSERT_TRUE(own.CreateFontIndirect(&ownRecord));
  // Sent before g_fonts is set, so it is kept but not recorded. Only the dialog gets this font;
  // its face must later turn up in the font sent to the controls too.
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(&own), 0);

  std::vector<std::pair<HWND, CFont*>> sent;
  g_fonts = &sent;
  CMLLanguageManager::DeleteInstance();  // no language file: no UI font, height -12
  SetDialogFontHeight(dialog);
  g_fonts = nullptr;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].first, dialog);
  CFont* given = sent[0].second;
  ASSERT_NE(given, nullptr);
  for (const auto& [window, font] : sent) EXPECT_EQ(font, given);
  // The order of the two controls is left open; only the dialog has to come first.
  EXPECT_TRUE((sent[1].first == first && sent[2].first == second) ||
              (sent[1].first == second && sent[2].first == first));
  LOGFONTW result;
  ASSERT_TRUE(given->GetLogFont(&result));
  EXPECT_EQ(result.lfHeight, -12);
  EXPECT_EQ(std::u16string(result.lfFaceName), u"Courier New");

  // With a language file, the height of the language's font.
  {
    const test::LanguageFileScope language(u"", 0x0411);
    ASSERT_TRUE(language.started());
    LOGFONTW languageFont;
    ASSERT_TRUE(GetCurrentLanguageFont(&languageFont));
    sent.clear();
    g_fonts = &sent;
    SetDialogFontHeight(dialog);
    g_fonts = nullptr;
    ASSERT_FALSE(sent.empty());
    ASSERT_TRUE(sent[0].second->GetLogFont(&result));
    EXPECT_EQ(result.lfHeight, languageFont.lfHeight);
    EXPECT_EQ(std::u16string(result.lfFaceName), u"Courier New");
  }

  // Through a file-dialog object's window: its parent, the common dialog, takes the font.
  sent.clear();
  g_fonts = &sent;
  SetFileDialogFontHeight(first);
  SetFileDialogFontHeight(nullptr);
  // The procedure writes through this pointer, so it is cleared before the vector goes out of
  // scope and before the windows are destroyed.
  g_fonts = nullptr;
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].first, dialog);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace ost
