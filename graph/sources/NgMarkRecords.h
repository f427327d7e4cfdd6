// The records in which the document hands its marks and mark notes to the trend graph, which
// reads them and (for notes) edits them in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/PreciseTime.h"

namespace ost {

// Mark shapes on the trend graph.
inline constexpr int32_t kNgMarkBoxLeft = 0;
inline constexpr int32_t kNgMarkBoxRight = 1;
inline constexpr int32_t kNgMarkBoxCentred = 2;
inline constexpr int32_t kNgMarkPennant = 3;

inline constexpr int kNgMarkLabelUnits = 32;
inline constexpr int kNgMarkMessageUnits = 72;

struct SNgMarkRecord {
  int32_t id = 0;
  int32_t kind = 0;         // kNgMarkBoxLeft .. kNgMarkPennant
  int32_t colourIndex = 0;  // into the print colour table; the document's origin of the mark
  int32_t group = 0;        // -1 all groups
  SPreciseTime time;
  char16_t label[kNgMarkLabelUnits] = {};      // upper text line: who made the mark
  char16_t message[kNgMarkMessageUnits] = {};  // lower text line
  uint32_t colour = 0;                         // outline, text and line colour on screen
  int32_t showTime = 0;                        // a third line with the formatted time
};

// One mark of the document's mark list as the marker rows and the circular chart's mark layer
// walk it. `text` points into the document's record (at most `textUnits` units, NUL-ended when
// shorter) and stays valid until the list changes.
struct SNgMarkListEntry {
  int32_t id = 0;
  int32_t group = -1;  // -1 every group
  int64_t dataNumber = 0;
  const char16_t* text = nullptr;
  int textUnits = 0;
  uint32_t colour = 0;
  int32_t colourIndex = 0;
};

// The document's mark list, read-only but for recolouring by colour index.
class INgMarkList {
 public:
  virtual ~INgMarkList() = default;
  virtual int GetMarkListSize() const = 0;
  // False for an index outside 0 .. size - 1.
  virtual bool GetMarkListEntry(int index, SNgMarkListEntry* out) const = 0;
  // Every mark of that colour index takes the colour.
  virtual void RecolourMarks(int32_t colourIndex, uint32_t colour) = 0;
};

inline constexpr size_t kNoteTitleUnits = 64;
inline constexpr size_t kNoteCommentUnits = 256;
// A vertical position as a fraction of the plot height from the bottom: the middle.
inline constexpr double kAnnotationMiddle = 0.5;

// A mark note: a titled comment pinned to one data number (680 bytes as stored).
struct SMarkNoteRecord {
  int64_t dataNumber = 0;
  int32_t expanded = 1;  // 1 balloon with title and comment, 0 compact (the icon)
  int32_t side = 1;      // 1 balloon right of the note's time line, 0 left
  double verticalPosition = kAnnotationMiddle;  // 0 the bottom of the graph, 1 its top
  SPreciseTime time;  // of the data number; refreshed whenever the notes are handed out
  char16_t title[kNoteTitleUnits] = {};
  char16_t comment[kNoteCommentUnits] = {};
};

// A range comment: a text over a span of data numbers (136 bytes as stored). The trend graph
// edits the vertical position and the text in place.
inline constexpr size_t kNgRangeCommentTextUnits = 56;
struct SNgRangeCommentRecord {
  int64_t start = 0;                            // first data number of the range
  int64_t end = 0;                              // last data number of the range
  double verticalPosition = kAnnotationMiddle;  // a fraction of the comment layer's height, 0 its top
  char16_t text[kNgRangeCommentTextUnits] = {};  // at most 55 units and the terminator
};

}  // namespace ost
