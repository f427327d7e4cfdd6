// The two row sources of the digital view: CGNgTime gives the rows (the sample times of a
// group's data, numbered from 0 in time order) and CGNgSMark the marks standing at a row.
// Both are framework nodes owned by the document's group; the view holds plain pointers. The
// base answers are those of a view without data: no rows, the zero time, no marks.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "ui/framework/Core.h"

namespace ost {

// The colour the base mark source gives every row: green #00FF00.
inline constexpr uint32_t kNgBaseMarkColour = 0x0000FF00;

class CGNgTime : public CGCore {
  CG_CLASS(CGNgTime, CGCore)

 public:
  explicit CGNgTime(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  // The number of rows.
  virtual int64_t GetCount() const { return 0; }
  // The row of the sample at that time, -1 when there is none.
  virtual int64_t GetIndexOf(const SPreciseTime& time) const { return 0; }
  // The time of a row (whole seconds and fraction).
  virtual SPreciseTime GetTimeAt(int64_t row) const { return SPreciseTime{}; }
};

class CGNgSMark : public CGCore {
  CG_CLASS(CGNgSMark, CGCore)

 public:
  explicit CGNgSMark(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  // The number of marks at a row.
  virtual int GetMarkCount(int64_t position) const { return 0; }
  // The colour of the first mark at the row, and of the k-th.
  virtual uint32_t GetMarkColour(int64_t position) const { return kNgBaseMarkColour; }
  virtual uint32_t GetMarkColourAt(int64_t position, int k) const { return kNgBaseMarkColour; }
  // The kind of the first mark at the row (1 picks the plain glyph), and of the k-th.
  virtual int GetMarkKind(int64_t position) const { return 1; }
  virtual int GetMarkKindAt(int64_t position, int k) const { return 1; }
  // The colour the first mark is shown in under the current style.
  virtual uint32_t GetMarkDisplayColour(int64_t position) const { return kNgBaseMarkColour; }
};

}  // namespace ost
