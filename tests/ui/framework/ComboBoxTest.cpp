// Combo boxes and the selector: entries, values and texts; opening the in-place list by a click
// (dropped down) and by Tab (closed) with the entries offered by state or by a value set; the
// choice coming back with its events; the looks; and the selector's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"
#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

const unsigned kIds[] = {IDS_STR_LINEAR, IDS_STR_LOG, IDS_STR_DIGITAL};
const int kValues[] = {10, 20, 30};

std::vector<std::string> Texts(const std::vector<CString>& items) {
  std::vector<std::string> out;
  for (const CString& s : items) out.push_back(Utf16ToUtf8(s.view()));
  return out;
}

TEST(ComboBox, ValuesSelectEntriesAndAMissingValueSelectsNothing) {
  CGRootMaster master;
  master.CreateManagers();
  CGComboBox box(nullptr, 0, 3, 0, 0, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 12, 3, kIds, kValues);
  int v = 0;
  box.SetValue(20);
  EXPECT_EQ(box.GetSelectedIndex(), 1);
  ASSERT_EQ(box.GetValue(&v), CG_VALUE_OK);
  EXPECT_EQ(v, 20);
  CString text = u"untouched";
  box.GetEditText(&text);
  EXPECT_EQ(text, u"Log");
  box.SetValue(25);
  EXPECT_EQ(box.GetSelectedIndex(), -1);
  v = 7;
  EXPECT_EQ(box.GetValue(&v), CG_VALUE_NONE);
  EXPECT_EQ(v, 7);
  text = u"untouched";
  box.GetEditText(&text);
  EXPECT_EQ(text, u"untouched");

  // Texts: the first of two equal entries; another case selects nothing new; a string id.
  const CString texts[] = {u"a", u"B", u"B", u"c"};
  box.SetItems(4, texts, nullptr);
  box.SetEditText(CString(u"B"));
  EXPECT_EQ(box.GetSelectedIndex(), 1);
  box.SetEditText(CString(u"C"));
  EXPECT_EQ(box.GetSelectedIndex(), 1);
  // The values of the new entries past the old ones are their indices.
  box.SetValue(3);
  EXPECT_EQ(box.GetSelectedIndex(), 3);
  box.SetItemTextsByIds(3, kIds);
  box.SetEditText(static_cast<unsigned>(IDS_STR_DIGITAL));
  EXPECT_EQ(box.GetSelectedIndex(), 2);

  // Fewer entries keep the arrays; an index at or past the count reads nothing.
  const CString two[] = {u"x", u"y"};
  box.SetItemTexts(2, two);
  EXPECT_EQ(box.GetItemCount(), 2);
  text = u"untouched";
  box.GetItemText(2, &text);
  EXPECT_EQ(text, u"untouched");
  box.GetItemText(1, &text);
  EXPECT_EQ(text, u"y");
  // The selection (2) now lies past the entries: no value.
  EXPECT_EQ(box.GetValue(&v), CG_VALUE_NONE);
  box.SetItem(0, nullptr, 99);
  box.GetItemText(0, &text);
  EXPECT_EQ(text, u"");
  box.SetValue(99);
  EXPECT_EQ(box.GetSelectedIndex(), 0);

  // Before any allocation the value is the index.
  CGComboBox empty(nullptr, 0, 3, 0, 0, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 12, 0, nullptr, nullptr);
  empty.FreeItems();
  empty.SetValue(5);
  ASSERT_EQ(empty.GetValue(&v), CG_VALUE_OK);
  EXPECT_EQ(v, 5);
}

TEST(ComboBox, TheFontFitsTheSelectedText) {
  CGRootMaster master;
  master.CreateManagers();
  // 130 x 20, size 0: fitted; "Log" (3 characters): min(20, (110 / 3) x 2) = 20.
  CGComboBox box(nullptr, 0, 3, 0, 0, 130, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 12, 3, kIds, nullptr);
  box.SetValue(1);
  EXPECT_EQ(box.SetFontSize(0), 1);
  EXPECT_EQ(CGFont::GetHeight(box.GetFont()), 20);
  EXPECT_EQ(box.SetFontSize(0), 0);
  // "Digital" (7) in 130 x 40: ((130 - 40) / 7) x 2 = 24, below the height.
  box.SetValue(2);
  box.SetSize(130, 40);
  box.FitFontToSize();
  EXPECT_EQ(CGFont::GetHeight(box.GetFont()), 24);
  // Nothing selected: the base font size.
  box.SetValue(-5);
  box.FitFontToSize();
  EXPECT_EQ(CGFont::GetHeight(box.GetFont()), CGGetBaseFontSize());
  EXPECT_EQ(box.SetFontSize(16), 1);
  EXPECT_EQ(CGFont::GetHeight(box.GetFont()), 16);
}

// Two boxes, the extended one second, in a scripted screen.
struct Boxes {
  CGComboBox* plain = nullptr;
  CGComboBoxEx* extended = nullptr;
};
Boxes* g_boxes = nullptr;

void BuildBoxes(CGRoot* root) {
  g_boxes->plain =
      new CGComboBox(root, 0, 3, 10, 10, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 12, 3, kIds, kValues);
  g_boxes->extended =
      new CGComboBoxEx(root, 0, 3, 10, 40, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 12, 3, kIds, 2);
}

class ComboBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes = &boxes;
    screen.Show<test::BuiltRoot>(&BuildBoxes);
    events.Watch(boxes.plain, "plain", {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED, CG_EVENT_EDIT_BEGINS});
    events.Watch(boxes.extended, "ex", {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED, CG_EVENT_EDIT_BEGINS});
  }
  std::vector<test::OpenRequest>& opened() { return screen.Scripted()->opened; }
  Boxes boxes;
  test::TestScreen screen{{.client = {200, 80}, .scripted = true}};
  test::EventRecord events;
};

TEST_F(ComboBoxes, AClickOpensTheListDroppedDownAndTabOpensTheNextClosed) {
  boxes.plain->SetValue(30);
  screen.Click({50, 20});
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0].owner, boxes.plain);
  EXPECT_EQ(opened()[0].dropDown, 1);
  EXPECT_EQ(opened()[0].selected, 2);
  EXPECT_EQ(Texts(opened()[0].items), (std::vector<std::string>{"Linear", "Log", "Digital"}));
  EXPECT_EQ(opened()[0].rect, (RECT{10, 10, 130, 30}));
  // Log chosen, committed with Tab: 7 and 1 around the choice, then the next box opens closed.
  screen.Scripted()->combo->Choose(1, CG_COMMIT_TAB);
  screen.Pump();
  int v = 0;
  boxes.plain->GetValue(&v);
  EXPECT_EQ(v, 20);
  ASSERT_EQ(opened().size(), 2u);
  EXPECT_EQ(opened()[1].owner, boxes.extended);
  EXPECT_EQ(opened()[1].dropDown, 0);
  EXPECT_EQ(events.events, (std::vector<std::string>{"plain 12", "plain 7", "plain 1", "ex 12"}));
}

TEST_F(ComboBoxes, TheExtendedBoxOffersEntriesByStateOrByValueSet) {
  // States 3, 0, 3: entries 0 and 2.
  boxes.extended->SetItemState(1, 0);
  EXPECT_EQ(boxes.extended->OfferedItems(), (std::vector<int>{0, 2}));
  screen.Click({50, 50});
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(Texts(opened()[0].items), (std::vector<std::string>{"Linear", "Digital"}));
  // The second position is entry 2, which comes back as the selection.
  screen.Scripted()->combo->Choose(1, CG_COMMIT_ENTER);
  screen.Pump();
  EXPECT_EQ(boxes.extended->GetSelectedIndex(), 2);

  // Value set {2, 0}: entry 2 first, then entry 0; the selection (2) is shown selected.
  const int set[] = {2, 0};
  boxes.extended->AddValueSet(2, set);
  boxes.extended->SelectValueSet(0);
  screen.Click({50, 50});
  ASSERT_EQ(opened().size(), 2u);
  EXPECT_EQ(Texts(opened()[1].items), (std::vector<std::string>{"Digital", "Linear"}));
  EXPECT_EQ(opened()[1].selected, 0);
  screen.Scripted()->combo->Choose(1, CG_COMMIT_ENTER);
  screen.Pump();
  EXPECT_EQ(boxes.extended->GetSelectedIndex(), 0);

  // A set that was never added offers by entry state instead of reading past the table; the
  // table takes no more sets than its capacity.
  boxes.extended->AddValueSet(1, set);
  boxes.extended->AddValueSet(1, set);
  EXPECT_EQ(boxes.extended->GetValueSetCount(), 2);
  boxes.extended->SelectValueSet(5);
  screen.Click({50, 50});
  ASSERT_EQ(opened().size(), 3u);
  EXPECT_EQ(Texts(opened()[2].items), (std::vector<std::string>{"Linear", "Digital"}));
  screen.Scripted()->combo->Choose(0, CG_COMMIT_ENTER);
  screen.Pump();

  // Growing the entries gives the new ones state 3.
  const CString four[] = {u"a", u"b", u"c", u"d"};
  boxes.extended->SetItemTexts(4, four);
  boxes.extended->SelectValueSet(-1);
  EXPECT_EQ(boxes.extended->OfferedItems(), (std::vector<int>{0, 1, 2, 3}));
  boxes.extended->SetItemStates(1, 2, 7);
  EXPECT_EQ(boxes.extended->OfferedItems(), (std::vector<int>{0, 3}));
  boxes.extended->SetAllItemStates(3);
  EXPECT_EQ(boxes.extended->OfferedItems().size(), 4u);
}

void BuildLooks(CGRoot* root) {
  auto* normal =
      new CGComboBox(root, 0, 3, 10, 10, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 14, 3, kIds, kValues);
  normal->SetValue(20);
  auto* centred = new CGComboBox(root, 0, 3, 10, 40, 120, 24, 100, RGB(0, 0, 160), RGB(255, 255, 220), CG_ALIGN_CENTER,
                                 14, 3, kIds, kValues);
  centred->SetValue(30);
  auto* disabled =
      new CGComboBox(root, 0, 1, 150, 10, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 14, 3, kIds, kValues);
  disabled->SetValue(10);
  auto* nothing =
      new CGComboBox(root, 0, 3, 150, 40, 120, 20, 100, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, 14, 3, kIds, kValues);
  nothing->SetValue(25);
}

TEST(ComboBoxLooks, NormalDisabledEmptyAndOpenMatchTheReviewedGoldenImages) {
  test::TestScreen screen({.client = {280, 140}});
  screen.Show<test::BuiltRoot>(&BuildLooks);
  test::ExpectScreenGolden(screen, "combo_boxes");
  // The real drop-down list opened over the first box.
  screen.Click({60, 20});
  test::ExpectScreenGolden(screen, "combo_boxes_open", 80);
}

// ---- The selector

TEST(Selector, ShowsOneChildAndFitsItselfOrItsChildren) {
  CGSelector fitted(nullptr, 0, 3, 0, 0, 100, 50, 0);
  auto* a = new CGPrimitive(&fitted, 0, 3, 0, 0, 40, 30);
  auto* b = new CGPrimitive(&fitted, 0, 3, 5, 5, 70, 20);
  EXPECT_EQ(fitted.Select(1), 1);
  EXPECT_EQ(a->GetState(), 0u);
  EXPECT_EQ(b->GetState(), 3u);
  EXPECT_EQ(fitted.GetWidth(), 70);
  EXPECT_EQ(fitted.GetHeight(), 20);
  fitted.SetValue(0);
  EXPECT_EQ(fitted.GetWidth(), 40);
  int v = -1;
  EXPECT_EQ(fitted.GetValue(&v), CG_VALUE_OK);
  EXPECT_EQ(v, 0);
  // Past the last child: all hidden, 0.
  EXPECT_EQ(fitted.Select(2), 0);
  EXPECT_EQ(a->GetState() | b->GetState(), 0u);
  EXPECT_EQ(fitted.Select(-1), 0);

  CGSelector fitting(nullptr, 0, 3, 0, 0, 100, 50, 1);
  auto* c = new CGPrimitive(&fitting, 0, 3, 0, 0, 40, 30);
  auto* d = new CGPrimitive(&fitting, 0, 3, 5, 5, 70, 20);
  fitting.Select(0);
  EXPECT_EQ(fitting.GetWidth(), 100);
  fitting.LayoutAll();
  EXPECT_EQ(c->Rect(), CGRect64(0, 0, 100, 50));
  EXPECT_EQ(d->Rect(), CGRect64(0, 0, 100, 50));
}

}  // namespace
}  // namespace ost
