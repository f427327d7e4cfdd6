// CGNgCircleMarkManager: the circular chart's mark layer over the document's mark list. Each mark
// of the current display group (or of every group) inside the shown index window is drawn as a
// radial line across the data rings and a small filled triangle just outside the circle, its tip
// on the rim. The layer also exchanges mark records with the display root and recolours marks by
// their colour index.
//
// UI thread only. The mark list is the document's; the layer keeps a pointer, not the list.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/Mark.h"
#include "graph/sources/NgMarkRecords.h"

namespace ost {

class CGNgCircleTrendAxis;
class CGCircleGraph;

inline constexpr int kNgCircleMarkTextUnits = 72;

// One mark as the display root hands marks in and out.
struct SNgCircleMarkRecord {
  int32_t id = 0;
  int32_t group = 0;
  char16_t text[kNgCircleMarkTextUnits] = {};  // cut to fit, always NUL-ended
  int32_t colour = 0;
};

// The three corners of a mark's triangle: the tip at `radius` from the centre at the angle, the
// base 4 units further out and 2 units to either side, each rounded by adding 0.5.
void NgCircleMarkTriangle(POINT centre, double angle, double radius, double unit, POINT out[3]);

class CGNgCircleMarkManager : public CGMarkManager {
  CG_CLASS(CGNgCircleMarkManager, CGMarkManager)

 public:
  CGNgCircleMarkManager(CGCore* chart, int id, uint32_t state, int x, int y, int width, int height);

  void SetMarkList(INgMarkList* list) { list_ = list; }
  INgMarkList* GetMarkList() const { return list_; }

  // Replaces the layer's marks by n records, all at one data index.
  void SetMarks(int n, int64_t value, const SNgCircleMarkRecord* records);
  // Writes the count (the list's size), then one record per list entry into `records` when it
  // is not null (the caller's array holds the count).
  void GetMarks(int* count, SNgCircleMarkRecord* records) const;
  // Every mark whose colour index lies in [0, n) takes the colour at its index.
  virtual void RecolorMarks(int n, const COLORREF* colours);

  // The index window of the marks drawn on screen: from one index before the first shown one
  // (not below 0) to the last shown one.
  void GetShownWindow(int64_t& first, int64_t& last) const;
  // The list entries drawn for a group inside [first, last].
  std::vector<SNgMarkListEntry> MarksInWindow(int group, int64_t first, int64_t last) const;

  void Draw(CDC* dc) override;
  void Paint(CDC* dc) override { Draw(dc); }
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override { PrintDraw(dc, info); }

  CGCircleGraph* Chart() const;
  CGNgCircleTrendAxis* Axis() const;

 private:
  INgMarkList* list_ = nullptr;
};

}  // namespace ost
