#include "tests/support/screen/ImageBuilders.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// After <cstdio>: libjpeg's header uses FILE and size_t without declaring them.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "foundation/ByteView.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PixelFormat.h"

namespace ost::test {

std::vector<uint8_t> BmpImage(int width, int height, const PixelFunction& pixel) {
  uint32_t stride = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
  uint32_t size = stride * static_cast<uint32_t>(height);
  ByteWriter w;
  w.u8('B').u8('M').u32(54 + size).u32(0).u32(54);
  w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0).u32(size).i32(2835).i32(2835).u32(0).u32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = pixel(x, y);
      w.u8(GetBValue(c)).u8(GetGValue(c)).u8(GetRValue(c));
    }
    w.zeros(stride - static_cast<uint32_t>(width) * 3);
  }
  return w.take();
}

namespace {

// LZW codes of 3 bits (minimum code size 2): a clear code before every second pixel keeps the
// table from growing, which any decoder accepts.
void GifFrameData(ByteWriter& w, int width, int height, const std::function<int(int, int)>& index, int shift) {
  const int clear = 4, end = 5, bits = 3;
  std::vector<uint8_t> packed;
  uint32_t acc = 0;
  int held = 0;
  auto emit = [&](int code) {
    acc |= static_cast<uint32_t>(code) << held;
    held += bits;
    while (held >= 8) {
      packed.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      held -= 8;
    }
  };
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (n++ % 2 == 0) emit(clear);
      emit((index(x, y) + shift) & 3);
    }
  emit(end);
  if (held > 0) packed.push_back(static_cast<uint8_t>(acc));
  w.u8(2);  // minimum code size
  for (size_t i = 0; i < packed.size(); i += 255) {
    size_t chunk = std::min<size_t>(255, packed.size() - i);
    w.u8(static_cast<uint8_t>(chunk));
    w.bytes(packed.data() + i, chunk);
  }
  w.u8(0);
}

}  // namespace

std::vector<uint8_t> GifImage(int width, int height, const std::vector<COLORREF>& palette,
                              const std::function<int(int, int)>& index, int frames) {
  ByteWriter w;
  w.bytes("GIF89a", 6).u16(static_cast<uint16_t>(width)).u16(static_cast<uint16_t>(height));
  w.u8(0x80 | 0x01);  // global table of 4 entries
  w.u8(0).u8(0);
  for (int i = 0; i < 4; ++i) {
    COLORREF c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    w.u8(GetRValue(c)).u8(GetGValue(c)).u8(GetBValue(c));
  }
  for (int f = 0; f < frames; ++f) {
    w.u8(0x21).u8(0xF9).u8(4).u8(0).u16(10).u8(0).u8(0);  // graphic control: 100 ms
    w.u8(0x2C).u16(0).u16(0).u16(static_cast<uint16_t>(width)).u16(static_cast<uint16_t>(height)).u8(0);
    GifFrameData(w, width, height, index, f);
  }
  w.u8(0x3B);
  return w.take();
}

std::vector<uint8_t> GifDeclaringSize(int width, int height) {
  const uint8_t w0 = static_cast<uint8_t>(width & 0xFF), w1 = static_cast<uint8_t>((width >> 8) & 0xFF);
  const uint8_t h0 = static_cast<uint8_t>(height & 0xFF), h1 = static_cast<uint8_t>((height >> 8) & 0xFF);
  return {
      'G', 'I', 'F', '8', '9', 'a', w0, w1, h0, h1,
      0x80, 0, 0,                                  // a global table of 2 colours
      0, 0, 0, 0xFF, 0xFF, 0xFF,                   // black, white
      0x2C, 0, 0, 0, 0, w0, w1, h0, h1, 0,         // one frame over the whole screen
      2, 1, 0x2C, 0,                               // code size 2; codes 4 (clear), 5 (end) in 3 bits
      0x3B,                                        // trailer
  };
}

std::vector<uint8_t> JpegImage(int width, int height, const PixelFunction& pixel, int quality) {
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guchar* data = gdk_pixbuf_get_pixels(pb);
  int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = pixel(x, y);
      guchar* p = data + y * stride + x * 3;
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  gchar* buffer = nullptr;
  gsize size = 0;
  std::string q = std::to_string(quality);
  std::vector<uint8_t> out;
  if (gdk_pixbuf_save_to_buffer(pb, &buffer, &size, "jpeg", nullptr, "quality", q.c_str(), nullptr))
    out.assign(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pb);
  return out;
}

std::vector<uint8_t> ProgressiveJpegImage(int width, int height, const PixelFunction& pixel, int extraScans) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixel(x, y);
      row[static_cast<size_t>(x) * 3] = GetRValue(c);
      row[static_cast<size_t>(x) * 3 + 1] = GetGValue(c);
      row[static_cast<size_t>(x) * 3 + 2] = GetBValue(c);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  if (extraScans <= 0 || out.size() < 4) return out;
  // The last scan runs from its start-of-scan marker to the end-of-image marker.
  size_t last = 0;
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == 0xFF && out[i + 1] == 0xDA) last = i;
  const std::vector<uint8_t> scan(out.begin() + static_cast<std::ptrdiff_t>(last), out.end() - 2);
  std::vector<uint8_t> many(out.begin(), out.end() - 2);
  for (int k = 0; k < extraScans; ++k) many.insert(many.end(), scan.begin(), scan.end());
  many.push_back(0xFF);
  many.push_back(0xD9);
  return many;
}

std::vector<uint8_t> PngImage(int width, int height, const PixelFunction& pixel, int bitsPixel) {
  auto bitmap = gdi::NewBitmapData(width, height, bitsPixel);
  {
    CBitmapPixels px(bitmap->surface);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) px.Row(y)[x] = gdi::ColorToPixel(pixel(x, y));
  }
  std::vector<uint8_t> out;
  EncodePng(bitmap->surface, bitsPixel, &out);
  return out;
}

}  // namespace ost::test
