// The task manager inside the process: the device models it accepts, and a whole run through the
// application with documents whose model a test chooses.
#include <gtest/gtest.h>

#include <filesystem>

#include "runner/ZezaDurarApp.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Drives the task manager and its helpers by direct calls, without starting the runner program.
// The model check, the switch search and the locale formats are compared with listed values. For
// whole runs, CModelDocuments stands between the manager and the real document reader, so that one
// data file can appear as different models. Those runs share the manager from GetInstance, so each
// hands it its documents before work starts and ends with Close.
TEST(IsAcceptedDeviceModel, TheTwelveModelsWholeAndInAnyCase) {
  for (const char16_t* model : {u"TQ20", u"TN20", u"TQ10", u"TN10", u"TV10", u"KT1000", u"KT1000N", u"KT2000",
                                u"HB1000", u"HN1000", u"Zy10000", u"Zy20000", u"kt2000", u"zy20000", u"tq20"}) {
    EXPECT_TRUE(IsAcceptedDeviceModel(model)) ;
  }
  // Refused in turn: empty, a letter after or before a known name, a trailing blank, a name cut
  // short, an unknown number. The match covers the whole string and trims nothing.
  for (const char16_t* model : {u"", u"KT2000A", u"AKT2000", u"KT2000 ", u"TQ2", u"Zy30000"}) {
    EXPECT_FALSE(IsAcceptedDeviceModel(model));
  }
}

// The program's documents with the model a test gives in place of the file's own.
class CModelDocuments : public IRunnerDocuments {
 public:
  // Answers GetDeviceModel itself and passes the other calls to the real document, which it owns.
  class CDocument : public IRunnerDocument {
   public:
    CDocument(std::unique_ptr<IRunnerDocument> inner, CString model) : inner_(std::move(inner)), model_(model) {}
    ~CDocument() override { ++closed; }
    CString GetDeviceModel() const override { return model_; }
    CGDataDoc* GetDataDoc() const override { return inner_->GetDataDoc(); }
    // Inside this class the bare name CDocument means the nested type, hence the qualifier.
    ost::CDocument* GetDocument() const override { return inner_->GetDocument(); }
    // Shared by all instances, so a test sets it to 0 before its run.
    static inline int closed = 0;

   private:
    std::unique_ptr<IRunnerDocument> inner_;
    CString model_;
  };
  std::unique_ptr<IRunnerDocument> OpenDocumentFile(const CString& path) override {
    std::unique_ptr<IRunnerDocument> inner = real_.OpenDocumentFile(path);
    if (!inner) return nullptr;
    // Models are used up in order, one for each file that opened; a file that fails to open takes
    // none. Once the list is empty, documents keep their own model.
    const CString model = models_.empty() ? inner->GetDeviceModel() : models_.front();
    if (!models_.empty()) models_.erase(models_.begin());
    return std::make_unique<CDocument>(std::move(inner), model);
  }
  std::vector<CString> models_;

 private:
  CRunnerDocuments real_;
};

TEST(CAPPrtCvtTaskManager, ModelsAcceptedAndRefusedAreOpenedAndClosed) {
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path t1 = dir.path() / "T1.tsd";
  test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(5)));
  const fs::path task = dir.path() / "task.apt";
  SAPTaskSetting record = test::ConvertRecord(out);
  record.ConvertData = 1;
  // One file three times, so that only the model the test gives can make the results differ.
  test::WriteBytes(task, test::TaskFileBytes(record, {t1.string(), t1.string(), t1.string()}, 0x040C));

  CModelDocuments documents;
  documents.models_ = {u"kt2000", u"KT2000A", u""};
  CModelDocuments::CDocument::closed = 0;
  {
    CKtvwZezaDurar app;
    ASSERT_TRUE(app.InitInstance({CString(u"/APC=") + CString(Utf8ToUtf16(task.string()))}));
    CAPPrtCvtTaskManager& manager = CAPPrtCvtTaskManager::GetInstance();
    EXPECT_EQ(manager.GetLanguageId(), 0x040C);
    ASSERT_NE(manager.GetJobSettings(), nullptr);
    EXPECT_EQ(manager.GetJobSettings()->GetFileCount(), 3);
    // Goes before Run, which opens the documents. The object is declared outside the block so that
    // it outlives the application.
    manager.SetDocuments(&documents);
    EXPECT_EQ(app.Run(), 0);
    manager.Close();
  }
  // Refused models count too: all three documents were opened and must be destroyed again.
  EXPECT_EQ(CModelDocuments::CDocument::closed, 3);
  const test::CommandResult r = test::RunPython(dir.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
print([struct.unpack_from("<Ii", data, 2280 + 528 * i + 520) for i in range(3)])
)PY",
                                                {task.string()});
  EXPECT_EQ(r.output, "[(3, 0), (3, 8), (3, 8)]\n");
  EXPECT_TRUE(fs::exists(out / "T1_DATA.xlsx"));
  // A second conversion of the same file would have taken this name.
  EXPECT_FALSE(fs::exists(out / "T1_DATA_01.xlsx"));
}

TEST(CAPPrtCvtTaskManager, ANotificationWhoseLowBitsAreZeroStarts) {
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path t1 = dir.path() / "T1.tsd";
  test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(5)));
  const fs::path task = dir.path() / "task.apt";
  SAPTaskSetting record = test::ConvertRecord(out);
  record.ConvertData = 1;
  test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()}));
  CRunnerDocuments documents;
  CAPPrtCvtTaskManager& manager = CAPPrtCvtTaskManager::GetInstance();
  {
    CKtvwZezaDurar app;
    // Without a task file: the document environment, and an abort that waits in the queue.
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(manager.ReadTaskFile(CString(Utf8ToUtf16(task.string()))));
    manager.SetDocuments(&documents);
    manager.SetFinished(nullptr);
    // The low 16 bits are 1 here and 0 in 0x10000, with the same bit set above them. Comparing the
    // whole number with 0 or 1 would match neither. Sending the abort first also shows that it
    // does not prevent a later start.
    manager.OnNotify(0x10001);
    EXPECT_FALSE(fs::exists(out / "T1_DATA.xlsx")) << "abort";
    manager.OnNotify(0x10000);
    EXPECT_TRUE(fs::exists(out / "T1_DATA.xlsx"));
    manager.Close();
  }
}

TEST(CAPPrtCvtTaskManager, ShortTaskFilesReadNoPathAndWriteNothing) {
  test::TempDir dir;
  const fs::path task = dir.path() / "task.apt";
  std::vector<uint8_t> whole = test::TaskFileBytes(test::ConvertRecord(dir.path()), {"/in/T1.tsd"}, 0x0407);
  struct Case {
    size_t size;
    bool read;
  };
  // Inside the header, the count, the path; the path whole without its status words.
  for (const Case c : {Case{0, false}, Case{4, false}, Case{2275, false}, Case{2276, false}, Case{2279, false},
                       Case{2280, false}, Case{2280 + 519, false}, Case{2280 + 520, true}, Case{whole.size(), true}}) {
    // The path field takes 520 bytes from 2280, so 2799 bytes are one too few and 2800 are enough,
    // though the 8 bytes of status and result are missing.
    const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    ASSERT_TRUE(test::WriteBytes(task, bytes));
    // A new manager for each size, so that no settings remain from another case.
    CAPPrtCvtTaskManager manager;
    EXPECT_EQ(manager.ReadTaskFile(CString(Utf8ToUtf16(task.string()))), c.read) << c.size;
    if (c.read) {
      EXPECT_EQ(manager.GetLanguageId(), 0x0407);
      ASSERT_NE(manager.GetJobSettings(), nullptr);
      EXPECT_EQ(manager.GetJobSettings()->GetFileList(), std::vector<CString>{CString(u"/in/T1.tsd")});
    } else {
      EXPECT_EQ(manager.GetJobSettings(), nullptr);
    }
    manager.Close();
    EXPECT_EQ(fs::file_size(task), c.size);
  }
  // A negative count reads no path.
  whole[2276] = whole[2277] = whole[2278] = whole[2279] = 0xFF;
  // Four 0xFF bytes are -1 as a signed 32-bit count; read as unsigned they would announce
  // 4294967295 entries.
  ASSERT_TRUE(test::WriteBytes(task, whole));
  CAPPrtCvtTaskManager manager;
  EXPECT_FALSE(manager.ReadTaskFile(CString(Utf8ToUtf16(task.string()))));
  EXPECT_FALSE(manager.ReadTaskFile(u""));
  EXPECT_FALSE(manager.ReadTaskFile(CString(Utf8ToUtf16(dir.path().string()))));
}

TEST(CKtvwZezaDurar, BoxesGoToStandardErrorAndAreAnsweredAtOnce) {
  CKtvwZezaDurar app;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app.ShowErrorMessage(4), 0);
  EXPECT_EQ(app.AskQuestion(u"Overwrite?", u"Convert", 3), 2) << "IDCANCEL";
  // The caption is printed before the text, though AskQuestion takes the text first.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OstZezaDurar: error 4\nOstZezaDurar: Convert: Overwrite?\n");
  EXPECT_TRUE(app.IsPrintMode());
}

TEST(FindTaskFileSwitch, TheFirstApcSwitchInAnyCaseWithoutQuotes) {
  EXPECT_EQ(FindTaskFileSwitch({u"/CPD=/p", u"/APC=/t/a.apt"}), CString(u"/t/a.apt"));
  EXPECT_EQ(FindTaskFileSwitch({u"/apc=\"/t/with blank.apt\""}), CString(u"/t/with blank.apt"));
  // A dash works as well as a slash, and the first matching switch wins.
  EXPECT_EQ(FindTaskFileSwitch({u"-Apc=/x", u"/APC=/y"}), CString(u"/x"));
  EXPECT_EQ(FindTaskFileSwitch({u"/APCX=/x", u"APC"}), CString());
  EXPECT_EQ(FindTaskFileSwitch({}), CString());
  // Quotes inside the path are the path's own: only one pair around the whole value goes.
  EXPECT_EQ(FindTaskFileSwitch({u"/APC=/t/a\"b/x.apt"}), CString(u"/t/a\"b/x.apt"));
  EXPECT_EQ(FindTaskFileSwitch({u"/APC=\"/t/\"q\"/x.apt\""}), CString(u"/t/\"q\"/x.apt"));
  // A lone opening quote has no partner at the end, so it stays part of the path.
  EXPECT_EQ(FindTaskFileSwitch({u"/APC=\"/t/x.apt"}), CString(u"\"/t/x.apt"));
}

TEST(LocaleFormatsOf, DateFormatAndDecimalPointByPrimaryLanguage) {
  struct Case {
    const char16_t* locale;
    int date, decimal;
  };
  // The region does not count: en-US and en-GB give the same pair.
  for (const Case& c : {Case{u"fr-FR", 2, 1}, Case{u"it-IT", 2, 1}, Case{u"de-DE", 3, 1}, Case{u"ru-RU", 3, 1},
                        Case{u"en-US", 1, 0}, Case{u"en-GB", 1, 0}, Case{u"ja-JP", 0, 0}, Case{u"es-ES", 0, 0}}) {
    const LCID id = LocaleNameToLCID(c.locale);
    // LocaleNameToLCID returns 0 for a name it does not know.
    ASSERT_NE(id, 0u);
    const SLocaleFormats f = LocaleFormatsOf(id);
    EXPECT_EQ(f.dateFormat, c.date) << Utf16ToUtf8(c.locale);
    EXPECT_EQ(f.decimalPoint, c.decimal) << Utf16ToUtf8(c.locale);
  }
}

}  // namespace
}  // namespace ost
