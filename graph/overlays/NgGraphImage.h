// The image marks over the trend graph's plot: translucent pictures, each centred on the middle of
// its time span and scaled to the height of the size mode. The pointer over a picture highlights
// it (less translucent, a 2-pixel frame, open and close buttons on its top edge); a click brings
// it to the front (with Shift: to the back); a double click or the open button opens it in a
// window of its own; the close button hides it.
//
// CGNgGraphImageManager is the band that holds the pictures and the image bar; each picture is a
// CGNgGraphImage with two CGNgBitmapButton children. The band listens to its entry group: code 2
// rebuilds the pictures, code 17 lays them out and repaints the graph. Pictures are not printed;
// the bar is.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgGraphImage.h"
#include "platform/TimeZone.h"
#include "platform/WinTypes.h"
#include "ui/framework/Button.h"
#include "ui/framework/Group.h"

namespace ost {

class CGNgGraphImageBar;
class CGNgImageInfo;
class CGNgImageInfoGroup;
class CGNgTAxis;
class INgTAxis;
class IGraphFactory;
class CGNgGraphImageManager;

inline constexpr int kNgImageOpenButtonId = 1025;
inline constexpr int kNgImageCloseButtonId = 1026;

// Frame colour, highlight frame colour, open button (image, mask, width, height), close button
// (image, mask, width, height).
struct SNgGraphImageSkin {
  COLORREF frame = 0x2DDDDDD;
  COLORREF highlight = 0x2D3896D;
  int openImage = 24080, openMask = 24081, openWidth = 17, openHeight = 15;
  int closeImage = 24082, closeMask = 24083, closeWidth = 18, closeHeight = 15;
};
inline constexpr SNgGraphImageSkin kNgGraphImageDarkSkin{};
inline constexpr SNgGraphImageSkin kNgGraphImageLightSkin{0x2C0C0C0, 0x2D3896D, 23080, 23081, 17, 15,
                                                          23082, 23083, 18, 15};

class CGNgBitmapButton : public CGBitmapButton {
  CG_CLASS(CGNgBitmapButton, CGBitmapButton)

 public:
  CGNgBitmapButton(CGCore* parent, int id, uint32_t state) : CGBitmapButton(parent, id, state, 0, 0, 0, 0) {}
  // The parent's: a button standing out above a highlighted picture is drawn whole.
  void GetVisibleRect(RECT* out) const override;
};

class CGNgGraphImage : public CGPrimitive {
  CG_CLASS(CGNgGraphImage, CGPrimitive)

 public:
  CGNgGraphImage(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGPrimitive(parent, id, state, x, y, width, height) {}

  void Dispose() override;
  void GetVisibleRect(RECT* out) const override;
  void Layout() override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

  // Makes the open and close buttons.
  virtual void BuildButtons();
  // The picture stretched into the element at alpha 1 - the entry's ratio.
  void DrawImage(CDC* dc);
  // Opens the picture in a window of its own (entry state 4, the group's open hook).
  void Open();

  void SetEntry(CGNgImageInfo* entry) { entry_ = entry; }
  CGNgImageInfo* GetEntry() const { return entry_; }
  void SetClickHook(CGNgGraphImageManager* band) { hook_ = band; }
  void SetSkinFlag(int flag) { skinFlag_ = flag; }
  CGNgBitmapButton* GetOpenButton() const;
  CGNgBitmapButton* GetCloseButton() const;

  static void SetSkin(const SNgGraphImageSkin& first, const SNgGraphImageSkin& second);
  static const SNgGraphImageSkin& GetSkin(int flag);
  static void ResetSkinForTest();

 private:
  CGNgGraphImageManager* Band() const { return CGCast<CGNgGraphImageManager>(GetParent()); }
  bool IsHighlighted() const;

  CGNgImageInfo* entry_ = nullptr;
  CGNgGraphImageManager* hook_ = nullptr;
  int skinFlag_ = 1;
};

class CGNgGraphImageManager : public CGNgImageBand {
  CG_CLASS(CGNgGraphImageManager, CGNgImageBand)

 public:
  CGNgGraphImageManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  // Leaves the group's listeners.
  ~CGNgGraphImageManager() override;

  void Paint(CDC* dc) override;
  void Layout() override;
  void LayoutAll() override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnNotify(int code, void* data) override;
  void ScalePrintLayout(int scale) override;
  // The pictures are not printed and the bar prints through PrintPaintBar, in the plot screen's
  // order: the band's own print pass prints nothing.
  void PrintPaint(CDC* dc, CPrintInfo* info) override {}

  virtual void BuildParts(IGraphFactory* factory);
  // What the plot screen calls: the build, the axis, the skin, and the bar on screen and paper
  // (the baseline in the plot's background colour, the print line across the bar).
  void BuildWithFactory(IGraphFactory* factory) override { BuildParts(factory); }
  void DrawBarBaseline(CDC* dc) override;
  void PaintBar(CDC* dc) override;
  void PrintBarLine(CDC* dc) override;
  void PrintPaintBar(CDC* dc) override;
  void Rebuild();
  void SetGroup(CGNgImageInfoGroup* group);
  CGNgImageInfoGroup* GetGroup() const { return group_; }
  void SetTimeAxis(CGNgTAxis* axis);
  void SetTimeAxis(INgTAxis* axis) override;
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return zone_; }
  void GetShownImagesRange(SPreciseTime& from, SPreciseTime& to) const {
    from = placedFrom_;
    to = placedTo_;
  }
  // For the plot screen: the bar's baseline and the bar (only with entries), on paper the bar's
  // line (only with an entry in its view range) and the bar.
  void DrawBarBaseline(CDC* dc, COLORREF color);
  void PrintBarLine(CDC* dc, int x1, int x2);
  void SetBarPrintHeight(int height) override { barPrintHeight_ = height; }
  void SetSkinFlag(int flag) override;
  int GetSkinFlag() const { return skinFlag_; }
  CGNgGraphImageBar* GetBar() const { return bar_; }
  // Called by a picture after a click that changed the order (the point in the band's child
  // coordinates).
  void OnImageClicked(const CGPoint64& point);
  // Pictures sized for a height (the bar skipped) and bound to their entries.
  void SizeImages(int height);

 private:
  CGNgGraphImageBar* bar_ = nullptr;
  CGNgImageInfoGroup* group_ = nullptr;
  INgTAxis* axis_ = nullptr;
  SPreciseTime placedFrom_;
  SPreciseTime placedTo_;
  IGraphFactory* factory_ = nullptr;  // only while BuildParts runs
  TIME_ZONE_INFORMATION zone_{};
  int skinFlag_ = 1;
  int barPrintHeight_ = 0;
};

}  // namespace ost
