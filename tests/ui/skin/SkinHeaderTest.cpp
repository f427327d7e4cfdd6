// The skinned column headers on the headless screen: the title font shrinking to fit, the
// looks that follow the pointer (normal, hover, pressed), a press dragged off and released
// elsewhere, disabled titles, and the dynamic header's hide button above the titles.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Buttons.h"

namespace ost {
namespace {

using test::FrameOfBorder;
using test::Plain;
using test::SheetOptions;
using test::SheetScreen;
using SkinHeaders = test::SkinSheetTest;

// Five title columns of 70: A and B buttons, C not, D a disabled button, E disabled and no button.
struct Titles {
  CGSkSLabels* col[5] = {};
  test::EventRecord events;
  SheetScreen s;
  explicit Titles(SheetOptions o = {})
      : s(test::SkinnedSheet(With(o, [this](CGSheetScreen* screen) {
          const char16_t* names[5] = {u"A", u"B", u"C", u"D", u"E"};
          for (int i = 0; i < 5; ++i) col[i] = new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 70, 1, 12, names[i]);
          col[0]->SetTitleButton(1);
          col[1]->SetTitleButton(1);
          col[3]->SetTitleButton(1);
          col[3]->SetState(CG_STATE_VISIBLE);
          col[4]->SetState(CG_STATE_VISIBLE);
        }))) {
    CGApplyLightSkin();
    s.Refresh();
    for (int i = 0; i < 5; ++i) events.Watch(col[i], std::string(1, static_cast<char>('A' + i)), {CG_EVENT_TITLE_CLICKED});
  }
  static SheetOptions With(SheetOptions o, std::function<void(CGSheetScreen*)> columns) {
    o.rows = 5;
    o.lineWidth = 0;
    o.columns = std::move(columns);
    return o;
  }
  RECT Title(int i) const {
    RECT c, h;
    col[i]->GetRectInRoot(&c);
    s.header->GetRectInRoot(&h);
    return RECT{c.left, h.top, c.right, h.bottom};
  }
  // The frame of the title strip shown at the title's top-left corner (copied unstretched).
  int Look(int i) const {
    const RECT r = Title(i);
    return FrameOfBorder(s.screen.Pixel(r.left, r.top));
  }
  std::vector<int> Looks() const {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) out.push_back(Look(i));
    return out;
  }
  // Text pixels near the colour inside the title, its border left out.
  int Inked(int i, COLORREF color) const {
    const RECT r = Title(i);
    int n = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
      for (int x = r.left + 2; x < r.right - 2; ++x) n += test::Near(s.screen.Pixel(x, y), Plain(color), 12);
    }
    return n;
  }
  POINT At(int i) const { return s.TitlePoint(col[i]); }
};

TEST_F(SkinHeaders, TitleFontShrinksToFitButNeverBelowFour) {
  Titles t;
  auto* header = CGCast<CGSkSColumn>(t.s.header);
  ASSERT_NE(header, nullptr);
  test::Canvas canvas(10, 10);
  struct Case {
    int height;
    int available;
    const char16_t* text;
    int expected;  // -1: smaller than the height, above 4, and the text fits
  };
  const Case cases[] = {{14, 1000, u"Title", 14},
                        {14, 2, u"A very long title", 4},
                        {14, 40, u"Title text", -1},
                        {4, 1, u"Wide", 4},
                        {3, 1, u"Wide", 3}};
  for (const Case& c : cases) {
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    header->SetLogFont(lf);
    CGFont* font = header->FitTitleFont(&canvas.dc, c.available, CString(c.text));
    ASSERT_NE(font, nullptr);
    const int h = CGFont::GetHeight(font);
    if (c.expected >= 0) {
      EXPECT_EQ(h, c.expected) << c.height << " " << c.available;
    } else {
      EXPECT_LT(h, c.height);
      EXPECT_GT(h, 4);
      canvas.dc.SelectObject(CGFont::GetFont(font));
      EXPECT_LE(canvas.dc.GetTextExtent(CString(c.text)).cx, c.available);
    }
    EXPECT_EQ(CGGetFontByFace(nullptr, h, 1, 0), font) << "bold from the skin's style";
  }
}

TEST_F(SkinHeaders, HoverFollowsButtonTitlesAndPressActsOnlyWhenReleasedOver) {
  Titles t;
  // Disabled titles show the disabled image either way.
  EXPECT_EQ(t.Looks(), (std::vector<int>{0, 0, 0, 1, 1}));
  t.s.screen.Move(t.At(0));
  EXPECT_EQ(t.Looks(), (std::vector<int>{3, 0, 0, 1, 1}));
  t.s.screen.Move(t.At(1));
  EXPECT_EQ(t.Looks(), (std::vector<int>{0, 3, 0, 1, 1}));
  // A title that is no button leaves the last hovered one as it is.
  t.s.screen.Move(t.At(2));
  EXPECT_EQ(t.Looks(), (std::vector<int>{0, 3, 0, 1, 1}));

  // Press B, drag off and back, release elsewhere: pressed only while over, no action.
  t.s.screen.Move(t.At(1));
  t.s.screen.Press(t.At(1));
  EXPECT_EQ(t.Look(1), 2);
  const POINT off = t.s.CellPoint(t.col[2], 2);
  t.s.screen.Move(off);
  EXPECT_EQ(t.Look(1), 0);
  t.s.screen.Move(t.At(1));
  EXPECT_EQ(t.Look(1), 2);
  t.s.screen.Move(off);
  t.s.screen.Release(off);
  EXPECT_EQ(t.Looks(), (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_TRUE(t.events.events.empty());
  // A full repaint reads the pointer afresh and shows no press either.
  t.s.Refresh();
  EXPECT_EQ(t.Looks(), (std::vector<int>{0, 0, 0, 1, 1}));

  // Press and release over A: one title click, and A is hovered.
  t.s.screen.Move(t.At(0));
  t.s.screen.Click(t.At(0));
  EXPECT_EQ(t.events.events, (std::vector<std::string>{"A 8"}));
  EXPECT_EQ(t.Look(0), 3);
  // Presses on titles that are no buttons or are disabled do nothing.
  t.events.Clear();
  for (int i : {2, 3, 4}) {
    t.s.screen.Move(t.At(i));
    t.s.screen.Click(t.At(i));
  }
  EXPECT_TRUE(t.events.events.empty());

  // A hovered column that goes is forgotten: the header paints and follows the pointer on.
  t.s.screen.Move(t.At(1));
  auto* header = CGCast<CGSkSColumn>(t.s.header);
  ASSERT_EQ(header->GetHoveredTitle(), t.col[1]);
  delete t.col[1];
  t.col[1] = nullptr;
  EXPECT_EQ(header->GetHoveredTitle(), nullptr);
  t.s.Refresh();
  t.s.screen.Move(t.At(0));
  EXPECT_EQ(header->GetHoveredTitle(), t.col[0]);
}

TEST_F(SkinHeaders, DisabledTitlesTextColours) {
  Titles t;
  const SSkSColumnSkin& skin = CGGetSheetGadgetSkins(CGSkinStyleKind::light).SColumn;
  // A disabled button title in the disabled text colour; a disabled plain title in the text colour.
  EXPECT_GT(t.Inked(3, skin.DisabledTextColor), 0);
  EXPECT_EQ(t.Inked(3, skin.TextColor), 0);
  EXPECT_GT(t.Inked(4, skin.TextColor), 0);
  EXPECT_EQ(t.Inked(4, skin.DisabledTextColor), 0);
  EXPECT_GT(t.Inked(0, skin.TextColor), 0);
}

TEST_F(SkinHeaders, DynamicHeaderKeepsItsHideButtonOnTop) {
  SheetOptions o;
  o.makeSheet = [](CGRoot* root, const SheetOptions& p) -> CGSheet* {
    return new CGSkDynSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, p.frameWidth, p.barThickness, p.rows,
                            p.rowHeight);
  };
  o.makeHeader = [](CGSheet* sheet, int height) -> CGSColumn* {
    auto* header = new CGSkDynSColumn(sheet, 0, CG_STATE_ACTIVE, height);
    header->CreateHideButton(11, 11, 4, 20117, 0);
    return header;
  };
  o.parts = [](CGSheet* sheet) {
    auto* bar = new CGSkDynSTitleBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 18);
    bar->CreateShowButtons(5, nullptr, 11, 11, 4, 20117, 0);
  };
  Titles t(o);
  auto* header = CGCast<CGSkDynSColumn>(t.s.header);
  ASSERT_NE(header, nullptr);
  CGIconButton* button = header->HideButton();
  ASSERT_NE(CGCast<CGSkHideButton>(button), nullptr);
  t.s.screen.Move(t.At(1));
  t.s.screen.Move(t.At(0));
  ASSERT_TRUE(button->GetState() & CG_STATE_VISIBLE);
  EXPECT_EQ(t.Look(0), 3);
  // The button at A's right end shows its own image (the placeholder 20117: red 73, green 151),
  // not the hovered title under it.
  RECT b;
  button->GetRectInRoot(&b);
  const POINT centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  auto buttonShown = [&] {
    const COLORREF p = t.s.screen.Pixel(centre.x, centre.y);
    return GetRValue(p) == 73 && GetGValue(p) == 151;
  };
  EXPECT_TRUE(buttonShown());
  // Pressing and releasing A's title repaints it pressed, then hovered: the button stays above.
  t.s.screen.Press(t.At(0));
  EXPECT_EQ(t.Look(0), 2);
  EXPECT_TRUE(buttonShown());
  t.s.screen.Release(t.At(0));
  EXPECT_EQ(t.Look(0), 3);
  EXPECT_TRUE(buttonShown());
  t.events.Clear();
  // Its click hides the column (the title under the release is then another); no title click.
  t.s.screen.Click(centre);
  EXPECT_EQ(t.col[0]->GetState(), 0u);
  EXPECT_TRUE(t.events.events.empty());
}

}  // namespace
}  // namespace ost
