// The column headers of the skinned sheets: each title is a framed skin image with a bold,
// shadowed text that shrinks to fit its column, in three looks that follow the pointer (normal,
// pressed while a pressed title button is under the pointer, hover while the pointer is over a
// title button). They keep the plain headers' behaviour: title clicks, resizing by the right
// title edge, default width by double click, select-all through the row-title column, and in
// the dynamic header the hide button, which stays painted above the titles.
#pragma once

#include "ui/sheet/DynamicSheet.h"
#include "ui/skin/SheetSkins.h"

namespace ost {

// The skinned title looks over a plain header (CGSColumn or CGDynSColumn).
template <class Base>
class CGSkTitleLooks : public Base {
 public:
  using Base::Base;

  // The title font's face, height and escapement with the skin's style bits, one height smaller
  // at a time while the text is wider than `available` and the height is above 4. Null without
  // a font cache.
  virtual CGFont* FitTitleFont(CDC* dc, int available, const CString& text);
  // The hovered title in the hover look, then the row-title column's title when it is another.
  virtual void DrawHoverTitle(CDC* dc);

  // Every title in the look of the pointer read now (pressed, hover or normal).
  void Draw(CDC* dc) override;
  void DrawReleasedTitle(CDC* dc) override;
  void DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                     const CString& text) override;
  void DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                            const CString& text) override;
  void DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                          const CString& text) override;
  void SetLogFont(const LOGFONTW& logFont) override { titleFont_ = logFont; }
  const LOGFONTW& GetTitleFont() const { return titleFont_; }
  CGSheetArray* GetHoveredTitle() const { return hovered_; }
  void ForgetColumn(const CGSheetArray* column) override {
    if (hovered_ == column) hovered_ = nullptr;
    Base::ForgetColumn(column);
  }

  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // The pressed title is taken and cleared first, so the repaint that follows shows none.
  void OnAction() override;

 protected:
  virtual const SSkSColumnSkin& TitleSkin() const = 0;
  virtual const CGSkinImageBitmaps& TitleImages() const = 0;
  // Painted over the titles after each look change (the dynamic header's hide button).
  virtual void PaintOverlay(CDC* dc) {}
  // The dynamic header passes presses on to its hide button.
  virtual bool PassesPresses() const { return false; }

 private:
  bool Enabled() const { return this->HasEffectiveState(CG_STATE_ACTIVE); }
  // Clips the back buffer to the header, paints, paints the overlay and shows the header.
  template <class F>
  void PaintLook(F&& paint);
  void DrawFramedTitle(CDC* dc, const RECT& r, bool framed, int image, const CString& text, POINT shadow,
                       POINT offset, COLORREF color);
  // The pointer in the header's parent coordinates; false without a host.
  bool CursorInParent(CGPoint64* out) const;

  LOGFONTW titleFont_{};
  CGSheetArray* hovered_ = nullptr;
};

class CGSkSColumn : public CGSkTitleLooks<CGSColumn> {
  CG_CLASS(CGSkSColumn, CGSColumn)
  CG_SKIN_RECORD(SSkSColumnSkin)

 public:
  using CGSkTitleLooks<CGSColumn>::CGSkTitleLooks;

 protected:
  const SSkSColumnSkin& TitleSkin() const override { return GetSkin(); }
  const CGSkinImageBitmaps& TitleImages() const override { return SkinState().Images(0); }
};

class CGSkDynSColumn : public CGSkTitleLooks<CGDynSColumn> {
  CG_CLASS(CGSkDynSColumn, CGDynSColumn)
  CG_SKIN_RECORD(SSkSColumnSkin)

 public:
  using CGSkTitleLooks<CGDynSColumn>::CGSkTitleLooks;
  // The hide button is a skinned one: hidden, 11 x 11 at the origin, its click hides the column.
  void CreateHideButton(int iconWidth, int iconHeight, int imageCount, int imageId, int disabledImageId) override;

 protected:
  const SSkSColumnSkin& TitleSkin() const override { return GetSkin(); }
  const CGSkinImageBitmaps& TitleImages() const override { return SkinState().Images(0); }
  void PaintOverlay(CDC* dc) override;
  bool PassesPresses() const override { return true; }
};

extern template class CGSkTitleLooks<CGSColumn>;
extern template class CGSkTitleLooks<CGDynSColumn>;

}  // namespace ost
