// The task page's printer table over a private CUPS scheduler: a raw queue and a queue made with
// lpadmin from a PPD (A4, A3, Letter and a size no paper code names), made the default with
// lpadmin -d. The default leads, each queue offers the papers lpoptions lists less the unmapped
// one, the raw queue none, and our PDF printer comes last with its own papers.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Printers.h"
#include "platform/gdi/Printer.h"
#include "screens/APTaskPrinters.h"
#include "tests/runner/CupsServer.h"

namespace ost {
namespace {

constexpr const char* kPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TASKQ.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Task)\"\n"
    "*ModelName: \"Task\"\n*ShortNickName: \"Task\"\n*NickName: \"Task\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*PageSize A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n"
    "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageSize Odd/Odd: \"<</PageSize[300 300]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*PageRegion A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n"
    "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageRegion Odd/Odd: \"<</PageSize[300 300]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n*ImageableArea A3: \"0 0 842 1191\"\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n*ImageableArea Odd: \"0 0 300 300\"\n"
    "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n*PaperDimension A3: \"842 1191\"\n"
    "*PaperDimension Letter: \"612 792\"\n*PaperDimension Odd: \"300 300\"\n";

// The choices of the PageSize line of `lpoptions -l` ("PageSize/Media Size: *A4 A3 ..."), the
// default's star taken off.
std::vector<std::string> PageSizeChoices(const std::string& listing) {
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("PageSize/", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::vector<std::string> choices;
    for (std::string w; words >> w;) choices.push_back(w[0] == '*' ? w.substr(1) : w);
    return choices;
  }
  return {};
}

TEST(APTaskPrintersCups, TheDefaultLeadsAndEachQueueOffersItsMappedPapers) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  test::TempDir dir;
  const std::string ppd = (dir.path() / "taskq.ppd").string();
  std::ofstream(ppd) << kPpd;
  ASSERT_EQ(cups.Lp("lpadmin -p taskq -E -v capture:/taskq -P " + test::ShellQuote(ppd)).status, 0)
      << cups.Lp("lpstat -t").output;
  ASSERT_EQ(cups.Lp("lpadmin -d taskq").status, 0);
  const std::vector<std::string> shown = PageSizeChoices(cups.Lp("lpoptions -p taskq -l").output);
  ASSERT_EQ(shown, (std::vector<std::string>{"A4", "A3", "Letter", "Odd"})) << "the scheduler's own listing";
  // What the papers should be: lpoptions' choices in its order, less the one with no paper code.
  std::vector<int16_t> expectedCodes;
  std::vector<CString> expectedNames;
  for (const std::string& choice : shown) {
    const int16_t code = choice == "A4" ? 9 : choice == "A3" ? 8 : choice == "Letter" ? 1 : 0;
    if (code == 0) continue;
    expectedCodes.push_back(code);
    expectedNames.push_back(CString(FindPaperByCode(code)->name));
  }

  SetSystemPrinterList(nullptr);
  SetTaskPrinterSource(nullptr);
  cupsSetServer(cups.Server().c_str());
  std::vector<SAPPrinterEntry> table;
  const int count = EnumerateTaskPrinters(table);
  const CString pdf = GetPdfPrinterName();
  cupsSetServer(nullptr);

  ASSERT_EQ(count, 4);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].name, u"taskq") << "the lpadmin -d default first";
  EXPECT_EQ(table[1].name, u"apq");
  EXPECT_EQ(table[2].name, u"capq");
  EXPECT_EQ(table[3].name, CString(kPdfPrinterName));
  EXPECT_EQ(table[0].paperIds, expectedCodes);
  EXPECT_EQ(table[0].paperNames, expectedNames);
  EXPECT_TRUE(table[2].paperIds.empty()) << "a raw queue names no papers";
  EXPECT_TRUE(table[0].Offers(8));
  EXPECT_FALSE(table[0].Offers(11)) << "A5 is not offered";
  std::vector<int16_t> pdfCodes;
  for (const PaperSize& paper : PrinterPaperSizes(CString(kPdfPrinterName))) pdfCodes.push_back(paper.id);
  EXPECT_FALSE(pdfCodes.empty());
  EXPECT_EQ(table[3].paperIds, pdfCodes) << "the PDF printer's own papers";
  EXPECT_EQ(pdf, CString(kPdfPrinterName));
}

}  // namespace
}  // namespace ost
