// Names dropped on the Search Open view: the first existing folder becomes the folder; files,
// missing names and very long names change nothing, and the drop is always finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SpecialFolders.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "search/views/FileSearchRoot.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Widens byte by byte, which is right only for ASCII paths.
CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }

// A window procedure is a plain function, so the view and the drop count reach it through globals.
// g_view has to be set before the first drop.
CGFileSearchRoot* g_view = nullptr;
int g_drops = 0;

LRESULT DropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    ++g_drops;
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    g_view->OnDropFiles(drop);
    // Index 0xFFFFFFFF asks for the number of names; 0 shows that OnDropFiles has released the
    // drop.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "the drop is finished";
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(DroppedFolder, TheFirstExistingFolderWins) {
  HeadlessHost host;
  CGRootMaster master;
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  // Special folders are moved under the temporary directory, away from the user's own.
  SetSpecialFolderRoot((dir.path() / "root").string());
  const fs::path a = dir.path() / "a", b = dir.path() / "b", file = dir.path() / "f.nkt";
  fs::create_directories(a);
  fs::create_directories(b);
  std::ofstream(file) << "x";

  WNDCLASS c;
  c.lpfnWndProc = &DropProc;
  c.lpszClassName = u"OstSearchDropTest";
  RegisterClass(c);
  HWND window = CreateWindowEx(WS_EX_ACCEPTFILES, u"OstSearchDropTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                               200, nullptr, 0, nullptr);
  ASSERT_NE(window, nullptr);
  CGFileSearchRoot view(nullptr, nullptr);
  g_view = &view;
  view.Form().folder = u"/kept";
  // The cases share one view and depend on their order: the first three must leave "/kept" alone,
  // the fourth sets a, and the last replaces it with b.
  struct Case {
    std::vector<CString> names;
    CString folder;
  } cases[] = {
      {{Wide(file.string())}, u"/kept"},                                       // only files
      {{Wide((dir.path() / "missing").string())}, u"/kept"},                   // a missing name
      {{CString(std::u16string(10000, u'x'))}, u"/kept"},                      // a very long name
      {{Wide(file.string()), Wide(a.string()), Wide(b.string())}, Wide(a.string())},  // a file, then folders
      {{Wide(b.string())}, Wide(b.string())},
  };
  int expectedDrops = 0;
  for (const Case& k : cases) {
    // The point lies inside the 200 by 200 window at the origin, and pumping the queue delivers
    // the message.
    host.DropFiles({20, 20}, k.names);
    host.PumpUntilIdle();
    ++expectedDrops;
    // Without this count, a drop that never arrived would pass as one that changed nothing.
    EXPECT_EQ(g_drops, expectedDrops);
    EXPECT_EQ(view.Form().folder, k.folder);
  }
  // The view is a local object, so the global must not outlive it.
  g_view = nullptr;
  DestroyWindow(window);
  SetSpecialFolderRoot("");
}

}  // namespace
}  // namespace ost
