// Writes seed pictures for the image decoders' fuzz target into the folder given: PNG (RGB,
// 1-bit, with alpha), BMP, GIF (one frame and an animation) and JPEG (baseline and progressive),
// made by the builders.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/screen/ImageBuilders.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const fs::path out = argv[1];
  auto pixel = [](int x, int y) { return ost::RGB(static_cast<uint8_t>(x * 17), static_cast<uint8_t>(y * 23), 90); };
  Write(out / "rgb.png", ost::test::PngImage(7, 5, pixel));
  Write(out / "mono.png", ost::test::PngImage(
                              9, 3, [](int x, int y) { return (x + y) % 2 ? ost::RGB(255, 255, 255) : 0; }, 1));
  Write(out / "picture.bmp", ost::test::BmpImage(6, 4, pixel));
  std::vector<ost::COLORREF> palette{0, ost::RGB(255, 0, 0), ost::RGB(0, 255, 0), ost::RGB(255, 255, 255)};
  Write(out / "still.gif", ost::test::GifImage(5, 4, palette, [](int x, int y) { return (x * y) % 4; }));
  Write(out / "animation.gif", ost::test::GifImage(
                                   4, 4, palette, [](int x, int) { return x % 4; }, 3));
  Write(out / "photo.jpg", ost::test::JpegImage(16, 8, pixel, 80));
  Write(out / "progressive.jpg", ost::test::ProgressiveJpegImage(16, 8, pixel));
  return 0;
}
