// CGNgCircleWaveform: the waveform area of the circular trend chart. The value-axis strip on the
// left, a splitter, and the chart; the area forwards the display screens' calls to the chart,
// its time axis, marks and ring axes and to the strip, keeping the strip's Y axes and the ring
// axes in step (the ring axes take their ranges from the Y axes at every layout).
//
// Five class-wide notification callbacks report to the circular display root; three hooks hand
// the digital table view its skin records when the style changes. UI thread only.
#pragma once

#include <cstdint>

#include "graph/circular/NgCircleMarkManager.h"
#include "graph/engine/NgWaveformIF.h"

namespace ost {

class CGNgCircleGraph;
class CGSkHSplitter;
class IGraphFactory;
class CGNgCircleWaveform;

using NgCircleNotifyCallback = void (*)(CGNgCircleWaveform* area, int value, int value2, int value3);

// The digital table view's skin records pass through these hooks, which that view registers: two
// records of bitmaps and colours, and two texts. Unregistered hooks do nothing.
struct SNgDigitalSkinHooks {
  void (*firstRecord)(const void* record) = nullptr;
  void (*secondRecord)(const void* record) = nullptr;
  void (*texts)(const CString& first, const CString& second) = nullptr;
};
void NgSetDigitalSkinHooks(const SNgDigitalSkinHooks& hooks);
void NgResetDigitalSkinHooks();
void NgApplyDigitalSkinFirst(const void* record);
void NgApplyDigitalSkinSecond(const void* record);
void NgApplyDigitalSkinTexts(const CString& first, const CString& second);

class CGNgCircleWaveform : public CGNgWaveformIF {
  CG_CLASS(CGNgCircleWaveform, CGNgWaveformIF)

 public:
  CGNgCircleWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The factory the chart makes its legend with (kept, not owned; null: no legend).
  void SetGraphFactory(IGraphFactory* factory) { factory_ = factory; }

  // Strip, splitter and chart; the arguments are the legend width, the display kind and the
  // value-axis count. Answers 1.
  int BuildParts(int legendWidth, int displayKind, int axisCount) override;
  void BindChannels(int count, CGNgChannel* const* channels) override;
  void SetSelection(int group, int channel) override;
  void SetDisplayKind(int kind) override;
  void SetAxisSettings(int count, const SNgYAxisSetting* records) override;
  void SetChannelState(int channel, int state, int) override;
  void SetChannelLayout(int, const SNgChannelDisplayState*, int, const SNgChannelDisplayState*) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void SetLabelKind(int) override {}
  void SetLegendMode(int) override {}
  int GetLegendMode() override { return 0; }
  void SetScreenMode(int kind, int, int) override;
  void ShowAlarms(int) override {}
  void SetGraphState(int state, int, int) override;
  void ShowLegend(int flag, int, int) override;
  void GetSelection(int* group, int* channel) override;
  int GetChannelStates(int count, SNgChannelDisplayState*) override { return count; }
  void GetMarkRecords(int* count, void* records) override;
  void SetTimeGridDensity(int level) override;
  void SetTimeGridShown(int shown) override;

  // ---- The area's own operations
  void NotifyA(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyB(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyC(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyD(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyE(CGPrimitive* sender, int value = 0, int value2 = 0);
  static void SetNotifyCallbacks(NgCircleNotifyCallback a, NgCircleNotifyCallback b, NgCircleNotifyCallback c,
                                 NgCircleNotifyCallback d, NgCircleNotifyCallback e);
  static void ResetNotifyCallbacks() { SetNotifyCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr); }
  void SetMarks(int n, int64_t value, const SNgCircleMarkRecord* records);
  void RecolorMarks(int n, const COLORREF* colours);
  void SetTimeWindow(int64_t first, int64_t last, int64_t printFirst, int64_t printLast);
  void SetPrintGridLevel(int level);
  void SetTimeAxisValue(int value);
  void SetMarkList(INgMarkList* list);
  INgMarkList* GetMarkList() const;
  void SetLabelMode(int mode);
  void SetStateTextFlag(bool on);
  int64_t CentreRange(int64_t a, int64_t b, bool keepEnd, int64_t& start) const;

  void Draw(CDC* dc) override;
  void Layout() override;
  void LayoutAll() override;
  void PrintDraw(CDC*, CPrintInfo*) override {}
  void SetForeColor(COLORREF color) override;
  void SetBackColor(COLORREF color) override;

  CGNgCircleGraph* GetChart() const;
  CGSkHSplitter* GetSplitter() const { return splitter_; }

 private:
  static void OnSplitterMoved(CGPrimitive* splitter, int code, void* data);
  static void OnRingAxisLayout(CGPrimitive* axis, int code, void* data);

  IGraphFactory* factory_ = nullptr;
  CGSkHSplitter* splitter_ = nullptr;
};

}  // namespace ost
