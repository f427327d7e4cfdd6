/*
 * Supplies the viewer's own graph parts through factory overrides, writes mark times in the
 * document's time base, and fills range-comment entries from a document. Both time bases pass
 * through SplitSecondsRounded, so they round and carry alike before the document turns the numbers
 * into text. The formatter holds bare pointers to the document and the axis parameters, which must
 * still be valid whenever Format runs.
 */
#include "screens/ViewerGraphFactory.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/ZoneTime.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/RangeCommentGraph.h"
#include "model/document/DataDoc.h"
#include "model/document/MarkNotes.h"
#include "model/params/DisplayParams.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

CGPrimitive* CZRGraphFactory::CreateGraph(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGZRRangeCommentGraph>(p, id, state, x, y, w, h);
}

CGPrimitive* CZRGraphFactory::CreateLegendList(CGCore* p, int id, int state, int x, int y, int w, int h) {
  return CGNew<CGZRLegendList>(p, id, static_cast<uint32_t>(state), x, y, w, h);
}

CGPrimitive* CZRGraphFactory::CreateMarkManager(CGCore* p, int id, int state, int x, int y, int w, int h) {
  return CGNew<CGZRMarkRangeCommentMgr>(p, id, static_cast<uint32_t>(state), x, y, w, h);
}

CZRGraphFactory& GetViewerGraphFactory() {
  static CZRGraphFactory factory;
  return factory;
}

void SplitSecondsRounded(double seconds, int64_t& whole, int& milliseconds) {
  whole = 0;
  milliseconds = 0;
  const double magnitude = std::fabs(seconds);
  // NaN, infinity and huge values leave both results at 0. Below 9.2e15 the product with 1000
  // stays under the int64_t maximum of about 9.22e18, so the cast that follows is defined.
  if (!std::isfinite(magnitude) || magnitude >= 9.2e15) return;
  // Rounding the total before splitting it is what makes the carry work: 59.9994 becomes 59999 and
  // gives 59 and 999, while 59.9996 becomes 60000 and gives 60 and 0.
  const auto total = static_cast<int64_t>(std::floor(magnitude * 1000.0 + 0.5));
  whole = total / 1000;
  milliseconds = static_cast<int>(total % 1000);
}

namespace {

bool IsPositive(const SPreciseTime& t) { return t.seconds > 0 || (t.seconds == 0 && t.fraction > 0.0); }

}  // namespace

void CMarkTimeStrFormater::Format(CString& text, const SPreciseTime& time) {
  text = CString();
  if (!doc_ || !timeAxis_) return;
  if (timeAxis_->IsAbsoluteTime()) {
    int64_t seconds = 0;
    int ms = 0;
    if (IsPositive(time)) {
      // The fraction rounded to milliseconds; a rounding to 1000 carries into the seconds.
      int64_t carry = 0;
      SplitSecondsRounded(time.fraction, carry, ms);
      seconds = time.seconds + carry;
    } else {
      const double fraction = doc_->GetStartFraction();
      // Taking the fraction off leaves a value close to a whole number, and llround absorbs the
      // binary error that a plain cast could turn into one second too few. The fraction is then
      // rounded separately, with its own carry.
      seconds = static_cast<int64_t>(std::llround(doc_->GetStartSeconds() - fraction));
      int64_t carry = 0;
      SplitSecondsRounded(fraction, carry, ms);
      seconds += carry;
    }
    TIME_ZONE_INFORMATION zone{};
    doc_->GetTimeZoneInformation(zone);
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
    doc_->FormatTimeFull(CGGetDateOrder(), CGGetMonthStyle(), local, ms, text);
    return;
  }
  if (timeAxis_->IsRelativeTime()) {
    // Stays 0 for a time that is not positive, which is then written as a zero offset.
    double d = 0.0;
    if (IsPositive(time)) {
      const SPreciseTime zero = doc_->GetTimeOfDataNo(0);
      // Whole seconds are subtracted as integers first, so large time values lose no precision.
      // With a time of 10 s + 0.25 and a zero of 12 s + 0.5, d is -2.25: whole 2, ms 250, and the
      // sign passed separately.
      d = static_cast<double>(time.seconds - zero.seconds) + (time.fraction - zero.fraction);
    }
    // Rounded as a magnitude, so an offset before data number 0 carries like one after it.
    int64_t whole = 0;
    int ms = 0;
    SplitSecondsRounded(d, whole, ms);
    doc_->FormatDateTimeMs(whole, ms, d < 0.0, text);
  }
}

int CountRangeCommentsOfGroup(const CGDataDoc* doc, int group) {
  return doc ? doc->GetRangeCommentManager().CountComments(group) : 0;
}

int GetRangeCommentsOfGroup(CGDataDoc* doc, int group, int n, SZRRangeCommentEntry* out) {
  if (!doc || n <= 0 || !out) return 0;
  const int available = CountRangeCommentsOfGroup(doc, group);
  // Sized to the smaller of the request and the count, so neither the span nor the caller's array
  // is overrun. n was checked to be positive before the cast to size_t.
  std::vector<SRangeCommentRecord*> records(static_cast<size_t>(std::min(n, available)));
  const int got = doc->GetRangeCommentManager().GetComments(group, std::span<SRangeCommentRecord*>(records));
  for (int i = 0; i < got; ++i) {
    SRangeCommentRecord* record = records[static_cast<size_t>(i)];
    out[i].start = doc->GetTimeOfDataNo(record->start);
    out[i].end = doc->GetTimeOfDataNo(record->end);
    out[i].record = record;
  }
  return got;
}

}  // namespace ost
