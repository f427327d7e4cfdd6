// The sheet gadgets of the report displays.
//
// Vertical display: every record is a block of n + 1 rows (a status row, then one row per data
// kind) and every channel a column. CGReportSDateTimeLine (or CGReportSDateTimeTypeLine, which
// adds the record's report kind) is the first column, CGReportSChannel one channel's column.
// Each gadget fixes its block count B = floor(R / (n + 1)) from the sheet's row count R at
// construction.
//
// Horizontal display: every channel is a row and every record a group of columns.
// CGReportSTagUnitLine is the first column (tag and unit), CGReportSStatus a record's status
// column and CGReportSValue one data kind's value column.
//
// CGReportSColumn is the column header of both; a click on its first title cell swaps the two
// sheets of the container that holds them.
//
// Status marks are five bits: 0 "Er", 1 "Ov", 2 "Pw", 3 "Cg", 4 "Bo". On screen each set mark is
// an icon and a short text (statics set by the roots); on paper fixed texts " Er" ... " Bo".
// The gadgets read no document: the roots fill their texts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "reports/widgets/ReportWidgetSkins.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"

namespace ost {

class CGBitmap;

inline constexpr int kReportStatusMarkCount = 5;
// The mark icon strip (12 x 12 icons, one per mark bit) and its mask.
inline constexpr int kReportMarkImageId = 407;
inline constexpr int kReportMarkMaskId = 408;

// The print text of the set marks, concatenated in bit order (" Er Bo" for 0x11).
CString ReportStatusPrintText(int bits);

// Splits at blanks: "Daily Custom" gives "Daily", "Custom"; two blanks in a row an empty
// element; an empty text one empty element.
void SplitAtBlanks(const CString& text, std::vector<CString>* parts);

// The rows of the vertical display: rows of block b start at b * (n + 1).
struct CReportBlockGeometry {
  int n = 1;
  int64_t blocks = 0;
  int64_t BlockOfRow(int64_t row) const { return row / (n + 1); }
  int64_t BlockStart(int64_t block) const { return block * (n + 1); }
  // -1 for the status row, else the kind of the row.
  int KindOfRow(int64_t row) const { return static_cast<int>(row % (n + 1)) - 1; }
};

// The blocks a printed page holds: with s the page's first row, f = printHeight / rowHeight rows
// on the page and c rows per screen item, the last printable row is
// e = s + c * ((f - 1) - (f - 1) mod (n + 1)), at most `last`; a block prints while its last row
// (start + n) is not after e. Answers the first block start and the count of whole blocks.
void ReportPrintedBlocks(int64_t first, int64_t last, int64_t printOffsetY, int printRowHeight, int64_t printHeight,
                         int itemsPerRow, int n, int64_t* firstRow, int64_t* blockCount);

class CGReportSChannel : public CGSheetArray {
  CG_CLASS(CGReportSChannel, CGSheetArray)

 public:
  CGReportSChannel(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int n, int markImageId = kReportMarkImageId,
                   int markMaskId = kReportMarkMaskId);

  int GetKindCount() const { return n_; }
  int64_t GetBlockCount() const { return blocks_; }
  // The channel's label (the upper title line); SetChannelName is the same operation.
  void SetTitleText(const CString& text) { name_ = text; }
  void SetChannelName(const CString& text) { name_ = text; }
  void SetUnitText(const CString& text) { unit_ = text; }
  const CString& GetTitleText() const { return name_; }
  const CString& GetChannelName() const { return name_; }
  const CString& GetUnitText() const { return unit_; }
  // Ignored unless 0 <= block < B.
  void SetBlockStatus(int64_t block, int bits);
  int GetBlockStatus(int64_t block) const;
  // Index b * n + k; ignored unless 0 <= index < n * B. A text set here replaces the source.
  void SetValueText(int64_t index, const CString& text);
  CString GetValueText(int64_t index) const;
  // The value texts asked for by index when drawn, printed or read, in place of one text kept
  // per cell (a large report holds millions); null goes back to the kept texts.
  using ValueSource = std::function<CString(int64_t index)>;
  void SetValueSource(ValueSource source);

  // The on-screen mark texts of every channel column; the first min(count, 5) of the array.
  static void SetStatusMarkTexts(const CString* texts, int count);
  static const CString& GetStatusMarkText(int bit);
  static void ApplySkin(const SReportSTitleSkin& skin) { TitleState().Set(skin); }
  static const SReportSTitleSkin& GetTitleSkin() { return TitleState().Get(); }
  static const CGSkinImageBitmaps& GetTitleImages() { return TitleState().Images(0); }
  static void ResetTitleSkin() { TitleState().Reset(); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  // The whole block of the row, at its place.
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;
  bool CoversCells() const override { return blocks_ > 0; }

 private:
  static CGSkinState<SReportSTitleSkin>& TitleState() {
    static CGSkinState<SReportSTitleSkin> state;
    return state;
  }
  void DrawBlock(CDC* dc, int64_t start);
  void PrintBlock(CDC* dc, const RECT& statusRow, int64_t block);
  // The kept text, or the source's answer written into `scratch`.
  const CString& ValueAt(int64_t index, CString* scratch) const;

  CGBitmap* markImage_ = nullptr;
  CGBitmap* markMask_ = nullptr;
  int n_;
  int64_t blocks_ = 0;
  std::vector<int> status_;
  std::vector<CString> values_;  // n * B texts, made on the first set
  ValueSource source_;
  CString name_;
  CString unit_;
};

class CGReportSDateTimeLine : public CGSkSLine {
  CG_CLASS(CGReportSDateTimeLine, CGSkSLine)

 public:
  CGReportSDateTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                        int fontSize, const char16_t* title, int alignment, int numberOffset, const char16_t* format,
                        int n);

  int GetKindCount() const { return n_; }
  int64_t GetBlockCount() const { return blocks_; }
  // Ignored unless 0 <= block < B.
  void SetDateText(int64_t block, const CString& text);
  void SetTimeText(int64_t block, const CString& text);
  const CString& GetDateText(int64_t block) const;
  const CString& GetTimeText(int64_t block) const;
  // Ignored unless 0 <= k < n.
  void SetKindLabel(int k, const CString& text);
  const CString& GetKindLabel(int k) const;
  void SetStatusRowLabel(const CString& text) { statusLabel_ = text; }
  const CString& GetStatusRowLabel() const { return statusLabel_; }

  static void ApplyTitleIcon(const SSkinImage& icon) { IconState().Set(icon); }
  static const SSkinImage& GetTitleIcon() { return IconState().Get(); }
  static void ResetTitleIcon() { IconState().Reset(); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawRow(CDC* dc, int64_t row) override;
  // A black frame around the print title cell; the title is not printed.
  void PrintTitle(CDC* dc, int top, int bottom) override;

 protected:
  static CGSkinState<SSkinImage>& IconState() {
    static CGSkinState<SSkinImage> state;
    return state;
  }
  bool InBlocks(int64_t block) const { return block >= 0 && block < blocks_; }
  virtual void DrawBlock(CDC* dc, int64_t start);
  virtual void PrintBlock(CDC* dc, const RECT& statusRow, int64_t block, int scale);
  // The date and time centred in `part`, in the row ((n - 1) * rowHeight) / 2 below its top.
  void DrawDateTime(CDC* dc, const RECT& part, int rowHeight, int64_t block, bool selected, bool print);
  // The status-row label and the kind labels, one row each, in the part at the right.
  void DrawLabels(CDC* dc, const RECT& part, int rowHeight, int64_t start, bool selected, bool print);

  int n_;
  int64_t blocks_ = 0;

 private:
  std::vector<CString> dates_;
  std::vector<CString> times_;
  std::vector<CString> kindLabels_;
  CString statusLabel_;
};

class CGReportSDateTimeTypeLine : public CGReportSDateTimeLine {
  CG_CLASS(CGReportSDateTimeTypeLine, CGReportSDateTimeLine)

 public:
  CGReportSDateTimeTypeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                            int fontSize, const char16_t* title, int alignment, int numberOffset,
                            const char16_t* format, int n);

  // Ignored unless 0 <= block < B.
  void SetTypeText(int64_t block, const CString& text);
  const CString& GetTypeText(int64_t block) const;
  void SetPartWidths(int dateTimeWidth, int typeWidth, int labelWidth) {
    dateTimeWidth_ = dateTimeWidth;
    typeWidth_ = typeWidth;
    labelWidth_ = labelWidth;
  }
  int GetDateTimeWidth() const { return dateTimeWidth_; }
  int GetTypeWidth() const { return typeWidth_; }
  int GetLabelWidth() const { return labelWidth_; }

 protected:
  void DrawBlock(CDC* dc, int64_t start) override;
  void PrintBlock(CDC* dc, const RECT& statusRow, int64_t block, int scale) override;

 private:
  void DrawType(CDC* dc, const RECT& part, int rowHeight, int64_t block, bool print);

  std::vector<CString> types_;
  int dateTimeWidth_ = 0;
  int typeWidth_ = 0;
  int labelWidth_ = 0;
};

// The column header of both displays; its first title cell switches between them.
class CGReportSColumn : public CGSkSColumn {
  CG_CLASS(CGReportSColumn, CGSkSColumn)

 public:
  using CGSkSColumn::CGSkSColumn;

  // The first column's title cell (header row, the line gadget's x-range) in the header's
  // parent coordinates; false without a line gadget.
  bool GetSwitchCell(CGRect64* out) const;
  // Inside the switch cell: the line gadget is the pressed title and the header repaints.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  // Inside the switch cell: every sheet directly under the nearest row/column container that
  // holds this sheet swaps state (0 becomes 3, any other 0). The container is laid out and
  // repainted after every release.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  bool Usable(const CGPoint64& point) const;
};

class CGReportSTagUnitLine : public CGSkSLine {
  CG_CLASS(CGReportSTagUnitLine, CGSkSLine)

 public:
  CGReportSTagUnitLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                       const char16_t* title, int alignment, int numberOffset, const char16_t* format);

  // The tag of a row (also SetRowText); ignored outside [0, R).
  void SetItemText(int64_t row, const CString& text);
  void SetRowText(int64_t row, const CString& text) override { SetItemText(row, text); }
  virtual void SetRowUnitText(int64_t row, const CString& text);
  const CString& GetTagText(int64_t row) const;
  const CString& GetUnitText(int64_t row) const;

  static void ApplyTitleIcon(const SSkinImage& icon) { IconState().Set(icon); }
  static const SSkinImage& GetTitleIcon() { return IconState().Get(); }
  static void ResetTitleIcon() { IconState().Reset(); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawTitle(CDC* dc, int top, int bottom) override;
  void DrawTitlePressed(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawTitleHover(CDC* dc, int top, int bottom) override { DrawTitle(dc, top, bottom); }
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;

 private:
  static CGSkinState<SSkinImage>& IconState() {
    static CGSkinState<SSkinImage> state;
    return state;
  }
  void DrawTagRow(CDC* dc, const RECT& r, int64_t row);
  void PrintTagRow(CDC* dc, const RECT& r, int64_t row);

  std::vector<CString> tags_;
  std::vector<CString> units_;
};

class CGReportSStatus : public CGSheetArray {
  CG_CLASS(CGReportSStatus, CGSheetArray)

 public:
  CGReportSStatus(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                  const char16_t* title, int markImageId = kReportMarkImageId, int markMaskId = kReportMarkMaskId);

  // Ignored unless 0 <= row < R.
  void SetRowStatus(int64_t row, int bits);
  int GetRowStatus(int64_t row) const;
  static void SetStatusMarkTexts(const CString* texts, int count);
  static const CString& GetStatusMarkText(int bit);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawRow(CDC* dc, int64_t row) override;
  bool CoversCells() const override { return !status_.empty(); }

 private:
  void DrawStatusRow(CDC* dc, const RECT& r, int64_t row);

  CGBitmap* markImage_ = nullptr;
  CGBitmap* markMask_ = nullptr;
  std::vector<int> status_;
};

class CGReportSValue : public CGSheetArray {
  CG_CLASS(CGReportSValue, CGSheetArray)

 public:
  CGReportSValue(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 const char16_t* title);

  // The value of a row (also SetRowText); ignored outside [0, R).
  void SetItemText(int64_t row, const CString& text);
  void SetRowText(int64_t row, const CString& text) override { SetItemText(row, text); }
  const CString& GetValueText(int64_t row) const;

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawRow(CDC* dc, int64_t row) override;
  bool CoversCells() const override { return rows_ > 0; }

 private:
  void DrawValueRow(CDC* dc, const RECT& r, int64_t row);

  int64_t rows_ = 0;  // R at construction
  std::vector<CString> values_;  // made on the first set
};

}  // namespace ost
