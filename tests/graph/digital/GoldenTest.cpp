// The digital view as drawn, in the Light and Dark styles with the placeholder skin bitmaps,
// against golden images reviewed once by eye (OST_WRITE_GOLDEN=1 writes them anew), and its
// printed pages read back by pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/graph/digital/DigitalFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr const char* kGolden = "tests/graph/digital/golden";

// Marks at rows 2 (one) and 4 (two of kind 1).
class TwoMarks : public CGNgSMark {
 public:
  int GetMarkCount(int64_t row) const override { return row == 2 ? 1 : row == 4 ? 2 : 0; }
  int GetMarkKind(int64_t row) const override { return row == 4 ? 1 : 2; }
};

void Dress(test::DigitalScreen& s, CGNgSMark* marks) {
  s.channels[1]->statusWord = 0x0005;  // alarm levels 1 and 3
  s.channels[2]->statusWord = 0x6600;  // over range
  s.channels[3]->label = u"Temperature";
  s.channels[3]->unit = u"degC";
  s.view->SetChannels(static_cast<int>(s.pointers.size()), s.pointers.data());
  s.view->SetTimeSource(&s.time);
  s.view->SetMarkSource(marks);
  s.view->SetAlarmMarksShown(true);
  s.view->SetValuesShown(true);
  s.view->SetCurrentColumn(1);
  s.view->SetSelection(3, 6);
  if (auto* line = CGCast<CGNgSTimeLineEx>(s.view->GetTimeLine())) {
    TIME_ZONE_INFORMATION utc{};
    line->SetTimeZone(utc);
  }
  s.Refresh();
}

// The placeholder skin bitmaps as the resource folder while it lives.
struct PlaceholderBitmaps {
  PlaceholderBitmaps() : previous(ResourceFolder()) {
    SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
  }
  ~PlaceholderBitmaps() { SetResourceFolder(previous); }
  CString previous;
};

void ExpectScreenGolden(bool dark, const std::string& name) {
  const int order = CGGetDateOrder();
  CGSetDateOrder(0);
  // The current column's corners, the time column's cells and its marks draw their images.
  PlaceholderBitmaps bitmaps;
  test::DigitalScreen s(40, 4, 2, SIZE{800, 300}, dark);
  TwoMarks marks;
  Dress(s, &marks);
  test::TempFolder dir("digital_golden");
  const std::string produced = dir.path() + "/" + name + ".png";
  ASSERT_TRUE(s.screen.WritePng(produced));
  const std::string golden = test::SourceDir() + "/" + kGolden + "/" + name + ".png";
  CGSetDateOrder(order);
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(produced, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, produced, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40) << name;
}

TEST(DigitalGolden, LightStyle) { ExpectScreenGolden(false, "digital_light"); }
TEST(DigitalGolden, DarkStyle) { ExpectScreenGolden(true, "digital_dark"); }

TEST(DigitalGolden, PrintedPagesCarryTheRows) {
  const int order = CGGetDateOrder();
  CGSetDateOrder(0);
  test::DigitalScreen s(300, 4, 1, SIZE{640, 300});
  TwoMarks marks;
  Dress(s, &marks);
  s.view->SetPrintRows(-5, 149);
  s.view->GetDigitalScreen()->SetPrintRowInterval(1);
  test::TempFolder dir("digital_print");
  const std::string pdf = dir.path() + "/digital.pdf";
  const int pages = s.screen.PrintToPdf(pdf);
  CGSetDateOrder(order);
  ASSERT_GE(pages, 2);
  int status = -1;
  const std::string printed = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  // The first and the last printed rows, the row numbers in the time column, the titles.
  EXPECT_NE(printed.find("[00000000]"), std::string::npos);
  EXPECT_NE(printed.find("[00000149]"), std::string::npos);
  EXPECT_EQ(printed.find("[00000150]"), std::string::npos);
  EXPECT_NE(printed.find("Absolute Time[No.]"), std::string::npos);
  EXPECT_NE(printed.find("14.90"), std::string::npos);  // row 149's value
  EXPECT_NE(printed.find("+OVER"), std::string::npos);
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::stoi(info.substr(at + 6)), pages);
}

}  // namespace
}  // namespace ost
