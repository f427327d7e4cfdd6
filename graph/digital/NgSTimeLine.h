// The time column of the digital view: the sheet's row header, one cell a row with the row's
// time as text, a small mark image where the data has marks at that sample, and the row
// selection by mouse (a click selects one row, Shift+click and dragging extend it).
//
// CGNgSTimeLine shows the PC's local date and clock time with as many decimals of seconds as
// the channels' sample intervals need. CGNgSTimeLineEx shows the time by a format code in the
// data's time zone, or the time elapsed since row 0, with the row number; CGNgSTimeLineEx2 is
// the same whose time font follows every font change of the line.
//
// Format code bits: 0x000F clock (1 "%H:%M", 2 "%H:%M:%S", 3 with milliseconds), 0x00F0 date
// part (0x10 month and day, 0x20 year, month and day, 0x30 days elapsed), 0x0100 the row number
// "[%08d]", 0xF000 == 0x1000 absolute time (else relative). An absolute time with the day count,
// and a relative time with a calendar date, show no date part.
//
// Hooks (one for the program, set before any view is built; nothing is called while unset):
// the row-select hook after the selection may have changed by mouse, with the sheet; the time
// double-click hook after a double click on a row, with the line.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/sources/NgChannel.h"
#include "graph/sources/NgRowSources.h"
#include "platform/TimeZone.h"
#include "ui/skin/SkinLines.h"

namespace ost {

class CGSheet;
class CGNgSTimeLine;

using NgRowSelectHook = void (*)(CGSheet* sheet);
using NgTimeDoubleClickHook = void (*)(CGNgSTimeLine* line);

inline constexpr int kNgTimeFormatDefault = 0x1123;
// The smallest sample interval when no channel gives one (the largest float).
inline constexpr double kNgNoInterval = 3.4028234663852886e38;

class CGNgSTimeLine : public CGSkSLine {
  CG_CLASS(CGNgSTimeLine, CGSkSLine)

 public:
  // Right-aligned, not resizable; the time text font in the skin's font style.
  CGNgSTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth, int fontHeight,
                const char16_t* title);

  void SetChannels(int count, CGNgChannel* const* channels);
  void SetTimeSource(CGNgTime* source) { timeSource_ = source; }
  CGNgTime* GetTimeSource() const { return timeSource_; }
  void SetMarkSource(CGNgSMark* source) { markSource_ = source; }
  CGNgSMark* GetMarkSource() const { return markSource_; }
  int GetBaseWidth() const { return baseWidth_; }
  CGFont* GetTimeFont() const { return timeFont_; }

  // The smallest sample interval of the channels (non-finite ones left out).
  double GetMinimumInterval() const;
  // Decimals of seconds the minimum interval needs, 0 to 4.
  int GetSecondDecimals() const;
  // The row's time as text; empty without a time source.
  virtual void GetTimeText(int64_t row, CString& text) const;
  // The line's width from the base width and the text it shows.
  virtual void FitWidth();
  virtual void PrintRow(CDC* dc, const RECT& r, int64_t row);
  // The frame of a row's mark image (0 to 7); -1 when no mark is drawn.
  int MarkFrameOf(int64_t row) const;

  static void SetSkin(const SSkSLineSkin& skin) { SkinState().Set(skin); }
  static const SSkSLineSkin& GetSkin() { return SkinState().Get(); }
  static CGSkinState<SSkSLineSkin>& SkinState();
  static void SetMarkSkin(const SSkinImage& skin) { MarkState().Set(skin); }
  static const SSkinImage& GetMarkSkin() { return MarkState().Get(); }
  static CGSkinState<SSkinImage>& MarkState();
  static void ResetSkins();

  static void SetRowSelectHook(NgRowSelectHook hook);
  static NgRowSelectHook GetRowSelectHook();
  static void SetTimeDoubleClickHook(NgTimeDoubleClickHook hook);
  static NgTimeDoubleClickHook GetTimeDoubleClickHook();
  static void ResetHooks();

  // ---- Framework operations
  void Draw(CDC* dc) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  bool IsDoubleClickPending() const { return doubleClickPending_ != 0; }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
  void SetTimeFont(CGFont* font) { timeFont_ = font; }

 private:
  CGFont* timeFont_ = nullptr;
  int baseWidth_ = 0;
  std::vector<CGNgChannel*> channels_;
  CGNgTime* timeSource_ = nullptr;
  CGNgSMark* markSource_ = nullptr;
  int doubleClickPending_ = 0;
};

class CGNgSTimeLineEx : public CGNgSTimeLine {
  CG_CLASS(CGNgSTimeLineEx, CGNgSTimeLine)

 public:
  // Format code 0x1123, the column titled, the PC's zone.
  CGNgSTimeLineEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth, int fontHeight,
                  const char16_t* title);

  void SetTimeFormat(int code);
  int GetTimeFormat() const { return code_; }
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return zone_; }

  void GetTimeText(int64_t row, CString& text) const override;
  void FitWidth() override;

  // The titles in the current language (the application sets them at start and on every
  // language change); the string table's texts until then.
  static void SetTitles(const CString& relative, const CString& absolute);
  static void ResetTitles();

 private:
  void UpdateTitle();

  TIME_ZONE_INFORMATION zone_{};
  int code_ = kNgTimeFormatDefault;
};

class CGNgSTimeLineEx2 : public CGNgSTimeLineEx {
  CG_CLASS(CGNgSTimeLineEx2, CGNgSTimeLineEx)

 public:
  using CGNgSTimeLineEx::CGNgSTimeLineEx;
  // The line's font change; the time text follows it.
  void SetLogFont(const LOGFONTW& logFont) override;
};

// The span text of whole seconds by a format of "%D" (total days), "%H" (hours of the day), "%M"
// and "%S" (two digits each); other characters as they stand.
CString NgFormatSpan(int64_t seconds, const char16_t* format);

}  // namespace ost
