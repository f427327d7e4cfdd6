// The message image window: the main frame's one modeless, resizable tool window that shows an
// opened image mark's picture enlarged, with a band of two buttons on top (copy the picture to the
// clipboard, print it) and the picture below it, scaled to the window with its aspect ratio kept.
// The title names the mark's time span in the zone last given (the top data document's).
//
// The window is made hidden with the frame (Create) and lives until the frame goes; Show makes it
// visible over the mark's place, Escape and the close box hide it and give the entry back to its
// image manager (state 2, the owner told). One entry at a time: a new one releases the old.
//
// CGImageRoot draws the band, the grey picture area with its 1-pixel frame and the picture. The
// picture is scaled once for each size of the picture area and kept, so that repainting at an
// unchanged size copies pixels only. On paper it takes the whole printable area less a margin of
// 60 x the print scale, in grey (every channel a third of their sum) unless colour printing is on.
#pragma once

#include <memory>

#include "dialogs/PrintableDialog.h"
#include "graph/sources/ImageWindow.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CGNgImageInfo;
class CGNgImageInfoGroup;
class CImageDialog;

inline constexpr int kImageCopyButtonId = 1025;
inline constexpr int kImagePrintButtonId = 1026;
inline constexpr int kImageBandHeight = 32;
inline constexpr unsigned kImageMarkTitleText = 3303;  // "Image Mark"

// The destination of a w x h picture fitted into the box with its aspect ratio kept and centred
// (single-precision arithmetic); all zero when the picture or the box has no area.
struct SFitRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const SFitRect&, const SFitRect&) = default;
};
SFitRect FitRectKeepAspect(float x0, float y0, float boxWidth, float boxHeight, float w, float h);

class CGImageRoot : public CGSkRoot {
  CG_CLASS(CGImageRoot, CGSkRoot)

 public:
  CGImageRoot(CGCore* parent, CImageDialog* dialog);

  void Draw(CDC* dc) override;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void OnSize(UINT type, int cx, int cy) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  // Makes the copy and print buttons with the style's images.
  void Build() override;

  // The picture at its own size on the clipboard (CF_BITMAP); false when nothing was put there.
  bool CopyImage();
  // The picture into the picture area of the back buffer (nothing without an entry).
  void DrawImage(CDC* dc);
  // Where the picture lies in the root (empty without one).
  RECT PictureRect() const;
  // Forgets the scaled picture (a new entry).
  void DropScaled();
  // How often a picture was scaled (tests and benchmarks).
  int GetScaleCount() const { return scaleCount_; }

 private:
  CImageDialog* dialog_;
  CBitmap scaled_;
  const CGNgImageInfo* scaledEntry_ = nullptr;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  int scaleCount_ = 0;
};

class CImageDialog : public CPrintableDialog, public IImageWindow {
 public:
  explicit CImageDialog(HWND parent);
  ~CImageDialog() override;

  // Makes the window hidden, at the template's size (640 x 480 dialog units of Arial 9).
  bool Create();

  void Show(CGNgImageInfo* entry, const RECT& screenRect) override;
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) override;
  // "Image Mark [hh:mm:ss - hh:mm:ss]" of the shown entry in the kept zone (the top data
  // document's before any was given). Nothing without an entry.
  void UpdateTitle();
  // When the shown entry belongs to that image manager: hidden, the entry back to state 2 and
  // forgotten, its owner not told (the manager is going away).
  void HideIfShowing(const CGNgImageInfoGroup* owner) override;
  // When the shown entry belongs to that image manager: the title again.
  void RefreshIfShowing(const CGNgImageInfoGroup* owner) override;
  // The frame's display notifications (time zone, date form, style, font size): while the
  // window is shown, the zone of the top data document (kept as it was without one), the title
  // again and a repaint. Nothing while it is hidden.
  void OnFrameNotification(const CGDataDoc* top);
  // The shown entry back to state 2 (its owner told when asked) and forgotten.
  void ReleaseImage(bool notify);

  CGNgImageInfo* GetEntry() const { return entry_; }
  CGImageRoot* GetImageRoot() const { return root_.get(); }
  bool HasZone() const { return hasZone_; }
  // Escape and the close box: hidden, the entry given back.
  void OnCancel() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

 private:
  std::unique_ptr<CGImageRoot> root_;
  CGNgImageInfo* entry_ = nullptr;
  TIME_ZONE_INFORMATION zone_{};
  bool hasZone_ = false;
};

}  // namespace ost
