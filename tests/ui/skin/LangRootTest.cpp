// The language root's text table: each kind puts its text where it belongs, ids and strings
// that are not there change nothing, and a table applied again after switching back restores
// every text.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/LanguageFileScope.h"
#include "ui/framework/Primitive.h"
#include "ui/skin/LangRoot.h"

namespace ost {
namespace {

// An element that keeps what it was given.
class Recorder : public CGPrimitive {
 public:
  Recorder(CGCore* parent, int id) : CGPrimitive(parent, id, CG_STATE_ACTIVE, 0, 0, 10, 10) {}
  // Overriding one SetText hides the base's other overloads, so the using-declaration after it
  // brings them back.
  void SetText(const CString& value) override { text = value; }
  using CGPrimitive::SetText;
  void RefreshTexts(const void* texts) override {
    ++refreshes;
    refreshArgument = texts;
  }
  // Starts as a marker rather than empty, so a test can tell "never set" from "set to an empty
  // text".
  CString text{u"unset"};
  int refreshes = 0;
  // Starts non-null, so finding nullptr later proves that RefreshTexts ran and was handed null.
  const void* refreshArgument = reinterpret_cast<const void*>(1);
};

// A missing hint becomes the word "none", which lets the tests compare it like any other text and
// never dereference null.
CString Hint(const CGPrimitive* element) { return element->GetHintText() ? *element->GetHintText() : CString(u"none"); }

// Columns are split by tabs: the name, an empty one, the type, then the 0x0409 text and the 0x0411
// text. The doubled backslash leaves a literal backslash and n inside a field, which the applied
// hint shows as a real line break; the single one ends the row.
const char16_t kRows[] =
    u"IDS_LIST_CHANNEL\t\tstring (x-stringtable)\tChannel\tKanal-ja\n"
    u"IDS_STR_DS_TIPS_SHOWHIDE\t\tstring (x-stringtable)\tShow or hide\\nShow or hide\tHyoji\\nHyoji-tip\n";
// These must stay the numbers that the names in kRows resolve to, since entries are registered by
// number.
constexpr int kChannel = 2404;
constexpr int kShowHide = 3545;

TEST(LangRoot, EachKindSetsItsTextAndUnknownEntriesChangeNothing) {
  const test::LanguageFileScope language(kRows, 0x0411);
  ASSERT_TRUE(language.started());
  CGMLLangRoot root(nullptr, 1, RECT{0, 0, 200, 100}, nullptr, CG_STATE_ACTIVE);
  auto* text = new Recorder(&root, 10);
  auto* refresh = new Recorder(&root, 11);
  auto* tooltip = new Recorder(&root, 12);
  auto* hint = new Recorder(&root, 13);
  auto* other = new Recorder(&root, 14);
  auto* missing = new Recorder(&root, 15);
  root.RegisterText(10, kChannel, CG_TEXT_KIND_TEXT);
  root.RegisterText(11, kChannel, CG_TEXT_KIND_REFRESH);
  root.RegisterText(12, kChannel, CG_TEXT_KIND_TOOLTIP);
  root.RegisterText(13, kShowHide, CG_TEXT_KIND_HINT);
  // Kind 4 matches none of the handled kinds, so element 14 must keep both its text and its
  // missing hint.
  root.RegisterText(14, kChannel, 4);
  root.RegisterText(15, 64999, CG_TEXT_KIND_TEXT);     // no text anywhere
  root.RegisterText(99, kChannel, CG_TEXT_KIND_TEXT);  // no such element
  // All seven ids differ, so the size check at the end expects 7, although entries 15 and 99 had
  // nothing to apply.
  root.ApplyOwnTexts();

  EXPECT_EQ(text->text, u"Kanal-ja");
  EXPECT_EQ(Hint(text), u"none");
  EXPECT_EQ(refresh->refreshes, 1);
  EXPECT_EQ(refresh->refreshArgument, nullptr);
  EXPECT_EQ(refresh->text, u"unset");
  // A tooltip fills the part after the line break and leaves the part before it empty; the hint
  // kind takes both parts from the string itself.
  EXPECT_EQ(Hint(tooltip), u"\nKanal-ja");
  EXPECT_EQ(tooltip->text, u"unset");
  EXPECT_EQ(Hint(hint), u"Hyoji\nHyoji-tip");
  EXPECT_EQ(other->text, u"unset");
  EXPECT_EQ(Hint(other), u"none");
  EXPECT_EQ(missing->text, u"unset");
  // The table itself is the root's still: applying took a copy.
  EXPECT_EQ(root.GetTextTable().Size(), 7u);
}

TEST(LangRoot, ReapplyingAfterSwitchingBackRestoresEveryText) {
  const test::LanguageFileScope language(kRows, 0x0409);
  ASSERT_TRUE(language.started());
  CGMLLangRoot root(nullptr, 1, SIZE{200, 100}, nullptr, CG_STATE_ACTIVE);
  auto* text = new Recorder(&root, 10);
  auto* hint = new Recorder(&root, 13);
  root.RegisterText(10, kChannel, CG_TEXT_KIND_TEXT);
  root.RegisterText(13, kShowHide, CG_TEXT_KIND_HINT);
  root.ApplyOwnTexts();
  const CString englishText = text->text;
  const CString englishHint = Hint(hint);
  // Checked against a literal, so the later comparison cannot pass by matching two texts that were
  // never set.
  EXPECT_EQ(englishText, u"Channel");

  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0411));
  // The table is applied again after each switch, and the expectations are read after that call.
  root.ApplyOwnTexts();
  EXPECT_EQ(text->text, u"Kanal-ja");
  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0409));
  root.ApplyOwnTexts();
  EXPECT_EQ(text->text, englishText);
  EXPECT_EQ(Hint(hint), englishHint);
}

TEST(LangRoot, TableKeepsFirstPlaceOfAnIdAndTheLastEntry) {
  CGTextTable table;
  table.Set(5, 100, 0);
  table.Set(3, 200, 1);
  // Id 5 is already there: its entry changes from string 100, kind 0 to string 300, kind 3, but it
  // stays ahead of id 3.
  table.Set(5, 300, 3);
  std::vector<std::pair<int, int>> seen;
  table.ForEach([&](int32_t id, const SGTextEntry& entry) { seen.emplace_back(id, entry.stringId); });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 300}, {3, 200}}));
  ASSERT_NE(table.Find(5), nullptr);
  EXPECT_EQ(table.Find(5)->kind, 3);
  EXPECT_EQ(table.Find(7), nullptr);
  CGMLLangRoot::ApplyTextTable(nullptr, table);  // no root: nothing happens
}

}  // namespace
}  // namespace ost
