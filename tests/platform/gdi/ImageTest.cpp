// Images: header dimensions before decoding and the pixel cap, the four picture formats,
// resource bitmaps at their declared depth, and PNG writing read back by PIL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/ByteView.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PixelFormat.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/ImageBuilders.h"

namespace ost {
namespace {

COLORREF Gradient(int x, int y) { return RGB(x * 40, y * 50, 100 + x * 10); }

COLORREF PixelOf(const std::shared_ptr<gdi::BitmapData>& b, int x, int y) {
  CBitmapPixels px(b->surface);
  return gdi::PixelToColor(px.Row(y)[x]);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG whose header declares the given size, with no image data after it.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  ByteWriter b(true);
  b.bytes("\x89PNG\r\n\x1a\n", 8).u32(13).bytes("IHDR", 4).u32(w).u32(h).u8(8).u8(2).u8(0).u8(0).u8(0).u32(0);
  return b.take();
}

TEST(ImageInfo, DimensionsComeFromTheHeaderAndTheCapRefusesLargeImages) {
  auto bmp = test::BmpImage(5, 3, Gradient);
  auto gif = test::GifImage(7, 2, {RGB(0, 0, 0), RGB(255, 0, 0)}, [](int x, int) { return x % 2; });
  auto jpeg = test::JpegImage(9, 4, Gradient);
  auto png = test::PngImage(6, 8, Gradient);
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    ImageFormat format;
    int w, h;
  } cases[] = {
      {bmp, true, ImageFormat::bmp, 5, 3},
      {gif, true, ImageFormat::gif, 7, 2},
      {jpeg, true, ImageFormat::jpeg, 9, 4},
      {png, true, ImageFormat::png, 6, 8},
      {PngHeader(32767, 1024), true, ImageFormat::png, 32767, 1024},   // exactly 32 Mi pixels
      {PngHeader(32767, 1025), false, ImageFormat::png, 32767, 1025},  // one row more
      {PngHeader(40000, 10), false, ImageFormat::png, 40000, 10},      // wider than a surface
      {PngHeader(0, 10), false, ImageFormat::png, 0, 10},
      {std::vector<uint8_t>(png.begin(), png.begin() + 20), false, ImageFormat::unknown, 0, 0},  // cut short
      {{'I', 'I', '*', 0, 8, 0, 0, 0}, false, ImageFormat::unknown, 0, 0},                       // TIFF: not ours
      {{}, false, ImageFormat::unknown, 0, 0},
  };
  for (const auto& c : cases) {
    ImageInfo info;
    EXPECT_EQ(ReadImageInfo(c.bytes, &info), c.ok) << c.w << "x" << c.h;
    if (c.format == ImageFormat::png && c.bytes.size() > 24) {
      EXPECT_EQ(info.width, c.w);
      EXPECT_EQ(info.height, c.h);
    }
    if (c.ok) {
      EXPECT_EQ(info.format, c.format);
      EXPECT_EQ(info.width, c.w);
      EXPECT_EQ(info.height, c.h);
    }
  }
  // A JPEG whose frame header leaves the height to a later marker is refused.
  auto noHeight = jpeg;
  for (size_t i = 0; i + 9 < noHeight.size(); ++i)
    if (noHeight[i] == 0xFF && noHeight[i + 1] == 0xC0) {
      noHeight[i + 5] = 0;
      noHeight[i + 6] = 0;
      break;
    }
  ImageInfo info;
  EXPECT_FALSE(ReadImageInfo(noHeight, &info));
  // A GIF's first frame may reach past its logical screen: the larger extent counts.
  auto wide = test::GifImage(4, 4, {0, RGB(255, 255, 255)}, [](int, int) { return 0; });
  wide[6] = 2;  // screen width 2
  ASSERT_TRUE(ReadImageInfo(wide, &info));
  EXPECT_EQ(info.width, 4);
}

TEST(Decode, EachFormatGivesItsPixels) {
  auto check = [](const std::vector<uint8_t>& bytes, int w, int h, int tolerance, const char* what,
                  COLORREF (*pixel)(int, int) = Gradient) {
    auto b = DecodeImage(bytes);
    ASSERT_TRUE(b) << what;
    EXPECT_EQ(b->Width(), w) << what;
    EXPECT_EQ(b->Height(), h) << what;
    EXPECT_EQ(b->bitsPixel, 24) << what;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF got = PixelOf(b, x, y), want = pixel(x, y);
        EXPECT_NEAR(GetRValue(got), GetRValue(want), tolerance) << what << " " << x << "," << y;
        EXPECT_NEAR(GetGValue(got), GetGValue(want), tolerance) << what << " " << x << "," << y;
        EXPECT_NEAR(GetBValue(got), GetBValue(want), tolerance) << what << " " << x << "," << y;
      }
  };
  check(test::BmpImage(5, 3, Gradient), 5, 3, 0, "bmp");
  check(test::PngImage(6, 4, Gradient), 6, 4, 0, "png");
  // JPEG is lossy: a smooth picture comes back within a few levels.
  auto smooth = [](int x, int y) { return RGB(60 + x * 4, 80 + y * 4, 120); };
  check(test::JpegImage(16, 16, smooth, 100), 16, 16, 8, "jpeg", smooth);
  // GIF: the first frame of an animation, colours from the palette.
  std::vector<COLORREF> palette{RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 255, 0), RGB(255, 255, 255)};
  auto gif = test::GifImage(
      5, 3, palette, [](int x, int y) { return (x + y) % 4; }, 3);
  auto b = DecodeImage(gif);
  ASSERT_TRUE(b);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(b, x, y), palette[(x + y) % 4]) << x << "," << y;
}

// Start-of-scan markers counted the plain way: an 0xFF in entropy-coded data is always followed
// by 0x00 or a restart marker, and the builder's other segments hold no 0xFF 0xDA.
int StartOfScanMarkers(const std::vector<uint8_t>& bytes) {
  int n = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) n += bytes[i] == 0xFF && bytes[i + 1] == 0xDA;
  return n;
}

TEST(Decode, ProgressiveJpegsOfTooManyScansAreRefusedAsDamaged) {
  auto smooth = [](int x, int y) { return RGB(60 + x * 2, 80 + y * 2, 120); };
  const struct Case {
    int scans;
    bool accepted;
  } cases[] = {
      {test::kProgressiveJpegScans, true},
      {kMaxJpegScans, true},
      {kMaxJpegScans + 1, false},
      {1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scans) + " scans");
    const auto bytes = test::ProgressiveJpegImage(48, 32, smooth, c.scans - test::kProgressiveJpegScans);
    ASSERT_EQ(StartOfScanMarkers(bytes), c.scans);
    ImageInfo info;
    EXPECT_EQ(ReadImageInfo(bytes, &info), c.accepted);
    const auto decoded = DecodeImage(bytes);
    EXPECT_EQ(decoded != nullptr, c.accepted);
    if (decoded && c.scans == test::kProgressiveJpegScans) {
      EXPECT_EQ(decoded->Width(), 48);
      EXPECT_EQ(decoded->Height(), 32);
      for (int y = 0; y < 32; y += 7)
        for (int x = 0; x < 48; x += 7) {
          const COLORREF got = PixelOf(decoded, x, y), want = smooth(x, y);
          EXPECT_NEAR(GetRValue(got), GetRValue(want), 8) << x << "," << y;
          EXPECT_NEAR(GetGValue(got), GetGValue(want), 8) << x << "," << y;
          EXPECT_NEAR(GetBValue(got), GetBValue(want), 8) << x << "," << y;
        }
    }
  }
}

// A JPEG whose frame header claims another size (nothing else changed).
std::vector<uint8_t> ClaimJpegSize(std::vector<uint8_t> jpeg, int width, int height) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || (jpeg[i + 1] != 0xC0 && jpeg[i + 1] != 0xC2)) continue;
    jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<uint8_t>(height);
    jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<uint8_t>(width);
    break;
  }
  return jpeg;
}

// Each scan of a progressive picture is a pass over all its pixels: pixels times scans are
// bounded (kMaxJpegPixelScans), read from the header before any decode; a baseline picture is
// one pass whatever its size.
TEST(Decode, ProgressiveJpegsOfTooManyPixelScansAreRefusedAsDamaged) {
  auto smooth = [](int x, int y) { return RGB(60 + x * 2, 80 + y * 2, 120); };
  const struct Case {
    bool progressive;
    int scans, width, height;
    bool accepted;
  } cases[] = {
      {true, test::kProgressiveJpegScans, 5000, 5000, true},   // 250 M pixel scans
      {true, test::kProgressiveJpegScans, 8192, 4096, false},  // 336 M
      {true, kMaxJpegScans, 2048, 2048, true},                 // exactly the bound
      {true, kMaxJpegScans, 2048, 2049, false},
      {true, kMaxJpegScans, 8192, 4096, false},                // the shape of a finding: 3.3 s to decode
      {false, 1, 8192, 4096, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scans) + " scans at " + std::to_string(c.width) + " x " + std::to_string(c.height));
    const auto small = c.progressive ? test::ProgressiveJpegImage(48, 32, smooth, c.scans - test::kProgressiveJpegScans)
                                     : test::JpegImage(48, 32, smooth);
    ImageInfo info;
    EXPECT_EQ(ReadImageInfo(ClaimJpegSize(small, c.width, c.height), &info), c.accepted);
    EXPECT_EQ(info.width, c.width);
  }
}

TEST(Decode, DamagedAndOversizedImagesGiveNull) {
  auto png = test::PngImage(16, 16, Gradient);
  auto bmp = test::BmpImage(16, 16, Gradient);
  auto jpeg = test::JpegImage(16, 16, Gradient);
  std::vector<std::vector<uint8_t>> bad{
      PngHeader(30000, 30000),                                    // beyond the cap: never decoded
      PngHeader(100, 100),                                        // header only
      std::vector<uint8_t>(png.begin(), png.end() - 30),          // cut short
      std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60),        // pixel rows missing
      std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40),        // cut short
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B},  // no frame
      {},
  };
  auto flipped = png;
  flipped[40] ^= 0xFF;  // inside the compressed data: the CRC fails
  bad.push_back(flipped);
  auto colours = bmp;  // a colour table of 3 billion entries announced in a small file
  colours[46] = 0x00, colours[47] = 0xB9, colours[48] = 0xB6, colours[49] = 0xB9;
  bad.push_back(colours);
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(DecodeImage(bad[i]), nullptr) << i;
  EXPECT_EQ(LoadImageFile(u"/nonexistent/picture.png"), nullptr);
  auto image = gdiplus::Image::FromBytes(bad[0]);
  EXPECT_EQ(image->GetWidth(), 0u);
  EXPECT_EQ(image->GetLastStatus(), gdiplus::GenericError);
}

TEST(ResourceBitmaps, KeepTheDepthTheFileDeclares) {
  test::TempFolder dir("gdi_resources");
  std::filesystem::create_directories(dir.path() + "/bitmaps");
  auto checker = [](int x, int y) { return (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); };
  WriteFile(dir.path() + "/bitmaps/101.png", test::PngImage(9, 5, checker, 1));
  WriteFile(dir.path() + "/bitmaps/102.png", test::PngImage(9, 5, Gradient, 24));
  // An RGBA file and a 1-bit one made by PIL, independently of our writer.
  std::string script = dir.path() + "/make.py";
  std::ofstream(script) << "from PIL import Image\n"
                           "im = Image.new('RGBA', (4, 3), (10, 20, 30, 128)); im.save('"
                        << dir.path()
                        << "/bitmaps/103.png')\n"
                           "m = Image.new('1', (3, 2), 0); m.putpixel((1, 0), 1); m.save('"
                        << dir.path() << "/bitmaps/104.png')\n";
  test::RunCommand("/usr/bin/python3 " + script);
  WriteFile(dir.path() + "/bitmaps/105.png", {1, 2, 3});
  SetResourceFolder(CString(Utf8ToUtf16(dir.path())));
  struct Case {
    unsigned id;
    bool loads;
    int bits, w, h;
  } cases[] = {{101, true, 1, 9, 5},  {102, true, 24, 9, 5}, {103, true, 32, 4, 3}, {104, true, 1, 3, 2},
               {105, false, 0, 0, 0}, {106, false, 0, 0, 0}, {0, false, 0, 0, 0}};
  for (const auto& c : cases) {
    CBitmap b;
    EXPECT_EQ(b.LoadBitmap(c.id), c.loads) << c.id;
    if (!c.loads) {
      EXPECT_TRUE(b.IsEmpty());
      continue;
    }
    BITMAP bm;
    b.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, c.bits) << c.id;
    EXPECT_EQ(bm.bmWidth, c.w) << c.id;
    EXPECT_EQ(bm.bmHeight, c.h) << c.id;
  }
  CBitmap mono, pil, rgba;
  mono.LoadBitmap(101);
  pil.LoadBitmap(104);
  rgba.LoadBitmap(103);
  EXPECT_EQ(PixelOf(mono.Data(), 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(mono.Data(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(pil.Data(), 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(pil.Data(), 0, 1), RGB(0, 0, 0));
  CBitmapPixels px(rgba.Surface());
  EXPECT_EQ(px.Row(0)[0] >> 24, 128u);  // premultiplied, as Cairo draws it
  SetResourceFolder(u"");
}

TEST(PngWriting, PilReadsWhatWeWrite) {
  test::TempFolder dir("gdi_png");
  struct Case {
    int bits;
    const char* mode;
  } cases[] = {{24, "RGB"}, {32, "RGBA"}, {1, "1"}};
  for (const auto& c : cases) {
    CBitmap b;
    ASSERT_TRUE(b.CreateDIBSection(3, 2, c.bits));
    {
      CBitmapPixels px(b.Surface());
      px.Row(0)[0] = 0xFFFF0000;  // opaque red
      px.Row(0)[1] = 0x80400000;  // half-transparent red, premultiplied
      px.Row(1)[2] = 0xFFFFFFFF;
    }
    std::string path = dir.path() + "/out" + std::to_string(c.bits) + ".png";
    ASSERT_TRUE(WritePng(b, CString(Utf8ToUtf16(path))));
    std::string py = dir.path() + "/read.py";
    std::ofstream(py)
        << "from PIL import Image\nim = Image.open('" << path
        << "')\n"
           "print(im.mode, im.size[0], im.size[1], im.getpixel((0, 0)), im.getpixel((1, 0)), im.getpixel((2, 1)))\n";
    std::string out = test::RunCommand("/usr/bin/python3 " + py + " 2>&1");
    std::string want = c.bits == 24   ? "RGB 3 2 (255, 0, 0) (64, 0, 0) (255, 255, 255)\n"
                       : c.bits == 32 ? "RGBA 3 2 (255, 0, 0, 255) (128, 0, 0, 128) (255, 255, 255, 255)\n"
                                      : "1 3 2 0 0 255\n";
    EXPECT_EQ(out, want) << c.bits;
  }
  EXPECT_FALSE(WritePng(CBitmap(), u"/tmp/never.png"));
}

}  // namespace
}  // namespace ost
