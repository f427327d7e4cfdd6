/*
 * Runs the Windows-style clipboard calls against an in-memory system clipboard, which the fixture
 * installs before each test and removes afterwards. A writer opens, empties, sets and closes in
 * that order. The tests check what each step answers, who owns a global memory block after it, and
 * what is left when a step fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/LastError.h"
#include "platform/window/Clipboard.h"

namespace ost {
namespace {

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { SetSystemClipboard(&memory_); }
  void TearDown() override {
    // Some tests end with the clipboard still open; it is closed while memory_ is still installed,
    // so that no open state reaches the next test.
    CloseClipboard();
    SetSystemClipboard(nullptr);
  }
  MemoryClipboard memory_;
};

// The block has one unit more than the text, and GMEM_ZEROINIT makes that unit the terminating 0.
// The caller owns the block until SetClipboardData accepts it.
HGLOBAL TextBlock(std::u16string_view text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (text.size() + 1) * sizeof(char16_t));
  auto* p = static_cast<char16_t*>(GlobalLock(h));
  std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
  GlobalUnlock(h);
  return h;
}

// The copy steps of a list copy, each of which can fail and is then reported.
enum class Failed { None, Open, Empty, Set };
Failed CopyText(std::u16string_view text) {
  if (!OpenClipboard(nullptr)) return Failed::Open;
  if (!EmptyClipboard()) {
    CloseClipboard();
    return Failed::Empty;
  }
  HGLOBAL block = TextBlock(text);
  Failed result = Failed::None;
  if (!SetClipboardData(CF_UNICODETEXT, block)) {
    GlobalFree(block);  // still the caller's
    result = Failed::Set;
  }
  CloseClipboard();
  return result;
}

TEST_F(Clipboard, EachStepCanFailOnDemandAndLeavesTheOldContent) {
  ASSERT_EQ(CopyText(u"old"), Failed::None);
  struct Case {
    MemoryClipboard::Step step;
    Failed expected;
  } cases[] = {{MemoryClipboard::Step::Open, Failed::Open},
               {MemoryClipboard::Step::Empty, Failed::Empty},
               {MemoryClipboard::Step::Set, Failed::Set}};
  for (const Case& c : cases) {
    memory_.FailNext(c.step);
    EXPECT_EQ(CopyText(u"new"), c.expected);
    // By the time Set fails, EmptyClipboard has already succeeded, so the old text is checked only
    // for the two earlier steps.
    if (c.step != MemoryClipboard::Step::Set) {
      EXPECT_EQ(memory_.GetText(), std::u16string(u"old"));
    }
  }
  EXPECT_EQ(CopyText(u"Status\tChannel\r\nON\tCH001"), Failed::None);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  HGLOBAL got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(got))), u"Status\tChannel\r\nON\tCH001");
  GlobalUnlock(got);
  CloseClipboard();
  EXPECT_EQ(GlobalSize(got), 0u) << "the clipboard's block ends with the close";
}

TEST_F(Clipboard, SetDataTakesTheBlockAndReadsOnlyWithinIt) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);  // three units, no terminating 0
  std::memcpy(GlobalLock(block), u"abc", 6);
  GlobalUnlock(block);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
  // Cleared first, so that the error read below can only come from GlobalSize refusing the handle.
  SetLastError(0);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << "the clipboard owns (and freed) the block";
  EXPECT_EQ(GetClipboardText(), std::u16string(u"abc"));
  EXPECT_EQ(SetClipboardData(CF_BITMAP, nullptr), nullptr);
}

TEST_F(Clipboard, OneOpenerAtATime) {
  EXPECT_FALSE(SetClipboardText(u"x"));
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  bool otherOpened = true;
  // The clipboard is held by the thread that opened it, so a second thread is refused. The join
  // ends that attempt before its answer is read.
  std::thread([&] { otherOpened = OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(otherOpened);
  ASSERT_TRUE(CloseClipboard());
  std::thread([&] {
    otherOpened = OpenClipboard(nullptr);
    // Closed on the thread that opened it, since another thread's CloseClipboard would not match
    // this open.
    CloseClipboard();
  }).join();
  EXPECT_TRUE(otherOpened);
}

TEST_F(Clipboard, ImagesAreStoredAsOpaqueCopies) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_fill(cr);  // pixel 1 stays transparent
  cairo_destroy(cr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardImage(image));
  // The source is released before the image is read back, so the pixels checked below must come
  // from the clipboard's own copy.
  cairo_surface_destroy(image);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  cairo_surface_t* got = GetClipboardImage();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(got), CAIRO_FORMAT_RGB24);
  // RGB24 leaves the top byte of a pixel unused, so the checks mask it off. Pixel 0 stays red; the
  // transparent pixel 1 comes back white, as if painted on a white ground.
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(got));
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[1] & 0xFFFFFF, 0xFFFFFFu);
  cairo_surface_destroy(got);
}

}  // namespace
}  // namespace ost
