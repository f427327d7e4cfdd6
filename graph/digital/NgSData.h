// The value columns of the digital view: one column a channel, one cell a row with the
// channel's data at the row's time. CGNgSData is the common base (text of a status or value,
// the header with the channel's title and colour, the class-wide skin); CGNgSMinMaxData shows
// each sample's minimum and maximum side by side, CGNgSNormalData the one value of a sample.
//
// A column holds nothing per row: every painted row asks the time source for its time and the
// channel for its data at that time, so a sheet of any length costs the same per screenful.
// The channel and the time source belong to the document and are not owned.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "graph/sources/NgChannel.h"
#include "graph/sources/NgRowSources.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/Skin.h"

namespace ost {

class CGNgSColumn;

// Value display kinds shown as durations: seconds, minutes, hours.
inline constexpr uint8_t kNgDurationSeconds = 128;
inline constexpr uint8_t kNgDurationMinutes = 129;
inline constexpr uint8_t kNgDurationHours = 130;
inline bool NgIsDurationKind(int kind) { return kind >= kNgDurationSeconds && kind <= kNgDurationHours; }

// The class-wide images of the value columns.
struct SNgSDataSkin {
  SSkinImage currentMark;
  SSkinImage alarmMark;
};

template <class F>
void ForEachSkinImage(const SNgSDataSkin& s, F&& f) {
  f(s.currentMark);
  f(s.alarmMark);
}

// What one row of a column reads.
struct SNgSRowData {
  bool inside = false;
  bool exact = false;
  double minimum = 0.0;
  double maximum = 0.0;
  uint16_t word = kNgNoMinMaxWord;
};

class CGNgSData : public CGSheetArray {
  CG_CLASS(CGNgSData, CGSheetArray)

 public:
  // A column without per-row states, not resizable.
  CGNgSData(CGCore* screen, int id, uint32_t state, int hasRowStates, int width, int borderWidth, int fontHeight);

  void SetChannel(CGNgChannel* channel) { channel_ = channel; }
  CGNgChannel* GetChannel() const { return channel_; }
  void SetTimeSource(CGNgTime* source) { timeSource_ = source; }
  CGNgTime* GetTimeSource() const { return timeSource_; }
  void SetLabelKind(int kind) { labelKind_ = kind; }
  int GetLabelKind() const { return labelKind_; }
  void SetCurrent(bool current) { current_ = current ? 1 : 0; }
  bool IsCurrent() const { return current_ != 0; }
  void SetAlarmMarksShown(bool shown) { alarmMarksShown_ = shown ? 1 : 0; }
  bool GetAlarmMarksShown() const { return alarmMarksShown_ != 0; }
  void SetValuesShown(bool shown) { valuesShown_ = shown ? 1 : 0; }
  bool GetValuesShown() const { return valuesShown_ != 0; }
  void SetStateTextsUsed(bool used) { useStateTexts_ = used ? 1 : 0; }

  // Reads the channel's label, unit, state texts, decimals, colour, value display kind and
  // notation and shows or hides the column; nothing without a channel.
  void Bind();
  // The print colour: the channel colour when printing in colour, black otherwise.
  void UpdatePrintColour();
  COLORREF GetPrintColour() const { return printColour_; }

  // The text of a cell: the status word, or for status 0 the value (on/off for step channels).
  void FormatValue(int status, double value, CString& text) const;
  // The value by the display kind: a duration, or the number in the column's format.
  void FormatNumber(double value, CString& text) const;
  // "[" + unit + "]", empty for an empty unit.
  void GetBracketedUnit(CString& text) const;
  const CString& GetLabel() const { return label_; }
  const CString& GetUnit() const { return unit_; }
  const CString& GetNumberFormat() const { return numberFormat_; }
  int GetDecimals() const { return decimals_; }
  COLORREF GetColour() const { return colour_; }
  uint8_t GetDisplayKind() const { return displayKind_; }

  // The row's data; false (nothing read) without a time source or a channel.
  bool GetMinMaxAt(int64_t row, SNgSRowData& out) const;
  bool GetValueAt(int64_t row, SNgSRowData& out) const;

  static void SetSkin(const SNgSDataSkin& skin) { SkinState().Set(skin); }
  static const SNgSDataSkin& GetSkin() { return SkinState().Get(); }
  static void ResetSkin() { SkinState().Reset(); }
  static CGSkinState<SNgSDataSkin>& SkinState();

  // ---- Framework operations
  void Draw(CDC* dc) override {}
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}
  void GetText(CString* out) const override { *out = label_; }
  void ScalePrintLayout(int scale) override;
  void DrawTitle(CDC* dc, int top, int bottom) override {}
  void DrawTitlePressed(CDC* dc, int top, int bottom) override {}
  void DrawTitleHover(CDC* dc, int top, int bottom) override {}
  void PrintTitle(CDC* dc, int top, int bottom) override {}
  bool CoversCells() const override { return true; }

 protected:
  // The header cell: background through the header, the title lines, the colour strip and,
  // for the current column, the corner marks. `look` 0 normal, 1 pressed, 2 hover.
  void DrawHeaderWith(CDC* dc, int top, int bottom, int look, bool minMax);
  void PrintHeaderWith(CDC* dc, int top, int bottom, bool minMax);
  // One screen cell: fill and borders of the look, then the text when it is shown.
  void DrawCell(CDC* dc, const RECT& cell, NgSRowLook look, bool enabled, const SNgSRowData& data, const CString& text);
  // The four alarm marks of a row over its rectangle.
  void DrawAlarmMarks(CDC* dc, const RECT& r, bool selected, bool selectionEnd, const SNgSRowData& data);
  void PrintCell(CDC* dc, const RECT& cell, const SNgSRowData& data, const CString& text);
  void PrintAlarmMarks(CDC* dc, const RECT& r, const SNgSRowData& data);
  // Whether a row's text and marks show: inside the data, and values shown or a sample there.
  bool Shows(const SNgSRowData& data) const { return data.inside && (valuesShown_ || data.exact); }
  CGNgSColumn* Header() const;

 private:
  int current_ = 0;
  int alarmMarksShown_ = 0;
  int valuesShown_ = 0;
  int labelKind_ = 0;
  int decimals_ = 2;
  CString label_;
  CString unit_;
  CString numberFormat_;
  CString zeroText_;
  CString oneText_;
  COLORREF colour_ = 0x02FFFFFF;
  CGNgChannel* channel_ = nullptr;
  CGNgTime* timeSource_ = nullptr;
  int useStateTexts_ = 0;
  uint8_t displayKind_ = 0;
  COLORREF printColour_ = 0x02000000;
  CGFont* printFont_ = nullptr;
};

// Minimum and maximum of each sample (data kind 2).
class CGNgSMinMaxData : public CGNgSData {
  CG_CLASS(CGNgSMinMaxData, CGNgSData)

 public:
  using CGNgSData::CGNgSData;
  // The width of the minimum's cell (the maximum takes the rest): 100 in the Normal font-size
  // mode, 175 in the Large one; 125 and 225 for durations.
  int GetMinimumCellWidth() const;

  void Draw(CDC* dc) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 0, true); }
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 1, true); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 2, true); }
  void PrintTitle(CDC* dc, int top, int bottom) override { PrintHeaderWith(dc, top, bottom, true); }

 private:
  void DrawOneRow(CDC* dc, int64_t row, const RECT& r);
};

// One value per sample (data kind 1).
class CGNgSNormalData : public CGNgSData {
  CG_CLASS(CGNgSNormalData, CGNgSData)

 public:
  using CGNgSData::CGNgSData;

  void Draw(CDC* dc) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 0, false); }
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 1, false); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawHeaderWith(dc, top, bottom, 2, false); }
  void PrintTitle(CDC* dc, int top, int bottom) override { PrintHeaderWith(dc, top, bottom, false); }

 private:
  void DrawOneRow(CDC* dc, int64_t row, const RECT& r);
};

// One title line of a header cell and where it goes.
struct SNgSTitleLine {
  RECT r;
  CString text;
};
// The title lines of a header cell's area (above the colour strip): for single values the label
// and unit in two or three lines, a break inside the unit showing the label over the whole
// unit; for min/max pairs one or two lines and the "Min" and "Max" labels, `room` pixels of
// alarm marks left of "Min".
std::vector<SNgSTitleLine> NgSLayOutTitle(CDC* dc, CGFont* font, const RECT& area, bool minMax, int room,
                                          const CString& label, const CString& bracketedUnit);
// The frame of an alarm mark (0 to 15).
inline int NgSAlarmFrame(bool active, bool selected, bool exact, bool selectionEnd) {
  return (active ? 0 : 8) + (selected ? 4 : 0) + (exact ? 0 : 2) + (selectionEnd ? 0 : 1);
}

// The cell colour table in use (set with the digital view's skin).
const SNgSCellLook& NgSCellLook(NgSRowLook look);

}  // namespace ost
