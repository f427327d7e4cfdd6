// The restricted Open dialog on the desktop: keys that delete, rename, cut, paste or duplicate,
// a right click with the keys of a context menu after it and a drag across the list leave the
// folder as it was (judged by stat of every entry), while the file-name box edits as usual; the
// panel under the list hears the selection and shows what it paints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cairo.h>
#include <filesystem>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "platform/gtk/GtkFileDialog.h"
#include "tests/platform/gtk/DesktopFixture.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::Eventually;
using test::Shell;

// Name, inode, size and change time of every entry under the folder.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    entries[e.path().string()] = std::to_string(st.st_ino) + "/" + std::to_string(st.st_size) + "/" +
                                 std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
                                 std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
  }
  return entries;
}

// A panel that keeps the selections it hears and paints itself one colour.
class RecordingPanel : public IOpenFileDialogPanel {
 public:
  SIZE GetPanelSize() override { return SIZE{240, 60}; }
  void OnSelectionChanged(const CString& path, bool& emptyNameBox) override {
    std::lock_guard<std::mutex> hold(lock);
    selections.push_back(Utf16ToUtf8(path.view()));
  }
  void PaintPanel(cairo_surface_t* surface) override {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.4);
    cairo_paint(cr);
    cairo_destroy(cr);
    ++paints;
  }
  std::mutex lock;
  std::vector<std::string> selections;
  std::atomic<int> paints{0};
};

// Ends a run's dialog. A slow chooser may have taken the keys into its type-ahead search, whose
// popup takes the first Escape: more Escapes end the dialog. A dialog that still shows ends the
// program with a failure, rather than leave it waiting for ever on the dialog's thread.
template <typename Run>
void EndRun(Run& run, const std::string& focus) {
  for (int i = 0; i < 5 && run.answer.load() == -1; ++i) {
    Shell(focus + "key Escape");
    Eventually([&] { return run.answer.load() != -1; }, std::chrono::seconds(5));
  }
  if (run.answer.load() == -1) {
    std::fprintf(stderr, "The restricted dialog did not close.\n");
    std::abort();
  }
  run.ui.join();
}

TEST(RestrictedFileDialog, NothingInTheDialogChangesTheFolderAndTheNameBoxEdits) {
  test::TempFolder folder("gtk_restricted");
  ASSERT_TRUE(folder.ok());
  for (const char* name : {"/a.TSD", "/b.TSD", "/c.kld", "/x.tsd", "/y.txt"}) {
    FILE* f = std::fopen((folder.path() + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("data", f);
    std::fclose(f);
  }
  std::filesystem::create_directory(folder.path() + "/sub");
  const std::map<std::string, std::string> before = Snapshot(folder.path());
  // Each run's dialog has a title of its own: the chooser of the run before may still be on the
  // desktop while GTK takes it down, and a search by title must not find it (its keys would go
  // to a window that no longer answers, and the run would wait for ever).
  int runs = 0;
  std::string title;
  const std::string file = folder.path() + "/b.TSD";

  // Runs the restricted dialog on a UI thread of its own until it answers.
  struct SRun {
    RecordingPanel panel;
    std::atomic<int> answer{-1};
    std::mutex lock;
    CString chosen;
    std::thread ui;
  };
  auto start = [&](SRun& run) {
    title = "Ost restricted open " + std::to_string(++runs);
    run.ui = std::thread([&run, &folder, title] {
      GtkOpenFileDialog dialog;
      SOpenFileRequest request;
      request.title = CString(Utf8ToUtf16(title));
      request.filter = u"Data (*.TSD; *.kld)|*.TSD; *.kld|All (*.*)|*.*||";
      request.startFolder = CString(Utf8ToUtf16(folder.path()));
      request.flags = OFN_FILEMUSTEXIST;
      request.restricted = true;
      request.panel = &run.panel;
      CString path;
      int shown = 0;
      const bool ok = dialog.Show(request, path, shown);
      std::lock_guard<std::mutex> hold(run.lock);
      run.chosen = path;
      run.answer = ok ? 1 : 0;
    });
  };

  {
    SRun run;
    start(run);
    const std::string id = test::XWindowNamed(title);
    ASSERT_FALSE(id.empty());
    const std::string focus = "xdotool windowfocus --sync " + id + " ";
    // Into the list and onto its rows: the panel hears the selection.
    Shell("sleep 0.5");
    Shell(focus + "key Tab Tab Tab Down Down");
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard<std::mutex> hold(run.panel.lock);
      return !run.panel.selections.empty();
    })) << "the panel hears the selections of the list";
    // "*.TSD" lists "x.tsd": down the list from "a.TSD" to its last row ("y.txt" is not listed).
    Shell(focus + "mousemove --window " + id + " 400 83 click 1");
    Shell(focus + "key --delay 80 Down Down Down Down");
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard<std::mutex> hold(run.panel.lock);
      return !run.panel.selections.empty() && run.panel.selections.back() == folder.path() + "/x.tsd";
    })) << "the pattern matches the extension in any case: " << [&] {
      std::lock_guard<std::mutex> hold(run.panel.lock);
      std::string all;
      for (const std::string& p : run.panel.selections) all += "[" + p + "] ";
      return all;
    }();
    EXPECT_GE(run.panel.paints.load(), 2) << "painted as it showed and again after the selection";
    size_t lastCount = 0;
    // The panel shows under the list: its colour on the screen (the chooser, larger than the test
    // server's screen, may lose a few of the panel's bottom rows below the screen's edge).
    EXPECT_TRUE(Eventually([&] {
      const std::optional<std::vector<uint8_t>> screen = test::Grab(0, 0, 1024, 768);
      if (!screen) return false;
      size_t panelPixels = 0;
      for (size_t i = 0; i + 2 < screen->size(); i += 3)
        if ((*screen)[i] == 51 && (*screen)[i + 1] == 153 && (*screen)[i + 2] == 102) ++panelPixels;
      lastCount = panelPixels;
      return panelPixels >= 240u * 50u && panelPixels <= 240u * 60u;
    })) << "the panel's pixels on the screen: " << lastCount;

    // The keys of deleting, renaming, cutting, pasting and duplicating, on whatever has the
    // focus outside the name box.
    for (const char* keys : {"key Delete", "key F2", "key ctrl+x", "key Down ctrl+v", "key ctrl+d", "key shift+F10",
                             "key Menu"}) {
      Shell(focus + keys);
      Shell("sleep 0.1");
    }
    // A drag from one row of the list onto another.
    Shell(focus + "mousemove --window " + id + " 320 160 mousedown 1 mousemove --window " + id +
          " 330 175 mousemove --window " + id + " 340 200 mousemove --window " + id + " 340 220 mouseup 1");
    Shell("sleep 0.3");
    EXPECT_EQ(Snapshot(folder.path()), before) << "nothing in the folder changed";
    EXPECT_EQ(run.answer.load(), -1) << "the dialog still shows";
    // A right click opens no menu: the Escape after it reaches the dialog, which cancels.
    Shell(focus + "mousemove --window " + id + " 300 180 click 3");
    Shell("sleep 0.3");
    Shell(focus + "key Escape");
    EXPECT_TRUE(Eventually([&] { return run.answer.load() != -1; }));
    EndRun(run, focus);
    EXPECT_EQ(run.answer.load(), 0);
    EXPECT_EQ(Snapshot(folder.path()), before);
  }
  {
    // The name box edits: a typed path, a character too many taken off with Delete.
    SRun run;
    start(run);
    const std::string id = test::XWindowNamed(title);
    ASSERT_FALSE(id.empty());
    const std::string focus = "xdotool windowfocus --sync " + id + " ";
    Shell("sleep 0.5");
    Shell(focus + "key ctrl+l");
    Shell(focus + "type --delay 30 '" + file + "Z'");
    Shell(focus + "key Left Delete");
    Shell("sleep 0.5");
    Shell(focus + "key Return");
    EXPECT_TRUE(Eventually([&] { return run.answer.load() != -1; }));
    EndRun(run, focus);
    std::lock_guard<std::mutex> hold(run.lock);
    EXPECT_EQ(run.answer.load(), 1);
    EXPECT_EQ(Utf16ToUtf8(run.chosen.view()), file);
  }
  EXPECT_EQ(Snapshot(folder.path()), before);
}

}  // namespace
}  // namespace ost
