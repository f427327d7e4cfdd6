// The TLOG screen on the headless screen: the tabs of the timers with records, the scroll
// position kept per timer, the row header's texts and widths, the value columns; and its
// printing on our PDF printer, judged by pdfinfo and pdftotext: the page header's selected
// lines with their values 140 x S right of the labels, the page count, strips stacked on one
// sheet of paper, and the print scale of a low-resolution device. One golden image of the
// screen, reviewed once.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "tlog/TLogRoot.h"
#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/tlog/TLogDocFixture.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/Containers.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::TLogRecord;

// status starts at -1, so a shell run that reports nothing counts as the tools being absent.
bool HasPdfTools() {
  int status = -1;
  test::RunCommand("command -v pdfinfo pdftotext >/dev/null 2>&1", &status);
  return status == 0;
}

// Gives -1 when pdfinfo prints no "Pages:" line, as for a file it cannot open. The 6 is the length
// of "Pages:", and atoi skips the blanks that pad the number.
int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Pages count from 1. -layout keeps words that stand side by side on one text line, which LineWith
// needs to find a label together with its value.
std::string PdfPageText(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return test::RunCommand("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' - 2>&1");
}

// The words of a page with their left edges in points (pdftotext -bbox).
struct Word {
  // y is the word's top edge, used to tell which words share a line.
  double x = 0, y = 0;
  std::string text;
};
// Scans the markup by hand: 12 is the length of `<word xMin="` and 6 that of `yMin="`, and atof
// stops at the closing quote. Entities are not decoded, so an ampersand in a word stays "&amp;".
std::vector<Word> PdfWords(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  const std::string html = test::RunCommand("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf + "' - 2>&1");
  std::vector<Word> words;
  size_t at = 0;
  while ((at = html.find("<word xMin=\"", at)) != std::string::npos) {
    Word w;
    w.x = std::atof(html.c_str() + at + 12);
    const size_t y = html.find("yMin=\"", at);
    w.y = std::atof(html.c_str() + y + 6);
    const size_t open = html.find('>', at) + 1;
    w.text = html.substr(open, html.find("</word>", open) - open);
    words.push_back(w);
    // Moving past the tag's ">" keeps the next search from finding the same word again.
    at = open;
  }
  return words;
}

// Gives the first match in pdftotext's order, or nullptr. The pointer goes into `words`, so that
// vector must outlive it unchanged.
const Word* FindWord(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

// The line of the layout text holding `label`, empty when none does.
std::string LineWith(const std::string& text, const std::string& label) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(label) != std::string::npos) return line;
  return std::string();
}

// Each test loads a record file into `doc`, lets it create the root and drives that root on the
// 800 x 600 headless `screen`. Switching tabs, scrolling and printing then work on that one
// document and its root.
class TLogScreen : public test::TLogDocTest {
 protected:
  void TearDown() override {
    // The screen goes first, while the document its root was made from still exists. The print
    // scale and the font size mode are global, and a test that prints or switches to the large
    // mode would otherwise pass its setting on to the next.
    screen.reset();
    CGSetPrintScale(1);
    CGFontSizeType::SetMode(0);
    test::TLogDocTest::TearDown();
  }
  // `count` records cycling over the timer bits given.
  static test::TLogSpec Records(int count, std::vector<uint8_t> bits) {
    // Record i takes bits[i % size], the values i and 100 + i, the math value 7 and the time step
    // i. With 400 records and bits {1, 2}, timer 1 gets the 200 even ones and timer 2 the 200 odd
    // ones. `bits` must not be empty when count is above 0.
    test::TLogSpec spec = ThreeChannels();
    for (int i = 0; i < count; ++i)
      spec.records.push_back(TLogRecord(bits[static_cast<size_t>(i) % bits.size()],
                                        {static_cast<uint16_t>(i), static_cast<uint16_t>(100 + i)}, {7}, i));
    return spec;
  }
  // The path name must be set by hand after loading, and its last part is what the header prints
  // as File Name. With `host` false the root never joins the screen, so the caller has to Dispose
  // it. A failed load is reported here but does not stop the test, hence the callers' ASSERT_TRUE
  // on the root.
  CGKtTLogRoot* Open(const test::TLogSpec& spec, const std::string& name, bool host = true) {
    EXPECT_TRUE(doc.Load(Write(spec, name).c_str()));
    doc.SetPathName(CString(Utf8ToUtf16(Path(name))), 0);
    CGKtTLogRoot* root = doc.CreateRoot(nullptr, nullptr);
    if (root && host) {
      screen->Host(root);
      root->InitialUpdate();
      screen->Pump();
    }
    return root;
  }

  // Compares a PNG with tests/tlog/golden/<name>.png (OST_WRITE_GOLDEN=1 writes it).
  void ExpectGolden(const std::string& png, const std::string& name) {
    const std::string golden = test::SourceDir() + "/tests/tlog/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      // A run in this mode copies the picture over the golden one and compares nothing. The ASSERT
      // leaves only this helper, not the test that called it.
      ASSERT_EQ(std::system(("mkdir -p '" + test::SourceDir() + "/tests/tlog/golden' && cp '" + png + "' '" +
                             golden + "'")
                                .c_str()),
                0);
      return;
    }
    // A negative count means that the two images could not be compared, which has to fail apart
    // from a real difference. Up to 60 differing pixels pass.
    const long differing = test::DifferingPixels(golden, png, 10);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 60) << name << ": " << differing << " pixels differ from the golden image";
  }
  static bool HasImageTools() {
    int status = -1;
    test::RunCommand("command -v pdftoppm compare >/dev/null 2>&1", &status);
    return status == 0;
  }

  // Declared before `screen`, so that it is also destroyed after it.
  CGKtTLogDoc doc{nullptr, 0, &host_};
  std::unique_ptr<test::TestScreen> screen =
      std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {800, 600}});
};

TEST_F(TLogScreen, OnlyTheTabsOfTimersWithRecordsShowAndTheFirstOfThemIsCurrent) {
  // 0x04 is bit 2, hence page index 2 and the caption "Timer 3".
  CGKtTLogRoot* root = Open(Records(3, {0x04}), "t3.ktg");
  ASSERT_TRUE(root);
  CGSkPageController* pages = root->GetPageController();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->GetPage(0)->GetState(), 0u);
  EXPECT_EQ(pages->GetPage(1)->GetState(), 0u);
  EXPECT_EQ(pages->GetPage(2)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(pages->GetCurrentIndex(), 2);
  EXPECT_EQ(doc.GetCurrentTimer(), 2);
  CGSheet* sheet = root->GetSheet();
  ASSERT_NE(sheet, nullptr);
  // There is one sheet, and it hangs under the page of the current timer.
  EXPECT_EQ(sheet->GetParent(), pages->GetPage(2));
  EXPECT_EQ(sheet->GetRowCount(), 3);
  CString caption;
  pages->GetPage(2)->GetText(&caption);
  EXPECT_EQ(caption, u"Timer 3");
}

TEST_F(TLogScreen, RecordsOfNoTimerShowNoTabAndPrintOneEmptyPage) {
  CGKtTLogRoot* root = Open(Records(3, {0x00}), "none.ktg");
  ASSERT_TRUE(root);
  CGSkPageController* pages = root->GetPageController();
  for (int t = 0; t < 3; ++t) EXPECT_EQ(pages->GetPage(t)->GetState(), 0u) << t;
  // With no timer to choose, the current one falls back to index 0, though that timer does not
  // count as selected.
  EXPECT_EQ(doc.GetCurrentTimer(), 0);
  EXPECT_EQ(root->GetSheet()->GetRowCount(), 0);
  EXPECT_FALSE(doc.IsTimerSelected(0));
  // A plain return and not a skip, because the checks above have already run and should count.
  if (!HasPdfTools()) return;
  const std::string pdf = Path("none.pdf");
  EXPECT_EQ(screen->PrintToPdf(pdf), 1);
  EXPECT_NE(PdfPageText(pdf, 1).find("Page 1/ 1"), std::string::npos) << PdfPageText(pdf, 1);
}

TEST_F(TLogScreen, ATimerSwitchAndBackRestoresTheScrollPosition) {
  CGKtTLogRoot* root = Open(Records(400, {0x01, 0x02}), "scroll.ktg");
  ASSERT_TRUE(root);
  CGSkPageController* pages = root->GetPageController();
  CGSheet* sheet = root->GetSheet();
  ASSERT_TRUE(pages && sheet);
  EXPECT_EQ(sheet->GetRowCount(), 200);
  // 320 pixels are 20 rows of 16, well inside the 200 rows of this timer.
  sheet->SetScrollPos(0, 320);
  pages->SelectPage(pages->GetPage(1));
  EXPECT_EQ(doc.GetCurrentTimer(), 1);
  int64_t x = -1, y = -1;
  sheet->GetScrollPos(&x, &y);
  // A timer not visited before starts at the top and does not take over the 320 of the other one.
  EXPECT_EQ(y, 0);
  // Timer 2's values are in the columns now.
  auto* first = CGCast<CGSkTLogSNums>(sheet->GetScreen()->GetFirstChild());
  ASSERT_NE(first, nullptr);
  // Timer 2's first record is record 1, whose raw value 1 shows with one decimal as 0.1. After the
  // switch back the same column object shows record 0, so the columns are refilled and not
  // replaced.
  EXPECT_EQ(first->GetValueText(0), u"0.1");
  sheet->SetScrollPos(0, 48);
  pages->SelectPage(pages->GetPage(0));
  sheet->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 320);
  EXPECT_EQ(first->GetValueText(0), u"0.0");
  pages->SelectPage(pages->GetPage(1));
  sheet->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 48);
}

TEST_F(TLogScreen, RowHeaderTextsAndWidths) {
  struct Width {
    // At font size 14 a character is 7 wide. The expected widths count date, time, a blank between
    // them if both are there, the digits with two brackets, and two characters of room, but at
    // least 6. For 10, 12 and 4 that is 10 + 1 + 12 + 6 + 2 = 31 characters, and the icons add 28
    // pixels.
    int date, time, digits, icons, width;
  } widths[] = {{0, 0, 0, 0, 7 * 6}, {0, 0, 4, 0, 7 * 8}, {0, 8, 0, 0, 7 * 10}, {10, 12, 4, 1, 7 * 31 + 28},
                {5, 5, 0, 1, 7 * 13 + 28}};
  // The sum of such lengths would overflow an int, so the width has to stop at the largest int
  // instead of wrapping to a negative one.
  EXPECT_EQ(TLogRowHeaderWidth(14, INT32_MAX, INT32_MAX, 4, 1), INT32_MAX);
  for (const Width& w : widths)
    EXPECT_EQ(TLogRowHeaderWidth(14, w.date, w.time, w.digits, w.icons), w.width) << w.date << w.time << w.digits;
  // The number is padded with zeros to the given digits, and 0 digits drop it with its brackets. A
  // blank parts date and time, but none stands before the bracket.
  EXPECT_EQ(TLogRowHeaderText(u"", u"", 7, 4), u"[0007]");
  EXPECT_EQ(TLogRowHeaderText(u"", u"07:08:09", 7, 0), u"07:08:09");
  EXPECT_EQ(TLogRowHeaderText(u"2024/05/06", u"07:08", 12, 4), u"2024/05/06 07:08[0012]");

  CGKtTLogRoot* root = Open(Records(12, {0x01}), "rows.ktg");
  ASSERT_TRUE(root);
  auto* line = CGCast<CGKtTLogSLine>(root->FindById(kTLogRowHeaderId));
  ASSERT_NE(line, nullptr);
  const int f = CGGetBaseFontSize();
  EXPECT_EQ(f, 14);
  EXPECT_EQ(line->RowText(7), u"2024/05/06 07:08:07.375[0007]");
  EXPECT_EQ(line->GetWidth(), TLogRowHeaderWidth(f, 10, 12, 4, 1));
  // The setters are followed by RedrawRowHeader, after which the line shows the new texts and
  // width. With only the 4 digits left this is 7 * 8 = 56, and without them the least width, 7 * 6
  // = 42.
  doc.SetDateMode(0);
  doc.SetTimeMode(0);
  doc.SetFlagIconMode(0);
  doc.RedrawRowHeader();
  EXPECT_EQ(line->RowText(7), u"[0007]");
  EXPECT_EQ(line->GetWidth(), (f / 2) * 8);
  doc.SetDataNoDigits(0);
  doc.RedrawRowHeader();
  EXPECT_EQ(line->GetWidth(), (f / 2) * 6);
}

TEST_F(TLogScreen, TheLargeModeDoublesTheSheetsSizesAndTheLanguageSwitchKeepsTheTexts) {
  CGKtTLogRoot* root = Open(Records(4, {0x01}), "large.ktg");
  ASSERT_TRUE(root);
  CGSheet* sheet = root->GetSheet();
  EXPECT_EQ(sheet->GetRowHeight(), 16);
  EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetColumnTitleBar())->GetHeight(), 40);
  const int normal = CGGetBaseFontSize();
  EXPECT_EQ(root->GetPageController()->GetPage(0)->GetTabWidth(), (normal / 2) * 9);
  // The mode is global, and ApplyFontSize brings the open root in line with it. All sizes double:
  // rows 16 to 32, the title bar 40 to 80, and a tab from 7 * 9 = 63 to 14 * 9 = 126.
  CGFontSizeType::SetMode(1);
  root->ApplyFontSize();
  const int large = CGGetBaseFontSize();
  EXPECT_EQ(large, 2 * normal);
  EXPECT_EQ(sheet->GetRowHeight(), 32);
  EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetColumnTitleBar())->GetHeight(), 80);
  EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetVScrollBar())->GetWidth(), 40);
  EXPECT_EQ(root->GetPageController()->GetPage(2)->GetTabWidth(), (large / 2) * 9);
  // Back for a print job.
  CGFontSizeType::SetMode(0);
  // Relayout reads the mode just set, so it has to come after SetMode(0) to give rows of 16 again.
  root->RelayoutForPrint();
  EXPECT_EQ(sheet->GetRowHeight(), 16);
  EXPECT_EQ(CGGetBaseFontSize(), normal);
  root->OnNotify(295, &doc);
  CString caption;
  root->GetPageController()->GetPage(1)->GetText(&caption);
  EXPECT_EQ(caption, u"Timer 2");
  EXPECT_EQ(CGCast<CGKtTLogSLine>(root->FindById(kTLogRowHeaderId))->GetTitle(), u"Time");
}

TEST_F(TLogScreen, FlagIconsStandAtTheCellsLeftEachSixPixelsRightOfTheLast) {
  // A strip of red, green and blue 12 x 12 images (S, C, B) with an opaque mask.
  const std::string bitmaps = test::PlaceholderFolder() + "/bitmaps";
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(bitmaps + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
  };
  // The program's placeholder art of these ids goes back when the test ends, so that later tests
  // of this program draw what they would alone.
  struct Restore {
    std::string folder;
    // Runs on every way out of the test, a failed ASSERT included. A file with a saved copy gets
    // it back, and one without had no original, so the test's own image is removed.
    ~Restore() {
      for (const char* name : {"402.png", "401.png"}) {
        const std::string saved = folder + "/" + name + ".saved";
        if (std::filesystem::exists(saved)) {
          std::filesystem::rename(saved, folder + "/" + name);
        } else {
          std::filesystem::remove(folder + "/" + name);
        }
      }
    }
  } restore{bitmaps};
  for (const char* name : {"402.png", "401.png"}) {
    std::error_code error;
    // The error code keeps a missing original from throwing. No .saved file is made then, which is
    // what the destructor goes by. An existing .saved file is not overwritten either.
    std::filesystem::copy_file(bitmaps + "/" + name, bitmaps + "/" + name + ".saved", error);
  }
  const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  // x / 12 picks the image of the strip: columns 0 to 11 are red, 12 to 23 green and 24 to 35
  // blue.
  ASSERT_TRUE(write("402.png", test::PngImage(36, 12, [&](int x, int) { return colours[x / 12]; })));
  ASSERT_TRUE(write("401.png", test::PngImage(36, 12, [](int, int) { return RGB(255, 255, 255); }, 1)));
  test::TLogSpec spec = Records(3, {0x01});
  // 0x81 keeps the record in timer 1 through bit 0, while the top bit brings the S icon. In the
  // flags 0x01 brings C, and 0x03 brings C and B together.
  spec.records[0].timerBits = 0x81;
  spec.records[1].flags = {0x01, 0, 0};
  spec.records[2].flags = {0x03, 0, 0};
  CGKtTLogRoot* root = Open(spec, "icons.ktg");
  ASSERT_TRUE(root);
  auto* line = CGCast<CGKtTLogSLine>(root->FindById(kTLogRowHeaderId));
  ASSERT_NE(line, nullptr);
  RECT cell[3];
  for (int r = 0; r < 3; ++r) line->GetRowRect(r, &cell[r]);
  // 8 pixels down is the middle of a 16 pixel row. `cell` is read at each call, so a rectangle
  // fetched again later is used.
  auto at = [&](int row, int dx) { return screen->Pixel(cell[row].left + dx, cell[row].top + 8); };
  EXPECT_EQ(at(0, 8), colours[0]);
  EXPECT_EQ(at(1, 8), colours[1]);
  // C first at the left, B six pixels further right and over it.
  EXPECT_EQ(at(2, 4), colours[1]);
  // Offset 4 meets C alone, 16 meets B alone, and 10 lies where both overlap and must show B.
  EXPECT_EQ(at(2, 16), colours[2]);
  EXPECT_EQ(at(2, 10), colours[2]);
  // Without the icon mode the cells show no icon.
  doc.SetFlagIconMode(0);
  doc.RedrawRowHeader();
  screen->Pump();
  // The header is narrower without icons, so the cell has to be measured again before its pixel is
  // read.
  line->GetRowRect(0, &cell[0]);
  EXPECT_NE(at(0, 8), colours[0]);
}

TEST_F(TLogScreen, ValueColumnsTakeTitleUnitColourAndHideWithTheirChannel) {
  test::TLogSpec spec = Records(4, {0x01, 0x02});
  spec.records[1].values[1] = 0x8002;  // channel 2 skipped in timer 2
  CGKtTLogRoot* root = Open(spec, "columns.ktg");
  ASSERT_TRUE(root);
  // Hides the fixture's `screen` in this test: here it is the part of the sheet that has the
  // columns as its children.
  CGSheetScreen* screen = root->GetSheet()->GetScreen();
  std::vector<CGSkTLogSNums*> columns;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* column = CGCast<CGSkTLogSNums>(c)) columns.push_back(column);
  ASSERT_EQ(columns.size(), 3u);
  const int f = CGGetBaseFontSize();
  EXPECT_EQ(columns[0]->GetTitle(), u"CH01");
  EXPECT_EQ(columns[0]->GetSubTitle(), u"[degC]");
  EXPECT_EQ(columns[1]->GetSubTitle(), u"[%RH]");
  EXPECT_EQ(columns[2]->GetTitle(), u"CH31");
  EXPECT_EQ(columns[2]->GetSubTitle(), u"");
  EXPECT_EQ(columns[0]->GetWidth(), (f / 2) * 16);
  EXPECT_EQ(columns[0]->GetBarColour(), RGB(255, 0, 0));
  EXPECT_EQ(columns[1]->GetState(), CG_STATE_ACTIVE);
  root->GetPageController()->SelectPage(root->GetPageController()->GetPage(1));
  // Timer 2 has records 1 and 3. Only the first of them carries the skip mark and record 3 still
  // holds 103, yet the whole column goes.
  EXPECT_EQ(columns[1]->GetState(), 0u);
  // The tags as titles, trimmed, and the width of a tag label.
  doc.SetChannelNameMode(1);
  EXPECT_EQ(columns[1]->GetTitle(), u"HUMID");
  EXPECT_EQ(columns[0]->GetWidth(), (f / 2) * 20);
  CGSetDecimalSeparatorStyle(1);
  // The separator style is global, and the column's text is checked after the root has been told
  // through this notification.
  root->OnNotify(279, &doc);
  EXPECT_EQ(columns[0]->GetValueText(0), u"0,1");
  // Set back by hand, since the TearDown of this class resets only the print scale and the font
  // size mode.
  CGSetDecimalSeparatorStyle(0);
}

TEST_F(TLogScreen, PrintsTheSelectedHeaderLinesWithTheirValuesAtOneAndAHalfInches) {
  if (!HasPdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  CGKtTLogRoot* root = Open(Records(150, {0x01}), "print.ktg");
  ASSERT_TRUE(root);
  // Two items are switched off so that the checks below also show that their lines are left out.
  doc.SetPrintFlag(kTLogInfoSerialNo, 0);
  doc.SetPrintFlag(kTLogInfoFileMessage, 0);
  doc.SetComment(u"Night shift");
  const std::string pdf = Path("print.pdf");
  ASSERT_EQ(screen->PrintToPdf(pdf), 3);
  EXPECT_EQ(PdfPages(pdf), 3);
  EXPECT_EQ(root->GetStripsPerPage(), 1);
  CString number;
  FormatLangString(&number, 1115, 1, 3);
  EXPECT_EQ(number, u"Page   1/  3");
  // pdftotext gives runs of blanks as one.
  const std::string first = PdfPageText(pdf, 1);
  EXPECT_NE(first.find("Page 1/ 3"), std::string::npos) << first;
  EXPECT_NE(PdfPageText(pdf, 3).find("Page 3/ 3"), std::string::npos);
  EXPECT_EQ(first.find("Serial No."), std::string::npos) << first;
  EXPECT_EQ(first.find("File Message"), std::string::npos) << first;
  // Each item on one line with its value.
  struct Item {
    const char* label;
    const char* value;
  } items[] = {{"File Name", ": print.ktg"},   {"Device Type", ": KT100"}, {"Meas Ch.", ": 2"},
               {"Math Ch.", ": 1"},            {"Interval Up", ": 150"},   {"TLOG Start", ": 2024/05/06 07:00:00.000"},
               {"Damage Check", ": Not Damaged"}, {"Timer No.", ": 1"},    {"Comment", ": Night shift"}};
  // Blanks are dropped on both sides, since how many pdftotext puts between label and value
  // depends on the layout.
  auto bare = [](std::string text) {
    std::erase(text, ' ');
    return text;
  };
  for (const Item& item : items) {
    const std::string line = LineWith(first, item.label);
    EXPECT_NE(bare(line).find(bare(std::string(item.label) + item.value)), std::string::npos)
        << item.label << " | " << line << "\n" << first;
  }
  EXPECT_NE(first.find("07:08:00.375[0000]"), std::string::npos) << first;
  // The value's " : " starts 840 printer units (100.8 points at 600 dpi) right of the label.
  const std::vector<Word> words = PdfWords(pdf, 1);
  const Word* label = FindWord(words, "Interval");
  ASSERT_NE(label, nullptr);
  const Word* value = nullptr;
  // The loop goes on after a hit, so the last ":" on the label's line counts. Tops less than a
  // point apart are taken as the same line.
  for (const Word& w : words)
    if (w.text == ":" && std::fabs(w.y - label->y) < 1.0) value = &w;
  ASSERT_NE(value, nullptr);
  EXPECT_NEAR(label->x, 36.0, 0.5);
  EXPECT_GE(value->x - label->x, 100.8);
  // The 4 points leave room for the blank that stands before the colon in " : ".
  EXPECT_LE(value->x - label->x, 100.8 + 4.0);

  // A comment wider than its line is cut before the page's right margin.
  doc.SetComment(CString(std::u16string(40, u'W')) + u" " + CString(std::u16string(200, u'Q')));
  ASSERT_EQ(screen->PrintToPdf(pdf), 3);
  const std::string cut = LineWith(PdfPageText(pdf, 1), "Comment");
  EXPECT_NE(cut.find("WWWW"), std::string::npos) << cut;
  EXPECT_EQ(cut.find(std::string(200, 'Q')), std::string::npos) << cut;
  for (const Word& w : PdfWords(pdf, 1)) EXPECT_LT(w.x, 595.0 - 18.0) << w.text;
}

TEST_F(TLogScreen, StripsOfAWideShortSheetAreStackedOnOnePage) {
  if (!HasPdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  test::TLogSpec spec = test::SampleTLog(30, 8, 6);
  // Puts the six records into one timer, so that its sheet has all six rows.
  for (auto& r : spec.records) r.timerBits = 0x01;
  CGKtTLogRoot* root = Open(spec, "wide.ktg");
  ASSERT_TRUE(root);
  const std::string pdf = Path("wide.pdf");
  const int pages = screen->PrintToPdf(pdf);
  CGSheet* sheet = root->GetSheet();
  ASSERT_GT(sheet->GetPagesAcross(), 1);
  EXPECT_EQ(sheet->GetPagesDown(), 1);
  // Six rows of 96, the column header of 240 and a sixth of an inch between strips.
  EXPECT_EQ(root->GetStripHeight(), 6 * 96 + 240 + 100);
  ASSERT_GT(root->GetStripsPerPage(), 1);
  const int strips = root->GetStripsPerPage();
  // Division rounded up: 5 strips at 2 a page would give (5 + 2 - 1) / 2 = 3 pages.
  EXPECT_EQ(pages, (sheet->GetPagesAcross() + strips - 1) / strips);
  EXPECT_EQ(PdfPages(pdf), pages);
  // The first paper page holds the first channel and the channels of later strips.
  const std::string first = PdfPageText(pdf, 1);
  EXPECT_NE(first.find("CH01"), std::string::npos) << first;
  // The last channel lies in the last strip, so it can be expected here only if all strips fit on
  // the first page.
  if (sheet->GetPagesAcross() <= strips) {
    EXPECT_NE(first.find("CH38"), std::string::npos) << first;
  }
  const size_t a = first.find("CH01");
  // The strips stand one below the other: the first row of each strip prints its own times.
  size_t rows = 0;
  // Every strip prints the row header again, so the times that row 0's number appears tell how
  // many strips the page holds.
  for (size_t at = first.find("[0000]"); at != std::string::npos; at = first.find("[0000]", at + 1)) ++rows;
  EXPECT_EQ(rows, static_cast<size_t>(std::min(strips, sheet->GetPagesAcross())));
  EXPECT_NE(a, std::string::npos);
  if (HasImageTools()) {
    // -singlefile leaves the page number out of the name, so the output is exactly strips.png.
    test::RunCommand("pdftoppm -r 60 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + Path("strips") + "'");
    ExpectGolden(Path("strips.png"), "tlog_strips");
  }
}

TEST_F(TLogScreen, ThePrintScaleIsAtLeastOne) {
  CGKtTLogRoot* root = Open(Records(2, {0x01}), "scale.ktg", false);
  ASSERT_TRUE(root);
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(Path("s.pdf")))));
  // The 600 dpi printer gives 600 / 96 = 6.25, cut to 6. A device of 96 dpi gives 1, and so does
  // no device at all.
  EXPECT_EQ(root->GetPrintScale(&printer), 6);
  CDC low;
  ASSERT_TRUE(low.CreateCompatibleDC(nullptr));
  ASSERT_EQ(low.GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_EQ(root->GetPrintScale(&low), 1);
  EXPECT_EQ(root->GetPrintScale(nullptr), 1);
  // This root was never hosted, so the test gives it up itself.
  root->Dispose();
}

TEST_F(TLogScreen, HeaderLinesOfTheSelectedItems) {
  struct Case {
    std::vector<int> on;
    // The count is not two plus the chosen items: items 0 and 3 together give 3 lines, and item 9
    // alone gives the 2 of an empty choice, while all eleven give 13.
    int lines;
  } cases[] = {{{}, 2}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 13}, {{0, 3}, 3}, {{9}, 2}, {{9, 10}, 3}, {{2, 10}, 4}};
  for (const Case& c : cases) {
    int flags[kTLogPrintFlagCount] = {};
    for (int i : c.on) flags[i] = 1;
    EXPECT_EQ(TLogHeaderLines(flags, kTLogPrintFlagCount), c.lines) << c.on.size();
  }
}

TEST_F(TLogScreen, GoldenScreen) {
  int status = -1;
  test::RunCommand("command -v compare >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "compare is not installed";
  // The skins are chosen before the root is created, so it is built and drawn with them.
  CGApplyLightSkin();
  ApplyReportWidgetSkins(CGSkinStyleKind::light);
  // 0x03 belongs to both timers, so timer 1 shows all 30 records and a second tab appears.
  test::TLogSpec spec = Records(30, {0x01, 0x03});
  spec.records[2].values[0] = 0x7FFF;
  // Or-ing keeps the timer bit. With the flags below, this row shows all three icons side by side.
  spec.records[4].timerBits |= 0x80;
  spec.records[4].flags = {0x03, 0, 0};
  CGKtTLogRoot* root = Open(spec, "golden.ktg");
  ASSERT_TRUE(root);
  screen->Pump();
  const std::string png = Path("tlog.png");
  ASSERT_TRUE(screen->WritePng(png));
  ExpectGolden(png, "tlog_screen");
  ResetReportWidgetSkins();
}

}  // namespace
}  // namespace ost
