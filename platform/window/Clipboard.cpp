#include "platform/window/Clipboard.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/LastError.h"
#include "platform/ThreadId.h"

namespace ost {

namespace {}  // namespace

cairo_surface_t* CopyAsOpaqueImage(cairo_surface_t* image) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  if (w <= 0 || h <= 0) return nullptr;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_rgb(cr, 1, 1, 1);  // what shows through transparent pixels
  cairo_paint(cr);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  return copy;
}

namespace {

// The opening rules: one opening thread at a time; blocks handed out until the close.
struct OpenState {
  std::mutex lock;
  uint32_t thread = 0;
  std::vector<HGLOBAL> handedOut;
};

OpenState& Opened() {
  static OpenState* state = new OpenState;
  return *state;
}

std::atomic<IClipboard*> g_clipboard{nullptr};

MemoryClipboard& ProcessClipboard() {
  static MemoryClipboard* clipboard = new MemoryClipboard;
  return *clipboard;
}

bool OpenedByCaller() {
  OpenState& o = Opened();
  std::lock_guard<std::mutex> guard(o.lock);
  if (o.thread != GetCurrentThreadId()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
  return true;
}

void FreeHandedOut(OpenState& o) {
  for (HGLOBAL h : o.handedOut) GlobalFree(h);
  o.handedOut.clear();
}

}  // namespace

MemoryClipboard::~MemoryClipboard() {
  if (image_) cairo_surface_destroy(image_);
}

void MemoryClipboard::FailNext(Step step, int times) {
  std::lock_guard<std::mutex> guard(lock_);
  (step == Step::Open ? failOpen_ : step == Step::Empty ? failEmpty_ : failSet_) = times;
}

bool MemoryClipboard::Failing(Step step) {
  int& n = step == Step::Open ? failOpen_ : step == Step::Empty ? failEmpty_ : failSet_;
  if (n <= 0) return false;
  --n;
  return true;
}

bool MemoryClipboard::Open(HWND owner) {
  std::lock_guard<std::mutex> guard(lock_);
  if (Failing(Step::Open)) return false;
  opener_ = owner;
  return true;
}

bool MemoryClipboard::Close() { return true; }

bool MemoryClipboard::Empty() {
  std::lock_guard<std::mutex> guard(lock_);
  if (Failing(Step::Empty)) return false;
  owner_ = opener_;
  text_.reset();
  if (image_) cairo_surface_destroy(image_);
  image_ = nullptr;
  return true;
}

bool MemoryClipboard::SetText(std::u16string_view text) {
  std::lock_guard<std::mutex> guard(lock_);
  if (Failing(Step::Set)) return false;
  text_ = std::u16string(text);
  return true;
}

bool MemoryClipboard::SetImage(cairo_surface_t* image) {
  cairo_surface_t* copy = CopyAsOpaqueImage(image);
  std::lock_guard<std::mutex> guard(lock_);
  if (!copy || Failing(Step::Set)) {
    if (copy) cairo_surface_destroy(copy);
    return false;
  }
  if (image_) cairo_surface_destroy(image_);
  image_ = copy;
  return true;
}

bool MemoryClipboard::HasFormat(UINT format) {
  std::lock_guard<std::mutex> guard(lock_);
  if (format == CF_UNICODETEXT || format == CF_TEXT) return text_.has_value();
  if (format == CF_BITMAP) return image_ != nullptr;
  return false;
}

std::optional<std::u16string> MemoryClipboard::GetText() {
  std::lock_guard<std::mutex> guard(lock_);
  return text_;
}

cairo_surface_t* MemoryClipboard::GetImage() {
  std::lock_guard<std::mutex> guard(lock_);
  return image_ ? cairo_surface_reference(image_) : nullptr;
}

HWND MemoryClipboard::Owner() const {
  std::lock_guard<std::mutex> guard(lock_);
  return owner_;
}

IClipboard& SystemClipboard() {
  IClipboard* c = g_clipboard.load();
  return c ? *c : ProcessClipboard();
}

void SetSystemClipboard(IClipboard* clipboard) { g_clipboard.store(clipboard); }

bool OpenClipboard(HWND owner) {
  OpenState& o = Opened();
  std::lock_guard<std::mutex> guard(o.lock);
  uint32_t me = GetCurrentThreadId();
  if (o.thread && o.thread != me) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!SystemClipboard().Open(owner)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  o.thread = me;
  return true;
}

bool CloseClipboard() {
  OpenState& o = Opened();
  std::lock_guard<std::mutex> guard(o.lock);
  if (o.thread != GetCurrentThreadId()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
  SystemClipboard().Close();
  FreeHandedOut(o);
  o.thread = 0;
  return true;
}

bool EmptyClipboard() {
  if (!OpenedByCaller()) return false;
  if (!SystemClipboard().Empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  OpenState& o = Opened();
  std::lock_guard<std::mutex> guard(o.lock);
  FreeHandedOut(o);
  return true;
}

bool IsClipboardFormatAvailable(UINT format) { return SystemClipboard().HasFormat(format); }

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  if (!OpenedByCaller()) return nullptr;
  if (format != CF_UNICODETEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t bytes = GlobalSize(data);
  const auto* units = static_cast<const char16_t*>(GlobalLock(data));
  if (!units) return nullptr;
  std::u16string text(units, WideLength(units, bytes / sizeof(char16_t)));
  GlobalUnlock(data);
  if (!SystemClipboard().SetText(text)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  GlobalFree(data);  // the clipboard keeps its own copy and owns the block from here on
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  if (!OpenedByCaller()) return nullptr;
  if (format != CF_UNICODETEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::optional<std::u16string> text = SystemClipboard().GetText();
  if (!text) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text->size() + 1) * sizeof(char16_t));
  if (!block) return nullptr;
  auto* units = static_cast<char16_t*>(GlobalLock(block));
  std::memcpy(units, text->c_str(), (text->size() + 1) * sizeof(char16_t));
  GlobalUnlock(block);
  OpenState& o = Opened();
  std::lock_guard<std::mutex> guard(o.lock);
  o.handedOut.push_back(block);
  return block;
}

bool SetClipboardText(std::u16string_view text) {
  if (!OpenedByCaller()) return false;
  if (!SystemClipboard().SetText(text)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

std::optional<std::u16string> GetClipboardText() {
  if (!OpenedByCaller()) return std::nullopt;
  return SystemClipboard().GetText();
}

bool SetClipboardImage(cairo_surface_t* image) {
  if (!OpenedByCaller()) return false;
  if (!SystemClipboard().SetImage(image)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

cairo_surface_t* GetClipboardImage() {
  if (!OpenedByCaller()) return nullptr;
  return SystemClipboard().GetImage();
}

}  // namespace ost
