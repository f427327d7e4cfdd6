// The legend trees of the trend graph: rows of a small tree view with a check box that shows or
// hides a channel (or a value axis with all of its channels) in the graph.
//
// - The channel legend (CGNgChLegend with its screen CGNgChLegendScreen) is a flat list, one
//   CGNgChannelNode per channel of the display group.
// - The axis legend (CGNgAxisLegend with CGNgAxisLegendScreen) holds one CGNgAxisNode per value
//   axis with the channel rows drawn on that axis under it.
//
// A screen edits a table of the legend list (NgLegendList.h): it builds its nodes from it, fills
// them and reads their states back. What the user changes leaves through the nearest waveform
// area (CGNgWaveformIF): channel and axis visibility, the selection and the change hooks. Every
// index a screen reports has the screen's axis or row offset added (a negative one stays).
//
// Skins (check box and expand strips, text colours, the splitter grip) are process-wide, two sets
// chosen by each node's skin variant (1 the first, 0 the second). UI thread only.
#pragma once

#include <cstdint>

#include "graph/overlays/NgLegendTables.h"
#include "ui/framework/Tree.h"

namespace ost {

class CGNgWaveformIF;
class CGNgLegendList;

struct SNgTreeSkin {
  int checkImage = 0, checkMask = 0, checkWidth = 16, checkHeight = 16;      // 4 cells
  int expandImage = 0, expandMask = 0, expandWidth = 16, expandHeight = 16;  // 2 cells
  COLORREF textEnabled = 0, textDisabled = 0, textSelected = 0;
  COLORREF hoverNormal = 0, hoverSelected = 0, selectedBack = 0;
  int gripImage = 0, gripWidth = 0, gripHeight = 0, gripCap = 0;  // 3 cells: enabled, disabled, pressed
};

// The shipped styles.
inline constexpr COLORREF NgPaletteRgb(int r, int g, int b) {
  return 0x02000000u | static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr SNgTreeSkin kNgTreeLightSkin{23050,
                                              23051,
                                              16,
                                              16,
                                              23052,
                                              23053,
                                              16,
                                              16,
                                              NgPaletteRgb(51, 51, 51),
                                              NgPaletteRgb(153, 153, 153),
                                              NgPaletteRgb(255, 255, 255),
                                              NgPaletteRgb(51, 51, 51),
                                              NgPaletteRgb(255, 255, 255),
                                              NgPaletteRgb(8, 88, 187),
                                              20023,
                                              5,
                                              17,
                                              1};
inline constexpr SNgTreeSkin kNgTreeDarkSkin{24050,
                                             24051,
                                             16,
                                             16,
                                             24052,
                                             24053,
                                             16,
                                             16,
                                             NgPaletteRgb(221, 221, 221),
                                             NgPaletteRgb(96, 96, 96),
                                             NgPaletteRgb(255, 255, 255),
                                             NgPaletteRgb(255, 255, 255),
                                             NgPaletteRgb(255, 255, 255),
                                             NgPaletteRgb(56, 114, 57),
                                             21121,
                                             15,
                                             18,
                                             1};

void SetNgTreeSkin(const SNgTreeSkin& first, const SNgTreeSkin& second);
const SNgTreeSkin& GetNgTreeSkin(int variant);
// Both sets back to the Light style, the rows' press and hover state cleared.
void ResetNgTreeForTest();

// Release zones of a row, from its left: the check box, the expander (axis rows), the text.
inline constexpr int kNgRowCheckZone = 17;
inline constexpr int kNgRowTextZone = 34;

class CGNgTreeNode : public CGTreeNode {
  CG_CLASS(CGNgTreeNode, CGTreeNode)

 public:
  CGNgTreeNode(CGCore* parent, int id, uint32_t state);

  // Base font, state 3, rectangle (0, 0, 10, 10), ticked; what a node from the stock gets back.
  virtual void Reset();

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  // The ticked state, no event.
  void SetValue(int value) override { ticked_ = value ? 1 : 0; }
  using CGPrimitive::SetValue;
  int GetValue(int* out) const override {
    *out = ticked_;
    return CG_VALUE_OK;
  }
  using CGPrimitive::GetValue;
  void SetLogFont(const LOGFONTW& logFont) override;
  CGFont* GetFont() const override { return font_; }
  void SetText(const CString& text) override;
  using CGPrimitive::SetText;
  void GetText(CString* out) const override { *out = text_; }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // A second press.
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  // Toggles ticked and fires event 1.
  void OnAction() override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}

  virtual void DrawItem(CDC* dc, const RECT& r, bool selected) {}
  virtual void GetPrintContentSize(double scale, SIZE* out) { *out = SIZE{0, 0}; }

  int IsTicked() const { return ticked_; }
  void SetLabels(const CString& name, const CString& tag, const CString& comment);
  const CString& GetLabel(int kind) const;
  void SetColor(COLORREF color) { color_ = color; }
  COLORREF GetColor() const { return color_; }
  void SetContrastTextColor(COLORREF color) { contrast_ = color; }
  void SetSkinVariant(int variant) { skinVariant_ = static_cast<uint8_t>(variant ? 1 : 0); }
  int GetSkinVariant() const { return skinVariant_; }
  const SNgTreeSkin& Skin() const { return GetNgTreeSkin(skinVariant_); }
  void SetPrintScale(double scale) { printScale_ = scale; }
  double GetPrintScale() const { return printScale_; }
  void SetNewRow(int flag) { newRow_ = flag; }
  int IsNewRow() const { return newRow_; }
  // Shown and enabled here and along the path to the root.
  bool IsActiveAlongPath() const;
  // The pixel width of a text in the node's font: measured on the root's back buffer and kept;
  // without one the kept width, or an estimate while none is known.
  int TextWidth(const CString& text);
  int FontHeight() const;

 protected:
  // Where a press went down (the zone offsets from the row's left) is process-wide.
  static int PressZone(int64_t x);
  CString text_;
  CString labels_[3];
  CGFont* font_ = nullptr;
  int textWidth_ = -1;
  int ticked_ = 1;
  COLORREF color_ = 0x2000000;
  COLORREF contrast_ = 0x2000000;
  double printScale_ = 1.0;
  int newRow_ = 0;
  uint8_t skinVariant_ = 1;
};

class CGNgChannelNode : public CGNgTreeNode {
  CG_CLASS(CGNgChannelNode, CGNgTreeNode)

 public:
  using CGNgTreeNode::CGNgTreeNode;
  void Reset() override;

  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void MeasureContent(SIZE* out) override;
  void DrawLines(CDC* dc, int x, int y, int expandState) override;
  void DrawItem(CDC* dc, const RECT& r, bool selected) override;
  void GetPrintContentSize(double scale, SIZE* out) override;
  virtual void PrintConnectors(CDC* dc, int x, int y, int expandState);

  // -1 the base text, 0 the name, 1 the tag, 2 the comment.
  // The kept text width belongs to the text shown until now.
  void SetLabelKind(int kind) {
    if (kind != labelKind_) textWidth_ = -1;
    labelKind_ = kind;
  }
  int GetLabelKind() const { return labelKind_; }
  const CString& ShownText() const;
  bool IsHovered() const { return hover_; }
  // Inside the axis legend the zones lie 8 pixels further right.
  bool InAxisLegend() const;

 private:
  bool hover_ = false;
  int labelKind_ = -1;
};

class CGNgAxisNode : public CGNgTreeNode {
  CG_CLASS(CGNgAxisNode, CGNgTreeNode)

 public:
  using CGNgTreeNode::CGNgTreeNode;

  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void MeasureContent(SIZE* out) override;
  void DrawItem(CDC* dc, const RECT& r, bool selected) override;
  void GetPrintContentSize(double scale, SIZE* out) override;

  void SetAxisTexts(bool ownTitle, const CString& title, const CString& unit);
  // The title (own title) or the label of the kind, then "[unit]" when there is a unit.
  void ComposeText(int labelKind);

 private:
  uint8_t ownTitle_ = 0;
  CString title_;
  CString unit_;
};

// What both screens share: background, offsets, skin variant, print scale, and the reports to the
// waveform area.
class CGNgLegendScreenBase : public CGTreeScreen {
  CG_CLASS(CGNgLegendScreenBase, CGTreeScreen)

 public:
  CGNgLegendScreenBase(CGCore* manager, int id, uint32_t state);

  void Draw(CDC* dc) override;
  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return back_; }
  void SetIndexOffsets(int axisOffset, int rowOffset) {
    axisOffset_ = axisOffset;
    rowOffset_ = rowOffset;
  }
  void GetIndexOffsets(int* axisOffset, int* rowOffset) const {
    *axisOffset = axisOffset_;
    *rowOffset = rowOffset_;
  }
  int AddAxisOffset(int axis) const { return axis < 0 ? axis : axis + axisOffset_; }
  int AddRowOffset(int row) const { return row < 0 ? row : row + rowOffset_; }
  void SetPrintScale(double scale);
  void SetSkinVariant(int variant);
  CGNgWaveformIF* GetWaveformArea() const;
  CGNgLegendList* GetLegendList() const;
  // The first ticked row: (axis, row) without offsets; false when there is none.
  virtual bool FirstTickedRow(int* axis, int* row) const = 0;

  // The update after a check change, with the hooks around its second run.
  void RunUpdateFor(bool (*update)(CGNgTreeNode*), CGNgTreeNode* node);
  // The waveform area's selection to the first ticked row of the current presentation.
  void MoveSelection(CGNgWaveformIF* area);
  // The selected node set without reporting it.
  void SelectSilently(CGTreeNode* node);
  bool IsSelectingSilently() const { return silent_; }

 protected:
  // A fresh root "List" for the screen (the old tree disposed into the stock).
  CGNgTreeNode* NewRoot();
  // Nodes from the stock or new, reset.
  template <class T>
  T* NewNode(CGNgTreeNode* parent);
  // Selection moved to the first ticked row of the current presentation.
  void MoveSelectionToFirstTicked(CGNgWaveformIF* area);
  // After an update: the hooks in order around the second run of the update.
  void RunUpdate(bool (*update)(CGNgTreeNode*), CGNgTreeNode* node);
  // The screen's print rectangle and the print scale of every node (0.66 of it when the graph
  // printed its legend shrunk); false when the screen is not shown.
  bool BeginPrintLayout(int scale);
  COLORREF back_ = 0x2FFFFFF;
  int axisOffset_ = 0;
  int rowOffset_ = 0;
  int skinVariant_ = 1;
  bool silent_ = false;
};

class CGNgAxisLegendScreen : public CGNgLegendScreenBase {
  CG_CLASS(CGNgAxisLegendScreen, CGNgLegendScreenBase)

 public:
  CGNgAxisLegendScreen(CGCore* manager, int id, uint32_t state);

  void Build(int count, SNgLegendAxisRecord* records);
  void Fill(int count, SNgLegendAxisRecord* records);
  void ReadBack(int count, SNgLegendAxisRecord* records);
  void SelectNode(int axis, int index);
  void SetChannelNameMode(int kind);
  int CountShownItems() const;
  void GetMaxPrintItemSize(double scale, SIZE* out);
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override {}
  bool FirstTickedRow(int* axis, int* row) const override;

  CGNgAxisNode* GetAxisNode(int axis) const;
  SNgLegendAxisRecord* GetTable() const { return table_; }
  int GetTableCount() const { return count_; }
  // Which axis and entry a node stands for; false when it is not one of the screen's.
  bool Locate(const CGNgTreeNode* node, int* axis, int* entry) const;

 private:
  SNgLegendAxisRecord* table_ = nullptr;
  int count_ = 0;
  int labelKind_ = 0;
};

class CGNgChLegendScreen : public CGNgLegendScreenBase {
  CG_CLASS(CGNgChLegendScreen, CGNgLegendScreenBase)

 public:
  CGNgChLegendScreen(CGCore* manager, int id, uint32_t state);

  void Build(int count);
  void Fill(int count, SNgLegendChannelEntry* entries);
  void ReadBack(int count, SNgLegendChannelEntry* entries);
  void SelectNode(int row);
  void SetChannelNameMode(int kind);
  int CountShownItems() const;
  void GetMaxPrintItemSize(double scale, SIZE* out);
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override {}
  bool FirstTickedRow(int* axis, int* row) const override;

  CGNgChannelNode* GetRowNode(int row) const;
  SNgLegendChannelEntry* GetTable() const { return table_; }
  int GetTableCount() const { return count_; }
  int RowOf(const CGNgTreeNode* node) const;

 private:
  SNgLegendChannelEntry* table_ = nullptr;
  int count_ = 0;
};

// The managers: a 1-pixel 3-D frame, their screen and two thin skinned bars.
template <class Screen>
class CGNgLegendManager : public CGTreeManager {
 public:
  CGNgLegendManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int thickness);
  void Draw(CDC* dc) override;
  void SetBackColor(COLORREF color) override;
  CGScroll* CreateScrollArea() override;
  CGScrollBar* CreateVScrollBar() override;
  CGScrollBar* CreateHScrollBar() override;
  Screen* GetScreen() const { return CGCast<Screen>(GetScrollArea()); }
  void SetSkinVariant(int variant) {
    if (Screen* s = GetScreen()) s->SetSkinVariant(variant);
  }
};

class CGNgAxisLegend : public CGNgLegendManager<CGNgAxisLegendScreen> {
  CG_CLASS(CGNgAxisLegend, CGTreeManager)

 public:
  using CGNgLegendManager::CGNgLegendManager;
};

class CGNgChLegend : public CGNgLegendManager<CGNgChLegendScreen> {
  CG_CLASS(CGNgChLegend, CGTreeManager)

 public:
  using CGNgLegendManager::CGNgLegendManager;
};

}  // namespace ost
