// Framework documents: their notifications to the views, the views that close while they are
// told, the title from the path name, and the calls forwarded to the shell's document.
#include <gtest/gtest.h>

#include <functional>

#include "platform/TextCodec.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/framework/ScreenElements.h"
#include "ui/framework/Document.h"

namespace ost {
namespace {

using test::EventLog;

// Stands in for the shell's document and keeps what the calls leave behind. The recent list grows
// only when the caller asks for it, so a test can tell the two kinds of path change apart.
class FakeShellDocument : public IShellDocument {
 public:
  CString GetPathName() const override { return path; }
  void SetPathName(const CString& p, bool addToRecentList) override {
    path = p;
    if (addToRecentList) recent.push_back(p);
  }
  void SetModifiedFlag(bool m) override { modified = m; }
  CString path;
  bool modified = false;
  std::vector<CString> recent;
};

// A view that logs its name and the code of each notification, then runs an optional hook. A view
// made without a host is told all the same.
class View : public CGRoot {
  CG_CLASS(View, CGRoot)

 public:
  View(CGCore* parent, std::string name, EventLog* log, HWND host = nullptr)
      : CGRoot(parent, 0, 3, nullptr, 0), name_(std::move(name)), log_(log) {
    if (host) AttachToHost(host);
  }
  void OnNotify(int code, void* data) override {
    // The entry is written before the hook runs, because a hook may delete this view and its
    // members are gone afterwards.
    log_->push_back(name_ + " " + std::to_string(code));
    if (onNotify) onNotify();
  }
  std::function<void()> onNotify;

 private:
  std::string name_;
  EventLog* log_;
};

HWND PlainWindow(HWND parent = nullptr, uint32_t style = WS_POPUP) {
  // The static's initializer registers the class on the first call only; later calls go straight
  // to creating the window.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &DefWindowProc;
    cls.lpszClassName = u"OstTestPlain";
    return RegisterClass(cls);
  }();
  (void)registered;
  return CreateWindowEx(0, u"OstTestPlain", u"", style, 0, 0, 100, 100, parent, 0, nullptr);
}

TEST(Document, NotificationsRunFromTheNewestViewAndSkipWhatIsExcluded) {
  test::TestScreen screen;
  EventLog log;
  HWND hostA = PlainWindow(), hostB = PlainWindow();
  CGDocument empty(nullptr, 0, nullptr);
  empty.Notify(1, nullptr);  // nothing to tell, nothing to break

  // Children are told in the reverse of their creation order. The repeater is created last, so
  // main heads every list it appears in.
  CGDocument doc(nullptr, 0, nullptr);
  auto* v1 = new View(&doc, "v1", &log, hostA);
  auto* v2 = new View(&doc, "v2", &log, hostB);
  new CGCore(&doc, 0);  // not a visual element: never told
  auto* v3 = new View(&doc, "v3", &log, hostA);
  View main(nullptr, "main", &log, hostB);
  new CGRepeater(&doc, 0, &main);  // carries the document's notifications to the main screen

  // The kind is tested on the document's own child. The main view is a View itself but is reached
  // through the repeater, so asking for View leaves it out, while asking for CGRoot includes it.
  struct Case {
    std::function<void()> notify;
    EventLog told;
  } cases[] = {
      {[&] { doc.Notify(7, nullptr); }, {"main 7", "v3 7", "v2 7", "v1 7"}},
      {[&] { doc.NotifyExcept(v2, 8, nullptr); }, {"main 8", "v3 8", "v1 8"}},
      {[&] { doc.NotifyKind(&View::kClassDesc, 9, nullptr); }, {"v3 9", "v2 9", "v1 9"}},
      {[&] { doc.NotifyKindExcept(&CGRoot::kClassDesc, v3, 10, nullptr); }, {"main 10", "v2 10", "v1 10"}},
      // Every view shown in host A is skipped, also when several share it; the repeater's host
      // is its owner's.
      {[&] { doc.NotifyExceptHost(hostA, 11, nullptr); }, {"main 11", "v2 11"}},
  };
  for (Case& c : cases) {
    log.clear();
    c.notify();
    EXPECT_EQ(log, c.told);
  }
  (void)v1;
  DestroyWindow(hostA);
  DestroyWindow(hostB);
}

TEST(Document, AViewThatClosesWhileItIsToldDoesNotBreakTheWalk) {
  test::TestScreen screen;
  EventLog log;
  CGDocument doc(nullptr, 0, nullptr);
  auto* v1 = new View(&doc, "v1", &log);
  auto* v2 = new View(&doc, "v2", &log);
  auto* v3 = new View(&doc, "v3", &log);
  auto* v4 = new View(&doc, "v4", &log);
  v4->onNotify = [v4] { delete v4; };                             // closes itself
  v3->onNotify = [v1] { delete v1; };                             // closes a view not told yet
  v2->onNotify = [&doc, &log] { new View(&doc, "late", &log); };  // opens one: told from the next time
  doc.Notify(3, nullptr);
  // v4 is told and deletes itself, v3 is told and deletes v1, and v2 is told and adds a view. The
  // deleted v1 must not be called, and the new view must wait.
  EXPECT_EQ(log, (EventLog{"v4 3", "v3 3", "v2 3"}));
  // Four views, less v4 and v1, plus the late one.
  EXPECT_EQ(doc.GetChildCount(), 3);
  // The hooks have done their work and must not run again: v3's would delete v1 a second time, and
  // v2's would open another view.
  v2->onNotify = nullptr;
  v3->onNotify = nullptr;
  log.clear();
  doc.Notify(4, nullptr);
  EXPECT_EQ(log, (EventLog{"late 4", "v3 4", "v2 4"}));
}

TEST(Document, TheTitleIsTheFileNameWithoutFolderAndExtension) {
  FakeShellDocument shell;
  CGDocument doc(nullptr, 0, &shell);
  // Longer than the 255 characters a title can hold, so the last case shows the cut.
  const std::u16string longName(300, u'n');
  struct Case {
    std::u16string path;
    std::u16string title;
  } cases[] = {
      {u"/data/run 01.csv", u"run 01"},
      {u"", u""},
      {u"/data/archive.tar.gz", u"archive.tar"},
      {u"/data/no extension", u"no extension"},
      {u"relative.TLK", u"relative"},
      {u"/data/dir.d/file", u"file"},
      {u"/data/" + longName + u".csv", longName.substr(0, 255)},
  };
  for (const Case& c : cases) {
    shell.path = c.path;
    // The old text shows that an empty path clears the title instead of leaving it alone. Only the
    // last dot after the last slash starts an extension, so the dot in dir.d does not count.
    CString title(u"previous");
    doc.GetTitle(&title);
    EXPECT_EQ(title.str(), c.title) << Utf16ToUtf8(c.path);
  }
}

TEST(Document, PathNameModifiedFlagAndTitlesGoThroughTheShell) {
  test::TestScreen screen;
  FakeShellDocument shell;
  CGDocument doc(nullptr, 0, &shell);
  doc.SetPathName(u"/data/a.nkt", 1);
  // With 0 the path changes but the recent list keeps just the first file.
  doc.SetPathName(u"/data/b.nkt", 0);
  EXPECT_EQ(doc.GetPathName(), CString(u"/data/b.nkt"));
  EXPECT_EQ(shell.recent, (std::vector<CString>{u"/data/a.nkt"}));
  doc.SetModifiedFlag(1);
  EXPECT_TRUE(shell.modified);
  EXPECT_EQ(doc.OpenDocument(u"/data/b.nkt"), 0);
  EXPECT_EQ(doc.CloseDocument(), 1);
  EXPECT_EQ(doc.SaveDocument(), 0);

  // Without a shell document the setters have nowhere to store anything, and the path reads back
  // empty.
  CGDocument alone(nullptr, 0, nullptr);
  alone.SetPathName(u"/x", 1);
  alone.SetModifiedFlag(1);
  EXPECT_EQ(alone.GetPathName(), CString());

  // The views' windows are titled through their frames.
  EventLog log;
  HWND frame1 = PlainWindow(), frame2 = PlainWindow();
  // Each view is hosted in a child window, and the title is expected on the parent frame, not on
  // the host.
  new View(&doc, "v1", &log, PlainWindow(frame1, WS_CHILD));
  new View(&doc, "v2", &log, PlainWindow(frame2, WS_CHILD));
  doc.SetViewTitles(u"b - Trend");
  EXPECT_EQ(GetWindowTextString(frame1), CString(u"b - Trend"));
  EXPECT_EQ(GetWindowTextString(frame2), CString(u"b - Trend"));
  // Destroying a frame destroys its child host window too.
  DestroyWindow(frame1);
  DestroyWindow(frame2);
}

}  // namespace
}  // namespace ost
