#include "platform/gdi/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "foundation/ByteView.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PixelFormat.h"

namespace ost {

namespace {

bool WithinCap(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

bool StartsWith(std::span<const uint8_t> b, const char* magic, size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

bool PngInfo(std::span<const uint8_t> b, ImageInfo* info) {
  ByteReader r(b);
  r.skip(8);
  uint32_t length = r.u32(true);
  uint32_t type = r.u32(true);
  uint32_t w = r.u32(true), h = r.u32(true);
  uint8_t depth = r.u8(), colorType = r.u8();
  if (!r.ok() || length != 13 || type != 0x49484452 /* IHDR */) return false;
  info->format = ImageFormat::png;
  info->width = static_cast<int>(std::min<uint32_t>(w, INT32_MAX));
  info->height = static_cast<int>(std::min<uint32_t>(h, INT32_MAX));
  info->pngBitDepth = depth;
  info->pngColorType = colorType;
  return WithinCap(w, h);
}

bool BmpInfo(std::span<const uint8_t> b, ImageInfo* info) {
  ByteReader r(b);
  r.seek(14);
  uint32_t headerSize = r.u32();
  int64_t w, h;
  if (headerSize == 12) {
    w = r.u16();
    h = r.u16();
  } else if (headerSize >= 40 && headerSize <= 124) {
    w = r.i32();
    h = r.i32();
    if (h < 0) h = -h;
  } else {
    return false;
  }
  if (!r.ok()) return false;
  // The pixel rows of an uncompressed bitmap must all be there: gdk-pixbuf would show a
  // truncated file as a part-filled image.
  ByteReader f(b);
  f.seek(10);
  uint32_t offBits = f.u32();
  f.seek(headerSize == 12 ? 24 : 28);
  uint16_t bpp = f.u16();
  uint32_t compression = headerSize == 12 ? 0 : f.u32();
  // The colour table that the header announces must lie in the file: gdk-pixbuf sizes its
  // palette by the count before it reads a byte of it.
  uint32_t colours = 0;
  if (headerSize >= 40) {
    f.seek(46);
    colours = f.u32();
  }
  if (!f.ok() || 14u + uint64_t{headerSize} + 4u * uint64_t{colours} > b.size()) return false;
  if ((compression == 0 || compression == 3) && WithinCap(w, h)) {
    uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
    if (uint64_t{offBits} + stride * static_cast<uint64_t>(h) > b.size()) return false;
  }
  info->format = ImageFormat::bmp;
  info->width = static_cast<int>(std::min<int64_t>(w, INT32_MAX));
  info->height = static_cast<int>(std::min<int64_t>(h, INT32_MAX));
  return WithinCap(w, h);
}

// Skips a run of GIF data sub-blocks (length byte, bytes ..., 0).
bool SkipGifSubBlocks(ByteReader& r) {
  for (;;) {
    uint8_t n = r.u8();
    if (!r.ok()) return false;
    if (n == 0) return true;
    if (!r.skip(n)) return false;
  }
}

// The dimensions, and where the first frame's data ends (so the decoder sees one frame).
bool GifInfo(std::span<const uint8_t> b, ImageInfo* info, size_t* firstFrameEnd) {
  ByteReader r(b);
  r.skip(6);
  int64_t w = r.u16(), h = r.u16();
  uint8_t flags = r.u8();
  r.skip(2);
  if (flags & 0x80) r.skip(size_t{3} << ((flags & 7) + 1));
  if (!r.ok()) return false;
  for (;;) {
    uint8_t block = r.u8();
    if (!r.ok()) return false;
    if (block == 0x21) {  // extension: label, sub-blocks
      r.skip(1);
      if (!SkipGifSubBlocks(r)) return false;
    } else if (block == 0x2C) {  // image descriptor
      int64_t left = r.u16(), top = r.u16(), fw = r.u16(), fh = r.u16();
      uint8_t f = r.u8();
      if (f & 0x80) r.skip(size_t{3} << ((f & 7) + 1));
      r.skip(1);  // LZW minimum code size
      if (!r.ok() || !SkipGifSubBlocks(r)) return false;
      w = std::max(w, left + fw);
      h = std::max(h, top + fh);
      *firstFrameEnd = r.pos();
      break;
    } else {
      return false;  // trailer before any frame, or garbage
    }
  }
  info->format = ImageFormat::gif;
  info->width = static_cast<int>(w);
  info->height = static_cast<int>(h);
  return WithinCap(w, h);
}

bool IsRestartMarker(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The scans from `pos` on (after the frame header): segments walked by their lengths, the
// entropy-coded data after each start of scan skipped to the next marker. Stops at the end of
// the image, at the end of the bytes, or once more than `limit` scans have been seen; one pass
// over the bytes whatever they hold.
int CountJpegScans(std::span<const uint8_t> b, size_t pos, int limit) {
  int scans = 0;
  size_t i = pos;
  while (i + 1 < b.size() && scans <= limit) {
    const uint8_t marker = b[i + 1];
    // Bytes between segments that are not a marker, and fill bytes, are passed over as a
    // decoder passes over them.
    if (b[i] != 0xFF || marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || IsRestartMarker(marker)) {
      i += 2;
      continue;
    }
    if (marker == 0xD9 || i + 4 > b.size()) break;  // the end of the image
    const size_t length = size_t{b[i + 2]} << 8 | b[i + 3];
    if (length < 2) break;
    i += 2 + length;
    if (marker != 0xDA) continue;
    ++scans;
    // Entropy-coded data: 0xFF 0x00 is a data byte and restart markers belong to the scan.
    while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00 && b[i + 1] != 0xFF && !IsRestartMarker(b[i + 1])))
      ++i;
  }
  return scans;
}

bool JpegInfo(std::span<const uint8_t> b, ImageInfo* info) {
  ByteReader r(b);
  r.skip(2);
  for (;;) {
    uint8_t ff = r.u8();
    if (!r.ok() || ff != 0xFF) return false;
    uint8_t marker = r.u8();
    while (r.ok() && marker == 0xFF) marker = r.u8();  // fill bytes
    if (!r.ok()) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;    // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame header first
    const size_t segment = r.pos();
    uint16_t length = r.u16(true);
    if (!r.ok() || length < 2) return false;
    bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      r.skip(1);  // precision
      int64_t h = r.u16(true), w = r.u16(true);
      if (!r.ok()) return false;
      info->format = ImageFormat::jpeg;
      info->width = static_cast<int>(w);
      info->height = static_cast<int>(h);
      // A file cut short lacks its end-of-image marker; libjpeg would fill the rest with grey.
      bool ended = false;
      for (size_t i = b.size(); i >= r.pos() + 2 && !ended; --i) ended = b[i - 2] == 0xFF && b[i - 1] == 0xD9;
      if (!ended || !WithinCap(w, h)) return false;  // a height of 0 (given later by a DNL marker) is refused
      const int scans = CountJpegScans(b, segment + length, kMaxJpegScans);
      if (scans > kMaxJpegScans) return false;
      // A progressive picture is decoded scan by scan over the whole image.
      const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      return !progressive || w * h * scans <= kMaxJpegPixelScans;
    }
    if (!r.skip(length - 2u)) return false;
  }
}

// Copies a gdk-pixbuf into Cairo's premultiplied pixels.
std::shared_ptr<gdi::BitmapData> FromPixbuf(GdkPixbuf* pixbuf, int width, int height) {
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    return nullptr;
  int pw = gdk_pixbuf_get_width(pixbuf), ph = gdk_pixbuf_get_height(pixbuf);
  if (pw != width || ph != height) return nullptr;
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (channels != (alpha ? 4 : 3)) return nullptr;
  auto out = gdi::NewBitmapData(pw, ph, alpha ? 32 : 24);
  if (!out) return nullptr;
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  CBitmapPixels px(out->surface);
  for (int y = 0; y < ph; ++y) {
    const guchar* s = src + static_cast<ptrdiff_t>(y) * srcStride;
    uint32_t* d = px.Row(y);
    for (int x = 0; x < pw; ++x, s += channels) {
      uint32_t a = alpha ? s[3] : 255;
      uint32_t r = (s[0] * a + 127) / 255, g = (s[1] * a + 127) / 255, bl = (s[2] * a + 127) / 255;
      d[x] = (a << 24) | (r << 16) | (g << 8) | bl;
    }
  }
  return out;
}

std::mutex& ResourceMutex() {
  static std::mutex m;
  return m;
}
CString& ResourceFolderOverride() {
  static CString folder;
  return folder;
}

std::shared_ptr<gdi::BitmapData> ReadPngBitmap(std::span<const uint8_t> bytes, bool keepOneBit);

}  // namespace

bool ReadImageInfo(std::span<const uint8_t> bytes, ImageInfo* info) {
  *info = ImageInfo{};
  size_t frameEnd = 0;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return PngInfo(bytes, info);
  if (StartsWith(bytes, "BM", 2)) return BmpInfo(bytes, info);
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return GifInfo(bytes, info, &frameEnd);
  if (StartsWith(bytes, "\xFF\xD8", 2)) return JpegInfo(bytes, info);
  return false;
}

std::shared_ptr<gdi::BitmapData> DecodeImage(std::span<const uint8_t> bytes) {
  // PNG through libpng, which refuses a file cut short or with a damaged chunk.
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return ReadPngBitmap(bytes, false);
  ImageInfo info;
  size_t frameEnd = bytes.size();
  bool known = StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6) ? GifInfo(bytes, &info, &frameEnd)
                                                                                : ReadImageInfo(bytes, &info);
  if (!known) return nullptr;
  const char* type = info.format == ImageFormat::png   ? "png"
                     : info.format == ImageFormat::bmp ? "bmp"
                     : info.format == ImageFormat::gif ? "gif"
                                                       : "jpeg";
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, nullptr);
  if (!loader) return nullptr;
  std::shared_ptr<gdi::BitmapData> result;
  bool ok;
  if (info.format == ImageFormat::gif) {
    // One frame, then the trailer: later frames are never decoded.
    static const guchar trailer = 0x3B;
    ok = gdk_pixbuf_loader_write(loader, bytes.data(), frameEnd, nullptr) &&
         gdk_pixbuf_loader_write(loader, &trailer, 1, nullptr);
  } else {
    ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
  }
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) result = FromPixbuf(pixbuf, info.width, info.height);
  g_object_unref(loader);
  return result;
}

std::shared_ptr<gdi::BitmapData> LoadImageFile(const CString& path) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path.c_str(), bytes, kMaxImageFileBytes) != ReadFileResult::ok) return nullptr;
  return DecodeImage(bytes);
}

// ---- Resources

void SetResourceFolder(const CString& folder) {
  std::lock_guard<std::mutex> lock(ResourceMutex());
  ResourceFolderOverride() = folder;
}

CString ResourceFolder() {
  {
    std::lock_guard<std::mutex> lock(ResourceMutex());
    if (!ResourceFolderOverride().IsEmpty()) return ResourceFolderOverride();
  }
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return CString(u"resources");
  std::string dir(exe, static_cast<size_t>(n));
  dir = dir.substr(0, dir.rfind('/'));
  return CString(Utf8ToUtf16(dir + "/resources"));
}

std::shared_ptr<gdi::BitmapData> LoadResourceBitmap(int id) {
  if (id <= 0) return nullptr;
  CString path = ResourceFolder() + u"/bitmaps/" + CString(Utf8ToUtf16(std::to_string(id))) + u".png";
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path.c_str(), bytes, kMaxImageFileBytes) != ReadFileResult::ok) return nullptr;
  return ReadPng(bytes);
}

std::shared_ptr<gdi::BitmapData> ReadPng(std::span<const uint8_t> bytes) { return ReadPngBitmap(bytes, true); }

namespace {

std::shared_ptr<gdi::BitmapData> ReadPngBitmap(std::span<const uint8_t> bytes, bool keepOneBit) {
  ImageInfo info;
  if (!ReadImageInfo(bytes, &info) || info.format != ImageFormat::png) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (static_cast<int64_t>(image.width) != info.width || static_cast<int64_t>(image.height) != info.height) {
    png_image_free(&image);
    return nullptr;
  }
  bool alpha = info.pngColorType == 4 || info.pngColorType == 6 || (image.format & PNG_FORMAT_FLAG_ALPHA);
  bool mono = keepOneBit && info.pngBitDepth == 1 && (info.pngColorType == 0 || info.pngColorType == 3);
  int bits = mono ? 1 : alpha ? 32 : 24;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  auto out = gdi::NewBitmapData(static_cast<int>(image.width), static_cast<int>(image.height), bits);
  if (!out) return nullptr;
  CBitmapPixels px(out->surface);
  for (int y = 0; y < px.height(); ++y) {
    const uint8_t* s = buffer.data() + static_cast<size_t>(y) * image.width * 4;
    uint32_t* d = px.Row(y);
    for (int x = 0; x < px.width(); ++x, s += 4) {
      uint32_t b = s[0], g = s[1], r = s[2], a = s[3];
      if (mono) {
        d[x] = gdi::IsLightColor(RGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)))
                   ? 0xFFFFFFFF
                   : 0xFF000000;
      } else if (bits == 32) {
        d[x] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) | ((b * a + 127) / 255);
      } else {
        d[x] = 0xFF000000 | (r << 16) | (g << 8) | b;
      }
    }
  }
  return out;
}

// ---- PNG writing

struct PngBuffer {
  uint8_t* data = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  bool failed = false;
};

void PngWrite(png_structp png, png_bytep bytes, png_size_t length) {
  auto* b = static_cast<PngBuffer*>(png_get_io_ptr(png));
  if (b->failed) return;
  if (b->size + length > b->capacity) {
    size_t cap = std::max(b->capacity * 2, b->size + length + 4096);
    auto* grown = static_cast<uint8_t*>(std::realloc(b->data, cap));
    if (!grown) {
      b->failed = true;
      return;
    }
    b->data = grown;
    b->capacity = cap;
  }
  std::memcpy(b->data + b->size, bytes, length);
  b->size += length;
}

void PngFlush(png_structp) {}

// 1-bit grey rows through libpng's classic interface; no C++ object lives across its jumps.
bool EncodeMonoPng(const uint8_t* packed, size_t rowBytes, int width, int height, PngBuffer* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(packed + static_cast<size_t>(y) * rowBytes));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return !out->failed;
}

}  // namespace

bool EncodePng(cairo_surface_t* surface, int bitsPixel, std::vector<uint8_t>* out) {
  out->clear();
  CBitmapPixels px(surface);
  if (!px.ok()) return false;
  int w = px.width(), h = px.height();
  if (bitsPixel == 1) {
    size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
    std::vector<uint8_t> packed(rowBytes * h, 0);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = px.Row(y);
      for (int x = 0; x < w; ++x)
        if (gdi::IsLightColor(gdi::PixelToColor(row[x]))) packed[y * rowBytes + x / 8] |= 0x80 >> (x % 8);
    }
    PngBuffer buffer;
    bool ok = EncodeMonoPng(packed.data(), rowBytes, w, h, &buffer);
    if (ok) out->assign(buffer.data, buffer.data + buffer.size);
    std::free(buffer.data);
    return ok;
  }
  bool alpha = px.hasAlpha();
  int channels = alpha ? 4 : 3;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px.Row(y);
    uint8_t* d = rows.data() + static_cast<size_t>(y) * w * channels;
    for (int x = 0; x < w; ++x, d += channels) {
      uint32_t p = row[x];
      uint32_t a = alpha ? p >> 24 : 255;
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (alpha && a != 0 && a != 255) {
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
      }
      d[0] = static_cast<uint8_t>(r);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(b);
      if (alpha) d[3] = static_cast<uint8_t>(a);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rows.data(), 0, nullptr)) return false;
  out->resize(size);
  if (!png_image_write_to_memory(&image, out->data(), &size, 0, rows.data(), 0, nullptr)) {
    out->clear();
    return false;
  }
  out->resize(size);
  return true;
}

bool WritePng(cairo_surface_t* surface, const CString& path, int bitsPixel) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(surface, bitsPixel, &bytes)) return false;
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool WritePng(const CBitmap& bitmap, const CString& path) {
  if (bitmap.IsEmpty()) return false;
  return WritePng(bitmap.Surface(), path, bitmap.BitsPixel());
}

}  // namespace ost
