// The filter selection list over a log manager's filter: the boxes' places, the OK button
// following the ticks, the search in any script ignoring case, and OK writing the ticks back
// by each box's text, also after the value set changed under the open list.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/Buttons.h"
#include "screens/FilterSelect.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

using FilterSelect = test::SkinTest;

// The dialog's list area as the filter dialog makes it, and its OK button.
class FilterScreen : public CGSkRoot {
 public:
  FilterScreen(CGCore* parent, CGLogManager* logs) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), logs_(logs) {}
  void Build() override {
    manager = new CGFilterScrollMgr(this, 2, CG_STATE_ACTIVE, 10, 40, 325, 160, 0, 16, 1, 0x02C0C0C0);
    auto* v = new CGSkVScrollBar(manager, 0, 0, 0, 0, 0, 0, 20);
    v->CreateParts(1);
    auto* h = new CGSkHScrollBar(manager, 0, 0, 0, 0, 0, 0, 10);
    h->CreateParts(1);
    list = new CGSkFilterSelect(manager, 1027, CG_STATE_ACTIVE, logs_);
    ok = new CGSkPushButton(this, CG_FILTER_OK_ID, CG_STATE_ACTIVE, 10, 210, 60, 22, 12, u"OK");
  }
  CGFilterScrollMgr* manager = nullptr;
  CGSkFilterSelect* list = nullptr;
  CGSkPushButton* ok = nullptr;

 private:
  CGLogManager* logs_;
};

TEST_F(FilterSelect, BoxesTicksSearchAndApply) {
  test::TestScreen screen({.client = {360, 260}});
  CGApplyLightSkin();
  CGLogManager logs;
  CLogFilter& filter = logs.GetFilter();
  filter.AddUserValue(u"admin", true);
  filter.AddUserValue(u"operator", false);
  filter.AddUserValue(u"\u041e\u043f\u0435\u0440\u0430\u0442\u043e\u0440", true);  // Cyrillic "Operator"
  auto* root = screen.Show<FilterScreen>(&logs);
  CGSkFilterSelect* list = root->list;
  list->SetKind(CG_FILTER_KIND_USER);
  root->LayoutAll();
  std::vector<CGSkTogIconButton*> boxes = list->Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(list->GetTickedCount(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes[static_cast<size_t>(i)]->Rect().top, 5 + 25 * i);
    EXPECT_EQ(boxes[static_cast<size_t>(i)]->GetHeight(), 20);
    EXPECT_EQ(boxes[static_cast<size_t>(i)]->Rect().left, 5);
  }
  EXPECT_EQ(list->GetContentSize().cy, 75);

  // In text order: "admin" (ticked), "operator", the Cyrillic one (ticked). Unticking both
  // ticked boxes disables OK; ticking any box enables it again.
  boxes[0]->OnAction();
  EXPECT_EQ(list->GetTickedCount(), 1);
  EXPECT_EQ(root->ok->GetState(), CG_STATE_ACTIVE);
  boxes[2]->OnAction();
  EXPECT_EQ(list->GetTickedCount(), 0);
  EXPECT_EQ(root->ok->GetState(), CG_STATE_VISIBLE);
  boxes[1]->OnAction();
  EXPECT_EQ(list->GetTickedCount(), 1);
  EXPECT_EQ(root->ok->GetState(), CG_STATE_ACTIVE);

  // Searches in any script ignore case; one matching nothing hides every box.
  struct Search {
    const char16_t* text;
    int shown;
  } searches[] = {{u"OPER", 1}, {u"\u043e\u041f\u0415\u0420", 1}, {u"ADMIN", 1}, {u"xyz", 0}, {u"", 3}};
  for (const Search& s : searches) {
    list->ShowMatching(s.text);
    int shown = 0;
    for (CGSkTogIconButton* b : boxes) shown += b->GetState() == CG_STATE_ACTIVE;
    EXPECT_EQ(shown, s.shown) << CString(s.text).str().size();
  }
  // Hidden boxes keep their ticks and OK applies them.
  list->ShowMatching(u"xyz");
  for (CGSkTogIconButton* b : boxes) b->SetValue(0);
  boxes[1]->SetValue(1);
  list->Apply();
  CString second;
  boxes[1]->GetText(&second);
  for (const auto& [text, shown] : filter.GetUserValues()) EXPECT_EQ(shown, text == second.str()) << text.size();
  EXPECT_TRUE(filter.IsKindEnabled(CG_FILTER_KIND_USER));
}

TEST_F(FilterSelect, ChangedSetsPairByTextAndBoxesAreReused) {
  test::TestScreen screen({.client = {360, 260}});
  CGApplyLightSkin();
  CGLogManager logs;
  CLogFilter& filter = logs.GetFilter();
  filter.AddUserValue(u"a", true);
  filter.AddUserValue(u"b", true);
  filter.AddFactorValue(nullptr, u"power", true);
  auto* root = screen.Show<FilterScreen>(&logs);
  CGSkFilterSelect* list = root->list;
  list->SetKind(CG_FILTER_KIND_USER);
  CGSkTogIconButton* first = list->Boxes()[0];
  // The set changes under the open list: "a" goes, "0" comes before everything.
  filter.GetUserValues().erase(u"a");
  filter.AddUserValue(u"0", true);
  for (CGSkTogIconButton* b : list->Boxes()) b->SetValue(0);
  list->Apply();
  EXPECT_TRUE(filter.GetUserValues().at(u"0"));   // no box of its text: unchanged
  EXPECT_FALSE(filter.GetUserValues().at(u"b"));  // its own box
  EXPECT_EQ(filter.GetUserValues().size(), 2u);

  // Another column: the boxes are rebuilt from its set, reusing the earlier ones.
  list->SetKind(CG_FILTER_KIND_FACTOR);
  ASSERT_EQ(list->Boxes().size(), 1u);
  EXPECT_EQ(list->Boxes()[0], first);
  CString text;
  first->GetText(&text);
  EXPECT_EQ(text, CString(u"power"));
  // Any other kind: empty, and Apply changes nothing.
  list->SetKind(7);
  EXPECT_TRUE(list->Boxes().empty());
  list->Apply();
  CGSkFilterSelect orphan(nullptr, 1, CG_STATE_ACTIVE, nullptr);
  orphan.SetKind(CG_FILTER_KIND_USER);
  orphan.Apply();
  EXPECT_TRUE(orphan.Boxes().empty());
}

}  // namespace
}  // namespace ost
