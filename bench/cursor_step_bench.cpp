// The cursor-value window over 50 min/max channels (100 rows: Max then Min), opened at its
// tallest client size: one cursor step (cursor A moved by one scan and the root told, which
// refills the values and times and redraws the window through its back buffer) beside its floor
// in the same run, the same redraw of the unchanged window. Target: the step within 2 x the
// redraw.
//
//   ./build/bench/cursor_step_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/CursorDialog.h"
#include "platform/window/HeadlessHost.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr int kChannels = 50;
constexpr int32_t kScans = 1000;

struct Scene : IReaderOpener, IDataDocApplication {
  Scene() {
    test::UsePinnedFonts();
    master.CreateManagers();
    test::SScriptedFileShape shape;
    shape.dataCount = kScans;
    shape.storageTypes.assign(kChannels, 2);
    shape.minMax = true;
    test::ScriptDataFile(reader, shape);
    SetReaderOpener(this);
    doc.NewDocument();
    if (doc.OpenFile(u"/bench/cursor.nkt") == 0) std::abort();
    SetReaderOpener(nullptr);
    SetDataDocApplication(this);
    doc.GetDisplayParams().GetCursorParam().cursorA = 10;
    doc.GetDisplayParams().GetCursorParam().cursorB = 500;
    if (!dialog.Create()) std::abort();
    dialog.Restore();
    SetWindowPos(dialog.GetSafeHwnd(), nullptr, 0, 0, kCursorMaxClientWidth, kCursorMaxClientHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    root()->OnNotify(4, &doc);
    host.PumpUntilIdle();
    if (root()->GetTable()->GetSheet()->GetRowCount() != 2 * kChannels || !root()->GetBackDC()) std::abort();
  }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}
  CGCommonDoc* FindTopDataDoc() const override { return const_cast<CGDataDoc*>(&doc); }
  CGCursorRoot* root() const { return dialog.GetCursorRoot(); }

  HeadlessHost host{SIZE{1920, 1600}};
  CGRootMaster master;
  CScriptedFileAccess reader;
  CGDataDoc doc;
  CCursorDialog dialog{nullptr};
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_CursorStep(benchmark::State& state) {
  Scene& s = TheScene();
  CGCursorRoot* root = s.root();
  int64_t& cursorA = s.doc.GetDisplayParams().GetCursorParam().cursorA;
  for (auto _ : state) {
    cursorA = cursorA + 1 < kScans ? cursorA + 1 : 0;
    root->OnNotify(8, &s.doc);
  }
  state.counters["rows"] = static_cast<double>(root->GetTable()->GetSheet()->GetRowCount());
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMicrosecond);

// The floor: the same window redrawn with nothing changed.
void BM_RedrawUnchanged(benchmark::State& state) {
  CGCursorRoot* root = TheScene().root();
  for (auto _ : state) root->Redraw();
}
BENCHMARK(BM_RedrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
