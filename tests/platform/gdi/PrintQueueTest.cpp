// Printer contexts of system queues over a recording spooler: the job made at StartDoc with the
// document's paper, orientation and colour, the whole PDF sent at EndDoc, a cancel at AbortDoc;
// and the PWG media table.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Printers.h"
#include "platform/gdi/Printer.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

// Runs printer contexts against a spooler that only records what it is asked, so each step of a
// print job can be compared with what reached the queue. SetUp installs the fixture's recorder as
// the system printer list, and printer lookup, job creation, sending and cancelling then end in
// its members. A test takes a context through StartDoc, its pages and EndDoc or AbortDoc, and
// reads the recorder between the steps. The PWG table test stands apart from the fixture and looks
// media up by name and by paper code.
class CRecordingSpooler : public IPrinterList {
 public:
  std::vector<CString> PrinterNames() override { return {u"office", CString(kPdfPrinterName)}; }
  std::vector<int16_t> PrinterPaperCodes(const CString&) override { return {DMPAPER_LETTER, DMPAPER_A4}; }
  int CreateJob(const CString& printer, const CString& title, const SPrintJobOptions& o) override {
    // Each job becomes one string of printer, title, paper code, orientation and colour, so a
    // single comparison covers every option.
    created.push_back(Utf16ToUtf8(printer.view()) + " " + Utf16ToUtf8(title.view()) + " " + std::to_string(o.paper) +
                      (o.landscape ? " landscape" : " portrait") + (o.color ? " color" : " monochrome"));
    // Zero stands for a refused job. The 7 is the job's id, which has to turn up again in sent or
    // cancelled, proving that the context kept it from StartDoc to the end.
    return refuse ? 0 : 7;
  }
  bool SendDocument(const CString&, int job, const CString& name, const std::vector<uint8_t>& pdf) override {
    sent.push_back(job);
    document = pdf;
    sentName = Utf16ToUtf8(name.view());
    return true;
  }
  void CancelJob(const CString&, int job) override { cancelled.push_back(job); }
  std::vector<std::string> created;
  std::vector<int> sent, cancelled;
  std::vector<uint8_t> document;
  std::string sentName;
  bool refuse = false;
};

class PrintQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    SetSystemPrinterList(&spooler_);
  }
  // The recorder is a member of the fixture and is destroyed with it, so it is withdrawn here
  // while it still exists.
  void TearDown() override { SetSystemPrinterList(nullptr); }
  static DEVMODEW Mode(int16_t paper, int16_t orientation, int16_t color) {
    DEVMODEW m;
    m.dmPaperSize = paper;
    m.dmOrientation = orientation;
    m.dmColor = color;
    return m;
  }
  CRecordingSpooler spooler_;
  test::TempFolder dir_{"gdi_queue"};
};

TEST_F(PrintQueueTest, TheJobIsMadeAtStartDocAndTheWholePdfSentAtEndDoc) {
  EXPECT_EQ(EnumPrinterNames().front(), CString(u"office"));
  EXPECT_EQ(GetDefaultPrinterName(), CString(u"office"));
  ASSERT_EQ(PrinterPaperSizes(u"office").size(), 2u);
  EXPECT_EQ(PrinterPaperSizes(u"office")[0].id, DMPAPER_LETTER);

  CDC dc;
  // The output path is empty because a queue gets its document through SendDocument.
  ASSERT_TRUE(CreatePrinterDC(dc, u"office", Mode(DMPAPER_A4, DMORIENT_LANDSCAPE, DMCOLOR_COLOR), CString()));
  DOCINFOW doc;
  doc.lpszDocName = u"T1.tsd";
  ASSERT_GT(dc.StartDoc(doc), 0);
  EXPECT_EQ(spooler_.created, std::vector<std::string>{"office T1.tsd 9 landscape color"});
  // The job exists from StartDoc on, but no bytes may reach the queue before EndDoc.
  EXPECT_TRUE(spooler_.sent.empty());
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(600, 600, u"queued");
    ASSERT_GT(dc.EndPage(), 0);
  }
  ASSERT_GT(dc.EndDoc(), 0);
  EXPECT_EQ(spooler_.sent, std::vector<int>{7});
  EXPECT_EQ(spooler_.sentName, "T1.tsd");
  EXPECT_TRUE(spooler_.cancelled.empty());

  // The spooled bytes are a whole PDF of two A4 landscape pages.
  const std::string file = dir_.path() + "/spooled.pdf";
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before pdfinfo opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(spooler_.document.data()),
                                              static_cast<std::streamsize>(spooler_.document.size()));
  const std::string info = test::RunCommand("pdfinfo " + file + " | grep -E '^(Pages|Page size)'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // pdfinfo gives points, 72 to the inch: 297 mm / 25.4 * 72 = 841.89 wide and 210 mm / 25.4 * 72
  // = 595.276 high, so the long side lies across.
  EXPECT_NE(info.find("841.89 x 595.276"), std::string::npos) << info;
}

TEST_F(PrintQueueTest, AbortDocCancelsTheJobAndARefusedJobFailsStartDoc) {
  CDC dc;
  ASSERT_TRUE(CreatePrinterDC(dc, u"office", Mode(DMPAPER_LETTER, DMORIENT_PORTRAIT, DMCOLOR_MONOCHROME), CString()));
  DOCINFOW doc;
  ASSERT_GT(dc.StartDoc(doc), 0);
  // The document has no name here, so the title is empty and two spaces stand between the printer
  // and paper code 1.
  EXPECT_EQ(spooler_.created, std::vector<std::string>{"office  1 portrait monochrome"});
  ASSERT_GT(dc.StartPage(), 0);
  // The page is still open: an abort is accepted without an EndPage first.
  ASSERT_GT(dc.AbortDoc(), 0);
  EXPECT_EQ(spooler_.cancelled, std::vector<int>{7});
  EXPECT_TRUE(spooler_.sent.empty());

  spooler_.refuse = true;
  CDC refused;
  // The context can still be made, since the spooler is asked for a job only at StartDoc; that is
  // where the refusal shows.
  ASSERT_TRUE(CreatePrinterDC(refused, u"office", Mode(DMPAPER_A4, DMORIENT_PORTRAIT, DMCOLOR_COLOR), CString()));
  EXPECT_EQ(refused.StartDoc(doc), SP_ERROR);
  // A paper outside the table has no page size.
  CDC unknown;
  EXPECT_FALSE(CreatePrinterDC(unknown, u"office", Mode(99, DMORIENT_PORTRAIT, DMCOLOR_COLOR), CString()));
}

TEST(PwgPaperTable, MediaNamesAndPaperCodesBothWays) {
  struct Case {
    const char* media;
    int16_t code;
  } cases[] = {{"iso_a4_210x297mm", DMPAPER_A4}, {"iso_a3_297x420mm", DMPAPER_A3},   {"iso_a5_148x210mm", DMPAPER_A5},
               {"jis_b4_257x364mm", DMPAPER_B4}, {"jis_b5_182x257mm", DMPAPER_B5},   {"na_letter_8.5x11in", DMPAPER_LETTER},
               {"na_legal_8.5x14in", DMPAPER_LEGAL}};
  for (const Case& c : cases) {
    // Has to be an ASSERT, because the next line dereferences the result.
    ASSERT_NE(FindPwgPaper(c.media), nullptr) << c.media;
    EXPECT_EQ(FindPwgPaper(c.media)->code, c.code) << c.media;
    EXPECT_STREQ(FindPaperByCode(c.code)->pwg, c.media);
  }
  EXPECT_EQ(FindPwgPaper("om_small-photo_100x150mm"), nullptr) << "unmapped media are left out";
  EXPECT_EQ(FindPaperByCode(99), nullptr);
}

}  // namespace
}  // namespace ost
