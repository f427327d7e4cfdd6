// "Delete text comment line": every row starts checked, Delete answers the checked comments in
// row order packed to the front of the caller's array, Cancel none, and the text column leaves
// room for the scroll bar only when the rows do not fit.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "panels/OmitLabels.h"
#include "panels/RangeCommentDeleteDialog.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinStyles.h"
#include "ui/sheet/SheetArray.h"

namespace ost {
namespace {

class ScriptedDeleteDialog : public CZRRangeCommentDeleteDlg {
 public:
  using CZRRangeCommentDeleteDlg::CZRRangeCommentDeleteDlg;
  std::function<void(ScriptedDeleteDialog&)> step;
  RECT client{};

 protected:
  bool OnInitDialog() override {
    const bool focus = CZRRangeCommentDeleteDlg::OnInitDialog();
    GetClientRect(GetSafeHwnd(), &client);
    PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return focus;
  }
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != test::kStepMessage) return false;
    if (step) step(*this);
    *result = 0;
    return true;
  }
};

class CommentDelete : public test::DialogTest {
 protected:
  void SetUp() override {
    test::DialogTest::SetUp();
    for (auto& c : comments_) array_.push_back(&c);
  }
  CGRangeCommentData comments_[3];
  std::vector<CGRangeCommentData*> array_;
};

TEST_F(CommentDelete, DeleteAnswersTheCheckedRowsCancelNone) {
  struct Case {
    const char* name;
    std::vector<int> unchecked;
    int answer;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"all checked at the start", {}, IDOK, {0, 1, 2}},
      {"rows 1 and 3 checked", {1}, IDOK, {0, 2}},
      {"Cancel", {}, IDCANCEL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CGRangeCommentData*> array = array_;
    ScriptedDeleteDialog dialog(frame_, 3, array.data(), nullptr);
    dialog.step = [&c](ScriptedDeleteDialog& d) {
      for (int row : c.unchecked) d.GetCommentRoot()->GetCheckColumn()->SetRowInt(row, 0);
      d.EndDialog(c.answer);
    };
    ASSERT_EQ(dialog.DoModal(), c.answer);
    EXPECT_EQ(dialog.client.right, 580);
    EXPECT_EQ(dialog.client.bottom, 265);
    if (c.answer != IDOK) continue;
    const int n = dialog.GetCheckedComments(array.data());
    ASSERT_EQ(n, static_cast<int>(c.expected.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(array[static_cast<size_t>(i)], &comments_[c.expected[static_cast<size_t>(i)]]);
  }
}

TEST_F(CommentDelete, TextColumnNarrowsWhenTheRowsScroll) {
  for (const auto& [count, width] : {std::pair{8, 229}, std::pair{9, 213}}) {
    SCOPED_TRACE(count);
    std::vector<CGRangeCommentData> many(static_cast<size_t>(count));
    std::vector<CGRangeCommentData*> array;
    for (auto& c : many) array.push_back(&c);
    CGZRRangeCommentDeleteRoot root(nullptr, count, array.data(), nullptr);
    root.Build();
    ASSERT_NE(root.GetTextColumn(), nullptr);
    EXPECT_EQ(root.GetTextColumn()->GetWidth(), width);
    EXPECT_EQ(root.GetCheckedComments().size(), static_cast<size_t>(count));
  }
}

// A text wider than its cell is cut and offers the whole text as the tooltip while the pointer
// rests on its row; a text that fits neither; leaving the column forgets the row.
TEST_F(CommentDelete, ShortenedTextsOfferTheirWholeTextAsTooltip) {
  std::vector<CGRangeCommentData*> array = array_;
  ScriptedDeleteDialog dialog(frame_, 3, array.data(), nullptr);
  const CString longText(u"A comment far too long to be shown whole in its cell of the list");
  dialog.step = [&](ScriptedDeleteDialog& d) {
    CGZRRangeCommentDeleteRoot* root = d.GetCommentRoot();
    auto* column = CGCast<CGZRSOmitLabels>(root->GetTextColumn());
    ASSERT_NE(column, nullptr);
    column->SetRowText(0, longText);
    column->SetRowText(1, CString(u"short"));
    EXPECT_TRUE(column->IsRowShortened(0));
    EXPECT_FALSE(column->IsRowShortened(1));
    // Points in the column's parent coordinates, rows 20 high.
    CGRect64 place;
    column->GetRect(&place);
    const auto at = [&](int row) { return CGPoint64(place.left + 5, place.top + row * 20 + 10); };
    column->OnMouseEnter(at(0));
    EXPECT_EQ(column->GetHoveredRow(), 0);
    EXPECT_EQ(root->GetTooltipTarget(), column);
    CString tip;
    column->GetTooltipText(&tip);
    EXPECT_EQ(tip, longText);
    column->OnMouseMove(0, at(1));
    EXPECT_EQ(column->GetHoveredRow(), 1);
    EXPECT_EQ(root->GetTooltipTarget(), nullptr);
    column->OnMouseLeave(at(1));
    EXPECT_EQ(column->GetHoveredRow(), -1);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Drawn beside a plain skinned label column showing the same cut text, a shortened cell differs
// only right of the cut text (the three dots); a text that fits draws as the plain column draws it.
TEST_F(CommentDelete, ShortenedCellsAddDotsAfterTheCutText) {
  // The Light skin from the placeholder art, so that frame, fill and text have their colours.
  const CString folder = ResourceFolder();
  SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
  CGApplyLightSkin();
  struct SRestore {
    CString folder;
    ~SRestore() {
      CGResetWidgetSkins();
      SetResourceFolder(folder);
    }
  } restore{folder};
  std::vector<CGRangeCommentData*> array = array_;
  CGZRRangeCommentDeleteRoot root(CGRootMaster::GetInstance(), 3, array.data(), nullptr);
  root.Build();
  auto* omit = CGCast<CGZRSOmitLabels>(root.GetTextColumn());
  ASSERT_NE(omit, nullptr);
  ASSERT_NE(omit->GetFont(), nullptr);
  const RECT cell{0, 0, 229, 20};
  // `plain`: the cell as the skinned label column draws it (frame, then the text, margin 4).
  const auto draw = [&](bool plain, const CString& text, std::vector<COLORREF>& pixels) {
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(229, 20, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    if (plain) {
      CGSkSheet::DrawSkinFrame(&dc, cell, false, true, 1);
      CGSkSheet::DrawSkinText(&dc, RECT{1, 1, 228, 19}, false, omit->GetRowState(0), 4, omit->GetAlignment(),
                              omit->GetFont(), text);
    } else {
      omit->DrawCell(&dc, cell, 0, text);
    }
    pixels.clear();
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 229; ++x) pixels.push_back(dc.GetPixel(x, y));
    if (old) dc.SelectObject(old);
  };
  const CString longText(u"A comment far too long to be shown whole in its cell of the list");
  CString cut = longText;
  SIZE cutSize{};
  CGFitTextToWidth(&cutSize, omit->GetFont(), 227 - 10, &cut);
  ASSERT_LT(cut.GetLength(), longText.GetLength());
  std::vector<COLORREF> a, b;
  draw(false, longText, a);
  draw(true, cut, b);
  EXPECT_GT(std::set<COLORREF>(a.begin(), a.end()).size(), 2u) << "the long text drew nothing";
  int firstDiffering = 229, differing = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 229; ++x)
      if (a[static_cast<size_t>(y * 229 + x)] != b[static_cast<size_t>(y * 229 + x)]) {
        ++differing;
        firstDiffering = std::min(firstDiffering, x);
      }
  EXPECT_GT(differing, 0);
  EXPECT_GE(firstDiffering, 1 + cutSize.cx + 4);
  draw(false, CString(u"short"), a);
  draw(true, CString(u"short"), b);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace ost
