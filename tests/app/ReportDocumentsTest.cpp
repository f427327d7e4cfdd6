// The shell's report documents: the numbered manual-sample and report documents a parent
// program opens (their number asked of the frame, its look-ups by number and path, the close
// told once, the child frame brought forward).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EXPReportDocs.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "screens/ZRRoot.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// What the documents ask of the frame, recorded.
class RecordingApplication : public IDataDocApplication {
 public:
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    asked.push_back(path ? CString(path) : CString());
    return answer;
  }
  void NotifyFrameDocumentClosed(int number, CGCommonDoc*) override { closed.push_back(number); }
  int answer = 0;
  std::vector<CString> asked;
  std::vector<int> closed;
};

std::vector<UINT> g_clientMessages;
std::vector<WPARAM> g_clientFrames;

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE || message == WM_MDIRESTORE) {
    g_clientMessages.push_back(message);
    g_clientFrames.push_back(wParam);
    if (message == WM_MDIRESTORE) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(HWND parent, uint32_t style) {
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = ClientProc;
    cls.lpszClassName = u"ReportDocumentsTestWindow";
    return RegisterClass(cls);
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, u"ReportDocumentsTestWindow", u"", style, 0, 0, 300, 200, parent, 0, nullptr);
}

class ReportDocuments : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetDataDocApplication(&app_);
    const std::string path = folder_.path() + "/DATA01.tmn";
    ASSERT_TRUE(test::ReportTextBuilder(u"Manual Sample Data")
                    .Line({u"Model", u"M1"})
                    .Line({u"Serial No.", u"S9"})
                    .Line({u"Ch", u"CH001"})
                    .Line({u"2024/01/01 01:00:00", u"1"})
                    .WriteTo(path));
    path_ = CString(Utf8ToUtf16(path));
  }
  void TearDown() override { SetDataDocApplication(nullptr); }

  test::TempFolder folder_{"rptdocs"};
  RecordingApplication app_;
  CString path_;
};

TEST_F(ReportDocuments, NumberZeroMatchesNothingAndTellsNothing) {
  {
    CGRMCEXPManualtDoc doc(nullptr, 0, nullptr, 0);
    ASSERT_TRUE(doc.LoadFile(path_));
    EXPECT_FALSE(doc.HasDocumentNumber(0));
    EXPECT_EQ(doc.GetPathOfDocumentNumber(0), nullptr);
    EXPECT_EQ(doc.GetDocumentNumberOfPath(path_.c_str()), 0);
    EXPECT_FALSE(doc.IsDocumentPath(nullptr));
    // Without a number the frame is asked; its 0 leaves the document without one.
    doc.RequestDocumentNumber();
    ASSERT_EQ(app_.asked.size(), 1u);
    EXPECT_EQ(app_.asked[0], path_);
    EXPECT_EQ(doc.GetDocumentNumber(), 0);
  }
  EXPECT_TRUE(app_.closed.empty());
}

TEST_F(ReportDocuments, ANumberMatchesItsPathInAnyCaseAndIsToldClosedOnce) {
  {
    CGRMCEXPReportDoc report(nullptr, 0, nullptr, 5);
    report.SplitPathName(u"/data/Folder/R1.kar");
    EXPECT_TRUE(report.HasDocumentNumber(5));
    EXPECT_FALSE(report.HasDocumentNumber(6));
    EXPECT_EQ(report.GetDocumentNumberOfPath(u"/DATA/folder/r1.KAR"), 5);
    EXPECT_EQ(report.GetDocumentNumberOfPath(u"/data/Folder/R2.kar"), 0);
    ASSERT_NE(report.GetPathOfDocumentNumber(5), nullptr);
    EXPECT_EQ(CString(report.GetPathOfDocumentNumber(5)), u"/data/Folder/R1.kar");
    // A document with a number asks nothing.
    report.RequestDocumentNumber();
    EXPECT_TRUE(app_.asked.empty());
  }
  EXPECT_EQ(app_.closed, std::vector<int>{5});

  // A number the frame gives is kept and told at the close.
  app_.answer = 7;
  {
    CGRMCEXPManualtDoc doc(nullptr, 0, nullptr, 0);
    ASSERT_TRUE(doc.LoadFile(path_));
    doc.RequestDocumentNumber();
    EXPECT_EQ(doc.GetDocumentNumber(), 7);
    EXPECT_TRUE(doc.IsDocumentPath(path_.c_str()));
  }
  EXPECT_EQ(app_.closed, (std::vector<int>{5, 7}));
}

TEST_F(ReportDocuments, BringToFrontRestoresAMinimisedChild) {
  HeadlessHost host;
  HWND main = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND client = MakeWindow(main, WS_CHILD | WS_VISIBLE);
  HWND frame = MakeWindow(client, WS_CHILD | WS_VISIBLE);
  HWND view = MakeWindow(frame, WS_CHILD | WS_VISIBLE);
  CGRMCEXPReportDoc doc(nullptr, 0, nullptr, 3);
  // Without a root nothing is sent.
  doc.BringToFront();
  EXPECT_TRUE(g_clientMessages.empty());
  new CGRoot(&doc, 0, 3, view, 0);
  ShowWindow(frame, SW_SHOWMINIMIZED);
  doc.BringToFront();
  EXPECT_EQ(g_clientMessages, (std::vector<UINT>{WM_MDIRESTORE, WM_MDIACTIVATE}));
  EXPECT_EQ(g_clientFrames, (std::vector<WPARAM>(2, reinterpret_cast<WPARAM>(frame))));
  EXPECT_FALSE(IsIconic(frame));
  // A shown child is only activated.
  g_clientMessages.clear();
  doc.BringToFront();
  EXPECT_EQ(g_clientMessages, std::vector<UINT>{WM_MDIACTIVATE});
  DestroyWindow(main);
}

}  // namespace
}  // namespace ost
