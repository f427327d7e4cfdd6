// The digital view: the samples of one group as a table of numbers. CGNgSDigital is a skinned
// sheet whose row header is the time column (one row per sample time of the group's time
// source) and whose scroll area, CGNgSDigitalScreen, holds one value column per channel and
// knows the current column; CGNgSColumn is the column header above them.
//
// The view stores no rows: its row count is the time source's sample count, and every painted
// row is asked of the sources when it comes into view. The view's parts come from a sheet
// factory (CGNgSDigital::BuildParts). The sheet screens fill a view on every show of its group
// (channels, time source, row count, mark source, selection, flags, print range) and route
// clicks back through the hooks: the column-click hook here (with the sheet, after a release
// over a value column's header) and the two hooks of the time column.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/digital/NgDigitalSkins.h"
#include "graph/digital/NgSData.h"
#include "graph/digital/NgSTimeLine.h"
#include "graph/sources/NgChannel.h"
#include "graph/sources/NgRowSources.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

class ISheetFactory;

using NgColumnClickHook = void (*)(CGSheet* sheet);

// The time column's base width: 140 for a Chinese, Japanese or Korean thread locale, else 125.
int GetDigitalTimeColumnWidth();

class CGNgSDigitalScreen : public CGSkSheetScreen {
  CG_CLASS(CGNgSDigitalScreen, CGSkSheetScreen)

 public:
  CGNgSDigitalScreen(CGCore* manager, int id, uint32_t state);

  // Parks the old value columns in the object stock and makes one column per channel of the
  // channel's data kind (taken from the stock or made), bound to its channel.
  void SetChannels(int count, CGNgChannel* const* channels);
  // No column is current for an index that names no value column.
  void SetCurrentColumn(int index);
  int GetCurrentColumn() const { return currentColumn_; }
  int GetDataKind() const { return dataKind_; }
  void SetTimeSource(CGNgTime* source);
  void SetLabelKind(int kind);
  void SetColumnWidths(int width);
  void SetAlarmMarksShown(bool shown);
  void SetValuesShown(bool shown);
  void SetStateTextsUsed(bool used);
  void SetPrintColours();
  // The width of the first value column, 0 when there is none.
  int GetFirstColumnWidth() const;
  // The background right of the last column and below the last row only.
  void Draw(CDC* dc) override;
  // The value column at a position, null when the child there is none.
  CGNgSData* GetValueColumn(int index) const;

 private:
  template <class F>
  void ForEachValueColumn(F&& f) const;

  int currentColumn_ = -1;
  int dataKind_ = 0;
};

class CGNgSColumn : public CGSkSColumn {
  CG_CLASS(CGNgSColumn, CGSkSColumn)

 public:
  CGNgSColumn(CGCore* sheet, int id, uint32_t state, int height);

  // The cached header font, or the nominal one.
  CGFont* GetFont() const override;
  // The nominal header font, or the height-10 font when the title does not fit the column's
  // lines (two of 100 pixels for single values, one of 175 for min/max pairs).
  CGFont* ChooseHeaderFont(CDC* dc, const CString& title) const;
  // The width the sheet screens give a value column of the title and value display kind; the
  // chosen font is cached.
  int GetPreferredWidth(CDC* dc, const CString& title, int valueKind);
  void ResetHeaderFont() { headerFont_ = nullptr; }
  // The configured header font height (the base font size when none is configured).
  int GetHeaderFontHeight() const;
  // The screen's data kind; 0 without a sheet or screen.
  int GetDataKind() const;
  // The largest n for which the first n characters fit the width (the whole length when not
  // even one does); 0 for the empty text.
  static int CountFittingChars(CDC* dc, CGFont* font, int width, const CString& text);
  // Whether the text fits `lines` lines (2 or 3) of the rectangle's width.
  static bool FitsInLines(CDC* dc, const RECT& r, CGFont* font, const CString& text, int lines);

  // The skinned cell looks, the text in the font handed in.
  void DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                     const CString& text) override;
  void DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                            const CString& text) override;
  void DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                          const CString& text) override;
  // Over the column pressed at button-down: it becomes current. Over any value column that
  // reacts to presses: the column-click hook.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

  static void SetColumnClickHook(NgColumnClickHook hook);
  static NgColumnClickHook GetColumnClickHook();
  static void ResetHooks() { SetColumnClickHook(nullptr); }

 private:
  void DrawSkinCell(CDC* dc, const RECT& r, bool framed, int image, CGFont* font, const CString& text, POINT shadow,
                    POINT offset, COLORREF colour);
  CGFont* NominalFont() const;

  mutable CGFont* headerFont_ = nullptr;
};

class CGNgSDigital : public CGSkSheet {
  CG_CLASS(CGNgSDigital, CGSkSheet)

 public:
  CGNgSDigital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
               int barThickness, int64_t rowCount, int rowHeight);

  // Makes the bars, the scroll area, the column header and the time column through the
  // factory; answers 1.
  virtual int BuildParts(ISheetFactory& factory);
  virtual void SetPrintRows(int64_t first, int64_t last);
  virtual void GetPrintRows(int64_t& first, int64_t& last) const;

  void SetChannels(int count, CGNgChannel* const* channels);
  void SetTimeSource(CGNgTime* source);
  CGNgTime* GetTimeSource() const { return timeSource_; }
  void SetMarkSource(CGNgSMark* source);
  void SetCurrentColumn(int index);
  int GetCurrentColumn() const;
  void SetLabelKind(int kind);
  void SetAlarmMarksShown(bool shown);
  void SetValuesShown(bool shown);
  // true: the selection set again to its own ends; false: cleared.
  void KeepSelection(bool keep);
  void GetSelectionTimes(SPreciseTime& start, SPreciseTime& end) const;
  void SetSelectionByTimes(const SPreciseTime& start, const SPreciseTime& end);
  void ScrollToTime(const SPreciseTime& time);
  void SetPrintColours();

  CGNgSDigitalScreen* GetDigitalScreen() const { return screen_; }
  CGNgSTimeLine* GetTimeLine() const;
  CGNgSColumn* GetColumnHeader() const;

  static void SetSkin(const SNgSDigitalSkin& skin) { SkinState().Set(skin); }
  static const SNgSDigitalSkin& GetSkin() { return SkinState().Get(); }
  static CGSkinState<SNgSDigitalSkin>& SkinState();
  static void ResetSkin() { SkinState().Reset(); }

  // ---- Framework operations
  void Draw(CDC* dc) override;
  void Layout() override;
  COLORREF GetBackColor() const override { return GetSkin().backColour; }
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The print rows: the last aligned to the print interval from the first, then the first
  // raised to 0 and the last kept within the print last row.
  void GetPrintRowRange(int64_t* first, int64_t* last) const override;

 private:
  CGNgSDigitalScreen* screen_ = nullptr;
  CGNgTime* timeSource_ = nullptr;
  int64_t printFirst_ = 0;
  int64_t printLast_ = 0;
};

}  // namespace ost
