#include "platform/window/Cursor.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/window/WindowSystem.h"

namespace ost {

struct HCURSOR__ {
  uint32_t systemId = 0;
  cairo_surface_t* image = nullptr;
  POINT hotSpot{};
};

namespace {

constexpr uint32_t kSystemIds[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW,
                                   IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZEALL,
                                   IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
constexpr int kMaxCursorSide = 256;

struct Cursors {
  HCURSOR__ system[sizeof kSystemIds / sizeof kSystemIds[0]];
  std::mutex lock;
  std::vector<std::unique_ptr<HCURSOR__>> images;  // kept for the program's life
  std::atomic<HCURSOR> current{nullptr};
  Cursors() {
    for (size_t i = 0; i < sizeof kSystemIds / sizeof kSystemIds[0]; ++i) system[i].systemId = kSystemIds[i];
  }
};

Cursors& All() {
  static Cursors* cursors = new Cursors;
  return *cursors;
}

HCURSOR Keep(cairo_surface_t* image, POINT hot) {
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  if (w <= 0 || h <= 0 || w > kMaxCursorSide || h > kMaxCursorSide || hot.x < 0 || hot.y < 0 || hot.x >= w ||
      hot.y >= h) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  auto c = std::make_unique<HCURSOR__>();
  c->image = image;
  c->hotSpot = hot;
  Cursors& all = All();
  std::lock_guard<std::mutex> guard(all.lock);
  all.images.push_back(std::move(c));
  return all.images.back().get();
}

struct ByteStream {
  const uint8_t* bytes;
  size_t size;
  size_t at;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* s = static_cast<ByteStream*>(closure);
  if (s->size - s->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, s->bytes + s->at, length);
  s->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

HCURSOR LoadSystemCursor(uint32_t id) {
  Cursors& all = All();
  for (HCURSOR__& c : all.system)
    if (c.systemId == id) return &c;
  return nullptr;
}

HCURSOR LoadCursorFromPngFile(const CString& path, POINT hotSpot) {
  std::string utf8 = Utf16ToUtf8(path.view());
  return Keep(cairo_image_surface_create_from_png(utf8.c_str()), hotSpot);
}

HCURSOR LoadCursorFromPngBytes(const void* bytes, size_t size, POINT hotSpot) {
  if (!bytes || size == 0) return nullptr;
  ByteStream stream{static_cast<const uint8_t*>(bytes), size, 0};
  return Keep(cairo_image_surface_create_from_png_stream(&ReadBytes, &stream), hotSpot);
}

uint32_t CursorSystemId(HCURSOR cursor) { return cursor ? cursor->systemId : 0; }

cairo_surface_t* CursorImage(HCURSOR cursor, POINT* hotSpot) {
  if (!cursor || !cursor->image) return nullptr;
  if (hotSpot) *hotSpot = cursor->hotSpot;
  return cursor->image;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = All().current.exchange(cursor);
  if (old != cursor)
    if (IWindowPresenter* p = wnd::Sys().presenter.load()) p->CursorChanged(cursor);
  return old;
}

HCURSOR GetCursor() { return All().current.load(); }

}  // namespace ost
