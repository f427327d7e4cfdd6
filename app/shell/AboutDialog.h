// The About box (template 221, "About"): the product line above nothing but an OK button, drawn
// by a small framework root sized to its texts in the current UI font.
//
//   CAboutDialog about(frameWindow);
//   about.SetProductLine(title + u" x64", version, u"");
//   about.DoModal();   // IDOK from OK, IDCANCEL when closed
//
// The dialog keeps 9 text lines (line 0 the caption, line 1 the button text, line 5 the product
// line; the others empty) and an image record (no picture here). When it initialises it makes
// CGAboutRoot with a row-column (1024) holding the image area (1025), the text area (1026, one
// label per shown line, ids 1280 + line) and the button area (1027, the OK button 1281).
//
// Sizes, f the base font size of the UI font class in the font size mode in force, text widths
// measured in the framework's font of size f:
//   line height h = ((f + 1) / 2) * 5 / 2
//   image area    = image width + 10 (10 for a negative width); image height at least 0
//   text area     = the widest shown line + h
//   button area   = max(widest button text + h, ((f + 1) / 2) * 10) + 10; button 2 f high
//   row-column    = image + text + button + 20 wide; max(image height, lines * h, 2 f) + 20 high
// The window's client area is the row-column's size. In the Large font size mode the row-column
// is 80 x 40 larger with inner margins of 20 (10 in Normal). The root sets that size from the
// computed one at every layout, so later layouts (a resize of the window, a language switch)
// leave the box as it is.
#pragma once

#include <array>
#include <cstdint>

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Root.h"

namespace ost {

class CDC;
class CGRowColumn;

inline constexpr int DLG_ABOUT = 221;
inline constexpr int kAboutLineCount = 9;
inline constexpr int kAboutCaptionLine = 0;
inline constexpr int kAboutButtonLine = 1;
inline constexpr int kAboutProductLine = 5;
inline constexpr int kAboutRowColumnId = 1024;
inline constexpr int kAboutImageAreaId = 1025;
inline constexpr int kAboutTextAreaId = 1026;
inline constexpr int kAboutButtonAreaId = 1027;
inline constexpr int kAboutLineIdBase = 1280;  // + line index; the OK button is 1281
// The growth of the row-column in the Large font size mode.
inline constexpr int kAboutLargeExtraWidth = 80;
inline constexpr int kAboutLargeExtraHeight = 40;

// The picture of the image area: resource id, flags, width and height (all 0: no picture).
struct SAboutImage {
  int32_t id = 0;
  int32_t flags = 0;
  int32_t width = 0;
  int32_t height = 0;
};

using AboutLines = std::array<CString, kAboutLineCount>;

struct SAboutSizes {
  int lineHeight = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  int textWidth = 0;
  int buttonWidth = 0;  // the button area's
  int okWidth = 0;      // the OK button's own: ((f + 1) / 2) * 10
  int buttonHeight = 0;
  int width = 0;  // the row-column's, before the Large mode's growth
  int height = 0;
};

// The sizes of the box from its lines and image with base font size `f`; `measure` is a device
// context to measure on (null: the screen's).
SAboutSizes ComputeAboutSizes(const AboutLines& lines, const SAboutImage& image, int f, CDC* measure = nullptr);

// An area of the box: a row-column that builds its own widgets.
class CGAboutArea : public CGSkRowColumn {
  CG_CLASS(CGAboutArea, CGSkRowColumn)

 public:
  using CGSkRowColumn::CGSkRowColumn;
  virtual void BuildArea(const AboutLines& lines, const SAboutImage& image, const SAboutSizes& sizes, int f) {}
};

// The image area: no widget while the image record has no picture.
class CGAboutBmpArea : public CGAboutArea {
  CG_CLASS(CGAboutBmpArea, CGAboutArea)

 public:
  using CGAboutArea::CGAboutArea;
};

// The text area: a label for the product line (id 1280 + 5).
class CGAboutInfoArea : public CGAboutArea {
  CG_CLASS(CGAboutInfoArea, CGAboutArea)

 public:
  using CGAboutArea::CGAboutArea;
  void BuildArea(const AboutLines& lines, const SAboutImage& image, const SAboutSizes& sizes, int f) override;
};

// The button area: the OK button (id 1281), whose click ends the dialog with IDOK.
class CGAboutButtonArea : public CGAboutArea {
  CG_CLASS(CGAboutButtonArea, CGAboutArea)

 public:
  using CGAboutArea::CGAboutArea;
  void BuildArea(const AboutLines& lines, const SAboutImage& image, const SAboutSizes& sizes, int f) override;
};

class CGAboutRoot : public CGSkRoot {
  CG_CLASS(CGAboutRoot, CGSkRoot)

 public:
  explicit CGAboutRoot(CGCore* parent);

  // The row-column and its three areas at the sizes.
  void BuildBox(const AboutLines& lines, const SAboutImage& image, const SAboutSizes& sizes, int f);
  // The row-column's size of the Normal mode (the computed one); the next layout applies it.
  void SetBoxSize(int width, int height);
  SIZE GetBoxSize() const { return SIZE{boxWidth_, boxHeight_}; }
  // The row-column at the box size (80 x 40 larger in the Large mode, margins 20, else 10), then
  // its areas. Setting, never adding, keeps every later layout at the same size.
  void Layout() override;
  void OnSize(UINT type, int cx, int cy) override;

  CGRowColumn* GetRowColumn() const { return rowColumn_; }

 private:
  CGRowColumn* rowColumn_ = nullptr;
  int boxWidth_ = 0;
  int boxHeight_ = 0;
};

class CGAboutDialog : public CDialog {
 public:
  CGAboutDialog(int templateId, HWND parent);
  ~CGAboutDialog() override;

  // Indexes outside 0-8 are ignored; a string id gives the line that string's text.
  void SetLine(int index, const CString& text);
  void SetLine(int index, unsigned stringId);
  CString GetLine(int index) const;
  const SAboutImage& GetImage() const { return image_; }

  // Null until the dialog initialises.
  CGAboutRoot* GetAboutRoot() const { return root_; }
  // The sizes the box was last built with.
  const SAboutSizes& GetSizes() const { return sizes_; }
  int GetBaseFontSize() const { return fontSize_; }

 protected:
  bool OnInitDialog() override;

  AboutLines lines_;
  SAboutImage image_;

 private:
  CGAboutRoot* root_ = nullptr;
  SAboutSizes sizes_;
  int fontSize_ = 0;
};

class CAboutDialog : public CGAboutDialog {
 public:
  // Line 0 "About" (string 3851), line 1 "OK" (string 2802), no picture.
  explicit CAboutDialog(HWND parent);

  // Line 5 becomes "title version further".
  void SetProductLine(const CString& title, const CString& version, const CString& further);

 protected:
  // The base's, then the UI font of the current language on the root and the window.
  bool OnInitDialog() override;
};

}  // namespace ost
