// The settings files of a data document: which file an open applies (the link file, the
// template or the ".vkt" beside the data file), which files a save writes, and how a failed
// write, a file that is still being logged and a path too long for its field are answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/ImageMarks.h"
#include "model/params/AppSettings.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"
#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/SettingsFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace dr = display_record;
namespace fs = std::filesystem;

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Marks a settings file carries, told apart by their time display modes.
constexpr uint32_t kVktMode = 0x1003;
constexpr uint32_t kTemplateMode = 0x1012;
constexpr uint32_t kDefaultMode = 0x1123;

class CRecordingApplication : public IDataDocApplication {
 public:
  CRecordingApplication() { SetDataDocApplication(this); }
  ~CRecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    codes.push_back(code);
    return 0;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    registered.push_back(path);
    return 7;
  }
  void SetStatusText(const CString& text) override { status = text; }
  std::vector<int> codes;
  CString status;
  std::vector<CString> registered;
};

class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return shown; }
  void SetPathName(const CString& path, bool) override { shown = path; }
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return true; }
  CString shown;
  bool modified = false;
};

class CReaders : public IReaderOpener {
 public:
  CReaders() {
    test::SScriptedFileShape shape;
    shape.dataCount = 20;
    test::ScriptDataFile(reader, shape);
    SetReaderOpener(this);
  }
  ~CReaders() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}
  CScriptedFileAccess reader;
};

SSettingMark ViewerMark(int64_t dataNumber, int64_t seconds) {
  SSettingMark m;
  m.valueA = static_cast<uint32_t>(kMarkSourceViewer);
  m.valueB = static_cast<uint32_t>(-1);
  m.valueD = static_cast<uint32_t>(kMarkAllGroups);
  m.dataNumber = dataNumber;
  m.time = seconds;
  m.secondText = u"stored";
  m.kind = 1;
  return m;
}

// Writes a settings file of a time display mode, a cursor pair and marks.
void WriteSettings(uint32_t kind, const std::u16string& path, const char16_t* extension, uint32_t mode,
                   std::vector<SSettingMark> marks = {}, SSettingLinkHeader link = {},
                   std::vector<SSettingRangeComment> comments = {}) {
  CSettingFile file;
  file.SetRangeComments(std::move(comments));
  file.Record().Set(dr::kTimeDisplayMode, mode);
  file.Record().Set(dr::kCursorA, int64_t{3});
  file.Record().Set(dr::kCursorB, int64_t{9});
  file.SetMarks(std::move(marks));
  file.SetLinkHeader(link);
  ASSERT_EQ(file.Save(kind, path.c_str(), extension), 1);
}

class DocumentSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    TemplateFileInfoManager::SetUseFlag(0);
    TemplateFileInfoManager::ResetRunValues();
  }
  void TearDown() override {
    TemplateFileInfoManager::SetUseFlag(0);
    TemplateFileInfoManager::ResetRunValues();
  }
  std::u16string Path(const std::string& name) const { return U16(folder_.path() + "/" + name); }
  bool Exists(const std::string& name) const { return fs::exists(folder_.path() + "/" + name); }
  // Another file of 20 data after the loaded ones.
  static CGFileBlock* AppendFile(CGDataDoc& doc, const std::u16string& path) {
    auto* block = new CGFileBlock(nullptr, 0, path.c_str());
    block->SetDataBlocks({SDataBlock{0, 20, 20}}, 20);
    doc.GetFileBlockManager()->AppendBlock(block);
    return block;
  }

  test::TempFolder folder_{"document_settings"};
  CRecordingApplication app_;
  CReaders readers_;
  CHost host_;
};

TEST_F(DocumentSettings, AnOpenAppliesTheTemplateOrTheFilesOwnSettings) {
  struct SCase {
    int useFlag;
    bool vkt;
    bool defaultTemplate;
    uint32_t mode;    // the time display mode the document shows after the open
    int marks;        // edit marks (the stored one only when the ".vkt" was applied)
    int64_t cursorA;  // cursors come only from a ".vkt"
  } cases[] = {
      {0, true, true, kVktMode, 1, 3},        {0, false, true, kDefaultMode, 0, -1},
      {1, true, true, kTemplateMode, 0, -1},  // the ".vkt" is ignored beside a template
      {1, false, true, kTemplateMode, 0, -1}, {1, true, false, kVktMode, 1, 3},  // no template: the file's own settings
      {1, false, false, kDefaultMode, 0, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "use " << c.useFlag << " vkt " << c.vkt << " tkt " << c.defaultTemplate);
    fs::remove(folder_.path() + "/abc.ksd.vkt");
    fs::remove(folder_.path() + "/default.tkt");
    if (c.vkt)
      WriteSettings(kSettingKindDisplay, Path("abc.ksd"), u".vkt", kVktMode, {ViewerMark(5, 1700000005)}, {},
                    {SSettingRangeComment{0, 2, 6, 0, u"trip"}});
    if (c.defaultTemplate) WriteSettings(kSettingKindTemplate, Path("default.tkt"), nullptr, kTemplateMode);
    TemplateFileInfoManager::SetUseFlag(c.useFlag);
    CGDataDoc doc(nullptr, 0, &host_);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
    EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode(), c.mode);
    EXPECT_EQ(doc.GetEditMarkManager().GetMarkCount(), c.marks);
    EXPECT_EQ(doc.GetRangeCommentManager().CountAllComments(), c.marks);  // with the marks
    EXPECT_EQ(doc.GetCurrentBlock()->GetRangeCommentsLoaded(), c.marks);
    EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), c.cursorA);
  }

  // A template chosen this run is read instead of "default.tkt".
  WriteSettings(kSettingKindTemplate, Path("chosen.tkt"), nullptr, 0x1002);
  TemplateFileInfoManager::SetUseFlag(1);
  TemplateFileInfoManager::SetChosenTemplate(CString(Path("chosen.tkt").c_str()));
  EXPECT_EQ(TemplateFileInfoManager::GetLastOpenFolder(), CString(U16(folder_.path()).c_str()));
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode(), 0x1002u);
}

// A ".vkt" whose load answers 0 (an earliest-version file whose marks are left out, or one cut
// short by a read error) is a file without settings: the data file opens with the defaults and
// the status bar says so; a missing or a refused one opens as before and says nothing.
TEST_F(DocumentSettings, ASettingsFileThatCannotBeReadWholeOpensTheFileWithDefaults) {
  // Format 0x01010100 keeps no mark layout: its marks are skipped, and the load answers 0.
  const uint32_t format = 0x01010100;
  const test::OlderVktRecord record = test::BuildOlderVktRecord(format, 1);
  std::vector<uint8_t> bytes = test::VktHeader({.kind = 1, .formatWord = format});
  bytes.insert(bytes.end(), record.older.begin(), record.older.end());
  bytes.resize(bytes.size() + test::OlderVktMarkSize(format), 0x3C);
  CSettingFile probe;
  ASSERT_EQ(probe.LoadBytes(bytes), kSettingLoadPartial);
  const CString notRead = LoadLangString(IDS_SETTINGS_FILE_NOT_READ);
  ASSERT_FALSE(notRead.IsEmpty());

  struct SCase {
    const char* what;
    std::vector<uint8_t> vkt;  // none when empty
    bool notReadShown;
  } cases[] = {
      {"answers 0", bytes, true},
      {"refused", std::vector<uint8_t>(100, 0x41), false},
      {"missing", {}, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder_.path() + "/abc.ksd.vkt");
    if (!c.vkt.empty()) {
      std::ofstream out(folder_.path() + "/abc.ksd.vkt", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.vkt.data()), static_cast<std::streamsize>(c.vkt.size()));
    }
    app_.status.Empty();
    CGDataDoc doc(nullptr, 0, &host_);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
    EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode(), kDefaultMode);
    EXPECT_EQ(doc.GetEditMarkManager().GetMarkCount(), 0);
    EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), -1);
    ASSERT_NE(doc.GetCurrentBlock(), nullptr);
    EXPECT_EQ(app_.status == notRead, c.notReadShown) << Utf16ToUtf8(app_.status.str());
    EXPECT_TRUE(app_.codes.empty());
  }
}

TEST_F(DocumentSettings, ALinkFileIsAppliedWholeOnlyWhenEveryMemberItCountsIsThere) {
  struct SCase {
    int32_t joinNext;
    int32_t joinPrevious;
    bool applied;
  } cases[] = {{0, 0, true}, {2, 0, false}, {-1, 1, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.joinNext);
    SSettingLinkHeader link;
    link.joinNext = c.joinNext;
    link.joinPrevious = c.joinPrevious;
    link.fileName = u"abc.ksd";
    WriteSettings(kSettingKindLinkDisplay, Path("run.lkt"), nullptr, kVktMode, {ViewerMark(4, 1700000004)}, link);
    CGDataDoc doc(nullptr, 0, &host_, 0, nullptr, Path("run.lkt").c_str());
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
    EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode(), c.applied ? kVktMode : kDefaultMode);
    EXPECT_EQ(doc.GetEditMarkManager().GetMarkCount(), c.applied ? 1 : 0);
    EXPECT_EQ(doc.GetFullPath(), CString(Path("run.lkt").c_str()));  // the document is the link
  }
}

TEST_F(DocumentSettings, ALinkOfThreeFilesWritesTheChangedFilesAndTheReferenceFile) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("f1.ksd").c_str()), 1);
  AppendFile(doc, Path("f2.ksd"));
  CGFileBlock* third = AppendFile(doc, Path("f3.ksd"));
  ASSERT_EQ(doc.GetDataCount(), 60);
  SMarkRecord mark;
  mark.sourceIndex = kMarkSourceViewer;
  mark.origin = 1;
  mark.seconds = 1700000045;
  mark.dataNumber = 45;  // in the third file, which starts at 40
  doc.GetEditMarkManager().AddMark(mark, 0);
  third->SetMarksChanged(1);
  doc.GetDisplayParams().GetCursorParam().SetCursorA(10);  // in the first file only
  doc.GetDisplayParams().GetCursorParam().SetCursorB(50);  // in the third file only

  EXPECT_EQ(doc.SaveSettingsFile(Path("f1.ksd").c_str()), 1);
  EXPECT_TRUE(Exists("f1.ksd.vkt"));  // the reference file
  EXPECT_FALSE(Exists("f2.ksd.vkt"));
  ASSERT_TRUE(Exists("f3.ksd.vkt"));
  EXPECT_EQ(app_.registered, std::vector<CString>{CString(Path("f1.ksd").c_str())});

  CSettingFile written;
  ASSERT_EQ(written.Load(Path("f3.ksd").c_str(), u".vkt"), 1);
  EXPECT_EQ(written.Kind(), doc.IsDisplayData() ? kSettingKindDisplay : kSettingKindEvent);
  ASSERT_EQ(written.Marks().size(), 1u);
  EXPECT_EQ(written.Marks()[0].dataNumber, 5);        // relative to the file's first data
  EXPECT_EQ(written.Record().Get(dr::kCursorA), 10);  // A outside takes B's place
  EXPECT_EQ(written.Record().Get(dr::kCursorB), 10);
  ASSERT_EQ(written.Load(Path("f1.ksd").c_str(), u".vkt"), 1);
  EXPECT_TRUE(written.Marks().empty());
  EXPECT_TRUE(written.RangeComments().empty());
  EXPECT_EQ(written.Record().Get(dr::kCursorA), 10);

  // A range comment over the second file that its ".vkt" does not hold yet: that file too.
  SRangeCommentRecord comment;
  comment.start = 22;
  comment.end = 25;
  SetAnnotationText(comment.text, u"steam");
  doc.GetRangeCommentManager().AddRangeComment(0, comment);
  fs::remove(folder_.path() + "/f1.ksd.vkt");
  fs::remove(folder_.path() + "/f3.ksd.vkt");
  EXPECT_EQ(doc.SaveSettingsFile(Path("f1.ksd").c_str()), 1);
  EXPECT_TRUE(Exists("f1.ksd.vkt"));
  ASSERT_TRUE(Exists("f2.ksd.vkt"));
  EXPECT_FALSE(Exists("f3.ksd.vkt"));  // written before and unchanged since: not again
  {
    CSettingFile second;
    ASSERT_EQ(second.Load(Path("f2.ksd").c_str(), u".vkt"), 1);
    ASSERT_EQ(second.RangeComments().size(), 1u);
    EXPECT_EQ(second.RangeComments()[0].start, 2);
    EXPECT_EQ(second.RangeComments()[0].end, 5);
  }

  // The same document saved as a link file: one file, every mark at its document data number.
  EXPECT_EQ(doc.SaveSettingsFile(Path("run.LKT").c_str()), 1);
  ASSERT_EQ(written.Load(Path("run.LKT").c_str()), 1);
  EXPECT_EQ(written.Kind(), doc.IsDisplayData() ? kSettingKindLinkDisplay : kSettingKindLinkEvent);
  ASSERT_EQ(written.Marks().size(), 1u);
  EXPECT_EQ(written.Marks()[0].dataNumber, 45);
  EXPECT_EQ(written.Record().Get(dr::kCursorB), 50);
}

TEST_F(DocumentSettings, AFileStillBeingLoggedWritesNothing) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("live.ksd").c_str()), 1);
  doc.GetFileBlockManager()->GetReferenceBlock()->SetLoggingFlag(1);
  EXPECT_EQ(doc.SaveSettingsFile(Path("live.ksd").c_str()), 1);
  EXPECT_FALSE(Exists("live.ksd.vkt"));
}

TEST_F(DocumentSettings, APathTooLongForTheFieldIsRefusedNeverCut) {
  // Folders of 50 units until the data path has the wanted length (a name stays short).
  auto pathOfLength = [&](size_t length) {
    std::string folder = folder_.path();
    while (folder.size() + 1 + 50 + 20 < length) {
      folder += "/" + std::string(50, 'd');
      fs::create_directories(folder);
    }
    const size_t nameLength = length - folder.size() - 1 - 4;
    return folder + "/" + std::string(nameLength, 'n') + ".ksd";
  };
  for (size_t length : {size_t{255}, size_t{256}}) {
    SCOPED_TRACE(length);
    const std::string data = pathOfLength(length);
    ASSERT_EQ(data.size(), length);
    CGDataDoc doc(nullptr, 0, &host_);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(U16(data).c_str()), 1);
    const bool fits = length + 4 < 260;
    EXPECT_EQ(doc.SaveSettingsFile(U16(data).c_str()), fits ? 1 : 0);
    EXPECT_EQ(fs::exists(data + ".vkt"), fits);
    EXPECT_FALSE(fs::exists(data.substr(0, 259)));  // nothing written under a cut name
  }
}

// A settings object that records its writes and fails the ones it is told to.
class CRecordingSettingFile : public CSettingFile {
 public:
  CRecordingSettingFile(std::vector<std::u16string>& saves, int failing) : saves_(saves), failing_(failing) {}
  int Save(uint32_t, const char16_t* path, const char16_t* extension) override {
    saves_.push_back(std::u16string(path) + (extension ? extension : u""));
    return static_cast<int>(saves_.size()) == failing_ ? 0 : 1;
  }

 private:
  std::vector<std::u16string>& saves_;
  int failing_;
};

class CFailingDoc : public CGDataDoc {
 public:
  using CGDataDoc::CGDataDoc;
  std::unique_ptr<CSettingFile> MakeSettingFile() override {
    return std::make_unique<CRecordingSettingFile>(saves, failing);
  }
  int SendSettingsFileToServer(const CString&) override { return sendResult; }
  std::vector<std::u16string> saves;
  int failing = 0;
  int sendResult = 1;
};

TEST_F(DocumentSettings, AFailedWriteOfOneOfSeveralFilesFailsTheSaveAndKeepsTheDocumentModified) {
  CFailingDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("f1.ksd").c_str()), 1);
  AppendFile(doc, Path("f2.ksd"))->SetNotesChanged(1);
  AppendFile(doc, Path("f3.ksd"))->SetImageMarksChanged(1);

  doc.failing = 1;  // the first of the three writes
  host_.modified = true;
  EXPECT_EQ(doc.SaveDocument(Path("f1.ksd").c_str()), 0);
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(app_.codes, std::vector<int>{kErrorCannotWrite});
  // The later files were still written.
  EXPECT_EQ(doc.saves, (std::vector<std::u16string>{Path("f1.ksd.vkt"), Path("f2.ksd.vkt"), Path("f3.ksd.vkt")}));

  // A failed send to the data server fails the save the same way.
  doc.saves.clear();
  doc.failing = 0;
  doc.sendResult = 0;
  EXPECT_EQ(doc.SaveSettingsFile(Path("f1.ksd").c_str()), 0);
  doc.sendResult = 1;
  EXPECT_EQ(doc.SaveSettingsFile(Path("f1.ksd").c_str()), 1);
  EXPECT_EQ(doc.saves.back(), Path("f1.ksd.vkt"));
}

// A recording image bar: the states the manager sets.
class CRecordingBar : public IImageMarkBar {
 public:
  void RemoveAll() override {}
  int AddEntry(const SImageBarEntry&) override { return 0; }
  void SetEntryIndex(int, int) override {}
  std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime&, const SPreciseTime&) const override {
    return {};
  }
  void SetState(const SImageKey& key, int32_t state) override { states.emplace_back(key, state); }
  void SetGroupFilter(int32_t) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void Redraw() override {}
  std::vector<std::pair<SImageKey, int32_t>> states;
};

class CImageDoc : public CGDataDoc {
 public:
  using CGDataDoc::CGDataDoc;
  CImageDataManager* GetImageDataManager() const override { return manager.get(); }
  CRecordingBar* bar = new CRecordingBar;
  std::unique_ptr<CImageDataManager> manager{new CImageDataManager(this, std::unique_ptr<IImageMarkBar>(bar))};
};

TEST_F(DocumentSettings, AMembersMarksAndImageStatesAreTakenFromItsSettingsFile) {
  CImageDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("f1.ksd").c_str()), 1);
  CGFileBlock* member = AppendFile(doc, Path("f2.ksd"));
  {
    CSettingFile file;
    file.SetMarks({ViewerMark(3, 0)});  // no time: it takes the time of its data number
    file.SetImageMarks({SSettingImageMark{2, 7, 41}});
    ASSERT_EQ(file.Save(kSettingKindDisplay, Path("f2.ksd").c_str(), u".vkt"), 1);
  }
  EXPECT_EQ(doc.ApplyMemberMarks(Path("f2.ksd").c_str(), 20), 1);
  ASSERT_EQ(doc.GetEditMarkManager().GetMarkCount(), 1);
  const CGEditMarkData* mark = doc.GetEditMarkManager().GetMarkAt(0, false);
  EXPECT_EQ(mark->GetDataNumber(), 23);
  int64_t seconds = 0;
  int ms = 0;
  doc.GetTimeOfDataNoParts(23, seconds, ms);
  EXPECT_EQ(mark->Record().seconds, seconds);

  EXPECT_EQ(doc.ApplyMemberImageStates(Path("f2.ksd").c_str()), 1);
  ASSERT_EQ(doc.bar->states.size(), 1u);
  EXPECT_EQ(doc.bar->states[0].first, (SImageKey{member, 41, 7}));
  EXPECT_EQ(doc.bar->states[0].second, kImageNormal);

  // A member without its file: nothing applied, 0.
  EXPECT_EQ(doc.ApplyMemberMarks(Path("f9.ksd").c_str(), 40), 0);
  EXPECT_EQ(doc.ApplyMemberImageStates(Path("f9.ksd").c_str()), 0);
  EXPECT_EQ(doc.GetEditMarkManager().GetMarkCount(), 1);
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// A mark appended by the user and an image's state, saved by the document: the entries of the
// written file are the bytes Python's struct module lays out for the same fields.
TEST_F(DocumentSettings, AnAppendedMarkAndAnImageStateAreStoredAsPythonLaysThemOut) {
  CImageDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("f1.ksd").c_str()), 1);
  CGFileBlock* block = doc.GetFileBlockManager()->GetReferenceBlock();
  SImageMarkEntry image;
  image.record.entryValue = 0x123456789A;  // the image number
  image.record.entryInt = 0x12345;         // the sub number: its low 16 bits are stored
  image.endDataNumber = 12;
  image.pictureSize = 3;
  image.picture = {1, 2, 3};
  doc.manager->AddImage(block, image);
  doc.manager->SetStates({SImageKey{block, 0x123456789A, 0x12345}}, {kImageNormal});

  EXPECT_EQ(doc.AppendMark(u"pump on", true, kMarkTypeLeft, 1, 1700000999, 250), 0);  // no cursor A
  doc.GetDisplayParams().GetCursorParam().SetCursorA(7);
  host_.modified = false;
  ASSERT_EQ(doc.AppendMark(u"pump on", true, kMarkTypeLeft, 1, 1700000999, 250), 1);
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(block->GetMarksChanged(), 1);
  EXPECT_EQ(doc.AppendMark(u"pump on", true, kMarkTypeLeft, 1, 1700000999, 250), 0);  // the same mark again
  doc.GetDisplayParams().GetCursorParam().SetCursorA(2);
  ASSERT_EQ(doc.AppendMark(u"valve", false, kMarkTypeFlag, 0, 1700001000, 0), 1);
  // The newest appended mark leads the list; the sorted view orders by data number.
  EXPECT_EQ(std::u16string(doc.GetEditMarkManager().GetListMark(0)->Record().text), u"valve");
  EXPECT_EQ(doc.GetEditMarkManager().GetMarkAt(1, false)->GetDataNumber(), 7);

  ASSERT_EQ(doc.SaveSettingsFile(Path("f1.ksd").c_str()), 1);
  const std::string bytes = test::ReadWholeFile(folder_.path() + "/f1.ksd.vkt");
  const size_t lists = 256 + dr::kSize;
  ASSERT_EQ(bytes.size(), lists + 2 * kSettingMarkSize + kSettingImageMarkSize);
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data()) + lists;
  int64_t seconds = 0;
  int ms = 0;
  doc.GetTimeOfDataNoParts(7, seconds, ms);
  const std::string program =
      "import struct, sys\n"
      "def text(s, units):\n"
      "    raw = s.encode('utf-16-le')\n"
      "    return raw + bytes(units * 2 - len(raw))\n"
      "def mark(n, secs, ms, group, txt, show, kind, now, nowms):\n"
      "    b = struct.pack('<II', 0x03100100, 0)\n"
      "    b += struct.pack('<iii4xqi4xi4xq', -1, 0, 0, secs, ms, group, n)\n"
      "    b += text('', 32) + text(txt, 72)\n"
      "    b += struct.pack('<iiiiqiiIIi4x', 0, show, kind, 1, now, nowms, 0, 0x2008000, 0x200B4FF, 0)\n"
      "    return b\n"
      "secs = int(sys.argv[1]); group = int(sys.argv[2])\n"
      "b = mark(2, secs - 5, 0, group, 'valve', 0, 3, 1700001000, 0)\n"
      "b += mark(7, secs, 0, -1, 'pump on', 1, 0, 1700000999, 250)\n"
      "b += struct.pack('<IHhq', 0x03100100, 2, 0x2345, 0x123456789A)\n"
      "assert len(b) == 2 * 312 + 16\n"
      "print(b.hex())\n";
  const test::CommandResult python =
      test::RunPython(folder_.path(), program, {std::to_string(seconds), std::to_string(doc.GetCurrentGroupIndex())});
  ASSERT_EQ(python.status, 0) << python.output;
  EXPECT_EQ(Hex(at, 2 * kSettingMarkSize + kSettingImageMarkSize) + "\n", python.output);
}

TEST_F(DocumentSettings, SaveTemplateWritesTheDisplaySettingsAsATemplate) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1002);
  doc.GetDisplayParams().GetCursorParam().SetCursorA(4);
  {
    CScriptedSaveFileDialog dialog(true, CString(Path("plant.txt").c_str()));
    SetSystemSaveFileDialog(&dialog);
    EXPECT_EQ(doc.SaveTemplateCommand(), 1);
    SetSystemSaveFileDialog(nullptr);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].proposedName, CString(Path("default.tkt").c_str()));
    EXPECT_EQ(dialog.requests[0].filter, CString(u"Template File (*.tkt)|*.tkt||"));
    EXPECT_NE(dialog.requests[0].flags & OFN_OVERWRITEPROMPT, 0u);
  }
  CSettingFile written;
  ASSERT_EQ(written.Load(Path("plant.tkt").c_str()), 1);
  EXPECT_EQ(written.Kind(), kSettingKindTemplate);
  EXPECT_EQ(written.Record().Get(dr::kTimeDisplayMode), 0x1002u);
  EXPECT_EQ(written.Record().Get(dr::kCursorA), -1);  // a template carries no cursors

  // With the template in use the dialog proposes it.
  TemplateFileInfoManager::SetUseFlag(1);
  TemplateFileInfoManager::SetChosenTemplate(CString(Path("plant.tkt").c_str()));
  {
    CScriptedSaveFileDialog dialog(true, CString(Path("missing/x.tkt").c_str()));
    SetSystemSaveFileDialog(&dialog);
    EXPECT_EQ(doc.SaveTemplateCommand(), 0);  // a folder that is not there
    SetSystemSaveFileDialog(nullptr);
    EXPECT_EQ(dialog.requests[0].proposedName, CString(Path("plant.tkt").c_str()));
  }
  EXPECT_EQ(app_.codes, std::vector<int>{kErrorCannotWrite});
}

// The display and print values a settings file keeps come back into another document.
TEST_F(DocumentSettings, DisplayAndPrintValuesComeBackFromTheFile) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  SPrintParam& p = doc.GetPrintParamRecord();
  p.SetPrintRange(2);
  p.SetGrid(8);
  p.SetImageMarkOccupation(30);
  const uint32_t colours[2] = {0x2010203, 0x2040506};
  p.SetMarkColors(2, colours);
  p.SetStartTimePrecise({1700000100, 0.75});  // whole seconds are kept
  p.SetEndTime(1700000200);
  p.SetText(std::u16string(300, u'p').c_str());  // cut to the field, never beyond it
  p.GetHeaderItemFlags()[71] = 0;
  uint8_t groups[3] = {0, 1, 1};
  p.SetSelectedGroups(3, groups);
  p.SetLegendPosition(1);
  uint8_t items[kConvertHeaderItemCount];
  doc.GetHeaderItems(items);
  items[12] = 0;
  doc.SetHeaderItems(items);
  doc.GetDisplayParams().SetWaveThickness(3);
  doc.GetDisplayParams().GetYAxisParam().SetGroupAxis(4, 2, -1);
  doc.GetDisplayParams().GetYAxisParam().SetGroupAxis(5, 1, 3);
  ASSERT_EQ(doc.SaveSettingsFile(Path("abc.ksd").c_str()), 1);

  CGDataDoc again(nullptr, 0, &host_);
  again.NewDocument();
  ASSERT_EQ(again.LoadDocument(Path("abc.ksd").c_str()), 1);
  const SPrintParam& q = again.GetPrintParamRecord();
  EXPECT_EQ(q.GetPrintRange(), 2);
  EXPECT_EQ(q.GetGrid(), 8);
  EXPECT_EQ(q.GetImageMarkOccupation(), 30);
  EXPECT_EQ(q.GetMarkColors()[0], 0x2010203u);
  EXPECT_EQ(q.GetMarkColors()[1], 0x2040506u);
  EXPECT_EQ(q.GetStartTime().seconds, 1700000100);
  EXPECT_EQ(q.GetStartTime().fraction, 0.0);
  EXPECT_EQ(q.GetEndTime().seconds, 1700000200);
  EXPECT_EQ(q.GetText(), CString(std::u16string(255, u'p').c_str()));
  EXPECT_EQ(q.GetHeaderItemFlags()[71], 0);
  EXPECT_EQ(q.GetLegendPosition(), 1);
  int count = 0;
  uint8_t selected[kPrintGroupCount];
  q.GetSelectedGroups(count, selected);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[2], 1);
  again.GetHeaderItems(items);
  EXPECT_EQ(items[12], 0);
  EXPECT_EQ(again.GetDisplayParams().GetWaveThickness(), 3);
  int32_t legend = 0, place = 0;
  again.GetDisplayParams().GetYAxisParam().GetGroupAxis(5, legend, place);
  EXPECT_EQ(legend, 1);
  EXPECT_EQ(place, 3);
}

// ---- Groups and their places

CGKtChannelSetting* Place(CGDataDoc& doc, int group, int place) {
  return doc.GetGroupDataManager()->GetGroup(group)->GetChannelSetting(place);
}

int BoundIndex(CGDataDoc& doc, int group, int place) {
  const CGKtDefaultChSetting* bound = Place(doc, group, place)->GetBoundChannel();
  return bound ? bound->GetIndexInManager() : -1;
}

// Three channels named CHA0, CHB0 and CHC0 (or the names given), one group of them.
void ScriptThreeChannels(CScriptedFileAccess& reader, const std::vector<std::u16string>& names = {}) {
  test::SScriptedFileShape shape;
  shape.dataCount = 20;
  shape.storageTypes = {2, 2, 2};
  test::ScriptDataFile(reader, shape);
  for (size_t i = 0; i < names.size() && i < reader.channels.entries.size(); ++i) {
    _SFAChannelInfo& c = reader.channels.entries[i];
    std::fill(std::begin(c.name), std::end(c.name), u'\0');
    std::copy(names[i].begin(), names[i].end(), c.name);
  }
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A customised place: every field the channel record carries.
void Customise(CGKtChannelSetting& s, int k) {
  s.SetOn(k % 2);
  s.SetLogDisplay(1);    // number format E (the exponent form)
  s.SetAttributeA(5);    // not a field of the record
  s.SetDisplayPlace(0);  // on the Y axis of place 0
  s.SetAttributeD(1);    // Y-axis mode
  s.SetScaleKind(1);     // logarithmic
  s.SetAttributeF(1);    // customised title
  s.SetCommentText(std::u16string(40, static_cast<char16_t>(u'a' + k)).c_str());
  s.SetScaleLow(0.5 + k);
  s.SetScaleHigh(55.25 + k);
  s.SetZoneLow(10.0);
  s.SetZoneHigh(90.0 - k);
  const int32_t used[4] = {1, 0, 1, k};
  const double values[4] = {1.5, 2.5, 3.5, 4.5 + k};
  const uint32_t colours[4] = {0x2000001u, 0x2000002u, 0x2000003u, 0x2000004u + static_cast<uint32_t>(k)};
  s.SetAlarmMarks(4, used, values, colours);
  s.SetColour(0x2123456u + static_cast<uint32_t>(k));
  s.SetAttributeB(1);  // grid used
  s.SetGridStep(0.25 * (k + 1));
}

void ExpectCustomised(const CGKtChannelSetting& s, int k) {
  SCOPED_TRACE(k);
  EXPECT_EQ(s.IsOn(), k % 2);
  EXPECT_EQ(s.GetLogDisplay(), 1);
  EXPECT_EQ(s.GetDecimals(), 4) << "the exponent form's decimals";
  EXPECT_EQ(s.GetDisplayPlace(), 0);
  EXPECT_EQ(s.GetAttributeD(), 1);
  EXPECT_EQ(s.GetScaleKind(), 1);
  EXPECT_EQ(s.GetAttributeF(), 1);
  EXPECT_EQ(s.GetCommentText(), CString(std::u16string(31, static_cast<char16_t>(u'a' + k)).c_str()));
  EXPECT_EQ(s.GetScaleLow(), 0.5 + k);
  EXPECT_EQ(s.GetScaleHigh(), 55.25 + k);
  EXPECT_EQ(s.GetZoneLow(), 10.0);
  EXPECT_EQ(s.GetZoneHigh(), 90.0 - k);
  int32_t used[4];
  double values[4];
  uint32_t colours[4];
  s.GetAlarmMarks(4, used, values, colours);
  EXPECT_EQ(used[3], k);
  EXPECT_EQ(used[1], 0);
  EXPECT_EQ(values[3], 4.5 + k);
  EXPECT_EQ(colours[3], 0x2000004u + static_cast<uint32_t>(k));
  EXPECT_EQ(s.GetColour(), 0x2123456u + static_cast<uint32_t>(k));
  EXPECT_EQ(s.GetAttributeB(), 1);
  EXPECT_EQ(s.GetGridStep(), 0.25 * (k + 1));
}

// Names, values and every place's display settings go through a written ".vkt" into a second
// document; a place without a channel comes back without one.
TEST_F(DocumentSettings, GroupsAndTheirPlacesComeBackFromTheFile) {
  ScriptThreeChannels(readers_.reader);
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  ASSERT_EQ(BoundIndex(doc, 0, 2), 2);
  CGGroupDataManager& groups = *doc.GetGroupDataManager();
  groups.GetGroup(0)->SetName(u"Boiler");
  groups.GetGroup(0)->SetYAxisAreaWidth(120);
  groups.GetGroup(0)->SetColourOverview(7);
  groups.GetGroup(7)->SetName(u"Turbine");
  groups.SetCurrentGroupIndex(7);
  Customise(*Place(doc, 0, 0), 0);
  Customise(*Place(doc, 0, 2), 1);
  Place(doc, 0, 1)->Unbind();
  Place(doc, 7, 4)->BindToChannel(1);
  SSavedWindowLayout layout;
  layout.count = 2;
  layout.kinds = {3, 0, 0, 0};
  layout.placements[1].rcNormalPosition = RECT{10, 20, 300, 400};
  doc.SetSavedWindowLayout(layout);
  ASSERT_EQ(doc.SaveSettingsFile(Path("abc.ksd").c_str()), 1);

  // The file holds each place's channel by index and by name.
  CSettingFile written;
  ASSERT_EQ(written.Load(Path("abc.ksd").c_str(), u".vkt"), 1);
  EXPECT_TRUE(written.GraphFlag());
  namespace cr = channel_record;
  const CDisplayRecord& r = written.Record();
  EXPECT_EQ(r.Get(dr::kCurrentGroup), 7);
  EXPECT_EQ(r.Group(0).GetText(group_record::kName), u"Boiler");
  EXPECT_EQ(r.Group(0).Get(group_record::kValue1), 120);
  EXPECT_EQ(r.Group(0).Get(group_record::kValue2), 120);
  EXPECT_EQ(r.Group(0).Get(group_record::kValue3), 7);
  EXPECT_EQ(r.Channel(0, 2).Get(cr::kFileChannel), 2);
  EXPECT_EQ(r.Channel(0, 2).Get(cr::kNumberFormat), 1) << "the exponent form, not attribute A";
  EXPECT_EQ(r.Channel(0, 2).GetText(cr::kFileChannelName), u"CHC0");
  EXPECT_EQ(r.Channel(0, 2).GetText(cr::kTitle), std::u16string(31, u'b'));
  EXPECT_EQ(r.Channel(0, 1).Get(cr::kFileChannel), cr::kNoFileChannel);
  EXPECT_EQ(r.Channel(0, 1).GetText(cr::kFileChannelName), u"");
  EXPECT_EQ(r.Channel(7, 4).GetText(cr::kFileChannelName), u"CHB0");

  CGDataDoc again(nullptr, 0, &host_);
  again.NewDocument();
  ASSERT_EQ(again.LoadDocument(Path("abc.ksd").c_str()), 1);
  CGGroupDataManager& back = *again.GetGroupDataManager();
  EXPECT_EQ(back.GetCurrentGroupIndex(), 7);
  EXPECT_EQ(back.GetGroup(0)->GetName(), CString(u"Boiler"));
  EXPECT_EQ(back.GetGroup(7)->GetName(), CString(u"Turbine"));
  EXPECT_EQ(back.GetGroup(0)->GetYAxisAreaWidth(), 120);
  EXPECT_EQ(back.GetGroup(0)->GetColourOverview(), 7);
  ExpectCustomised(*Place(again, 0, 0), 0);
  ExpectCustomised(*Place(again, 0, 2), 1);
  EXPECT_EQ(BoundIndex(again, 0, 0), 0);
  EXPECT_EQ(BoundIndex(again, 0, 2), 2);
  EXPECT_EQ(Place(again, 0, 2)->GetAttributeC(), 2);
  EXPECT_EQ(Place(again, 0, 2)->GetAttributeA(), 0) << "attribute A stays the document's own";
  EXPECT_EQ(BoundIndex(again, 0, 1), -1);
  EXPECT_EQ(BoundIndex(again, 7, 4), 1);
  // Both shown places are on the Y axis of place 0: one entry in the displayed list.
  EXPECT_EQ(back.GetGroup(0)->GetDisplayedCount(), 1);
  EXPECT_EQ(again.GetSavedWindowLayout(), layout);
}

// Names are cut to their fields: 39 units in the file, 32 in the document.
TEST_F(DocumentSettings, GroupNamesAreCutToTheirFields) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  CSettingFile file;
  doc.FillSettingsFile(file);
  file.Record().Group(3).SetText(group_record::kName, std::u16string(60, u'n'));
  EXPECT_EQ(file.Record().Group(3).GetText(group_record::kName), std::u16string(39, u'n'));
  doc.ApplyDisplaySettings(file, false);
  EXPECT_EQ(doc.GetGroupDataManager()->GetGroup(3)->GetName(), CString(std::u16string(32, u'n').c_str()));
}

// From 0x03080100 on, a place is bound by its channel's name: a data file whose channel names
// changed keeps the places of the names that still match; a place stored without a channel
// stays without one even beside a channel without a name.
TEST_F(DocumentSettings, CurrentFilesBindPlacesByChannelName) {
  ScriptThreeChannels(readers_.reader);
  {
    CGDataDoc doc(nullptr, 0, &host_);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
    for (int p = 0; p < 3; ++p) Customise(*Place(doc, 0, p), p);
    ASSERT_EQ(doc.SaveSettingsFile(Path("abc.ksd").c_str()), 1);
  }
  ScriptThreeChannels(readers_.reader, {u"CHC0", u"", u"CHA0"});
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  EXPECT_EQ(BoundIndex(doc, 0, 0), 2);  // CHA0 is now channel 2
  EXPECT_EQ(Place(doc, 0, 0)->GetAttributeC(), 2);
  EXPECT_EQ(BoundIndex(doc, 0, 1), -1);  // CHB0 is gone
  EXPECT_EQ(Place(doc, 0, 1)->GetAttributeC(), -1);
  EXPECT_EQ(BoundIndex(doc, 0, 2), 0);
  ExpectCustomised(*Place(doc, 0, 2), 2);
  EXPECT_EQ(BoundIndex(doc, 0, 3), -1);  // stored empty, not bound to the unnamed channel
}

// Files before 0x03080100 bind by the file-channel index: an index past the channels binds
// none, the Y-axis owner is the channel of the place at the record's Y-axis number, a Y-axis
// number outside the places is the place's own, a current group outside 0..199 is ignored.
TEST_F(DocumentSettings, OlderFilesBindPlacesByChannelIndex) {
  ScriptThreeChannels(readers_.reader);
  constexpr uint32_t kFormat = 0x03040100;
  std::vector<uint8_t> older(test::OlderVktRecordSize(kFormat), 0);
  const CRecordSpan o(older.data(), older.size());
  o.Set(SField<int32_t>{4}, int32_t{250});  // current group
  namespace cr = channel_record;
  constexpr uint32_t kGroups = 512, kOlderChannel = 184;  // the first group, 184-byte places
  o.SetText(SText{kGroups, 40}, u"Old plant");
  struct SPlace {
    uint16_t fileChannel;
    int16_t axis;
    int bound;  // the channel it shows after the open
    int owner;  // its Y-axis owner channel
    int axisAfter;
  } places[] = {
      {2, 1, 2, 1, 1},
      {1, 1, 1, 1, 1},
      {999, 0, -1, 2, 0},
      {cr::kNoFileChannel, 77, -1, -1, 3},
  };
  for (uint32_t p = 0; p < std::size(places); ++p) {
    const CRecordSpan c = o.Sub(kGroups + 88 + p * kOlderChannel, kOlderChannel);
    c.Set(cr::kShown, uint8_t{1});
    c.Set(cr::kFileChannel, places[p].fileChannel);
    c.Set(cr::kYAxisNumber, places[p].axis);
    c.Set(cr::kScaleMax, 40.0 + p);
  }
  for (uint32_t p = std::size(places); p < 50; ++p)
    o.Sub(kGroups + 88 + p * kOlderChannel, kOlderChannel).Set(cr::kFileChannel, cr::kNoFileChannel);
  test::VktHeaderSpec header;
  header.formatWord = kFormat;
  std::vector<uint8_t> bytes = test::VktHeader(header);
  bytes.insert(bytes.end(), older.begin(), older.end());
  WriteBytes(folder_.path() + "/abc.ksd.vkt", bytes);

  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  ASSERT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), 0);  // the file was applied
  EXPECT_EQ(doc.GetGroupDataManager()->GetCurrentGroupIndex(), 0);
  EXPECT_EQ(doc.GetGroupDataManager()->GetGroup(0)->GetName(), CString(u"Old plant"));
  for (uint32_t p = 0; p < std::size(places); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(BoundIndex(doc, 0, static_cast<int>(p)), places[p].bound);
    EXPECT_EQ(Place(doc, 0, static_cast<int>(p))->GetAttributeC(), places[p].owner);
    EXPECT_EQ(Place(doc, 0, static_cast<int>(p))->GetDisplayPlace(), places[p].axisAfter);
    EXPECT_EQ(Place(doc, 0, static_cast<int>(p))->GetScaleHigh(), 40.0 + p);
  }
}

// The group's first two values: the graph screens' one when a graph window was stored.
TEST_F(DocumentSettings, TheGroupsWidthComesFromTheValueOfTheStoredWindows) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  for (const bool graph : {true, false}) {
    SCOPED_TRACE(graph);
    CSettingFile file;
    const CRecordSpan w = file.Record().WindowLayout();
    w.Set(window_layout::kCount, int16_t{2});
    w.Set(window_layout::kViewKinds, 0, int16_t{2});
    w.Set(window_layout::kViewKinds, 1, static_cast<int16_t>(graph ? 0 : 3));
    w.Set(window_layout::kViewKinds, 2, int16_t{0});  // past the count: not a window
    file.Record().Group(1).Set(group_record::kValue1, int16_t{90});
    file.Record().Group(1).Set(group_record::kValue2, int16_t{60});
    ASSERT_EQ(file.Save(kSettingKindDisplay, Path("abc.ksd").c_str(), u".vkt"), 1);
    CSettingFile read;
    ASSERT_EQ(read.Load(Path("abc.ksd").c_str(), u".vkt"), 1);
    EXPECT_EQ(read.GraphFlag(), graph);
    doc.ApplyDisplaySettings(read, true);
    EXPECT_EQ(doc.GetGroupDataManager()->GetGroup(1)->GetYAxisAreaWidth(), graph ? 90 : 60);
    EXPECT_EQ(doc.GetSavedWindowLayout().count, 2);
  }
}

// An older list window (kind 4) is stored as a list window, or left out beside one.
TEST_F(DocumentSettings, AnOlderListWindowIsStoredAsAListWindow) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  struct SCase {
    int count;
    std::array<int16_t, 4> kinds;
    int storedCount;
    std::array<int16_t, 4> stored;
    bool graph;
  } cases[] = {
      {3, {4, 1, 0, 0}, 3, {3, 1, 0, 0}, true},
      {4, {3, 4, 2, 1}, 3, {3, 2, 1, 0}, false},
      {9, {1, 1, 1, 1}, 4, {1, 1, 1, 1}, false},
  };
  for (const SCase& c : cases) {
    SSavedWindowLayout layout;
    layout.count = c.count;
    std::copy(c.kinds.begin(), c.kinds.end(), layout.kinds.begin());
    for (int i = 0; i < 4; ++i) layout.placements[static_cast<size_t>(i)].showCmd = static_cast<uint32_t>(i + 1);
    doc.SetSavedWindowLayout(layout);
    CSettingFile file;
    doc.FillSettingsFile(file);
    const CRecordSpan w = file.Record().WindowLayout();
    EXPECT_EQ(w.Get(window_layout::kCount), c.storedCount);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(w.Get(window_layout::kViewKinds, i), c.stored[i]) << i;
    EXPECT_EQ(file.GraphFlag(), c.graph);
    if (c.count == 4) {
      EXPECT_EQ(file.Record().GetWindowPlacement(1).showCmd, 3u);  // moved up
    }
  }
}

// The document of the active window stores its windows as the main frame lists them now and
// keeps them as its saved layout; a document of another window stores the layout it keeps.
TEST_F(DocumentSettings, TheActiveDocumentStoresItsCurrentWindows) {
  struct CFrame : IDataDocCommandHost {
    SSavedWindowLayout GetCurrentLayout(const CGDataDoc&) const override { return now; }
    SSavedWindowLayout now;
  } frame;
  frame.now.count = 2;
  frame.now.kinds = {0, 3, 0, 0};
  frame.now.placements[0].rcNormalPosition = RECT{0, 0, 640, 480};
  frame.now.placements[1].rcNormalPosition = RECT{640, 0, 1280, 480};
  struct CActive : CRecordingApplication {
    CGCommonDoc* GetActiveDocument() const override { return active; }
    CGCommonDoc* active = nullptr;
  } app;
  SetDataDocCommandHost(&frame);

  CGDataDoc active(nullptr, 0, &host_);
  active.NewDocument();
  ASSERT_EQ(active.LoadDocument(Path("abc.ksd").c_str()), 1);
  CGDataDoc other(nullptr, 0, &host_);
  other.NewDocument();
  ASSERT_EQ(other.LoadDocument(Path("def.ksd").c_str()), 1);
  SSavedWindowLayout kept;
  kept.count = 1;
  kept.kinds = {1, 0, 0, 0};
  kept.placements[0].rcNormalPosition = RECT{5, 5, 50, 50};
  active.SetSavedWindowLayout(kept);
  other.SetSavedWindowLayout(kept);
  app.active = &active;

  ASSERT_EQ(active.SaveSettingsFile(Path("abc.ksd").c_str()), 1);
  ASSERT_EQ(other.SaveSettingsFile(Path("def.ksd").c_str()), 1);
  SetDataDocCommandHost(nullptr);
  EXPECT_EQ(active.GetSavedWindowLayout(), frame.now);
  EXPECT_EQ(other.GetSavedWindowLayout(), kept);

  struct SCase {
    const char* name;
    const SSavedWindowLayout& expected;
    bool graph;
  } cases[] = {{"abc.ksd", frame.now, true}, {"def.ksd", kept, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSettingFile written;
    ASSERT_EQ(written.Load(Path(c.name).c_str(), u".vkt"), 1);
    EXPECT_EQ(written.GraphFlag(), c.graph);
    const CRecordSpan w = written.Record().WindowLayout();
    ASSERT_EQ(w.Get(window_layout::kCount), c.expected.count);
    for (uint32_t i = 0; i < static_cast<uint32_t>(c.expected.count); ++i) {
      EXPECT_EQ(w.Get(window_layout::kViewKinds, i), c.expected.kinds[i]);
      EXPECT_EQ(written.Record().GetWindowPlacement(i).rcNormalPosition.right,
                c.expected.placements[i].rcNormalPosition.right);
    }
  }
}

// A template changes the display settings and the groups but never the cursors or the lists.
TEST_F(DocumentSettings, ATemplateLeavesCursorsAndListsAlone) {
  WriteSettings(kSettingKindDisplay, Path("abc.ksd"), u".vkt", kVktMode, {ViewerMark(5, 1700000005)}, {},
                {SSettingRangeComment{0, 2, 6, 0, u"trip"}});
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path("abc.ksd").c_str()), 1);
  ASSERT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), 3);
  {
    CSettingFile t;
    t.Record().Set(dr::kTimeDisplayMode, kTemplateMode);
    t.Record().Set(dr::kCursorA, int64_t{11});
    t.Record().Set(dr::kCursorB, int64_t{12});
    t.Record().Group(0).SetText(group_record::kName, u"From template");
    t.SetMarks({ViewerMark(1, 1700000001), ViewerMark(2, 1700000002)});
    ASSERT_EQ(t.Save(kSettingKindTemplate, Path("chosen.tkt").c_str()), 1);
  }
  TemplateFileInfoManager::SetUseFlag(1);
  TemplateFileInfoManager::SetChosenTemplate(CString(Path("chosen.tkt").c_str()));
  CSettingFile file;
  ASSERT_EQ(doc.LoadTemplate(file), 1);
  EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode(), kTemplateMode);
  EXPECT_EQ(doc.GetGroupDataManager()->GetGroup(0)->GetName(), CString(u"From template"));
  EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), 3);
  EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorB(), 9);
  EXPECT_EQ(doc.GetEditMarkManager().GetMarkCount(), 1);
  EXPECT_EQ(doc.GetRangeCommentManager().CountAllComments(), 1);
}

TEST(TemplateFileInfoManager, NamesItsSectionAndKeys) {
  EXPECT_EQ(CString(TemplateFileInfoManager::GetSectionName()), CString(u"Template File"));
  EXPECT_EQ(CString(TemplateFileInfoManager::GetKeyName(0)), CString(u"Last Open Folder"));
  EXPECT_EQ(CString(TemplateFileInfoManager::GetKeyName(1)), CString(u"Use Flag"));
  EXPECT_EQ(CString(TemplateFileInfoManager::GetKeyName(2)), CString(u""));
  EXPECT_EQ(CString(TemplateFileInfoManager::GetKeyName(-1)), CString(u""));
  TemplateFileInfoManager::ResetRunValues();
  TemplateFileInfoManager::SetLastDataFolder(u"/plant/");
  EXPECT_EQ(TemplateFileInfoManager::GetTemplatePath(), CString(u"/plant/default.tkt"));
  TemplateFileInfoManager::ResetRunValues();
}

}  // namespace
}  // namespace ost
