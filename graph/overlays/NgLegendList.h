// CGNgLegendList: the channel legend of the trend graph. A title strip with a toggle button and
// the title, optionally a group-select control, and the legend in one of two list modes: 1 the
// channel legend (one row per channel), 2 the axis legend (one node per value axis with its
// channels). The list owns the tables both are built from (on the heap, about 0.5 MB) and keeps
// them consistent when the mode changes: every read first takes both legends' states back and
// then carries the shown flags from the presentation of the current mode into the other.
//
// CGZRLegendList is the viewer's variant with one more icon button in the title strip.
#pragma once

#include <memory>

#include "graph/engine/NgLegendIF.h"
#include "graph/overlays/NgLegendTables.h"
#include "graph/overlays/NgTree.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/ComboBox.h"

namespace ost {

class CGNgChannel;
class IGraphFactory;
class CGTogIconButton;
class CGLabel;

inline constexpr int kNgLegendChannelMode = 1;
inline constexpr int kNgLegendAxisMode = 2;
inline constexpr int kNgLegendToggleId = 1;
inline constexpr int kNgLegendTitleId = 2;
inline constexpr int kNgLegendAxisLegendId = 3;
inline constexpr int kNgLegendChannelLegendId = 4;
inline constexpr int kNgLegendGroupSelectId = 5;
inline constexpr int kNgLegendIconButtonId = 6;

struct SNgLegendListSkin {
  int toggleImage = 0, toggleWidth = 16, toggleHeight = 16;  // 2 cells
  int stripImage = 0;                                        // its 1 x 20 top-left area
  int iconImage = 0, iconWidth = 16, iconHeight = 16;        // the viewer's extra button
};
inline constexpr SNgLegendListSkin kNgLegendListLightSkin{23049, 16, 16, 23043, 25020, 16, 16};
inline constexpr SNgLegendListSkin kNgLegendListDarkSkin{24049, 16, 16, 24043, 25130, 16, 16};

// The trend graph reaches the list through INgLegendList; the interface's operations map onto
// the list's own below.
class CGNgLegendList : public CGSelector, public INgLegendList {
  CG_CLASS(CGNgLegendList, CGSelector)

 public:
  CGNgLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGNgLegendList() override;

  static void SetSkin(const SNgLegendListSkin& first, const SNgLegendListSkin& second);
  static const SNgLegendListSkin& GetSkin(int variant);
  static void ResetSkinForTest();

  void Draw(CDC* dc) override;
  void Layout() override;
  void SetBackColor(COLORREF color) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void OnNotify(int code, void* data) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void BuildChildrenDirect(int width);
  virtual void BuildChildren(IGraphFactory* factory, int width);
  virtual void BuildChildrenNumbered(IGraphFactory* factory, int width, int index);
  virtual int GetLayoutKind();

  // ---- INgLegendList
  void BuildLegend(IGraphFactory* factory, int width) override { BuildChildren(factory, width); }
  void GetLegendItemRect(int printScale, int& width, int& height) override;
  int GetLabelWidth() const override;
  int GetChannelLegendValue(int which) const override;
  void SetShown(bool shown, int, int) override { SetShown(shown ? 1 : 0); }
  int FindLegendEntry(int axisGroup) override { return FindEntry(axisGroup); }
  void GetLegendSelection(int* axisGroup, int* row) const override { GetSelection(axisGroup, row); }

  void BindChannels(int count, CGNgChannel* const* channels) override;
  // Both counts are held to 50; a display state's channel is read only when its index lies in
  // the bound array.
  void SetChannels(int n, const SNgChannelDisplayState* states, int axisCount, const SNgYAxisSetting* axes) override;
  // The axis records alone: the channel entries stay, and are grouped under the new records.
  void SetAxisValues(int n, const SNgYAxisSetting* axes) override;
  void SetListMode(int mode) override;
  int GetListMode() const override { return listMode_; }
  // Mode 1 becomes 2, anything else 1; the tables follow, the list is laid out again and the
  // waveform area hears OnLegendClicked.
  void ToggleListMode();
  void SetSelection(int axis, int row) override;
  void GetSelection(int* axis, int* row) const {
    *axis = selectedAxis_;
    *row = selectedRow_;
  }
  int FindEntry(int axis);
  int FindGroupOfChannel(int row) const override;
  void GetChannelStates(int n, SNgChannelDisplayState* states) override;
  void GetAxisStates(int n, SNgYAxisSetting* axes) override;
  // The shown and expanded flags of one axis; false for an axis outside the table.
  bool GetAxisState(int axis, int* shown, int* expanded);
  int GetChannelLegendValue();
  void GetLegendItemRect(int scale, SIZE* out);
  int MeasureLabelWidth();
  void SetLabelKind(int kind) override;
  void SetScale(int scale) { printScale_ = scale; }
  void SetSkinVariant(int variant) override;
  void SetOption(int n) override { itemsPerRow_ = n; }
  int GetOption() const { return itemsPerRow_; }
  bool SetFrameLineWidth(int width) override;
  void SetAxisShown(int axis, int shown);
  void SetShown(int flag) { SetState(flag ? CG_STATE_ACTIVE : 0); }
  // "Legend", or "Waveform%d" of the legend index when it is above 0 (the texts set by
  // SetLegendTitleTexts when they are not empty).
  CString GetTitleText() const;

  CGNgAxisLegend* GetAxisLegend() const;
  CGNgChLegend* GetChannelLegend() const;
  CGTogIconButton* GetToggle() const;
  int GetChannelCount() const { return channelCount_; }
  int GetAxisCount() const { return axisCount_; }
  const SNgLegendChannelEntry* GetChannelTable() const { return channels_.get(); }
  const SNgLegendAxisRecord* GetAxisTable() const { return axes_.get(); }

 protected:
  void ReadBackBoth();
  void PropagateIntoChannels();
  void PropagateIntoAxes();
  // Reads propagate from the presentation of the current mode into the other.
  void PropagateForRead();
  void FillBoth();
  void ApplyModeVisibility();
  void RefreshToggleImages();
  int StripHeight() const;

 private:
  // The axis table from the records, then both legends rebuilt and filled.
  void ApplyAxisRecords(int axisCount, const SNgYAxisSetting* axes);
  void MakeTitleAndToggle(int width);
  std::unique_ptr<SNgLegendChannelEntry[]> channels_;
  std::unique_ptr<SNgLegendAxisRecord[]> axes_;
  CGNgChannel* const* bound_ = nullptr;
  int boundCount_ = 0;
  int selectedAxis_ = -1, selectedRow_ = -1;
  int axisCount_ = 0, channelCount_ = 0;
  int listMode_ = 0;
  COLORREF back_ = 0x2FFFFFF;
  int legendIndex_ = -1;
  int frameLineWidth_ = 1;
  int skinVariant_ = 1;
  int itemsPerRow_ = 1;
  int labelKind_ = 0;
  int printScale_ = 1;
  bool hasGroupSelect_ = false;
};

// The click handler of the viewer's extra legend button (event 2).
using CGNgLegendSheetCallback = void (*)(CGPrimitive* list);

class CGZRLegendList : public CGNgLegendList {
  CG_CLASS(CGZRLegendList, CGNgLegendList)

 public:
  using CGNgLegendList::CGNgLegendList;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void BuildChildren(IGraphFactory* factory, int width) override;

  static void SetLegendSheetCallback(CGNgLegendSheetCallback handler);
  static void ResetForTest() { SetLegendSheetCallback(nullptr); }
};

// Process-wide: the legend title and the numbered title's format, whose first "%d" becomes the
// legend's number (no other directive is read). Empty texts: the string table's.
void SetLegendTitleTexts(const CString& title, const CString& numbered);
const CString& GetLegendTitleText();
const CString& GetLegendNumberedText();

// Among the node's children (or the node itself) the legend list: the first ticked row of the
// presentation of its current mode, with that screen's offsets added. The outputs stay as they
// are when there is no such row.
void FindLegendSelection(CGCore* node, int* axis, int* row);

}  // namespace ost
