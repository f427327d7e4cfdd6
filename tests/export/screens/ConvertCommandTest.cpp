// The document's convert command with the Convert dialog: the dialog driven on its root, a
// convertor that writes through the platform's atomic file, and a full or failing disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/screens/ConvertDialog.h"
#include "model/document/DocumentPorts.h"
#include "platform/AtomicFile.h"
#include "platform/FileFaults.h"
#include "platform/TextCodec.h"
#include "tests/export/screens/ConvertDocument.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::CConvertDocument;
using test::ScreenDialogTest;
using test::Scripted;

// Writes a list as two lines through the atomic file; 5 for a full disk, else 3 on failure.
class CAtomicListConvertor : public IDocConvertor {
 public:
  // The convertor keeps a reference to the host's list of paths, so the host must outlive it.
  explicit CAtomicListConvertor(std::vector<CString>& paths) : paths_(paths) {}
  int ConvertData(const CString& path, int, int, int64_t, int64_t, int32_t, const std::vector<int>&, int,
                  int) override {
    return Write(path);
  }
  int ConvertList(int, const CString& path) override { return Write(path); }
  int ConvertStatistics(const CString& path, int16_t, int16_t) override { return Write(path); }
  int GetErrorCode() const override { return error_; }

 private:
  // The path is recorded before anything is written, so a failed attempt is listed too. The size
  // leaves out the terminating zero of the literal, and the file holds the 16 bytes of the two
  // lines.
  int Write(const CString& path) {
    paths_.push_back(path);
    static const char kBody[] = "Kind,Time\r\nA,1\r\n";
    CAtomicFile file;
    // The chain stops at the first failure, so Commit is reached just when the whole body has been
    // written.
    if (file.Begin(path) && file.WriteAll(kBody, sizeof kBody - 1) && file.Commit()) return 1;
    // The tests expect the command to turn these codes into its own messages: 5 is shown as 7, and
    // 3 as 2.
    error_ = file.LastError() == ENOSPC ? 5 : 3;
    return 0;
  }
  std::vector<CString>& paths_;
  int error_ = 0;
};

// The dialog opens at OK on its first showing and at Cancel on every later one.
class CConvertHost : public IDataDocCommandHost, public IDataDocApplication {
 public:
  explicit CConvertHost(HWND owner) : owner_(owner) {}
  IConvertDialog* CreateConvertDialog(CGDataDoc& doc, int type, int nameMode, int titleId) override {
    auto* dialog = new Scripted<CConvertDialog>(owner_, type);
    dialog->SetChannelNameMode(nameMode);
    dialog->InitForDataDoc(type, &doc);
    // The step runs inside the dialog once it is up. Since the command shows the dialog again
    // after a failed conversion, pressing Cancel from the second showing on is what ends the loop
    // while a fault persists.
    dialog->steps = {[this](auto& d) {
      ++shown;
      d.Click(d.GetConvertRoot()->Widget(shown == 1 ? kConvOkId : kConvCancelId));
    }};
    return dialog;
  }
  IDocConvertor* CreateConvertor(CGDataDoc&, int fileType) override {
    fileTypes.push_back(fileType);
    return new CAtomicListConvertor(written);
  }
  // Questions come through here as well as errors, so IDOK also answers yes when the command asks
  // whether to replace an existing output.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return IDOK;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    opened.emplace_back(path);
    return 1;
  }

  // Tests that run several conversions set this back to 0 before each, or the dialog would be
  // cancelled at once.
  int shown = 0;
  std::vector<int> fileTypes;
  std::vector<CString> written;
  std::vector<int> errors;
  std::vector<CString> opened;

 private:
  HWND owner_;
};

class ConvertCommand : public ScreenDialogTest {
 protected:
  // One host serves as both ports, so the dialogs, convertors, messages and opened files of a
  // command are recorded in one place.
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(folder_.ok());
    SetDataDocCommandHost(&host_);
    SetDataDocApplication(&host_);
  }
  // The fault hook is global and is cleared here too, in case a test ends early while it is set.
  // The ports are cleared because the host is destroyed with the fixture.
  void TearDown() override {
    SetFileFaultHook({});
    SetDataDocCommandHost(nullptr);
    SetDataDocApplication(nullptr);
    ScreenDialogTest::TearDown();
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path())) names.push_back(e.path().filename());
    return names;
  }

  test::TempFolder folder_{"convert_command"};
  CConvertHost host_{frame_};
};

TEST_F(ConvertCommand, TheDialogsChoiceIsConvertedAndTheOutputOpened) {
  const std::string data = folder_.path() + "/A0001.tsd";
  CConvertDocument doc(Utf8ToUtf16(data).c_str(), 1, 10);
  ASSERT_TRUE(doc.Loaded());
  doc.Doc().GetConvertChoices().fileType = 2;
  EXPECT_EQ(doc.Doc().ConvertTo(1), 1);
  // The list's name and extension are added to the full data file name, so ".tsd" stays in the
  // middle.
  const CString expected(Utf8ToUtf16(folder_.path() + "/A0001.tsd.Alarm.txt").c_str());
  ASSERT_EQ(host_.written.size(), 1u);
  EXPECT_EQ(host_.written[0], expected);
  EXPECT_EQ(host_.fileTypes, std::vector<int>{2});
  EXPECT_TRUE(host_.errors.empty());
  ASSERT_EQ(host_.opened.size(), 1u);
  EXPECT_EQ(host_.opened[0], expected);
  std::string body;
  {
    FILE* f = fopen((folder_.path() + "/A0001.tsd.Alarm.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is larger than the 16 bytes expected, so extra bytes at the end would show up in
    // the comparison. Binary mode keeps the line ends as written.
    char buffer[64] = {};
    body.assign(buffer, fread(buffer, 1, sizeof buffer, f));
    fclose(f);
  }
  EXPECT_EQ(body, "Kind,Time\r\nA,1\r\n");
}

TEST_F(ConvertCommand, AFullOrFailingDiskShowsItsCodeLeavesNoFileAndShowsTheDialogAgain) {
  struct Case {
    int error;
    FileStep step;
    // A full disk gives code 7 whether it is met while writing or while flushing; an input/output
    // error gives 2, even at the final rename, when the body is already complete.
    int code;
  } const cases[] = {{ENOSPC, FileStep::write, 7}, {EIO, FileStep::write, 2}, {EIO, FileStep::rename, 2},
                     {ENOSPC, FileStep::flush, 7}};
  const std::string data = folder_.path() + "/A0001.tsd";
  CConvertDocument doc(Utf8ToUtf16(data).c_str(), 1, 10);
  ASSERT_TRUE(doc.Loaded());
  doc.Doc().GetConvertChoices().fileType = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.error << " at " << static_cast<int>(c.step));
    host_.shown = 0;
    host_.errors.clear();
    host_.opened.clear();
    // The hook is asked at each file step: 0 lets the step go ahead, another value makes it fail
    // with that error.
    SetFileFaultHook([c](FileStep step) { return step == c.step ? c.error : 0; });
    EXPECT_EQ(doc.Doc().ConvertTo(4), 0);
    SetFileFaultHook({});
    EXPECT_EQ(host_.errors, std::vector<int>{c.code});
    EXPECT_EQ(host_.shown, 2);  // shown again after the failure, then cancelled
    EXPECT_TRUE(host_.opened.empty());
    // Neither the output nor a temporary file of it is left (the data file itself is scripted).
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{});
  }
}

// An existing output is replaced only by a complete new one: a failed conversion leaves it byte
// for byte as it was, with no temporary file beside it, and the dialog comes back.
TEST_F(ConvertCommand, AnOldOutputStaysUntilAConversionSucceeds) {
  const std::string data = folder_.path() + "/A0001.tsd";
  CConvertDocument doc(Utf8ToUtf16(data).c_str(), 1, 10);
  ASSERT_TRUE(doc.Loaded());
  doc.Doc().GetConvertChoices().fileType = 2;
  const std::string output = folder_.path() + "/A0001.tsd.Event.txt";
  // The control byte and the byte 0xff make sure that the old content is compared as raw bytes,
  // not as text.
  const std::string old = "old\r\n\x01\xff";
  const auto content = [&] { return test::ReadWholeFile(output); };
  const FileStep steps[] = {FileStep::write, FileStep::flush, FileStep::rename};
  for (const FileStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    // The stream is a temporary that closes at the end of this statement, so the old content is in
    // the file before the conversion starts.
    std::ofstream(output, std::ios::binary) << old;
    host_.shown = 0;
    host_.errors.clear();
    SetFileFaultHook([step](FileStep s) { return s == step ? EIO : 0; });
    EXPECT_EQ(doc.Doc().ConvertTo(4), 0);
    SetFileFaultHook({});
    EXPECT_EQ(host_.errors, (std::vector<int>{11, 2}));  // replace? OK; cannot write
    EXPECT_EQ(content(), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"A0001.tsd.Event.txt"});
  }
  // With the hook cleared the same conversion goes through: the question about replacing is the
  // one message left, and the new body takes the place of the old.
  host_.shown = 0;
  host_.errors.clear();
  EXPECT_EQ(doc.Doc().ConvertTo(4), 1);
  EXPECT_EQ(host_.errors, std::vector<int>{11});
  EXPECT_EQ(content(), "Kind,Time\r\nA,1\r\n");
  std::filesystem::remove(output);
}

}  // namespace
}  // namespace ost
