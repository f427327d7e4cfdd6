// What the tests of the viewer's views share: the document application that records the errors
// it shows (ErrorRecordingApplication.h); the main frame on the headless host with the sample
// display file beside it, for the tests that open the sample and drive the frame's windows; and
// their checks (the frame's golden images, a print to the PDF printer, a preview's pixels).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "app/frame/MainFrame.h"
#include "app/documents/ViewerDoc.h"
#include "app/views/ViewerGraphView.h"
#include "app/views/ZrView.h"
#include "model/document/DataDoc.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/ErrorRecordingApplication.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost::test {

// The skins' placeholder art as the resource folder and the light skin applied; the folder
// comes back, and the skins are reset, at the scope's end.
class PlaceholderSkinScope {
 public:
  PlaceholderSkinScope() : previous_(ResourceFolder()) {
    SetResourceFolder(CString(Utf8ToUtf16(PlaceholderFolder())));
    CGResetWidgetSkins();
    CGApplyLightSkin();
  }
  ~PlaceholderSkinScope() {
    CGResetWidgetSkins();
    SetResourceFolder(previous_);
  }
  PlaceholderSkinScope(const PlaceholderSkinScope&) = delete;
  PlaceholderSkinScope& operator=(const PlaceholderSkinScope&) = delete;

 private:
  CString previous_;
};

// The print dialog's answer that prints to the PDF printer into `pdf`.
inline SPrintDialogAnswer PdfPrinterAnswer(const std::string& pdf) {
  SPrintDialogAnswer press;
  press.printer = kPdfPrinterName;
  press.outputFile = CString(Utf8ToUtf16(pdf));
  return press;
}

// A frame of 1200 x 720 on a host of 1280 x 800 with the placeholder tool-bar strips, the pinned
// fonts, the framework's English fonts and the sample display file written into a folder of the
// test's own. With `englishSkinned` the thread's locale is English (0x0409) from before the frame
// is made, and the skins' placeholder art is in force once it is made, until the test's end.
class SampleFrameTest : public ::testing::Test {
 protected:
  explicit SampleFrameTest(const std::string& folder, bool englishSkinned = false)
      : dir_(folder), englishSkinned_(englishSkinned) {}

  void SetUp() override {
    ASSERT_TRUE(UsePinnedFonts());
    // The graph screens draw in the framework's fonts: English ones, whatever ran before.
    CGSetBaseFontSizeForLocale(0x0409);
    CGSetDefaultFontFace(u"Arial");
    CGSetDefaultCharset(0);
    if (englishSkinned_) {
      previousLocale_ = GetThreadLocale();
      localeSet_ = true;
      SetThreadLocale(0x0409);
    }
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    ASSERT_TRUE(WriteFile(sample_.c_str(), BuildNktFile(SampleDisplayFile())));
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
    if (englishSkinned_) skins_.emplace();
  }
  void TearDown() override {
    skins_.reset();
    if (localeSet_) SetThreadLocale(previousLocale_);
  }

  // The view of the active child frame as a `View`; null when it is another kind.
  template <class View>
  View* ActiveView() {
    return dynamic_cast<View*>(frame_.Client().Child(size_t(frame_.Client().ActiveIndex())).view);
  }
  // The graph view of the first child frame; null when it is another kind.
  CViewerGraphView* FirstGraphView() { return dynamic_cast<CViewerGraphView*>(frame_.Client().Child(0).view); }
  // The data document of the first open document.
  CGDataDoc* FirstDataDoc() { return frame_.DataDocuments()[0]->GetDataDoc(); }

  // The frame's window against tests/app/golden/<name>.png, reviewed once: at most 40 pixels may
  // differ by more than 10%. OST_WRITE_GOLDEN writes the golden image instead.
  void ExpectFrameGolden(const std::string& name) {
    const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      ASSERT_TRUE(host_.WritePng(frame_.Window(), golden));
      return;
    }
    const std::string actual = dir_.path() + "/" + name + ".png";
    ASSERT_TRUE(host_.WritePng(frame_.Window(), actual));
    const long differing = DifferingPixels(golden, actual, 10);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from the golden image";
  }

  // Ctrl+P on the frame while the print dialog answers with the PDF printer into `pdf`.
  void PrintWithCtrlP(const std::string& pdf) {
    CScriptedPrintDialog dialog({PdfPrinterAnswer(pdf)});
    SetSystemPrintDialog(&dialog);
    host_.PressKeys({VK_CONTROL, 'P'});
    host_.PumpUntilIdle();
    SetSystemPrintDialog(nullptr);
  }

  ToolBarStripScope strips_;
  TempFolder dir_;
  std::string sample_;
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;

 private:
  bool englishSkinned_;
  bool localeSet_ = false;
  LCID previousLocale_ = 0;
  std::optional<PlaceholderSkinScope> skins_;
};

// Runs `print` while the system print dialog answers once with the PDF printer into `pdf`.
inline void PrintToPdf(const std::string& pdf, const std::function<void()>& print) {
  CScriptedPrintDialog dialog({PdfPrinterAnswer(pdf)});
  SetSystemPrintDialog(&dialog);
  print();
  SetSystemPrintDialog(nullptr);
}

// A PDF that pdfinfo reads, without an error.
inline void ExpectReadablePdf(const std::string& pdf) {
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
}

// The view's print preview painted on an 800 x 600 image: for each of `counts`, the number of
// pixels (blue, green, red bytes) it answers true for; none when the image takes no drawing.
inline std::vector<int> PreviewPixelCounts(CZrView& view,
                                           std::initializer_list<std::function<bool(const uint8_t*)>> counts) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  {
    CDC canvas;
    if (!canvas.AttachSurface(image)) {
      cairo_surface_destroy(image);
      return {};
    }
    view.PaintPreview(canvas, RECT{0, 0, 800, 600});
    canvas.FinishDrawing();
  }
  cairo_surface_flush(image);
  const int stride = cairo_image_surface_get_stride(image);
  const uint8_t* data = cairo_image_surface_get_data(image);
  std::vector<int> counted(counts.size(), 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      size_t i = 0;
      for (const auto& count : counts) counted[i++] += count(data + y * stride + x * 4) ? 1 : 0;
    }
  cairo_surface_destroy(image);
  return counted;
}

// Takes back the quit message a frame posts when it ends the thread's loop, so that the tests
// after this one run their loops; false when none was posted.
inline bool TakeQuitMessage() {
  MSG quit;
  return PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace ost::test
