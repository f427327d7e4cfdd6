// The skin of the list screens: the header buttons' and the row display button's records, the
// rows' colours, and the default column widths. Applied with every style after the widget
// records (CGApplyListSkins).
#pragma once

#include "ui/framework/Scroll.h"
#include "ui/skin/Skin.h"

namespace ost {

enum class CGSkinStyleKind;

struct SSkListColumnBtnSkin {
  SSkinFrame Face;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  SSkinImage SortMark;
};

struct SSkFilterButtonSkin {
  SSkinFrame Face;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  SSkinImage SortMark;
  SSkinImage FilterIcon;
};

struct SSkLogDispButtonSkin {
  SSkinFrame Face;
  int32_t FontStyle = 0;
  int32_t PressedOffsetX = 0;
  int32_t PressedOffsetY = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  COLORREF SelectedTextColor = 0;
  COLORREF SelectedDisabledTextColor = 0;
  COLORREF SelectedPressedTextColor = 0;
  COLORREF SelectedHoverTextColor = 0;
  COLORREF ShadowColor = 0;
};

// Four border colours: left, top, right, bottom.
struct SSkBorderColors {
  COLORREF Left = 0;
  COLORREF Top = 0;
  COLORREF Right = 0;
  COLORREF Bottom = 0;
};

struct SSkListScreenSkin {
  COLORREF RowColor = 0;
  COLORREF OddRowColor = 0;
  COLORREF SelectedRowColor = 0;
  COLORREF SelectedOddRowColor = 0;
  COLORREF TextColor = 0;
  COLORREF SelectedTextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF DisabledSelectedTextColor = 0;
  SSkBorderColors RowBorder;
  SSkBorderColors OddRowBorder;
  SSkBorderColors SelectedRowBorder;
  SSkBorderColors SelectedOddRowBorder;
  COLORREF MarkerColor = 0;
  COLORREF MarkerInnerColor = 0;
};

template <class F>
void ForEachSkinImage(const SSkListColumnBtnSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
  ForEachSkinImage(s.SortMark, f);
}
template <class F>
void ForEachSkinImage(const SSkFilterButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
  ForEachSkinImage(s.SortMark, f);
  ForEachSkinImage(s.FilterIcon, f);
}
template <class F>
void ForEachSkinImage(const SSkLogDispButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}

// The list records of one style.
struct SSkListSkins {
  SSkListColumnBtnSkin ListColumnBtn;
  SSkFilterButtonSkin FilterButton;
  SSkLogDispButtonSkin LogDispButton;
  SSkListScreenSkin ListScreen;
};

const SSkListSkins& CGGetListSkins(CGSkinStyleKind kind);
// CGSkListColumnBtn, CGSkFilterButton, CGSkLogDispButton and CGSkListScroll take their records.
void CGApplyListSkins(CGSkinStyleKind kind);
void CGResetListSkins();

// The width in pixels of the list column of that index, from the table of nine default widths;
// 0 outside 0 to 8. The second argument is accepted and not used.
int GetListColumnWidth(int index, int unused = 0);

// The scroll area the list screens derive from; it keeps their row colours class-wide.
class CGSkListScroll : public CGScroll {
  CG_CLASS(CGSkListScroll, CGScroll)

 public:
  using CGScroll::CGScroll;
  static void SetListScreenSkin(const SSkListScreenSkin& skin) { Colors() = skin; }
  static const SSkListScreenSkin& GetListScreenSkin() { return Colors(); }

 private:
  static SSkListScreenSkin& Colors() {
    static SSkListScreenSkin colors;
    return colors;
  }
};

}  // namespace ost
