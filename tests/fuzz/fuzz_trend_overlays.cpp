// Random bytes through the trend graph's overlays: image entries made from random picture bytes,
// marks and mark notes from random records (any kind, positions that are not finite, texts
// without an end, far times), laid out, painted, printed, clicked and dragged over a time axis
// of random range and width. Nothing may crash, hang, read outside a record or allocate beyond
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
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

using namespace ost;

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
      pos_ = size_;
    }
    return value;
  }
  // Up to `most` bytes.
  std::vector<uint8_t> Block(size_t most) {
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
  const SPreciseTime from = Time(in), to = Time(in);
  axis.SetVisibleRange(from, to);
  axis.SetPrintSpan(from, to);
  axis.SetPrintRange(from, to);
  axis.SetPrintRect(CGRect64{0, 0, width, 20});

  CGNgImageInfoGroup group(nullptr, 0);
  group.SetPictureCap(int64_t{8} << 20);
  const int images = in.Take<uint8_t>() % 6;
  for (int i = 0; i < images; ++i) {
    const std::vector<uint8_t> bytes = in.Block(4096);
    CGNgImageInfo* e = group.AddImage(in.Take<uint8_t>(), in.Take<int8_t>(), 0, bytes.data(),
                                      static_cast<int64_t>(bytes.size()), Time(in), Time(in), in.Take<double>());
    if (e) e->SetState(in.Take<int8_t>());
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
    if (!raw.empty()) std::memcpy(&r, raw.data(), raw.size());  // texts without an end, any kind, any time
  }
  marks.SetMarks(static_cast<int>(records.size()), records.data());

  CGNgMarkNoteManager notes(nullptr, 0, 3, 0, 40, width, in.Take<uint8_t>());
  notes.SetTimeAxis(&axis);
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
  CGNgMarkNote::SetBalloonWidth(in.Take<uint8_t>() + 20);
  notes.SetMarkNotes(noteCount, notePointers.data(), autoPlace.data());

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(std::max(1, width), 120, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  for (CGPrimitive* part : {static_cast<CGPrimitive*>(&bar), static_cast<CGPrimitive*>(&marks),
                            static_cast<CGPrimitive*>(&notes)}) {
    part->LayoutAll();
    part->Paint(&dc);
    part->SetPrintRect(part->Rect());
    part->ScalePrintLayoutAll(1 + in.Take<uint8_t>() % 3);
    part->PrintPaint(&dc, nullptr);
  }
  marks.DrawMarkLines(&dc, 0, 100);
  marks.PrintMarkLines(&dc, 0, 100);
  while (!in.Done()) {
    const CGPoint64 p(in.Take<int16_t>(), in.Take<int16_t>());
    const uint32_t flags = in.Take<uint8_t>();
    CGPrimitive* target = (flags & 3) == 0 ? static_cast<CGPrimitive*>(&bar)
                          : (flags & 3) == 1 ? static_cast<CGPrimitive*>(&marks)
                                             : static_cast<CGPrimitive*>(&notes);
    target->OnMouseOver(p);
    target->OnLButtonDown(flags & 4, p);
    target->OnMouseMove(flags & 4, CGPoint64(p.x, p.y + in.Take<int8_t>()));
    target->OnLButtonUp(flags & 4, p);
    if (flags & 8) target->OnLButtonDblClk(0, p);
    target->LayoutAll();
    target->Paint(&dc);
  }
  dc.SelectObject(old);
  return 0;
}
