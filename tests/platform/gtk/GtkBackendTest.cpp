/*
 * Runs windows and dialogs of the GTK backend on a test X server and judges them from outside with
 * command-line X tools. Window tests compare pixels, input, properties and clipboard text with
 * what the window API reports. Dialog tests show the dialog on a thread of its own, while the test
 * thread finds it by title, sends keys and waits for an atomic answer before joining. Windows made
 * here share one procedure, which records input in g_seen under its lock.
 */
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/TextCodec.h"
#include "platform/gdi/Printer.h"
#include "platform/gtk/GtkClipboard.h"
#include "platform/gtk/GtkColorDialog.h"
#include "platform/gtk/GtkFileDialog.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkPrintDialog.h"
#include "platform/window/Clipboard.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTimers.h"
#include "tests/platform/gtk/DesktopFixture.h"
#include "tests/support/Latch.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::Eventually;
using test::PumpUntil;
using test::Shell;

// Registered during static initialisation, so the X server and the backend are up before the first
// test runs. GoogleTest owns the object and deletes it.
const auto* g_desktop = ::testing::AddGlobalTestEnvironment(new test::Desktop);

using test::Latch;

// What the windows of these tests got: clicks in client coordinates, characters, timer ticks.
struct Seen {
  // Guards the lists below, because Proc runs on whichever thread owns the window and several
  // tests make their windows on a thread of their own.
  std::mutex lock;
  std::vector<POINT> clicks;
  std::vector<WPARAM> chars;
  std::vector<HWND> closed;
};
// Nothing empties these lists between tests. The input test checks the first click and the exact
// characters, so it relies on no earlier window having recorded any.
Seen g_seen;

// The inner block releases the lock before the default procedure runs. Closing a window there can
// call Proc again on the same thread, and a std::mutex locked twice by one thread would hang.
LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  {
    std::lock_guard<std::mutex> guard(g_seen.lock);
    if (m == WM_LBUTTONDOWN) g_seen.clicks.push_back({GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    if (m == WM_CHAR) g_seen.chars.push_back(w);
    if (m == WM_CLOSE) g_seen.closed.push_back(h);
  }
  return DefWindowProc(h, m, w, l);
}

// The rectangle is in screen coordinates and is turned into position and size, so {40, 30, 104,
// 78} gives a 64 by 48 window. The function-local static registers the class once, even when calls
// come from different threads.
HWND MakeWindow(const char16_t* title, uint32_t style, uint32_t exStyle, RECT r) {
  static bool registered = [] {
    WNDCLASS c;
    c.lpfnWndProc = &Proc;
    c.lpszClassName = u"OstGtkTestWindow";
    return RegisterClass(c);
  }();
  (void)registered;
  return CreateWindowEx(exStyle, u"OstGtkTestWindow", title, style, r.left, r.top, RectWidth(r), RectHeight(r), nullptr,
                        0, nullptr);
}

// Gives a colour that depends on the position, each channel wrapping at 256. (10, 20) gives 40,
// 100 and 130, or 0x286482; variant 1 inverts every bit to 0xD79B7D. Within 64 by 48 pixels red
// and green alone identify the position, so a shifted picture cannot match, and no pixel left from
// the other variant can either.
uint32_t PatternPixel(int x, int y, int variant) {
  uint32_t r = static_cast<uint32_t>(x * 4) & 0xFF, g = static_cast<uint32_t>(y * 5) & 0xFF,
           b = static_cast<uint32_t>(x * 7 + y * 3) & 0xFF;
  uint32_t rgb = (r << 16) | (g << 8) | b;
  return variant ? rgb ^ 0xFFFFFF : rgb;
}

// Writes straight into the pixel memory, so cairo has to be flushed before the access and told of
// the change after it. Rows are found by the stride, which may be larger than four bytes times the
// width.
void DrawPattern(HWND w, int variant) {
  cairo_surface_t* s = GetWindowFrontBuffer(w);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
      uint32_t v = PatternPixel(x, y, variant);
      std::memcpy(data + y * stride + x * 4, &v, 4);
    }
  cairo_surface_mark_dirty(s);
  cairo_surface_destroy(s);
  PresentWindowRect(w, nullptr);  // the end of the drawing: no message loop turns after it
}

// Lays the pattern out as test::Grab returns the screen: rows from the top, three bytes per pixel
// in the order red, green, blue. A 64 by 48 area makes 9216 bytes.
std::vector<uint8_t> ExpectedPattern(int width, int height, int variant) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t v = PatternPixel(x, y, variant);
      rgb.push_back(static_cast<uint8_t>(v >> 16));
      rgb.push_back(static_cast<uint8_t>(v >> 8));
      rgb.push_back(static_cast<uint8_t>(v));
    }
  return rgb;
}

TEST(GtkBackend, ABufferIsOnScreenPixelForPixelAlsoWhileItsThreadSleeps) {
  constexpr RECT kAt{40, 30, 104, 78};
  // The first and second latches tell the test that a pattern is drawn; next and done keep the
  // window's thread blocked while the screen is judged. The window is made and destroyed on that
  // same thread.
  Latch first, next, second, done;
  std::thread ui([&] {
    HWND w = MakeWindow(u"Ost pattern", WS_POPUP | WS_VISIBLE, 0, kAt);
    DrawPattern(w, 0);
    first.Set();
    next.Wait();  // asleep: this thread never looks at its queue
    DrawPattern(w, 1);
    second.Set();
    done.Wait();
    DestroyWindow(w);
  });
  first.Wait();
  std::vector<uint8_t> expected = ExpectedPattern(64, 48, 0);
  std::optional<std::vector<uint8_t>> grabbed;
  // The picture may reach the screen a little after the drawing ends, so the grab is repeated. A
  // failed grab leaves the optional empty and counts as one more miss.
  EXPECT_TRUE(Eventually([&] { return (grabbed = test::Grab(kAt.left, kAt.top, 64, 48)) && *grabbed == expected; }));
  next.Set();
  second.Wait();
  expected = ExpectedPattern(64, 48, 1);
  EXPECT_TRUE(Eventually([&] { return (grabbed = test::Grab(kAt.left, kAt.top, 64, 48)) && *grabbed == expected; }));
  done.Set();
  ui.join();
}

TEST(GtkBackend, ClicksAndTypedTextArriveAtTheirClientPointAndAsCharacters) {
  HWND w = MakeWindow(u"Ost input", WS_POPUP | WS_VISIBLE, 0, {100, 100, 300, 250});
  std::string id = test::XWindowNamed("Ost input");
  ASSERT_FALSE(id.empty());
  // Screen point (130, 145) less the window's origin (100, 100) is the expected client point (30,
  // 45); a popup style without a frame adds no offset.
  ASSERT_TRUE(Shell("xdotool mousemove --sync 130 145 click 1"));
  ASSERT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> g(g_seen.lock);
    return !g_seen.clicks.empty();
  }));
  {
    std::lock_guard<std::mutex> g(g_seen.lock);
    EXPECT_EQ(g_seen.clicks.front(), (POINT{30, 45}));
  }
  // The two bytes C3 A9 are one character in UTF-8, so four WM_CHAR messages are expected, the
  // last with 0xE9. The fixture has given the server a key for that symbol.
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id + " type --delay 30 'Ab \xC3\xA9'"));
  ASSERT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> g(g_seen.lock);
    return g_seen.chars.size() >= 4;
  }));
  {
    std::lock_guard<std::mutex> g(g_seen.lock);
    EXPECT_EQ(g_seen.chars, (std::vector<WPARAM>{u'A', u'b', u' ', 0xE9}));
  }
  // Alt+F4 reaches the window, whose default procedure closes it.
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id + " key alt+F4"));
  EXPECT_TRUE(PumpUntil([w] { return !IsWindow(w); }));
}

TEST(GtkBackend, KeepAboveIsSetBeforeTheWindowIsFirstShownAndOpacityFollowsTheLayeredAlpha) {
  HWND w = MakeWindow(u"Ost above", WS_POPUP, WS_EX_TOPMOST | WS_EX_LAYERED, {300, 300, 400, 380});
  // The alpha is set while the window is still hidden, so topmost state and opacity both have to
  // be carried over when it is first shown.
  ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 200, LWA_ALPHA));
  ShowWindow(w, SW_SHOWNA);
  std::string id = test::XWindowNamed("Ost above");
  ASSERT_FALSE(id.empty());
  std::optional<std::string> props;
  EXPECT_TRUE(Eventually([&] {
    props = Shell("xprop -id " + id + " _NET_WM_STATE _NET_WM_WINDOW_OPACITY");
    return props && props->find("_NET_WM_STATE_ABOVE") != std::string::npos &&
           props->find("_NET_WM_WINDOW_OPACITY(CARDINAL) = ") != std::string::npos;
  })) << (props ? *props : "");
  if (props) {
    size_t at = props->find("_NET_WM_WINDOW_OPACITY(CARDINAL) = ");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 35 characters long, so the number starts right after it.
    double value = std::stod(props->substr(at + 35));
    // The property spans the full 32-bit range: alpha 200 of 255 corresponds to 3368601800 of
    // 4294967295, about 0.7843. The tolerance leaves room for rounding.
    EXPECT_NEAR(value / 0xFFFFFFFFu, 200.0 / 255.0, 1e-6);
  }
  DestroyWindow(w);
}

TEST(GtkBackend, TheDesktopClipboardAndXclipReadEachOthersText) {
  GtkDesktopClipboard desktop;
  SetSystemClipboard(&desktop);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardText(u"Kanal 1\t\u00DCber"));
  ASSERT_TRUE(CloseClipboard());
  // This thread is blocked while xclip reads, so the backend has to serve the text without any
  // message being pumped here.
  std::optional<std::string> out = Shell("xclip -selection clipboard -o");
  ASSERT_TRUE(out);
  // The literal is split because a hex escape swallows every hex digit after it, and the b that
  // follows is one.
  EXPECT_EQ(*out,
            "Kanal 1\t\xC3\x9C"
            "ber");

  // With -quiet xclip stays in the foreground, so the process id remains that of the selection's
  // owner and Stop can end it.
  pid_t xclip = test::Spawn({"xclip", "-selection", "clipboard", "-quiet", "-i"}, "von xclip \xC3\xA9");
  std::optional<std::u16string> text;
  EXPECT_TRUE(Eventually([&] {
    // The new owner may take a moment to appear. Each attempt closes the clipboard again, so the
    // next one can open it and read afresh.
    if (!OpenClipboard(nullptr)) return false;
    text = GetClipboardText();
    CloseClipboard();
    return text == std::u16string(u"von xclip \u00E9");
  }));
  test::Stop(xclip);
  // The clipboard object is local to this test, so it is unregistered before it goes out of scope.
  SetSystemClipboard(nullptr);
}

TEST(GtkBackend, TheProcessLocaleStaysCUnderAGermanSetting) {
  // Shows first that the German locale exists and has a decimal comma; without it, a process that
  // stayed in "C" would prove nothing. The locale object is separate and does not alter the
  // process.
  locale_t german = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  ASSERT_NE(german, nullptr) << "the install step makes de_DE.UTF-8 with localedef";
  EXPECT_STREQ(::nl_langinfo_l(RADIXCHAR, german), ",");
  ::freelocale(german);
  EXPECT_STREQ(::getenv("LANG"), "de_DE.UTF-8");
  // A null name only asks for the current locale and sets nothing.
  EXPECT_STREQ(::setlocale(LC_ALL, nullptr), "C");
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  EXPECT_STREQ(printed, "1.5");
}

TEST(GtkBackend, AMessageBoxWaitsInAModalLoopOnTheCallersThread) {
  struct Box {
    const char16_t* caption;
    const char* title;
    uint32_t type;
    const char* keys;
    int expected;
  } boxes[] = {{u"Ost question", "Ost question", MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
               {u"Ost cancel", "Ost cancel", MB_OKCANCEL | MB_ICONWARNING, "Escape", IDCANCEL}};
  for (const Box& box : boxes) {
    // -1 means that the box has not answered yet; it equals neither of the expected button ids.
    std::atomic<int> answer{-1};
    std::atomic<int> ticks{0};
    std::atomic<bool> ownerDisabled{false};
    std::thread ui([&] {
      HWND frame = MakeWindow(u"Ost owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 300, 200});
      // The timer callback is a plain function pointer and cannot capture, so it reaches this
      // round's state through statics. They are set again each round because the atomics and the
      // owner window are new.
      static std::atomic<int>* tickCount;
      static std::atomic<bool>* disabled;
      static HWND owner;
      tickCount = &ticks;
      disabled = &ownerDisabled;
      owner = frame;
      // The timer has no window, so its callback runs only when this thread dispatches messages,
      // which during Show means inside the box's modal loop.
      SetTimer(nullptr, 0, 20, [](HWND, UINT, uintptr_t, uint32_t) {
        ++*tickCount;
        if (!IsWindowEnabled(owner)) *disabled = true;
      });
      GtkMessageBox gtkBox;
      answer = gtkBox.Show(frame, u"\u00DCberschreiben?", box.caption, box.type, 0x0407);
      // The owner is disabled while the box is up, as the timer sees, and must be enabled again by
      // the time Show returns.
      EXPECT_TRUE(IsWindowEnabled(frame));
      DestroyWindow(frame);
    });
    std::string id = test::XWindowNamed(box.title);
    ASSERT_FALSE(id.empty()) << box.title;
    // No key has been sent yet, so these ticks must come while the box is still waiting.
    EXPECT_TRUE(Eventually([&] { return ticks.load() > 2; })) << "the caller's thread keeps running its timers";
    Shell("xdotool windowfocus --sync " + id + " key " + box.keys);
    EXPECT_TRUE(Eventually([&] { return answer.load() != -1; }));
    ui.join();
    EXPECT_EQ(answer.load(), box.expected) << box.title;
    EXPECT_TRUE(ownerDisabled.load());
  }
  EXPECT_STREQ(MessageBoxButtonLabel(IDNO, 0x0407), "Nein");
  EXPECT_STREQ(MessageBoxButtonLabel(IDCANCEL, 0x0411), "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB");
  EXPECT_STREQ(MessageBoxButtonLabel(IDOK, 0x0404), "\xE7\xA2\xBA\xE5\xAE\x9A");
  EXPECT_STREQ(MessageBoxButtonLabel(IDYES, 0x0C0A), "Yes") << "a language without labels of its own";
}

TEST(GtkBackend, TheColourChooserWaitsInAModalLoopAndEscapeCancels) {
  struct Case {
    const char* title;
    const char* keys;
    bool ok;
  } cases[] = {{"Ost colour cancel", "Escape", false}};
  for (const Case& c : cases) {
    std::atomic<int> answer{-1};
    std::atomic<uint32_t> chosen{0x12345678};
    std::thread ui([&] {
      HWND frame = MakeWindow(u"Ost colour owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 300, 200});
      GtkColorDialog dialog;
      // The same value is expected after a cancel, which shows that Show left the output alone.
      // The request carries a different colour, so copying that one out would be noticed.
      COLORREF colour = 0x12345678;
      SColorRequest request{frame, RGB(10, 120, 250), CString(Utf8ToUtf16(c.title))};
      answer = dialog.Show(request, colour) ? 1 : 0;
      chosen = colour;
      DestroyWindow(frame);
    });
    std::string id = test::XWindowNamed(c.title);
    ASSERT_FALSE(id.empty()) << c.title;
    Shell("xdotool windowfocus --sync " + id + " key " + c.keys);
    EXPECT_TRUE(Eventually([&] { return answer.load() != -1; }));
    // The thread stores chosen after answer, so chosen may be read only once the join has
    // returned.
    ui.join();
    EXPECT_EQ(answer.load(), c.ok ? 1 : 0) << c.title;
    EXPECT_EQ(chosen.load(), c.ok ? RGB(10, 120, 250) : 0x12345678u) << c.title;
  }
}

TEST(GtkBackend, TheFileChooserOpensATypedPathAndEscapeCancels) {
  test::TempFolder folder("gtk_open");
  ASSERT_TRUE(folder.ok());
  // An empty file is enough: the request has OFN_FILEMUSTEXIST set, so the typed path has to name
  // something that exists.
  const std::string file = folder.path() + "/sample.KLD";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  struct Case {
    const char* title;
    std::string keys;
    bool ok;
  } cases[] = {{"Ost open typed", "type --delay 30 '" + file + "'", true}, {"Ost open cancel", "key Escape", false}};
  for (const Case& c : cases) {
    std::atomic<int> answer{-1};
    std::mutex lock;
    CString chosen;
    int index = 0;
    std::thread ui([&] {
      GtkOpenFileDialog dialog;
      SOpenFileRequest request;
      request.title = CString(Utf8ToUtf16(c.title));
      request.filter = u"Data (*.kld)|*.kld|All (*.*)|*.*||";
      // Filters count from 1, so 2 is the "All" entry. Both cases expect the same index back, the
      // cancelled one included.
      request.filterIndex = 2;
      request.startFolder = CString(Utf8ToUtf16(folder.path()));
      request.flags = OFN_FILEMUSTEXIST;
      CString path;
      int shown = 0;
      const bool ok = dialog.Show(request, path, shown);
      std::lock_guard<std::mutex> hold(lock);
      chosen = path;
      index = shown;
      // Set last and under the lock, so once the test thread sees an answer and takes the lock,
      // path and index are in place.
      answer = ok ? 1 : 0;
    });
    std::string id = test::XWindowNamed(c.title);
    ASSERT_FALSE(id.empty()) << c.title;
    Shell("xdotool windowfocus --sync " + id + " " + c.keys);
    // The pause gives the dialog time to take in the typed path before Return confirms it.
    if (c.ok) Shell("sleep 0.5; xdotool windowfocus --sync " + id + " key Return");
    EXPECT_TRUE(Eventually([&] { return answer.load() != -1; }));
    ui.join();
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(answer.load(), c.ok ? 1 : 0) << c.title;
    EXPECT_EQ(chosen, c.ok ? CString(Utf8ToUtf16(file)) : CString()) << c.title;
    EXPECT_EQ(index, 2) << c.title;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(GtkBackend, ThePrintDialogJudgesEachOkPressAndEscapeCancels) {
  struct Case {
    const char* title;
    const char* keys;  // after the dialog is up
    int refuseFirst;   // OK presses the hook refuses
    bool ok;
  } cases[] = {
      {"Ost print cancel", "Escape", 0, false},
      {"Ost print all", "Return", 0, true},
      {"Ost print refused once", "Return Return", 1, true},
  };
  for (const Case& c : cases) {
    std::atomic<int> answer{-1};
    std::atomic<int> judged{0};
    // Filled by the dialog's thread without a lock, so it is read only after the join.
    SPrintDialogAnswer got;
    std::thread ui([&] {
      HWND frame = MakeWindow(u"Ost print owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 300, 200});
      GtkPrintDialog dialog;
      SPrintDialogRequest request;
      request.owner = frame;
      request.title = CString(Utf8ToUtf16(c.title));
      request.printer = kPdfPrinterName;
      request.hook.pageBoxChars = 7;
      const int refuse = c.refuseFirst;
      // A true result refuses the press and keeps the dialog open. With one refusal wanted, the
      // first press compares 0 < 1 and is refused, the second 1 < 1 and is accepted, leaving the
      // count at 2.
      request.hook.onOk = [&judged, refuse](const SPrintDialogAnswer&) { return judged.fetch_add(1) < refuse; };
      answer = dialog.Show(request, got) ? 1 : 0;
      DestroyWindow(frame);
    });
    std::string id = test::XWindowNamed(c.title);
    ASSERT_FALSE(id.empty()) << c.title;
    std::string keys = c.keys;
    // Sends the keys one at a time, split at spaces. For "Return Return" the pieces start at 0 and
    // 7, and start then becomes 14, past the 13 characters, which ends the loop; min covers the
    // last piece, where no space is found.
    for (size_t start = 0; start < keys.size();) {
      const size_t end = std::min(keys.find(' ', start), keys.size());
      // The count is taken before the press, so the wait below ends only when this Return has been
      // judged and the next key cannot overtake it. Escape never reaches the hook and is not
      // waited for.
      const int before = judged.load();
      Shell("xdotool windowfocus --sync " + id + " key " + keys.substr(start, end - start));
      if (keys.substr(start, end - start) == "Return") {
        EXPECT_TRUE(Eventually([&] { return judged.load() > before; }));
      }
      start = end + 1;
    }
    // A dialog that is still open would block the join below, so the failure is recorded and
    // Escape is sent to close it.
    if (!Eventually([&] { return answer.load() != -1; })) {
      ADD_FAILURE() << c.title << " still open";
      Shell("xdotool windowfocus --sync " + id + " key Escape");
    }
    ui.join();
    EXPECT_EQ(answer.load(), c.ok ? 1 : 0) << c.title;
    // An accepted dialog was judged once for each refusal and once more for the press that passed;
    // a cancelled one was never judged.
    EXPECT_EQ(judged.load(), c.ok ? c.refuseFirst + 1 : 0) << c.title;
    if (c.ok) {
      EXPECT_EQ(got.printer, CString(kPdfPrinterName)) << c.title;
      EXPECT_FALSE(got.pageRange) << c.title;
    }
  }
}

}  // namespace
}  // namespace ost
