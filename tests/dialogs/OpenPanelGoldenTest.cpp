// The preview panel as drawn, compared with golden images looked at once when they were made:
// a logger file on its File Comment page (a comment cut with "..."), and a recorder file on its
// text-field batch page with the comment in its edit box.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

// Clears the whole field first and then copies at most N - 1 units, so the stored text always ends
// in a zero. With N = 8, a text of 12 units keeps its first 7 and the terminator.
template <size_t N>
void SetText(char16_t (&field)[N], std::u16string_view text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

// Paints the panel at the size the dialog reports, writes it as a PNG and counts the pixels that
// differ from the stored image. The dialog must already show its preview and page. It returns void
// because the ASSERT macros need that.
void ExpectPanelGolden(COpenFileDialog& dialog, const std::string& name) {
  const SIZE size = dialog.GetPanelSize();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  dialog.PaintPanel(surface);
  const std::string golden = test::SourceDir() + "/tests/dialogs/golden/" + name + ".png";
  test::TempFolder dir("open_panel");
  // Any value of OST_WRITE_GOLDEN, even an empty one, writes over the golden image itself; such a
  // run returns before the comparison and so checks no pixels.
  const std::string actual = std::getenv("OST_WRITE_GOLDEN") ? golden : dir.path() + "/" + name + ".png";
  ASSERT_TRUE(WritePng(surface, CString(Utf8ToUtf16(actual))));
  cairo_surface_destroy(surface);
  if (actual == golden) return;
  const long differing = test::DifferingPixels(golden, actual, 5);
  // A negative count would pass the upper limit below, so it has to fail here first.
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from the golden image";
}

// Holds the scripted reader whose data both tests share. Each test gets a new fixture, so what it
// adds to the reader does not reach the other.
class OpenPanelGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    // Glyph shapes decide the pixels, so the fonts are pinned before a dialog is made.
    test::UsePinnedFonts();
    reader.channelCountsResult = kFaOk;
    int32_t counts[6] = {12, 4, -1, 2, -1, -1};
    std::copy(counts, counts + 6, reader.channelCounts.counts);
    SetText(reader.device.modelName, u"Zize Zuvovov");
    SetText(reader.header.serialNumber, u"SN-0042");
    SetText(reader.device.fileMessage, u"Boiler house logger on the second floor, east wing");
    reader.device.dataCount = 3600;
    reader.device.scanIntervalMs = 500;
    reader.header.lastScanTime = {1700032500, 250, 1000};
    reader.zoneResult = kFaOk;
    std::memset(&reader.zone, 0, sizeof reader.zone);
    reader.batchResult = kFaOk;
    reader.batch.present = 1;
    SetText(reader.batch.batchName, u"BATCH-7");
    reader.batch.lotNumber = 42;
    reader.batch.lotDigits = 4;
  }
  CScriptedFileAccess reader;
};

TEST_F(OpenPanelGolden, LoggerFileCommentPage) {
  COpenFileDialog dialog(true, CString(), CString(), 0, CString(), nullptr);
  dialog.OnInitDialog();
  reader.header.familyCode = 0x15010001;
  std::vector<_SFAFileComment> comments(3);
  std::memset(comments.data(), 0, comments.size() * sizeof comments[0]);
  SetText(comments[0].title, u"Operator");
  SetText(comments[0].text, u"Night shift");
  SetText(comments[1].title, u"Note");
  SetText(comments[1].text, u"A comment far too long for its value control on the panel");
  // Longer than its control, so this row is the one that shows the cut.
  SetText(comments[2].title, u"Check");
  SetText(comments[2].text, u"OK");
  reader.comments.Set(comments);
  ShowReaderPreview(dialog, reader, EOpenPreview::kLogger);
  // Calls the tab handler directly instead of clicking, once the preview is there to switch.
  dialog.OnTabSelChange(IDC_OPEN_TAB_THREE, 1);
  ExpectPanelGolden(dialog, "open_panel_logger_comments");
}

TEST_F(OpenPanelGolden, RecorderTextFieldBatchPage) {
  COpenFileDialog dialog(true, CString(), CString(), 0, CString(), nullptr);
  // Set before OnInitDialog so that the dialog already has this page when it initialises.
  dialog.m_page = 1;
  dialog.OnInitDialog();
  reader.header.familyCode = 0x01010002;
  // The cause read fails while the batch read from SetUp still succeeds, and the batch page has to
  // be drawn all the same.
  reader.causeResult = kFaReadFailure;
  ShowReaderPreview(dialog, reader, EOpenPreview::kRecorder);
  ExpectPanelGolden(dialog, "open_panel_recorder_batch");
}

}  // namespace
}  // namespace ost
