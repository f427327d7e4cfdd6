// Random bytes through the trend graph's overlays: image entries made from random picture bytes,
// marks, mark notes and range comments from random records (any kind, positions that are not
// finite, texts without an end, far times), laid out, painted, printed, clicked and dragged over
// a time axis of random range and width; the extended time axis laid out, drawn, printed and
// hovered with random steps and modes. Nothing may crash, hang, read outside a record or allocate beyond
// the picture cap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTAxisEx.h"
#include "graph/overlays/RangeComment.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/WindowMessages.h"

namespace {

using namespace ost;

// Draws a time axis, pictures, marks and notes from the input, takes them through layout, paint
// and print on one memory bitmap, does the same for an extended axis and range comments, and
// spends the remaining bytes on mouse events. The first axis is shared by the image bar, the
// marks, the notes and the comment layers, so its range and width shape them all. No result is
// compared here: a fault shows only as a crash, a hang or a sanitizer report.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take() {
    T value{};
    if (pos_ + sizeof(T) <= size_) {
      std::memcpy(&value, data_ + pos_, sizeof(T));
      pos_ += sizeof(T);
    } else {
      // Jumping to the end makes Done() true after a draw that does not fit, which is what lets
      // the event loop at the bottom finish.
      pos_ = size_;
    }
    return value;
  }
  // Up to `most` bytes.
  std::vector<uint8_t> Block(size_t most) {
    // The length is itself drawn, as two bytes modulo most + 1, so that a full block can occur:
    // with most at 4096, a drawn 5000 asks for 5000 % 4097 = 903 bytes.
    const size_t n = std::min<size_t>(Take<uint16_t>() % (most + 1), size_ - pos_);
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }
  bool Done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Unlike the seconds, which may be negative, the fraction is made positive: -2.25 becomes 0.25.
// The finite test comes last because fmod of an infinity is NaN.
SPreciseTime Time(Bytes& in) {
  SPreciseTime t;
  t.seconds = in.Take<int32_t>();
  t.fraction = std::fabs(std::fmod(in.Take<double>(), 1.0));
  if (!std::isfinite(t.fraction)) t.fraction = 0;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const int width = in.Take<uint16_t>() % 2000;
  CGNgTAxis axis(nullptr, 0, 3, 0, 0, width, 20, in.Take<uint8_t>() & 1);
  // Drawn independently, so the range may be empty or run backwards.
  const SPreciseTime from = Time(in), to = Time(in);
  axis.SetVisibleRange(from, to);
  axis.SetPrintSpan(from, to);
  axis.SetPrintRange(from, to);
  axis.SetPrintRect(CGRect64{0, 0, width, 20});

  CGNgImageInfoGroup group(nullptr, 0);
  // Set before the first AddImage, so that the cap of 8,388,608 is in place for each picture.
  group.SetPictureCap(int64_t{8} << 20);
  const int images = in.Take<uint8_t>() % 6;
  for (int i = 0; i < images; ++i) {
    const std::vector<uint8_t> bytes = in.Block(4096);
    CGNgImageInfo* e = group.AddImage(in.Take<uint8_t>(), in.Take<int8_t>(), 0, bytes.data(),
                                      static_cast<int64_t>(bytes.size()), Time(in), Time(in), in.Take<double>());
    if (e) e->SetState(in.Take<int8_t>());
    // Parking between additions lets later pictures join a group whose earlier ones are already
    // parked.
    if (in.Take<uint8_t>() & 1) group.ParkAll();
  }
  group.SetTimeRange(from, to);
  group.SetSizeMode(in.Take<int8_t>());

  CGNgGraphImageBar bar(nullptr, 0, 3, 0, 0, width, 6);
  bar.SetTimeAxis(&axis);
  bar.Rebuild(nullptr, &group);

  CGNgMarkManager marks(nullptr, 0, 3, 0, 0, width, 40);
  marks.SetTimeAxis(&axis);
  std::vector<SNgMarkRecord> records(in.Take<uint8_t>() % 8);
  for (SNgMarkRecord& r : records) {
    const std::vector<uint8_t> raw = in.Block(sizeof(SNgMarkRecord));
    // A short block overwrites only the front of the record, and the rest keeps its initial
    // values. The empty case is skipped because data() of an empty vector may be null, which
    // memcpy does not allow.
    if (!raw.empty()) std::memcpy(&r, raw.data(), raw.size());  // texts without an end, any kind, any time
  }
  marks.SetMarks(static_cast<int>(records.size()), records.data());

  CGNgMarkNoteManager notes(nullptr, 0, 3, 0, 40, width, in.Take<uint8_t>());
  notes.SetTimeAxis(&axis);
  // Each record has its own allocation, so the addresses in notePointers stay valid while this
  // vector grows.
  std::vector<std::unique_ptr<SMarkNoteRecord>> noteRecords;
  std::vector<SMarkNoteRecord*> notePointers;
  std::vector<int32_t> autoPlace;
  const int noteCount = in.Take<uint8_t>() % 5;
  for (int i = 0; i < noteCount; ++i) {
    noteRecords.push_back(std::make_unique<SMarkNoteRecord>());
    const std::vector<uint8_t> raw = in.Block(sizeof(SMarkNoteRecord));
    if (!raw.empty()) std::memcpy(noteRecords.back().get(), raw.data(), raw.size());
    notePointers.push_back(noteRecords.back().get());
    autoPlace.push_back(in.Take<uint8_t>() & 1);
  }
  // A class-wide width of 20 to 275, set before the notes are made.
  CGNgMarkNote::SetBalloonWidth(in.Take<uint8_t>() + 20);
  notes.SetMarkNotes(noteCount, notePointers.data(), autoPlace.data());

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  // The width may be 0, and the bitmap needs at least one column.
  bitmap.CreateDIBSection(std::max(1, width), 120, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  for (CGPrimitive* part : {static_cast<CGPrimitive*>(&bar), static_cast<CGPrimitive*>(&marks),
                            static_cast<CGPrimitive*>(&notes)}) {
    part->LayoutAll();
    part->Paint(&dc);
    // The screen rectangle serves as the paper one; it and the scale of 1 to 3 are set before
    // PrintPaint.
    part->SetPrintRect(part->Rect());
    part->ScalePrintLayoutAll(1 + in.Take<uint8_t>() % 3);
    part->PrintPaint(&dc, nullptr);
  }
  marks.DrawMarkLines(&dc, 0, 100);
  marks.PrintMarkLines(&dc, 0, 100);

  // The extended time axis with a random step (0, negative, not finite, tiny over a long span).
  CGNgTAxisEx axisEx(nullptr, 0, 3, 0, 0, width, 20 + in.Take<uint8_t>() % 40, 0);
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = in.Take<int16_t>();
  axisEx.SetTimeZone(zone);
  axisEx.SetDataRange(from, to);
  axisEx.SetVisibleRange(from, to);
  axisEx.SetTickStep(in.Take<double>());
  axisEx.SetPrintTickStep(in.Take<double>());
  axisEx.SetGridDensity(in.Take<uint8_t>() % 7);
  axisEx.SetPrintSpan(from, to);
  axisEx.SetPrintRect(CGRect64{0, 0, width, 40});
  if (in.Take<uint8_t>() & 1) axisEx.SetTimeMode(CG_TIME_RELATIVE);
  axisEx.SetDayBase(in.Take<int32_t>());
  axisEx.Layout();
  axisEx.Draw(&dc);
  axisEx.DrawOwnGrid(&dc, 0, 100);
  axisEx.PrintDraw(&dc, nullptr);
  axisEx.PrintOwnGrid(&dc, 0, 100);
  axisEx.OnMouseOver(CGPoint64(in.Take<int16_t>(), in.Take<int16_t>()));

  // Range comments from random records over the first axis.
  CGZRRangeCommentMgr commentLayer(nullptr, 0, 3, 0, 0, width, in.Take<uint8_t>(), &axis);
  CGZRRangeCommentMgr* layer = &commentLayer;
  CGZRMarkRangeCommentMgr commentBand(nullptr, 0, 3, 0, 0, width, 40);
  commentBand.SetTimeAxis(&axis);
  commentBand.SetCommentLayer(layer);
  // Sized once and not grown afterwards, because entries keeps the address of each record.
  std::vector<SNgRangeCommentRecord> commentRecords(in.Take<uint8_t>() % 6);
  std::vector<SZRRangeCommentEntry> entries;
  for (SNgRangeCommentRecord& r : commentRecords) {
    const std::vector<uint8_t> raw = in.Block(sizeof(SNgRangeCommentRecord));
    if (!raw.empty()) std::memcpy(&r, raw.data(), raw.size());  // any position, texts without an end
    entries.push_back(SZRRangeCommentEntry{Time(in), Time(in), &r});
  }
  layer->SetRangeComments(static_cast<int>(entries.size()), entries.data());
  layer->Layout();
  commentBand.DrawMarkLines(&dc, 0, 100);
  commentBand.PrintMarkLines(&dc, 0, 100);
  for (int i = 0; i < layer->GetCommentCount(); ++i) {
    CGZRRangeComment* c = layer->GetComment(i);
    // The next sibling is read after the events have run, so a part must outlive its own press,
    // drag, tick and release.
    for (CGCore* part = c->GetFirstChild(); part; part = part->GetNextSibling()) {
      auto* e = static_cast<CGPrimitive*>(part);
      const CGPoint64 p(in.Take<int16_t>(), in.Take<int16_t>());
      e->OnLButtonDown(MK_LBUTTON, p);
      e->OnMouseMove(MK_LBUTTON, CGPoint64(p.x + in.Take<int16_t>(), p.y + in.Take<int16_t>()));
      e->OnTimer(1);
      // Releases at the point of the press, not where the drag ended.
      e->OnLButtonUp(0, p);
    }
  }
  layer->Layout();
  layer->PaintComments(&dc);

  while (!in.Done()) {
    const CGPoint64 p(in.Take<int16_t>(), in.Take<int16_t>());
    const uint32_t flags = in.Take<uint8_t>();
    // The low two bits choose the target: 0 the bar, 1 the marks, 2 or 3 the notes. Bit 4 is
    // passed on as MK_SHIFT and bit 8 adds a double click, so 13 = 8 + 4 + 1 is a shifted click
    // and a double click on the marks.
    CGPrimitive* target = (flags & 3) == 0 ? static_cast<CGPrimitive*>(&bar)
                          : (flags & 3) == 1 ? static_cast<CGPrimitive*>(&marks)
                                             : static_cast<CGPrimitive*>(&notes);
    target->OnMouseOver(p);
    target->OnLButtonDown(flags & 4, p);
    target->OnMouseMove(flags & 4, CGPoint64(p.x, p.y + in.Take<int8_t>()));
    target->OnLButtonUp(flags & 4, p);
    if (flags & 8) target->OnLButtonDblClk(0, p);
    // Laid out and painted after each click, so that the next one meets whatever state this one
    // left.
    target->LayoutAll();
    target->Paint(&dc);
  }
  dc.SelectObject(old);
  return 0;
}
