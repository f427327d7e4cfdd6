// Mark notes on the trend graph: a user's comment (title and text) pinned to a time of the data,
// shown closed as a small icon on the time's line or open as a rounded balloon beside it, with a
// pointer to the line, the title in a header row and the text wrapped below. The user opens and
// closes notes, drags a balloon up and down, switches it to the other side and edits title and
// text in place; the changes go straight into the document's records, which the notes borrow.
//
// CGNgMarkNoteManager is the layer over the plot holding one CGNgMarkNote per note of the shown
// group. A note's rectangle is kept relative to the point (x of its time, top of the layer), so
// it follows the time line as the graph scrolls; a note whose time maps outside the time axis
// draws, prints and takes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graph/sources/NgMarkRecords.h"
#include "platform/CString.h"
#include "platform/LogFont.h"
#include "platform/WinTypes.h"
#include "ui/framework/Group.h"

namespace ost {

namespace gdiplus {
class GraphicsPath;
}
class CGFont;
class INgTAxis;
class CGNgMarkNote;

// Close icon (image, mask, width, height), then the note icon likewise.
using SNgMarkNoteSkin = std::array<int, 8>;
// Gradient top, gradient bottom and outline, as ARGB values.
using SNgMarkNoteColours = std::array<uint32_t, 3>;

using NgMarkNoteCallback = void (*)(CGNgMarkNote* note);

inline constexpr int kNgNoteTitleKept = 60;
inline constexpr int kNgNoteTextKept = 250;

class CGNgMarkNoteManager : public CGGroup {
  CG_CLASS(CGNgMarkNoteManager, CGGroup)

 public:
  CGNgMarkNoteManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void Draw(CDC* dc) override {}
  // Notes whose time lies in the visible range (both ends included) are shown, the others not.
  void Layout() override;
  // Only its own layout: the notes lay themselves out when they are drawn.
  void LayoutAll() override { Layout(); }
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void SetBackColor(COLORREF color) override;
  void ScalePrintLayoutAll(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

  void SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace);
  CGNgMarkNote* AddMarkNote(SMarkNoteRecord* record, int autoPlace);
  void SetTimeAxis(INgTAxis* axis) { axis_ = axis; }
  INgTAxis* GetTimeAxis() const { return axis_; }
  void SetSkinVariant(int variant);
  int GetSkinVariant() const { return skinVariant_; }
  void RemoveNotesInRange(const SPreciseTime& start, const SPreciseTime& end);
  void RemoveNote(CGNgMarkNote* note);
  void RemoveNoteById(int id);
  int GetNoteCount() const { return count_; }
  int GetPrintScale() const { return printScale_; }
  // The layer's top-left in root (page) coordinates.
  POINT OriginInRoot(bool print) const;

 private:
  friend class CGNgMarkNote;
  int count_ = 0;
  INgTAxis* axis_ = nullptr;
  int skinVariant_ = 1;
  int printScale_ = 1;
  mutable CGNgMarkNote* hit_ = nullptr;
};

class CGNgMarkNote : public CGPrimitive {
  CG_CLASS(CGNgMarkNote, CGPrimitive)

 public:
  CGNgMarkNote(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void Dispose() override;
  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  void Layout() override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return backColour_; }
  void SetLogFont(const LOGFONTW& logFont) override;
  void EndEdit(int how) override;
  void SetEditText(const CString& text) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void SetRecord(SMarkNoteRecord* record) { record_ = record; }
  SMarkNoteRecord* GetRecord() const { return record_; }
  void SetAutoPlace(int flag) { autoPlace_ = flag; }
  int GetAutoPlace() const { return autoPlace_; }
  void SetSkinVariant(int variant) { skinVariant_ = variant; }
  int64_t GetDataNumber() const { return record_ ? record_->dataNumber : 0; }
  int GetBalloonHeight() const { return balloonHeight_; }
  const std::vector<CString>& GetLines() const { return lines_; }
  // The balloon in root coordinates (the icon when closed); false when the time is outside.
  bool GetWindowRect(RECT* out) const;
  // The x of the note's time in root coordinates; false when it lies outside the axis.
  bool GetTimeX(int* x) const;
  RECT GetTitleRect() const { return titleRect_; }
  RECT GetTextRect() const { return textRect_; }
  int GetEditTarget() const { return editTarget_; }
  // The side handle's box about the time line's x and the balloon's middle.
  RECT HandleBox(int x0, int ym) const;
  bool IsOpen() const { return record_ && record_->expanded != 0; }
  // The open balloon on the page; false when the time lies outside the printed axis.
  bool GetPrintBalloon(RECT* out, int* x0) const;

  // The text wrapped to a width: cut after the shortest prefix reaching the width (that character
  // stays), never inside a surrogate pair or before a combining mark, at least one character a
  // line; a line feed always breaks. Empty text: no line.
  static std::vector<CString> WrapText(CDC* dc, const CString& text, int width);
  // The balloon outline as path operations for a rectangle: rounded corners of radius `radius`
  // (three of them 21 px across when the first is exactly 20), and the line under the title row.
  static void AddBalloonPath(gdiplus::GraphicsPath* path, double x, double y, double width, double height, double radius,
                             double scale, double titleHeight);

  static void SetSkin(const SNgMarkNoteSkin& first, const SNgMarkNoteSkin& second);
  static void SetBalloonColors(const SNgMarkNoteColours& first, const SNgMarkNoteColours& second);
  static void SetBalloonWidth(int width);
  static int GetBalloonWidth();
  static void SetCallbacks(NgMarkNoteCallback changed, NgMarkNoteCallback edited);
  static void ResetClassSettingsForTest();

 private:
  CGNgMarkNoteManager* Layer() const { return CGCast<CGNgMarkNoteManager>(GetParent()); }
  const SNgMarkNoteSkin& Skin() const;
  const SNgMarkNoteColours& Colours() const;
  CGFont* Font() const;
  int FontHeight(CDC* dc) const;
  // The point in root coordinates.
  POINT ToRoot(const CGPoint64& point) const;
  // Wraps the text and sets the balloon height for the screen.
  void MeasureBalloon(CDC* dc);
  void DrawFrame(CDC* dc, const RECT& b, int rings, uint32_t outline, uint32_t top, uint32_t bottom, double radius,
                 double scale, double titleHeight) const;

  SMarkNoteRecord* record_ = nullptr;
  int editTarget_ = 0;
  bool toggled_ = false;
  int autoPlace_ = 0;
  double pressV_ = 0;
  int64_t pressY_ = 0;
  int balloonHeight_ = 0;
  COLORREF textColour_ = 0x2FFFFFF;
  COLORREF backColour_ = 0x25E5E5E;
  LOGFONTW font_{};
  std::vector<CString> lines_;
  RECT titleRect_{};
  RECT textRect_{};
  int printWidth_ = 0;
  int skinVariant_ = 1;
};

}  // namespace ost
