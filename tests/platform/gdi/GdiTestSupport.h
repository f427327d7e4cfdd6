// Helpers of the drawing tests: a memory context over a white 24-bit bitmap, PNG files read
// back by an independent reader (Python's PIL), and golden images compared by ImageMagick.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost::test {

// A memory context drawing on a width x height bitmap filled with `background`.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255), int bits = 24) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(width, height, bits);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(RECT{0, 0, width, height}, background);
    dc.SetBkColor(RGB(255, 255, 255));
  }
  ~Canvas() { dc.SelectObject(old); }
  COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
  // Raw surface pixels, top byte included.
  std::vector<uint32_t> Raw() const {
    std::vector<uint32_t> out;
    CBitmapPixels px(bitmap.Surface());
    for (int y = 0; y < px.height(); ++y) out.insert(out.end(), px.Row(y), px.Row(y) + px.width());
    return out;
  }
  // "#" where the pixel has `ink`, "." elsewhere, one string per row: a picture of a region.
  std::vector<std::string> Map(COLORREF ink, RECT r) const {
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
      std::string row;
      for (int x = r.left; x < r.right; ++x) row += At(x, y) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // Selects a font made from the record; the canvas keeps it.
  void UseFont(const LOGFONTW& lf) {
    fonts.emplace_back();
    fonts.back().CreateFontIndirect(&lf);
    dc.SelectObject(&fonts.back());
  }

  std::deque<CFont> fonts;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

// The folder the test program started in, as an absolute path, taken before main runs.
inline const std::string kStartFolder = [] {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string(".") : here.string();
}();

// The source tree the tests read their fixtures and goldens from: OST_TEST_SOURCE_DIR (CTest sets
// it), else the folder the test program started in, so that a test that changes the working
// folder still finds them.
inline std::string SourceDir() {
  if (const char* s = std::getenv("OST_TEST_SOURCE_DIR")) return s;
  return kStartFolder;
}

inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  if (status) *status = rc;
  return out;
}

// The pixels of a PNG as Python's PIL reads them: "r,g,b" per pixel of the listed points.
inline std::map<std::pair<int, int>, std::string> PilPixels(const std::string& png,
                                                            const std::vector<std::pair<int, int>>& points) {
  std::string list;
  for (auto [x, y] : points) list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
  std::string script = "from PIL import Image; im = Image.open('" + png +
                       "').convert('RGB')\n"
                       "for p in [" +
                       list + "]:\n    print('%d %d %d,%d,%d' % ((p[0], p[1]) + im.getpixel(p)))\n";
  std::string path = png + ".py";
  std::ofstream(path) << script;
  std::istringstream out(RunCommand("/usr/bin/python3 " + path + " 2>&1"));
  std::map<std::pair<int, int>, std::string> result;
  int x, y;
  std::string rgb;
  while (out >> x >> y >> rgb) result[{x, y}] = rgb;
  return result;
}

// The number of pixels that differ by more than `fuzzPercent` of the colour range (ImageMagick
// "compare -metric AE"), -1 when it cannot run.
inline long DifferingPixels(const std::string& a, const std::string& b, int fuzzPercent = 0) {
  int status = 0;
  std::string out = RunCommand(
      "compare -metric AE -fuzz " + std::to_string(fuzzPercent) + "% '" + a + "' '" + b + "' null: 2>&1", &status);
  char* end = nullptr;
  double v = std::strtod(out.c_str(), &end);
  if (end == out.c_str()) return -1;
  return static_cast<long>(v);
}

// Compares a drawing with its reviewed golden image <folder>/<name>.png (the folder relative to
// the source tree). With OST_WRITE_GOLDEN set, writes the golden image instead (to be looked at
// before it is committed).
inline void ExpectGoldenIn(const std::string& folder, const CBitmap& bitmap, const std::string& name, long tolerance,
                           int fuzzPercent, const TempFolder& dir) {
  std::string golden = SourceDir() + "/" + folder + "/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    ASSERT_TRUE(WritePng(bitmap, CString(Utf8ToUtf16(golden))));
    return;
  }
  std::string actual = dir.path() + "/" + name + ".png";
  ASSERT_TRUE(WritePng(bitmap, CString(Utf8ToUtf16(actual))));
  long differing = DifferingPixels(golden, actual, fuzzPercent);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

// The golden images of the drawing tests: tests/platform/gdi/golden/<name>.png.
inline void ExpectGolden(const CBitmap& bitmap, const std::string& name, long tolerance, int fuzzPercent,
                         const TempFolder& dir) {
  ExpectGoldenIn("tests/platform/gdi/golden", bitmap, name, tolerance, fuzzPercent, dir);
}

}  // namespace ost::test
