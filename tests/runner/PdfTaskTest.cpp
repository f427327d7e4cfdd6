// PDF Output tasks of data files through the runner program: the files' names, their pages and
// paper by pdfinfo, their header text by pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class PdfTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::ToolAvailable("pdfinfo") && test::ToolAvailable("pdftotext"));
    in_ = dir_.path() / "in";
    out_ = dir_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
    task_ = dir_.path() / "task.apt";
  }
  std::string T1(const test::NktFileSpec& spec, const std::string& name = "T1.tsd") {
    const fs::path p = in_ / name;
    test::WriteBytes(p, test::BuildNktFile(spec));
    return p.string();
  }
  // Runs one task file; answers the status and result words of each file.
  std::string Run(const SAPTaskSetting& record, const std::vector<std::string>& files,
                  const std::string& environment = "") {
    test::WriteBytes(task_, test::TaskFileBytes(record, files));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), environment), 0);
    return test::RunPython(dir_.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
(count,) = struct.unpack_from("<I", data, 2276)
print(" ".join("%d:%d" % struct.unpack_from("<Ii", data, 2280 + 528 * i + 520) for i in range(count)))
)PY",
                           {task_.string()})
        .output;
  }
  std::vector<std::string> Outputs() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // "<pages> <width> x <height>" of a PDF.
  std::string PdfInfo(const std::string& name) const {
    return test::RunCommand("pdfinfo " + test::ShellQuote((out_ / name).string()) +
                            " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
        .output;
  }
  std::string PdfText(const std::string& name) const {
    return test::RunCommand("pdftotext -layout " + test::ShellQuote((out_ / name).string()) + " -").output;
  }
  test::TempDir dir_;
  fs::path in_, out_, task_;
};

TEST_F(PdfTaskTest, TheAlarmListPrintsToAnA4LandscapePdfWithTheFilesHeader) {
  EXPECT_EQ(Run(test::PdfRecord(out_), {T1(test::T1Spec(3600))}), "3:0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.pdf"}));
  EXPECT_EQ(PdfInfo("T1_ALARM.pdf"), "1 841.89 x 595.276\n");
  const std::string text = PdfText("T1_ALARM.pdf");
  EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Serial No\\. +: S1 "))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("ON +CH0001 +L1 +H +01/01/2024 00:00:02"))) << text;
}

// The graph prints its groups under the file's header: pages with the curves, not blank ones.
TEST_F(PdfTaskTest, TheGraphPrintsItsPagesUnderTheFilesHeader) {
  SAPTaskSetting record = test::PdfRecord(out_);
  record.PrintTypes = 1;
  EXPECT_EQ(Run(record, {T1(test::T1Spec(3600))}), "3:0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_GRAPH.pdf"}));
  const std::string info = PdfInfo("T1_GRAPH.pdf");
  EXPECT_NE(info.find("841.89 x 595.276"), std::string::npos) << info;
  EXPECT_GE(std::atoi(info.c_str()), 1) << info;
  const std::string text = PdfText("T1_GRAPH.pdf");
  EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Serial No\\. +: S1 "))) << text;
  // The graph drawn below the header: ink on the lower half of the first page, where a page
  // without its graph is white.
  const test::CommandResult ink = test::RunCommand(
      "pdftoppm -r 30 -gray -f 1 -l 1 " + test::ShellQuote((out_ / "T1_GRAPH.pdf").string()) +
      " | python3 -c \"import sys; d=sys.stdin.buffer.read(); m,wh,mx,px=d.split(b'\\n',3); w,h=map(int,wh.split()); "
      "print(sum(1 for b in px[w*h//2:] if b<128))\"");
  ASSERT_EQ(ink.status, 0) << ink.output;
  EXPECT_GT(std::atoi(ink.output.c_str()), 500) << ink.output;
}

// Ink on the lower half of a page: where a page that shows only its header is white.
int LowerHalfInk(const fs::path& pdf, int page) {
  const test::CommandResult ink = test::RunCommand(
      "pdftoppm -r 30 -gray -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
      test::ShellQuote(pdf.string()) +
      " | python3 -c \"import sys; d=sys.stdin.buffer.read(); m,wh,mx,px=d.split(b'\\n',3); w,h=map(int,wh.split()); "
      "print(sum(1 for b in px[w*h//2:] if b<128))\"");
  return ink.status == 0 ? std::atoi(ink.output.c_str()) : -1;
}

// The circular chart and the digital sheet print through their own views: one file each, A4
// landscape, the chart or the sheet's rows on the page, under the file's header.
TEST_F(PdfTaskTest, TheCircularChartAndTheSheetPrintUnderTheFilesHeader) {
  const std::string t1 = T1(test::T1Spec(3600));
  struct Case {
    int types;
    const char* name;
    int pages;
  };
  // One hour at one second: one revolution of the circular chart's print interval (an hour) on
  // one page; the sheet's 3600 rows take many pages.
  for (const Case& c : {Case{4, "T1_CIRCULAR.pdf", 1}, Case{2, "T1_SHEET.pdf", 0}}) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    SAPTaskSetting record = test::PdfRecord(out_);
    record.PrintTypes = c.types;
    EXPECT_EQ(Run(record, {t1}), "3:0\n");
    ASSERT_EQ(Outputs(), (std::vector<std::string>{c.name}));
    const std::string info = PdfInfo(c.name);
    EXPECT_NE(info.find("841.89 x 595.276"), std::string::npos) << info;
    const int pages = std::atoi(info.c_str());
    if (c.pages > 0) EXPECT_EQ(pages, c.pages) << info;
    else EXPECT_GT(pages, 1) << info;
    const std::string text = PdfText(c.name);
    EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Serial No\\. +: S1 "))) << text;
    // The page number of the job on the first page.
    EXPECT_TRUE(std::regex_search(text, std::regex(c.pages > 0 ? "1/1" : "1/[0-9]+"))) << text;
    EXPECT_GT(LowerHalfInk(out_ / c.name, 1), 200);
  }
  // The circular chart's curves stay within the chart: its values run far above the scale, and
  // the band of the page between the value axes and the chart, under the header, stays white.
  for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
  SAPTaskSetting record = test::PdfRecord(out_);
  record.PrintTypes = 4;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  const test::CommandResult ink = test::RunCommand(
      "pdftoppm -r 30 -gray -f 1 -l 1 " + test::ShellQuote((out_ / "T1_CIRCULAR.pdf").string()) +
      " | python3 -c \"import sys; d=sys.stdin.buffer.read(); m,wh,mx,px=d.split(b'\\n',3); w,h=map(int,wh.split()); "
      "print(sum(1 for y in range(h*35//100, h*85//100) for x in range(w*15//100, w*25//100) if px[y*w+x]<128))\"");
  ASSERT_EQ(ink.status, 0) << ink.output;
  EXPECT_EQ(std::atoi(ink.output.c_str()), 0) << ink.output;
}

// The graph and the sheet in one file: the sheet's pages follow the graph's, and its last page
// holds the last rows (the sheet finds its rows by its own page, not by the job's number).
TEST_F(PdfTaskTest, TheSheetAfterTheGraphInOneFileEndsWithItsLastRows) {
  const std::string t1 = T1(test::T1Spec(120));
  SAPTaskSetting record = test::PdfRecord(out_);
  auto pagesOf = [&](int types, int combined) {
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    record.PrintTypes = types;
    record.PageCombination = combined;
    EXPECT_EQ(Run(record, {t1}), "3:0\n");
    return std::atoi(PdfInfo(Outputs().at(0)).c_str());
  };
  const int graph = pagesOf(1, 0), sheet = pagesOf(2, 0);
  ASSERT_GE(graph, 1);
  ASSERT_GE(sheet, 2);
  ASSERT_EQ(pagesOf(1 | 2, 1), graph + sheet);
  auto page = [&](int n) {
    return test::RunCommand("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) + " " +
                            test::ShellQuote((out_ / "T1.pdf").string()) + " -")
        .output;
  };
  const std::string last = page(graph + sheet);
  EXPECT_NE(last.find("00:01:59.000[00000119]"), std::string::npos) << last;
  EXPECT_EQ(last.find("00:00:00.000[00000000]"), std::string::npos) << last;
  // Every page of the sheet prints whole under the file's header, whatever the graph's pages
  // left on the device, and carries the job's page number.
  const int total = graph + sheet;
  for (int n = graph + 1; n <= total; ++n) {
    SCOPED_TRACE(n);
    const std::string text = page(n);
    EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\\b" + std::to_string(n) + "/" + std::to_string(total) + "\\b")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("00:0[01]:[0-5][0-9]\\.000\\[00000[01][0-9]{2}\\]"))) << text;
  }
  EXPECT_NE(page(graph + 1).find("00:00:00.000[00000000]"), std::string::npos) << page(graph + 1);
}

// "Statistics: ON" in a PDF task of the sheet: the job holds the statistics page of the print
// range (the section, then each channel's MIN, MAX, P-P, Mean and RMS) beside the sheet's pages;
// off, the sheet prints alone.
TEST_F(PdfTaskTest, TheSheetWithStatisticsOnPrintsTheStatisticsPage) {
  const std::string t1 = T1(test::T1Spec(60));
  SAPTaskSetting record = test::PdfRecord(out_);
  record.PrintTypes = 2;
  std::string text[2];
  int pages[2] = {0, 0};
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    record.Statistics = uint8_t(on);
    EXPECT_EQ(Run(record, {t1}), "3:0\n");
    ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_SHEET.pdf"}));
    text[on] = PdfText("T1_SHEET.pdf");
    pages[on] = std::atoi(PdfInfo("T1_SHEET.pdf").c_str());
  }
  EXPECT_EQ(text[0].find("RMS"), std::string::npos) << text[0];
  EXPECT_EQ(pages[1], pages[0] + 1);
  EXPECT_TRUE(std::regex_search(
      text[1], std::regex("Section +0 - +59 +01/01/2024 00:00:00\\.000 +- +01/01/2024 00:00:59\\.000")))
      << text[1];
  EXPECT_TRUE(std::regex_search(text[1], std::regex("Channel +MIN +MAX +P-P +Mean +RMS"))) << text[1];
  EXPECT_TRUE(std::regex_search(text[1], std::regex("CH0001\\[degC\\] +-50\\.0 +-32\\.9 +17\\.1 +-40\\.4 +40\\.8")))
      << text[1];
  // Every sample row still prints.
  EXPECT_NE(text[1].find("00:00:59.000[00000059]"), std::string::npos) << text[1];
}

// The thread locale sets the dates and the decimal point of what is printed: 5 March 2024 in the
// alarm list and the header's sampling interval.
TEST_F(PdfTaskTest, TheLocaleSetsTheDateFormatAndTheDecimalPoint) {
  const std::string t1 = T1(test::T1Spec(60, "S1", "TQ20", true, test::kFixtureStart + 64 * 86400));
  struct Case {
    const char* lang;
    const char* date;
    const char* interval;
  };
  for (const Case& c : {Case{"fr_FR.UTF-8", "05/03/2024", "1,000 sec"}, Case{"de_DE.UTF-8", "05.03.2024", "1,000 sec"},
                        Case{"en_US.UTF-8", "03/05/2024", "1.000 sec"}, Case{"ja_JP.UTF-8", "2024/03/05", "1.000 sec"}}) {
    SCOPED_TRACE(c.lang);
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    EXPECT_EQ(Run(test::PdfRecord(out_), {t1}, std::string("LC_ALL= LC_MESSAGES= LANG=") + c.lang), "3:0\n");
    const std::string text = PdfText("T1_ALARM.pdf");
    EXPECT_NE(text.find(std::string(c.date) + " 00:00:02"), std::string::npos) << text;
    EXPECT_NE(text.find(c.interval), std::string::npos) << text;
  }
  // A task language this system has no texts for keeps the language in use; the run goes on
  // under the same locale.
  for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
  test::WriteBytes(task_, test::TaskFileBytes(test::PdfRecord(out_), {t1}, 0x0476));
  EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), "LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8"), 0);
  const std::string text = PdfText("T1_ALARM.pdf");
  EXPECT_NE(text.find("05.03.2024 00:00:02"), std::string::npos) << text;
  EXPECT_NE(text.find("File Name"), std::string::npos) << text;
}

TEST_F(PdfTaskTest, NamesCombinedPrefixedAndNumbered) {
  const std::string t1 = T1(test::T1Spec(60));
  SAPTaskSetting record = test::PdfRecord(out_);
  // The graph (made with the document) and the alarm list in one job, no suffix.
  record.PrintTypes = 1 | 0x10000;
  record.PageCombination = 1;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1.pdf"}));
  fs::remove(out_ / "T1.pdf");

  // The serial number in front; the second run numbers its file.
  record.PrintTypes = 0x10000;
  record.PageCombination = 0;
  record.SerialNoPrefix = 1;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"S1_T1_ALARM.pdf", "S1_T1_ALARM_01.pdf"}));
  EXPECT_EQ(PdfInfo("S1_T1_ALARM_01.pdf"), "1 841.89 x 595.276\n");

  // After _99 comes _100; the taken names are never touched.
  for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
  record.SerialNoPrefix = 0;
  std::ofstream(out_ / "T1_ALARM.pdf") << "kept";
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "T1_ALARM_%02d.pdf", n);
    std::ofstream(out_ / name) << "kept";
  }
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_EQ(PdfInfo("T1_ALARM_100.pdf"), "1 841.89 x 595.276\n");
  EXPECT_EQ(test::ReadWholeFile(out_ / "T1_ALARM_99.pdf"), "kept");
}

TEST_F(PdfTaskTest, NothingSelectedNothingToPrintAndFilesThatFail) {
  const std::string t1 = T1(test::T1Spec(60));
  SAPTaskSetting record = test::PdfRecord(out_);
  // No print type: the graph view made with the document is not printed.
  record.PrintTypes = 0;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  // The mark list only: the list view is opened beside the graph view, which is not printed.
  record.PrintTypes = 0x20000;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_MARK.pdf"}));
  fs::remove(out_ / "T1_MARK.pdf");
  // A list the file's list window does not offer (no operation log in a plain display file) is
  // skipped.
  record.PrintTypes = 0x40000;
  EXPECT_EQ(Run(record, {t1}), "3:0\n");
  EXPECT_TRUE(Outputs().empty());
  // The graph alone over print groups without channels: nothing to print.
  record.PrintTypes = 1;
  std::fill(std::begin(record.PrintGroups), std::end(record.PrintGroups), 0);
  record.PrintGroups[5] = 1;
  EXPECT_EQ(Run(record, {t1}), "3:6\n");
  // Random bytes open as no document.
  record.PrintTypes = 0x10000;
  const fs::path noise = in_ / "R.tsd";
  std::vector<uint8_t> bytes(4096);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  test::WriteBytes(noise, bytes);
  EXPECT_EQ(Run(record, {noise.string()}), "3:4\n");
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace
}  // namespace ost
