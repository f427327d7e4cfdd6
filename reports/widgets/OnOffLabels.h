// The file lists' two skinned sheet gadgets: a label line whose labels each carry a word of
// flags (bit 0 frame image 1, else bit 2 frame image 2, else frame image 0; bit 1 a check mark
// before the text), and a column of date-and-time labels shown in a chosen time zone, each
// cell in one of three looks (1, 4, and every other look as 0).
#pragma once

#include <cstdint>

#include "platform/TimeZone.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/sheet/Lines.h"
#include "ui/sheet/RowArray.h"
#include "ui/sheet/SheetArray.h"

namespace ost {

struct SBoolLabelLineStyle {
  int frameImageId = 0;
  int frameMaskId = 0;
  int frameWidth = 0;
  int frameHeight = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  COLORREF textColor = 0;
  int checkImageId = 0;
  int checkMaskId = 0;
  int checkWidth = 0;
  int checkHeight = 0;
};

inline constexpr uint32_t CG_BOOL_LABEL_FRAME1 = 0x1;
inline constexpr uint32_t CG_BOOL_LABEL_CHECK = 0x2;
inline constexpr uint32_t CG_BOOL_LABEL_FRAME2 = 0x4;

class CGSkSBoolLabelLine : public CGSLabelLine {
  CG_CLASS(CGSkSBoolLabelLine, CGSLabelLine)

 public:
  CGSkSBoolLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, int alignment);
  CGSkSBoolLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     unsigned titleId, int alignment);

  // Stored only for an item in range; new items start at 0 and the words move with inserted and
  // removed rows.
  void SetItemFlags(int64_t item, uint32_t flags);
  uint32_t GetItemFlags(int64_t item) const { return flags_.At(item); }
  // The frame image strip index the flags select.
  static int FrameIndex(uint32_t flags);

  static void SetStyle(const SBoolLabelLineStyle& style);
  // No art until the next SetStyle (the bitmaps belong to the root master's cache).
  static void ResetStyle();
  static const SBoolLabelLineStyle& GetStyle();

  void Draw(CDC* dc) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  CGRowArray<uint32_t> flags_{0};
};

struct STimeLabelsStyle {
  // Index 0: look 0 and every look but 1 and 4; 1: look 1; 2: look 4.
  COLORREF fill[3] = {};
  COLORREF text[3] = {};
  COLORREF edges[3][4] = {};  // left, top, right, bottom
};

class CGSkSLabelsEx : public CGSheetArray {
  CG_CLASS(CGSkSLabelsEx, CGSheetArray)

 public:
  // Left-aligned, in the PC's present time zone.
  CGSkSLabelsEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                const char16_t* title);
  // `alignment` 1 left, 2 right, 3 centre.
  CGSkSLabelsEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                const char16_t* title, int alignment);

  // In range only; seconds or milliseconds -1 leave the cell empty.
  void SetTime(int64_t row, int64_t seconds, int milliseconds);
  void SetRowKind(int64_t row, int look);
  // 0 out of range.
  int GetRowKind(int64_t row) const;
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return zone_; }
  // The row's local date in the configured date order and month style, a blank and
  // "hh:mm:ss.mmm"; empty out of range or without a time.
  CString GetItemText(int64_t row) const;
  void GetRowText(int64_t row, CString* out) const override { *out = GetItemText(row); }
  // The colour set a look uses: 1 for look 1, 2 for look 4, else 0.
  static int LookIndex(int look);

  static void SetStyle(const STimeLabelsStyle& style);
  static const STimeLabelsStyle& GetStyle();

  void Draw(CDC* dc) override;
  // Clipped to the column while it is shown.
  void DrawRow(CDC* dc, int64_t row) override;

 private:
  void DrawCell(CDC* dc, const RECT& r, int64_t row);
  int alignment_ = 1;
  CGRowArray<int> looks_{0};
  CGRowArray<int64_t> seconds_{0};
  CGRowArray<int> milliseconds_{0};
  TIME_ZONE_INFORMATION zone_{};
};

}  // namespace ost
