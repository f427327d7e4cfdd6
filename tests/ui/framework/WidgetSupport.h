// Helpers of the widget tests: a root whose children a test builds, a record of the events the
// widgets fire, strips of solid-coloured images written as resource bitmaps, and the golden
// comparison of a screen.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/framework/ScreenElements.h"
#include "tests/support/screen/fixture/ScreenGolden.h"

namespace ost::test {

// Tests of widgets outside a screen: a root master with its managers (fonts, bitmaps) for the
// test, unless the program has one.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CGRootMaster::GetInstance()) return;
    master_ = std::make_unique<CGRootMaster>();
    master_->CreateManagers();
  }
  std::unique_ptr<CGRootMaster> master_;
};

// A light-grey root that lays itself out on paper at the print scale: its print rectangle and
// its children's are the screen ones times the scale.
class PrintableRoot : public LoggingRoot {
 public:
  using LoggingRoot::LoggingRoot;
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int scale) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * scale, GetHeight() * scale));
    CGPrimitive::ScalePrintLayout(scale);
  }
};

// A printable root whose children the given function makes.
class BuiltRoot : public PrintableRoot {
 public:
  BuiltRoot(CGCore* parent, std::function<void(CGRoot*)> build) : PrintableRoot(parent), build_(std::move(build)) {}
  void Build() override {
    if (build_) build_(this);
  }

 private:
  std::function<void(CGRoot*)> build_;
};

// The events fired on the elements it watches, in order: "name code".
class EventRecord {
 public:
  void Watch(CGPrimitive* element, const std::string& name, std::initializer_list<int> codes) {
    names_.push_back({element, name});
    for (int code : codes) {
      EventRecord* self = this;
      element->AddEventHandler(code, &EventRecord::Handler, sizeof self, &self);
    }
  }
  std::vector<std::string> events;
  void Clear() { events.clear(); }

 private:
  static void Handler(CGPrimitive* element, int code, void* data) {
    EventRecord* self = *static_cast<EventRecord**>(data);
    std::string name = "?";
    for (auto& [e, n] : self->names_) {
      if (e == element) name = n;
    }
    self->events.push_back(name + " " + std::to_string(code));
  }
  std::vector<std::pair<CGPrimitive*, std::string>> names_;
};

// A resource folder of its own for the time of a test: bitmaps/<id>.png.
class ResourceBitmaps {
 public:
  ResourceBitmaps() : dir_("widget_bitmaps"), previous_(ResourceFolder()) {
    SetResourceFolder(CString(Utf8ToUtf16(dir_.path())));
    std::filesystem::create_directories(dir_.path() + "/bitmaps");
  }
  ~ResourceBitmaps() { SetResourceFolder(previous_); }
  // A strip of images of w x h, image i filled with colours[i]; with `frame`, a 1-pixel black
  // frame around each image.
  bool AddStrip(int id, int w, int h, const std::vector<COLORREF>& colours, bool frame = false) {
    CBitmap strip;
    if (!strip.CreateDIBSection(w * static_cast<int>(colours.size()), h, 24)) return false;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&strip);
    for (size_t i = 0; i < colours.size(); ++i) {
      const int x = static_cast<int>(i) * w;
      if (frame) dc.FillSolidRect(RECT{x, 0, x + w, h}, RGB(0, 0, 0));
      dc.FillSolidRect(frame ? RECT{x + 1, 1, x + w - 1, h - 1} : RECT{x, 0, x + w, h}, colours[i]);
    }
    dc.SelectObject(old);
    return WritePng(strip, CString(Utf8ToUtf16(dir_.path() + "/bitmaps/" + std::to_string(id) + ".png")));
  }

 private:
  TempFolder dir_;
  CString previous_;
};

// The bytes of what the screen shows, for comparing two moments bit for bit.
inline std::vector<unsigned char> ShownPixels(const TestScreen& screen) {
  cairo_surface_t* s = screen.Capture();
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> bytes(data, data + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
  cairo_surface_destroy(s);
  return bytes;
}

// Compares what the screen shows with the reviewed golden image
// tests/ui/framework/golden/<name>.png (OST_WRITE_GOLDEN=1 writes it instead); text may differ
// in a few edge pixels.
inline void ExpectScreenGolden(const TestScreen& screen, const std::string& name, long tolerance = 40) {
  ExpectScreenGoldenIn("tests/ui/framework/golden", screen, name, tolerance);
}

// The printed page of the screen at 600 dpi as pdftoppm renders it at `dpi`, compared with its
// reviewed golden image in the same way.
inline void ExpectPrintedGolden(TestScreen& screen, const std::string& name, int dpi = 60, long tolerance = 40) {
  TempFolder dir("widget_print");
  const std::string pdf = dir.path() + "/" + name + ".pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  const std::string png = dir.path() + "/" + name;
  RunCommand("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + png + "'");
  const std::string golden = SourceDir() + "/tests/ui/framework/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(png + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = DifferingPixels(golden, png + ".png", 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

}  // namespace ost::test
