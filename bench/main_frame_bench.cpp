// The main frame's paint beside its floor, measured in the same run:
// - a full repaint of the 1200 x 720 main frame with the sample document open (menu bar, three
//   tool bars with their strips, a child frame listing the file's facts, the status bar);
// - with the View menu open over it as well (its states asked as it opens);
// - the floor: a full repaint of a window of the same size that fills itself with one colour,
//   the least any paint of that window costs (the paint cycle and the buffer hand-over).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame/MainFrame.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

constexpr RECT kFrameRect{0, 0, 1200, 720};

// The placeholder strips and the sample file, written once into a folder of the run's own.
// The folder is removed when the run ends.
struct SFixtureFolder {
  std::string path;
  SFixtureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "main_frame_bench.XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~SFixtureFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

const std::string& Fixtures() {
  static SFixtureFolder folder;
  static const bool made = [] {
    const std::string script = std::string(OST_SOURCE_DIR) + "/resources/make_toolbar_placeholders.py";
    if (folder.path.empty() || std::system(("/usr/bin/python3 '" + script + "' '" + folder.path + "'").c_str()) != 0)
      return false;
    const std::vector<uint8_t> bytes = test::BuildNktFile(test::SampleDisplayFile());
    std::ofstream out(folder.path + "/sample.tsd", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
  }();
  (void)made;
  return folder.path;
}

void Repaint(HeadlessHost& host, HWND window) {
  InvalidateRect(window, nullptr, true);
  host.PumpUntilIdle();
}

void BM_MainFrameRepaint(benchmark::State& state) {
  test::UsePinnedFonts();
  SetResourceFolder(CString(Utf8ToUtf16(Fixtures())));
  HeadlessHost host{SIZE{1280, 800}};
  {
    CMainFrame frame;
    if (!frame.Create(kFrameRect) ||
        frame.OpenDocumentFile(CString(Utf8ToUtf16(Fixtures() + "/sample.tsd"))) != EOpenResult::kOpened) {
      state.SkipWithError("no frame with the sample");
      return;
    }
    frame.OnIdle();
    const bool menuOpen = state.range(0) != 0;
    if (menuOpen) {
      const RECT view = frame.MenuBar().TitleRects()[2];
      host.Click(POINT{(view.left + view.right) / 2, 10});
    }
    host.PumpUntilIdle();
    for (auto _ : state) Repaint(host, frame.Window());
    state.SetLabel(menuOpen ? "with the View menu open" : "frame and document");
  }
  host.PumpUntilIdle();
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
BENCHMARK(BM_MainFrameRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

LRESULT FillProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    CPaintDC dc(h);
    if (dc.IsValid()) dc.FillSolidRect(kFrameRect, RGB(240, 240, 240));
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

void BM_FloorOneColourRepaint(benchmark::State& state) {
  HeadlessHost host{SIZE{1280, 800}};
  WNDCLASS cls;
  cls.lpfnWndProc = &FillProc;
  cls.lpszClassName = u"OstBenchFill";
  RegisterClass(cls);
  HWND window = CreateWindowEx(0, cls.lpszClassName, u"floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kFrameRect.right,
                               kFrameRect.bottom, nullptr, 0, nullptr);
  host.PumpUntilIdle();
  for (auto _ : state) Repaint(host, window);
  DestroyWindow(window);
}
BENCHMARK(BM_FloorOneColourRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
