// The shell's TLOG window: its document's command table and the states of its menu, the save
// of the display settings (never for a document from a host), the damage warning shown once
// after the open, and a view whose screen could not be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/FrameMenus.h"
#include "app/views/TLogViews.h"
#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tlog/TLogCommands.h"
#include "tlog/TLogConvertDialog.h"
#include "tlog/TLogDoc.h"
#include "tlog/TLogFileInfoDialog.h"
#include "tlog/TLogRoot.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/TLogFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

class RecordingApplication : public IDataDocApplication {
 public:
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return IDOK;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    handedOver.push_back(CString(path));
    return 3;
  }
  std::vector<int> errors;
  std::vector<CString> handedOver;
};

// Collects every command id of a menu.
void CollectIds(const std::vector<SMenuItem>& items, std::vector<UINT>& ids) {
  for (const SMenuItem& item : items) {
    if (item.popup)
      CollectIds(item.items, ids);
    else if (item.id)
      ids.push_back(item.id);
  }
}

class TLogViews : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    if (!CGRootMaster::GetInstance()) {
      master_ = std::make_unique<CGRootMaster>();
      master_->CreateManagers();
    }
    if (const char* old = std::getenv("OSTREVAN_ROOT")) savedRoot_ = old;
    setenv("OSTREVAN_ROOT", (folder_.path() + "/root").c_str(), 1);
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"Tarvesko");
    SetDataDocApplication(&app_);
  }
  void TearDown() override {
    SetDataDocApplication(nullptr);
    profile_.reset();
    if (savedRoot_.empty())
      unsetenv("OSTREVAN_ROOT");
    else
      setenv("OSTREVAN_ROOT", savedRoot_.c_str(), 1);
    master_.reset();
  }
  CString Write(const test::TLogSpec& spec, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    const std::vector<uint8_t> bytes = test::BuildTLogFile(spec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return CString(Utf8ToUtf16(path));
  }
  static test::TLogSpec Sample() {
    test::TLogSpec spec;
    spec.channels = {{0, 1, "degC", "FLOW"}};
    test::TLogRecordSpec r;
    r.values = {12};
    spec.records = {r, r};
    return spec;
  }
  static CCmdUI Update(CKtvwTLogDocument& doc, UINT id) {
    CCmdUI ui(id, true, false);
    doc.OnUpdateCmdUI(ui);
    return ui;
  }

  HeadlessHost desktop_;
  test::TempFolder folder_{"tlogviews"};
  std::unique_ptr<CGRootMaster> master_;
  std::string savedRoot_;
  std::unique_ptr<CWinAppProfile> profile_;
  RecordingApplication app_;
  SPendingDocument pending_;
};

TEST_F(TLogViews, MenuHoldsTheCommandTableAndTheDocumentHandlesIt) {
  std::vector<UINT> ids;
  CollectIds(TLogViewMenu().Popups(), ids);
  const UINT table[] = {kCmdTLogSave,         kCmdTLogNameChannel, kCmdTLogNameTag, kCmdTLogDateFull,
                        kCmdTLogDateMonthDay, kCmdTLogDateNone,    kCmdTLogTimeMs,  kCmdTLogTimeSeconds,
                        kCmdTLogTimeMinutes,  kCmdTLogTimeNone,    kCmdTLogDataNo,  kCmdTLogFlags,
                        kCmdTLogConvert,      kCmdTLogAbout};
  CKtvwTLogDocument doc(pending_);
  for (UINT id : table) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(doc.HandlesCommand(id)) << id;
  }
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 30412u), 0) << "no Tag No in the TLOG menu";
  EXPECT_FALSE(doc.HandlesCommand(30412));
}

// Each display command changes one mode, checks its item and marks the document modified.
TEST_F(TLogViews, DisplayCommandsSetTheirModeCheckTheirItemAndMarkModified) {
  CKtvwTLogDocument doc(pending_);
  ASSERT_TRUE(doc.OnOpenDocument(Write(Sample(), "a.ktg")));
  CGKtTLogDoc& tlog = *doc.GetTLogDoc();
  // A new document: channel numbers, full date, milliseconds, data numbers and flags shown.
  for (UINT id : {kCmdTLogNameChannel, kCmdTLogDateFull, kCmdTLogTimeMs, kCmdTLogDataNo, kCmdTLogFlags})
    EXPECT_TRUE(Update(doc, id).IsChecked()) << id;
  for (UINT id : {kCmdTLogNameTag, kCmdTLogDateMonthDay, kCmdTLogTimeNone})
    EXPECT_FALSE(Update(doc, id).IsChecked()) << id;
  EXPECT_TRUE(Update(doc, kCmdTLogConvert).IsEnabled());
  EXPECT_FALSE(doc.IsModified());

  struct Step {
    UINT id;
    int dateMode, timeMode, digits, icons, nameMode;
  } const steps[] = {
      {kCmdTLogDateMonthDay, 5, 12, 4, 1, 0}, {kCmdTLogDateNone, 0, 12, 4, 1, 0},
      {kCmdTLogTimeSeconds, 0, 8, 4, 1, 0},   {kCmdTLogTimeMinutes, 0, 5, 4, 1, 0},
      {kCmdTLogTimeNone, 0, 0, 4, 1, 0},      {kCmdTLogDataNo, 0, 0, 0, 1, 0},
      {kCmdTLogDataNo, 0, 0, 4, 1, 0},        {kCmdTLogFlags, 0, 0, 4, 0, 0},
      {kCmdTLogNameTag, 0, 0, 4, 0, 1},       {kCmdTLogDateFull, 10, 0, 4, 0, 1},
      {kCmdTLogTimeMs, 10, 12, 4, 0, 1},      {kCmdTLogNameChannel, 10, 12, 4, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.OnCmdMsg(s.id));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(tlog.GetDateMode(), s.dateMode);
    EXPECT_EQ(tlog.GetTimeMode(), s.timeMode);
    EXPECT_EQ(tlog.GetDataNoDigits(), s.digits);
    EXPECT_EQ(tlog.GetFlagIconMode(), s.icons);
    EXPECT_EQ(tlog.GetChannelNameMode(), s.nameMode);
    EXPECT_TRUE(Update(doc, s.id).IsChecked() || s.id == kCmdTLogDataNo || s.id == kCmdTLogFlags);
  }
  EXPECT_FALSE(Update(doc, kCmdTLogFlags).IsChecked());
  EXPECT_TRUE(app_.errors.empty());
}

// Tag Comment needs the file's tags: a file whose byte 88 is set disables it.
TEST_F(TLogViews, TagCommentIsDisabledWhenTheFileHasNoTags) {
  for (uint8_t noTag : {0, 1}) {
    test::TLogSpec spec = Sample();
    spec.noTag = noTag;
    CKtvwTLogDocument doc(pending_);
    ASSERT_TRUE(doc.OnOpenDocument(Write(spec, "t" + std::to_string(noTag) + ".ktg")));
    EXPECT_EQ(Update(doc, kCmdTLogNameTag).IsEnabled(), noTag == 0) << int(noTag);
    EXPECT_TRUE(Update(doc, kCmdTLogNameChannel).IsEnabled());
  }
}

// Save Display Setting writes the settings file beside the TLOG file and clears the modified
// flag; a document from a host (HTN=) has it disabled and writes nothing.
TEST_F(TLogViews, SaveDisplaySettingOnlyWithoutAHostName) {
  const CString path = Write(Sample(), "s.ktg");
  const std::string settings = folder_.path() + "/s.ktg.vkt";
  {
    CKtvwTLogDocument doc(pending_);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path, false);  // as the document manager does after the open
    EXPECT_TRUE(Update(doc, kCmdTLogSave).IsEnabled());
    doc.OnCmdMsg(kCmdTLogDateNone);
    ASSERT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnCmdMsg(kCmdTLogSave));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::exists(settings));
    EXPECT_TRUE(app_.errors.empty());
  }
  std::filesystem::remove(settings);
  pending_.number = 9;
  pending_.hostName = u"server01";
  CKtvwTLogDocument doc(pending_);
  EXPECT_EQ(pending_.number, 0u) << "the pending values go to the first document only";
  EXPECT_TRUE(pending_.hostName.IsEmpty());
  ASSERT_TRUE(doc.OnOpenDocument(path));
  doc.SetPathName(path, false);
  EXPECT_EQ(doc.GetTLogDoc()->GetHostName(), CString(u"server01"));
  EXPECT_FALSE(Update(doc, kCmdTLogSave).IsEnabled());
  EXPECT_TRUE(doc.OnCmdMsg(kCmdTLogSave));
  EXPECT_FALSE(std::filesystem::exists(settings));
}

// A TLOG path too long for a settings file beside it: the save shows error 2 and the document
// stays modified, so closing it still asks.
TEST_F(TLogViews, AFailedSaveShowsError2AndKeepsTheDocumentModified) {
  const std::string base = folder_.path() + "/";
  const std::string folder = base + std::string(241 - base.size() - 6, 'f');
  std::filesystem::create_directory(folder);
  const CString path = Write(Sample(), folder.substr(base.size()) + "/x.ktg");
  ASSERT_EQ(path.GetLength(), 241);
  CKtvwTLogDocument doc(pending_);
  ASSERT_TRUE(doc.OnOpenDocument(path));
  doc.SetPathName(path, false);
  doc.OnCmdMsg(kCmdTLogFlags);
  ASSERT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.OnCmdMsg(kCmdTLogSave));
  EXPECT_EQ(app_.errors, std::vector<int>{2});
  EXPECT_TRUE(doc.IsModified());
}

// A damaged file opens and shows error 76 once; a file without records does not open.
TEST_F(TLogViews, ADamagedFileShowsError76OnceAfterTheOpen) {
  test::TLogSpec spec = Sample();
  spec.breakBodyCrc = true;
  CKtvwTLogDocument doc(pending_);
  EXPECT_TRUE(doc.OnOpenDocument(Write(spec, "d.ktg")));
  EXPECT_EQ(app_.errors, std::vector<int>{76});
  EXPECT_EQ(doc.GetTLogDoc()->GetTagCommentRow(), 1);
  spec = Sample();
  spec.records.clear();
  CKtvwTLogDocument empty(pending_);
  EXPECT_FALSE(empty.OnOpenDocument(Write(spec, "e.ktg")));
  EXPECT_EQ(app_.errors, std::vector<int>{76});
}

class FailingScreenView : public CKtvwTLogView {
 public:
  using CKtvwTLogView::CKtvwTLogView;

 protected:
  CGKtTLogRoot* MakeScreen() override { return nullptr; }
};

// A view whose screen could not be made shows error 0, stays empty and prints nothing.
TEST_F(TLogViews, AViewWithoutItsScreenShowsError0AndPrintsNothing) {
  CKtvwTLogDocument doc(pending_);
  ASSERT_TRUE(doc.OnOpenDocument(Write(Sample(), "v.ktg")));
  FailingScreenView view(doc.GetTLogDoc(), nullptr);
  view.OnInitialUpdate(doc.GetTLogDoc());
  EXPECT_EQ(app_.errors, std::vector<int>{0});
  EXPECT_EQ(view.GetTLogRoot(), nullptr);
  CCmdUI print(kCmdPrint, true, false);
  view.OnUpdateCommand(print);
  EXPECT_FALSE(print.IsEnabled());
  EXPECT_FALSE(view.OnCommand(kCmdPrint));
  EXPECT_EQ(view.OnFilePrint(), 0);
  EXPECT_FALSE(view.OnFilePrintPreview());

  // The real screen: the title of the file and a root under the document.
  CKtvwTLogView good(doc.GetTLogDoc(), nullptr);
  good.OnInitialUpdate(doc.GetTLogDoc());
  ASSERT_NE(good.GetTLogRoot(), nullptr);
  EXPECT_EQ(good.GetWindowTitle(), CString(u"TLOG File[v.ktg]"));
  EXPECT_EQ(app_.errors, std::vector<int>{0});
}

// "&Data To..." and "&About Document..." run their dialogs on the document: the proposed file is
// written beside the TLOG file and handed to the frame; the ticks go back into the document.
TEST_F(TLogViews, DataToAndAboutDocumentRunTheirDialogsOnTheDocument) {
  STLogDialogFactory factory;
  factory.convert = [](HWND owner) {
    auto dialog = std::make_unique<test::Scripted<CTLogFileConvDlg>>(owner);
    dialog->steps = {[](auto& d) { d.EndDialog(IDOK); }};
    return dialog;
  };
  bool firstShown = false;
  factory.info = [&](HWND owner) {
    auto dialog = std::make_unique<test::Scripted<CTLogFileInfoDlg>>(owner);
    dialog->steps = {[&](auto& d) {
      int value = 0;
      d.GetInfoRoot()->Widget(kTLogInfoCheckId)->GetValue(&value);
      firstShown = value != 0;
      d.GetInfoRoot()->Widget(kTLogInfoCheckId)->SetValue(0);
      d.EndDialog(IDOK);
    }};
    return dialog;
  };
  SetTLogDialogFactory(&factory);
  CKtvwTLogDocument doc(pending_);
  const CString path = Write(Sample(), "c.ktg");
  ASSERT_TRUE(doc.OnOpenDocument(path));
  doc.SetPathName(path, false);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdTLogConvert));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() + "/c.ktg.xlsx"));
  EXPECT_EQ(app_.handedOver, std::vector<CString>{path + u".xlsx"});
  EXPECT_TRUE(doc.OnCmdMsg(kCmdTLogAbout));
  EXPECT_TRUE(firstShown);
  EXPECT_EQ(doc.GetTLogDoc()->GetPrintFlag(kTLogInfoFileName), 0);
  EXPECT_TRUE(doc.IsModified());
  SetTLogDialogFactory(nullptr);
  EXPECT_TRUE(app_.errors.empty());
}

}  // namespace
}  // namespace ost
