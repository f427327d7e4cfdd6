// Joining files into a data document: members of scripted readers before, after and between
// the loaded files, the data-number limit, the placeholders of gaps, the shifts of everything
// that refers to data numbers, the candidate loops with a same-thread progress dialog, the wait
// for the link search and the pairing of partners.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/FileDownloadMgr.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "platform/window/WindowTimers.h"
#include "settings/SettingFile.h"
#include "tests/model/document/AllocationFault.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;

// A reader that runs out of memory while the samples are read.
class CThrowingReader : public CScriptedFileAccess {
 public:
  int32_t ReadChannelValues(int32_t, int32_t, int32_t, uint8_t*, int32_t*) override { throw std::bad_alloc(); }
};

// Scripted files by path; a path without a file opens nothing.
class CFiles : public IReaderOpener {
 public:
  CFiles() { SetReaderOpener(this); }
  ~CFiles() override { SetReaderOpener(nullptr); }
  // A file of `count` data of 1 s whose first scan and start time are given; start and stop
  // kinds, and the continuation value (-1: the gap is measured by data numbers).
  CScriptedFileAccess& Add(const std::u16string& path, int32_t count, int64_t firstScan, int64_t startSeconds,
                           int startMode = 1, int stopMode = 1, int32_t continuation = -1, uint32_t family = 0x11,
                           bool throwing = false) {
    auto reader = throwing ? std::make_unique<CThrowingReader>() : std::make_unique<CScriptedFileAccess>();
    test::SScriptedFileShape shape;
    shape.dataCount = count;
    shape.firstScan = firstScan;
    shape.firstSeconds = startSeconds;
    shape.family = family;
    test::ScriptDataFile(*reader, shape);
    reader->header.startMode = startMode;
    reader->header.stopMode = stopMode;
    reader->header.linkFlag = continuation;
    CScriptedFileAccess& made = *reader;
    files_[path] = std::move(reader);
    return made;
  }
  IFileAccess* Open(const char16_t* path) override {
    auto found = files_.find(path);
    if (found == files_.end() || found->second->Open(u"") != kFaOk) return nullptr;
    ++opens;
    return found->second.get();
  }
  void Close(IFileAccess* reader) override {
    ++closes;
    static_cast<CScriptedFileAccess*>(reader)->Close();
  }
  CScriptedFileAccess* Find(const std::u16string& path) {
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : found->second.get();
  }
  int opens = 0;
  int closes = 0;

 private:
  std::map<std::u16string, std::unique_ptr<CScriptedFileAccess>> files_;
};

// The application with the shell's progress dialog on the working thread: it cancels after a
// number of steps when asked to.
class CApplication : public IDataDocApplication {
 public:
  CApplication() { SetDataDocApplication(this); }
  ~CApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  bool IsPrintMode() const override { return printMode; }
  std::vector<CGDataDoc*> GetOpenDataDocs() const override { return openDocs; }
  void ShowProgressDialog(IProgressHolder& holder) override {
    ++dialogs;
    auto& progress = static_cast<CLinkProgress&>(holder);
    progress.SetStepHook([this](CLinkProgress& p) {
      if (cancelAfter > 0 && p.GetDone() >= cancelAfter) p.OnProgressCancel();
    });
  }
  std::vector<int> errors;
  std::vector<CGDataDoc*> openDocs;
  bool printMode = false;
  int dialogs = 0;
  int64_t cancelAfter = 0;
};

// The link search with scripted candidates: the headers of the scripted files, a flag that the
// search sets after a number of turns of the UI queue (never, for -1), and a clock that moves
// by 1 s a read.
class CSearch : public ILinkSearch {
 public:
  explicit CSearch(CFiles& files) : files_(files) { SetLinkSearch(this); }
  ~CSearch() override { SetLinkSearch(nullptr); }
  int Search(CGDataDoc&, CGLinkFileManager&) override {
    ++searches;
    pumped = 0;
    return 1;
  }
  bool IsSearchFinished(CGLinkFileManager&) override { return finishAfter >= 0 && pumped >= finishAfter; }
  int SetCandidates(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths,
                    ELinkGroup side) override {
    // The first path is the document's own file.
    for (size_t i = 1; i < paths.size(); ++i) {
      if (CGLinkFileInfo* entry = doc.MakeLinkEntry(paths[i].c_str())) link.AddEntry(side, entry);
    }
    pumped = 0;
    return 1;
  }
  int32_t ReadCandidateHeader(const char16_t* path, _SFAFileHeader& header) override {
    CScriptedFileAccess* file = files_.Find(path);
    if (!file) return kFaCannotOpen;
    header = file->header;
    return kFaOk;
  }
  CString GetPartnerPath(CGLinkFileManager&) override { return partnerPath; }
  uint32_t NowMs() override { return clock += 1000; }
  void PumpWhileWaiting() override { ++pumped; }

  int searches = 0;
  int pumped = 0;
  int finishAfter = 0;
  uint32_t clock = 0;
  CString partnerPath;

 private:
  CFiles& files_;
};

class CShell : public ILinkShell {
 public:
  CShell() { SetLinkShell(this); }
  ~CShell() override { SetLinkShell(nullptr); }
  void PostErrorMessage(int code) override { posted.push_back(code); }
  void BringDocumentToFront(const char16_t* path) override { fronted.push_back(path); }
  CGDataDoc* OpenDocumentFile(const char16_t* path) override {
    opened.push_back(path);
    return openAnswer;
  }
  void NotifyViews(CGDataDoc&, int code) override { views.push_back(code); }
  int DownloadFile(CGDataDoc&, const CString& baseName, bool recording) override {
    downloads.emplace_back(baseName.c_str());
    return downloadResult;
  }
  bool DownloadFailed(CGDataDoc&) override { return downloadFailed; }
  std::vector<std::u16string> downloads;
  int downloadResult = 0;
  bool downloadFailed = false;
  std::vector<int> posted;
  std::vector<std::u16string> fronted;
  std::vector<std::u16string> opened;
  std::vector<int> views;
  CGDataDoc* openAnswer = nullptr;
};

// A document whose image marks are kept by data number, so that their shifts can be seen.
class CImageDoc : public CGDataDoc {
 public:
  int AddImageMarksOfBlock(CGFileBlock&, int64_t offset) override {
    images.push_back(offset);
    return 1;
  }
  void ShiftMarkDataNumbers(int64_t position, int64_t count) override {
    CGDataDoc::ShiftMarkDataNumbers(position, count);
    for (int64_t& n : images) {
      if (position < 0 || n >= position) n += count;
    }
  }
  std::vector<int64_t> images;
};

std::u16string PathOf(int i) {
  return u"/data/f" + std::u16string(1, static_cast<char16_t>(u'a' + i / 26)) +
         std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".nkt";
}

class DataDocLink : public ::testing::Test {
 protected:
  // The opened file: 100 data from scan 1000 at kStart.
  void Open(CGDataDoc& doc, int32_t count = 100, int64_t firstScan = 1000, uint32_t family = 0x11) {
    files_.Add(u"/data/main.nkt", count, firstScan, kStart, 1, 1, -1, family);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(u"/data/main.nkt"), 1);
  }
  // n next members of 10 data each, contiguous after the opened file, as next candidates.
  void AddNextCandidates(CGDataDoc& doc, int n) {
    for (int i = 0; i < n; ++i) {
      files_.Add(PathOf(i), 10, 1100 + 10 * i, kStart + 100 + 10 * i);
      CGLinkFileInfo* entry = doc.MakeLinkEntry(PathOf(i).c_str());
      ASSERT_NE(entry, nullptr);
      doc.GetLinkFileManager()->AddEntry(ELinkGroup::kNext, entry);
    }
  }
  int Blocks(const CGDataDoc& doc) const { return doc.GetFileBlockManager()->GetBlockCount(); }
  // A member of 10 data joined 10 data after the end of the opened file: a gap placeholder
  // of 10 between them.
  void JoinAfterAGap(CGDataDoc& doc, uint32_t family = 0x11) {
    files_.Add(u"/data/after.nkt", 10, 1110, kStart + 110, 1, 1, -1, family);
    std::unique_ptr<CGLinkFileInfo> after(doc.MakeLinkEntry(u"/data/after.nkt"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(doc.AddNextMember(*after, 0), 1);
    after.release()->Dispose();
  }

  CFiles files_;
  CApplication app_;
  CSearch search_{files_};
  CShell shell_;
};

TEST_F(DataDocLink, AppendedGapsMakePlaceholdersByDataNumberOrByTimeAcrossARestart) {
  struct Case {
    const char* name;
    int64_t firstScan;
    int64_t startSeconds;
    int startMode;
    int32_t continuation;
    int64_t placeholder;  // 0: none
    int gapFlag;
  };
  const Case cases[] = {
      {"3 above the last data number", 1102, kStart + 102, 1, -1, 2, 1},
      {"contiguous numbers", 1100, kStart + 100, 1, -1, 0, 0},
      {"restart 10 intervals after the end", 1100, kStart + 99 + 10, 3, 0, 9, 0},
      {"restart 2 intervals after", 1100, kStart + 99 + 2, 3, 0, 1, 0},
      {"restart one interval after", 1100, kStart + 99 + 1, 7, 0, 0, 0},
      {"manual start 10 intervals after", 1100, kStart + 109, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGDataDoc doc;
    Open(doc);
    files_.Add(u"/data/next.nkt", 50, c.firstScan, c.startSeconds, c.startMode, 1, c.continuation);
    std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(u"/data/next.nkt"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(doc.AddNextMember(*entry, 0), 1);
    CGFileBlockManager& blocks = *doc.GetFileBlockManager();
    ASSERT_EQ(blocks.GetBlockCount(), c.placeholder ? 3 : 2);
    if (c.placeholder) {
      EXPECT_TRUE(blocks.GetBlock(1)->IsPlaceholder());
      EXPECT_EQ(blocks.GetBlock(1)->GetDataCount(), c.placeholder);
      EXPECT_EQ(blocks.GetBlock(1)->GetGapFlag(), c.gapFlag);
    }
    EXPECT_EQ(doc.GetDataCount(), 150 + c.placeholder);
    EXPECT_EQ(doc.GetCurrentBlock(), blocks.GetLastBlock());
    EXPECT_EQ(files_.opens, files_.closes);
    entry.release()->Dispose();
  }
}

TEST_F(DataDocLink, TheLimitAllowsExactly32MillionDataAndRefusesOneMoreWithError18) {
  CGDataDoc doc;
  Open(doc);
  auto entryOf = [](int64_t first, int64_t count, int64_t start) {
    std::unique_ptr<CGLinkFileInfo> e(CreateLinkFileInfo(nullptr, 0));
    e->SetFirstDataNumber(first);
    e->SetLastDataNumber(first + count - 1);
    e->SetStartTimeParts(start, 0);
    e->SetEndTimeParts(start + count - 1, 0);
    e->AddPath(u"/data/huge.nkt", 0);
    return e;
  };
  // Contiguous in time: the document's 100 and the member's data only.
  auto fits = entryOf(1100, kMaxDocumentData - 100, kStart + 100);
  EXPECT_EQ(doc.CanAddNext(fits.get()), 1);
  auto over = entryOf(1100, kMaxDocumentData - 99, kStart + 100);
  EXPECT_EQ(doc.CanAddNext(over.get()), 0);
  // The time gap counts: 10 intervals later needs 9 more.
  auto later = entryOf(1100, kMaxDocumentData - 100 - 9, kStart + 109);
  EXPECT_EQ(doc.CanAddNext(later.get()), 1);
  auto laterOver = entryOf(1100, kMaxDocumentData - 100 - 8, kStart + 109);
  EXPECT_EQ(doc.CanAddNext(laterOver.get()), 0);
  // The previous side the same way.
  auto before = entryOf(0, kMaxDocumentData - 100, kStart - (kMaxDocumentData - 100));
  EXPECT_EQ(doc.CanAddPrevious(before.get()), 1);
  auto beforeOver = entryOf(0, kMaxDocumentData - 99, kStart - (kMaxDocumentData - 99));
  EXPECT_EQ(doc.CanAddPrevious(beforeOver.get()), 0);
  // A time far beyond 64 bits of intervals neither overflows nor fits.
  auto farAway = entryOf(1100, 10, INT64_MAX / 2);
  EXPECT_EQ(doc.CanAddNext(farAway.get()), 0);

  EXPECT_EQ(doc.AddNextMember(*over, 0), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorTooManyData});
  EXPECT_EQ(doc.IsLinkLimitReached(), 1);
  EXPECT_EQ(files_.opens, 1);  // the member's file was never opened
  app_.printMode = true;
  EXPECT_EQ(doc.AddPreviousMember(*beforeOver, 0), 0);
  EXPECT_EQ(app_.errors.size(), 1u);  // no box in the print modes
}

TEST_F(DataDocLink, APrependedMemberShiftsCursorsMarksNotesCommentsAndImagesAlike) {
  CImageDoc doc;
  Open(doc);
  SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  cursors.SetCursorA(10);
  cursors.SetCursorB(40);
  SMarkRecord mark;
  mark.dataNumber = 20;
  doc.GetEditMarkManager().AddMark(mark, 0);
  doc.AppendMarkNote();      // at cursor A
  doc.AppendRangeComment();  // from A to B
  doc.images = {30};
  const int64_t firstNumber = doc.GetFirstDataNumber();

  // 50 data ending 3 data numbers before the opened file: a gap of 2.
  files_.Add(u"/data/prev.nkt", 50, 948, kStart - 52);
  std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(u"/data/prev.nkt"));
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(doc.AddPreviousMember(*entry, 0), 1);
  entry.release()->Dispose();

  const int64_t shift = 52;
  CGFileBlockManager& blocks = *doc.GetFileBlockManager();
  ASSERT_EQ(blocks.GetBlockCount(), 3);
  EXPECT_EQ(blocks.GetBlock(0)->GetPath(), CString(u"/data/prev.nkt"));
  EXPECT_TRUE(blocks.GetBlock(1)->IsPlaceholder());
  EXPECT_EQ(blocks.GetBlock(1)->GetDataCount(), 2);
  EXPECT_EQ(blocks.GetBlock(1)->GetGapFlag(), 1);
  EXPECT_EQ(doc.GetDataCount(), 152);

  struct Row {
    const char* what;
    int64_t now;
    int64_t before;
  };
  const Row rows[] = {
      {"cursor A", cursors.GetCursorA(), 10},
      {"cursor B", cursors.GetCursorB(), 40},
      {"edit mark", doc.GetEditMarkManager().GetListMark(0)->GetDataNumber(), 20},
      {"mark note", doc.GetMarkNoteManager().GetNote(0)->Record().dataNumber, 10},
      {"comment start", doc.GetRangeCommentManager().GetComment(0)->Record().start, 10},
      {"comment end", doc.GetRangeCommentManager().GetComment(0)->Record().end, 40},
      {"image", doc.images[0], 30},
      {"first data number", doc.GetFirstDataNumber(), firstNumber},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.now, r.before + shift);
  }
  // The member's own image marks join at offset 0, after the shift.
  ASSERT_EQ(doc.images.size(), 2u);
  EXPECT_EQ(doc.images[1], 0);
}

// A member's own settings file gives its marks in place of its messages; a member without one
// takes its messages.
TEST_F(DataDocLink, AMemberTakesTheMarksOfItsSettingsFileInPlaceOfItsMessages) {
  test::TempFolder folder("link_marks");
  const std::string base = folder.path() + "/";
  const std::u16string withFile = Utf8ToUtf16(base + "next1.nkt");
  const std::u16string without = Utf8ToUtf16(base + "next2.nkt");
  CGDataDoc doc;
  Open(doc);
  _SFAMessageInfoEx message{};
  message.messageNumber = 1;
  message.scanNumber = 2;
  message.text[0] = u'r';
  files_.Add(withFile, 10, 1100, kStart + 100).messages.Set({message});
  message.scanNumber = 5;
  files_.Add(without, 10, 1110, kStart + 110).messages.Set({message});
  {
    SSettingMark stored;
    stored.valueA = static_cast<uint32_t>(kMarkSourceViewer);
    stored.valueB = static_cast<uint32_t>(-1);
    stored.valueD = static_cast<uint32_t>(kMarkAllGroups);
    stored.dataNumber = 3;
    stored.time = kStart + 103;
    stored.secondText = u"kept";
    stored.kind = 1;
    CSettingFile file;
    file.SetMarks({stored});
    ASSERT_EQ(file.Save(kSettingKindDisplay, withFile.c_str(), u".vkt"), 1);
  }
  for (const std::u16string& path : {withFile, without}) {
    std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(path.c_str()));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(doc.AddNextMember(*entry, 0), 1);
    entry.release()->Dispose();
  }
  const CGEditMarkDataManager& marks = doc.GetEditMarkManager();
  ASSERT_EQ(marks.GetMarkCount(), 2);
  std::vector<std::u16string> texts;
  std::vector<int64_t> numbers;
  for (int i = 0; i < marks.GetMarkCount(); ++i) {
    texts.emplace_back(marks.GetMarkAt(i, false)->Record().text);
    numbers.push_back(marks.GetMarkAt(i, false)->GetDataNumber());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"kept", u"r"}));
  EXPECT_EQ(numbers, (std::vector<int64_t>{103, 115}));
}

TEST_F(DataDocLink, CalibrationIsReadAgainOnPrependFor0Aand0BAndOnAppendForTheOthers) {
  struct Case {
    uint32_t family;
    bool prepend;
    bool refreshed;
  };
  const Case cases[] = {
      {0x0A, true, true}, {0x0B, true, true}, {0x11, true, false}, {0x0A, false, false}, {0x11, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.family << (c.prepend ? " prepend" : " append"));
    CGDataDoc doc;
    Open(doc, 100, 1000, c.family);
    CScriptedFileAccess& member = c.prepend ? files_.Add(u"/data/m.nkt", 50, 950, kStart - 50, 1, 1, -1, c.family)
                                            : files_.Add(u"/data/m.nkt", 50, 1100, kStart + 100, 1, 1, -1, c.family);
    member.channels.entries[0].inputCorrection = 7;
    std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(u"/data/m.nkt"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(c.prepend ? doc.AddPreviousMember(*entry, 0) : doc.AddNextMember(*entry, 0), 1);
    EXPECT_EQ(doc.GetChannelManager()->GetChannelSetting(0)->GetCalibrationValue(), c.refreshed ? 7 : 0);
    entry.release()->Dispose();
  }
}

TEST_F(DataDocLink, MakeLinkEntryTakesOnlyFilesOfTheRecording) {
  CGDataDoc doc;
  Open(doc);
  files_.Add(u"/data/same.nkt", 10, 1100, kStart + 100).header.familyCode |= 0x3FC;  // variant bits
  files_.Add(u"/data/family.nkt", 10, 1100, kStart + 100, 1, 1, -1, 0x12);
  SetWideField(files_.Add(u"/data/text.nkt", 10, 1100, kStart + 100).header.serialNumber, u"S0002");
  std::unique_ptr<CGLinkFileInfo> same(doc.MakeLinkEntry(u"/data/same.nkt"));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetFirstDataNumber(), 1100);
  EXPECT_EQ(same->GetLastDataNumber(), 1109);
  EXPECT_STREQ(reinterpret_cast<const char*>(CString(same->GetPath(0)).c_str()),
               reinterpret_cast<const char*>(CString(u"/data/same.nkt").c_str()));
  EXPECT_EQ(same->GetPathFlag(0), 0);
  EXPECT_EQ(doc.MakeLinkEntry(u"/data/family.nkt"), nullptr);
  EXPECT_EQ(doc.MakeLinkEntry(u"/data/text.nkt"), nullptr);
  EXPECT_EQ(doc.MakeLinkEntry(u"/data/missing.nkt"), nullptr);
  same.release()->Dispose();
}

TEST_F(DataDocLink, ProgressIsShownFromTheThresholdOfEachOperation) {
  struct Case {
    const char* name;
    int files;
    bool progress;
    int op;  // 0 AddAllLinked, 1 AddAllNextAndFill, 2 AddNextLinkedFiles, 3 LinkFileList, 4 a link file
  };
  const Case cases[] = {
      {"AddAllLinked 20", 20, false, 0},         {"AddAllLinked 21", 21, true, 0},
      {"AddAllNextAndFill 20", 20, false, 1},    {"AddAllNextAndFill 21", 21, true, 1},
      {"AddNextLinkedFiles 19", 19, false, 2},   {"AddNextLinkedFiles 20", 20, true, 2},
      {"LinkFileList 19 entries", 18, false, 3}, {"LinkFileList 20 entries", 19, true, 3},
      {"link file 19 members", 19, false, 4},    {"link file 20 members", 20, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_.dialogs = 0;
    CGDataDoc doc;
    Open(doc);
    int answer = 0;
    if (c.op == 3) {
      std::vector<CString> list{u"/data/main.nkt"};
      for (int i = 0; i < c.files; ++i) {
        files_.Add(PathOf(i), 10, 1100 + 10 * i, kStart + 100 + 10 * i);
        list.emplace_back(PathOf(i).c_str());
      }
      answer = doc.LinkFileList(list);
    } else {
      AddNextCandidates(doc, c.files);
      if (c.op == 4) {
        // Two members before the opened file, the rest after it.
        CGLinkFileManager& link = *doc.GetLinkFileManager();
        for (int i = 0; i < 2; ++i) {
          const std::u16string path = u"/data/p" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".nkt";
          files_.Add(path, 10, 990 - 10 * i, kStart - 10 - 10 * i);
          link.AddEntry(ELinkGroup::kPrevious, doc.MakeLinkEntry(path.c_str()));
          link.GetGroup(ELinkGroup::kNext)->GetLastChild()->Dispose();
        }
        answer = doc.AddLinkFileMembers(2, c.files - 2);
      } else {
        answer = c.op == 0 ? doc.AddAllLinked() : c.op == 1 ? doc.AddAllNextAndFill() : doc.AddNextLinkedFiles(c.files);
      }
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(app_.dialogs, c.progress ? 1 : 0);
    EXPECT_EQ(Blocks(doc), 1 + c.files);
    EXPECT_EQ(doc.GetDataCount(), 100 + 10 * c.files);
    if (c.progress) {
      EXPECT_EQ(doc.GetLinkProgress().GetDone(), doc.GetLinkProgress().GetTotal());
    }
  }
}

// A link file's join counts are its own: counts far beyond the entries join every member once
// and end as soon as each side has nothing left.
TEST_F(DataDocLink, JoinCountsBeyondTheMembersJoinEachMemberAndEnd) {
  CGDataDoc doc;
  Open(doc);
  AddNextCandidates(doc, 2);
  files_.Add(u"/data/p0.nkt", 10, 990, kStart - 10);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kPrevious, doc.MakeLinkEntry(u"/data/p0.nkt"));
  constexpr int64_t kMaxCount = 2147483647;
  EXPECT_EQ(doc.AddLinkFileMembers(kMaxCount, kMaxCount), 1);
  EXPECT_EQ(Blocks(doc), 4);
  EXPECT_EQ(doc.GetDataCount(), 130);
  EXPECT_EQ(doc.GetLinkFileManager()->GetEntryCount(ELinkGroup::kNext), 0);
  EXPECT_EQ(doc.GetLinkFileManager()->GetEntryCount(ELinkGroup::kPrevious), 0);
}

TEST_F(DataDocLink, ACancelKeepsTheMembersAddedAndAnswers0) {
  CGDataDoc doc;
  Open(doc);
  AddNextCandidates(doc, 25);
  app_.cancelAfter = 3;
  EXPECT_EQ(doc.AddAllLinked(), 0);
  EXPECT_EQ(doc.IsLinkCancelled(), 1);
  EXPECT_EQ(Blocks(doc), 4);
  EXPECT_EQ(doc.GetDataCount(), 130);
  EXPECT_EQ(doc.GetLinkFileManager()->GetEntryCount(ELinkGroup::kNext), 22);
  EXPECT_EQ(doc.GetLinkFileManager()->GetEntryCount(ELinkGroup::kOwn), 4);

  CGDataDoc other;
  files_.Add(u"/data/main.nkt", 100, 1000, kStart);
  other.NewDocument();
  ASSERT_EQ(other.LoadDocument(u"/data/main.nkt"), 1);
  AddNextCandidates(other, 22);
  app_.cancelAfter = 20;
  EXPECT_EQ(other.AddNextLinkedFiles(22), 0);
  EXPECT_EQ(Blocks(other), 21);
}

TEST_F(DataDocLink, APathOpenInAnotherDocumentIsSkippedForTheNextPath) {
  CGDataDoc doc;
  Open(doc);
  CGDataDoc holder;
  holder.SetDisplayPath(u"/data/copy1.nkt");
  app_.openDocs = {&doc, &holder};
  files_.Add(u"/data/copy1.nkt", 10, 1100, kStart + 100);
  files_.Add(u"/data/copy2.nkt", 10, 1100, kStart + 100);
  CGLinkFileInfo* entry = doc.MakeLinkEntry(u"/data/copy1.nkt");
  ASSERT_NE(entry, nullptr);
  entry->AddPath(u"/data/copy2.nkt", 0);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kNext, entry);
  EXPECT_EQ(doc.AddNextLinkedFile(1, 0), 1);
  EXPECT_EQ(doc.GetFileBlockManager()->FindBlockByPath(u"/data/copy1.nkt"), nullptr);
  EXPECT_NE(doc.GetFileBlockManager()->FindBlockByPath(u"/data/copy2.nkt"), nullptr);
  EXPECT_EQ(entry->GetPathFlag(0), 0);
  EXPECT_EQ(entry->GetPathFlag(1), 1);
  EXPECT_EQ(shell_.views, (std::vector<int>{kNotifyGeneral, kNotifyMembersAdded}));

  // Every path open elsewhere: nothing added, the first path's document comes to the front.
  CGLinkFileInfo* taken = doc.MakeLinkEntry(u"/data/copy1.nkt");
  ASSERT_NE(taken, nullptr);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kNext, taken);
  EXPECT_EQ(doc.AddNextLinkedFile(1, 0), 0);
  EXPECT_EQ(shell_.fronted, std::vector<std::u16string>{u"/data/copy1.nkt"});
}

TEST_F(DataDocLink, AMemberWhoseImageMarksFailIsNotJoinedAgainFromItsNextPath) {
  struct CFailingImages : CImageDoc {
    int AddImageMarksOfBlock(CGFileBlock& block, int64_t offset) override {
      return GetFileBlockManager() && GetFileBlockManager()->GetBlockCount() > 0 ? 0 : 1;
    }
  } doc;
  Open(doc);
  files_.Add(u"/data/one.nkt", 10, 1100, kStart + 100);
  files_.Add(u"/data/two.nkt", 10, 1100, kStart + 100);
  CGLinkFileInfo* entry = doc.MakeLinkEntry(u"/data/one.nkt");
  ASSERT_NE(entry, nullptr);
  entry->AddPath(u"/data/two.nkt", 0);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kNext, entry);
  EXPECT_EQ(doc.AddNextLinkedFile(1, 0), 0);
  EXPECT_EQ(Blocks(doc), 2);
  EXPECT_EQ(doc.GetFileBlockManager()->FindBlockByPath(u"/data/two.nkt"), nullptr);
}

TEST_F(DataDocLink, RunningOutOfMemoryPostsError36AndKeepsTheDocumentAsItWas) {
  CGDataDoc doc;
  Open(doc);
  AddNextCandidates(doc, 1);
  files_.Add(u"/data/big.nkt", 10, 1110, kStart + 110, 1, 1, -1, 0x11, true);
  CGLinkFileInfo* entry = doc.MakeLinkEntry(u"/data/big.nkt");
  ASSERT_NE(entry, nullptr);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kNext, entry);
  EXPECT_EQ(doc.AddAllLinked(), 0);
  EXPECT_EQ(shell_.posted, std::vector<int>{kErrorNoMemoryForAllFiles});
  EXPECT_EQ(shell_.fronted, std::vector<std::u16string>{u"/data/big.nkt"});
  EXPECT_EQ(Blocks(doc), 2);  // the member before stays
  EXPECT_EQ(doc.GetDataCount(), 110);
  EXPECT_EQ(files_.opens, files_.closes);

  shell_.posted.clear();
  app_.printMode = true;
  EXPECT_EQ(doc.AddNextLinkedFile(1, 0), 0);
  EXPECT_TRUE(shell_.posted.empty());
}

TEST_F(DataDocLink, TheWaitForTheSearchTurnsTheQueueAndEndsAfterItsBound) {
  CGDataDoc doc;
  Open(doc);
  AddNextCandidates(doc, 2);
  search_.finishAfter = 5;
  EXPECT_EQ(doc.AddNextLinkedFiles(2), 1);
  EXPECT_EQ(search_.pumped, 5);
  EXPECT_EQ(Blocks(doc), 3);

  // A search that never finishes: the wait ends at the bound, nothing is added.
  search_.finishAfter = -1;
  search_.clock = 0;
  EXPECT_EQ(doc.LinkAll(), 0);
  EXPECT_EQ(search_.pumped, kLinkSearchWaitLimitMs / 1000 - 1);
}

// The real wait: the flag is set by a timer of the waiting thread, which only a wait that keeps
// running the thread's queue lets fire.
std::atomic<bool> gSearchDone{false};
void FinishSearch(HWND, UINT, uintptr_t id, uint32_t) {
  gSearchDone = true;
  KillTimer(nullptr, id);
}
class CQueueSearch : public ILinkSearch {
 public:
  bool IsSearchFinished(CGLinkFileManager&) override { return gSearchDone; }
};

TEST_F(DataDocLink, TheDefaultWaitRunsTheThreadsQueueUntilTheSearchFinishes) {
  CGDataDoc doc;
  Open(doc);
  gSearchDone = false;
  ASSERT_NE(SetTimer(nullptr, 0, 1, &FinishSearch), 0u);
  CQueueSearch search;
  EXPECT_TRUE(WaitForLinkSearch(search, *doc.GetLinkFileManager()));
  EXPECT_TRUE(gSearchDone);
}

TEST_F(DataDocLink, OpenPartnerPairsOnlyADocumentThatHasThePartnerPath) {
  CGDataDoc doc;
  Open(doc);
  search_.partnerPath = u"/data/PARTNER.nkt";
  // The open fails and another document stays active: no pairing, and never with itself.
  shell_.openAnswer = &doc;
  EXPECT_EQ(doc.OpenPartner(), 0);
  EXPECT_EQ(doc.GetPartner(), nullptr);
  EXPECT_EQ(shell_.opened, std::vector<std::u16string>{u"/data/PARTNER.nkt"});

  CGDataDoc partner;
  files_.Add(u"/data/partner.nkt", 40, 1000, kStart);
  partner.NewDocument();
  ASSERT_EQ(partner.LoadDocument(u"/data/partner.nkt"), 1);
  app_.openDocs = {&doc, &partner};
  EXPECT_EQ(doc.OpenPartner(), 1);
  EXPECT_EQ(doc.GetPartner(), &partner);
  EXPECT_EQ(partner.GetPartner(), &doc);
  EXPECT_EQ(shell_.opened.size(), 1u);  // found among the open documents without regard to case
}

TEST_F(DataDocLink, ADocumentWithAHostNameTakesNoMember) {
  files_.Add(u"/data/main.nkt", 100, 1000, kStart);
  CGDataDoc doc(nullptr, 0, nullptr, 0, u"server");
  doc.NewDocument();
  ASSERT_EQ(doc.OpenFile(u"/data/main.nkt"), 1);
  files_.Add(u"/data/next.nkt", 10, 1100, kStart + 100);
  std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(u"/data/next.nkt"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(doc.AddNextMember(*entry, 0), 0);
  EXPECT_EQ(doc.AddPreviousMember(*entry, 0), 0);
  EXPECT_EQ(Blocks(doc), 1);
  entry.release()->Dispose();
}

TEST_F(DataDocLink, TheLinkCommandsSearchOnceAddAMemberAndAreEnabledByTheLink) {
  CGDataDoc doc;
  Open(doc);
  CGLinkFileManager& link = *doc.GetLinkFileManager();
  EXPECT_TRUE(doc.UpdateLinkNextCommand());  // never searched
  AddNextCandidates(doc, 1);
  EXPECT_EQ(doc.LinkNextCommand(), 1);
  EXPECT_EQ(search_.searches, 1);
  EXPECT_EQ(Blocks(doc), 2);
  link.SetSearched(1);
  EXPECT_FALSE(doc.UpdateLinkNextCommand());  // no next candidate left
  EXPECT_EQ(doc.LinkNextCommand(), 0);
  EXPECT_EQ(search_.searches, 1);
  files_.Add(u"/data/p.nkt", 10, 990, kStart - 10);
  link.AddEntry(ELinkGroup::kPrevious, doc.MakeLinkEntry(u"/data/p.nkt"));
  EXPECT_TRUE(doc.UpdateLinkPreviousCommand());
  link.SetIncomplete(1);
  EXPECT_FALSE(doc.UpdateLinkPreviousCommand());
  EXPECT_EQ(doc.LinkPreviousCommand(), 0);
  link.SetIncomplete(0);
  EXPECT_EQ(doc.LinkPreviousCommand(), 1);
  EXPECT_EQ(doc.GetDataCount(), 120);
}

TEST_F(DataDocLink, APendingEntryFillsTheGapItStandsFor) {
  CGDataDoc doc;
  Open(doc);
  files_.Add(u"/data/after.nkt", 10, 1110, kStart + 110);
  std::unique_ptr<CGLinkFileInfo> after(doc.MakeLinkEntry(u"/data/after.nkt"));
  ASSERT_EQ(doc.AddNextMember(*after, 0), 1);
  after.release()->Dispose();
  ASSERT_EQ(Blocks(doc), 3);  // with a placeholder of 10
  EXPECT_EQ(doc.GetFileBlockManager()->GetPlaceholderCount(), 1);

  files_.Add(u"/data/gap.nkt", 10, 1100, kStart + 100);
  CGLinkFileInfo* gap = doc.MakeLinkEntry(u"/data/gap.nkt");
  ASSERT_NE(gap, nullptr);
  gap->SetPending(1);
  doc.GetLinkFileManager()->AddEntry(ELinkGroup::kOwn, gap);
  EXPECT_EQ(doc.CanFillGap(), 1);
  EXPECT_EQ(doc.AddAllLinked(), 1);
  EXPECT_EQ(doc.GetFileBlockManager()->GetPlaceholderCount(), 0);
  EXPECT_EQ(Blocks(doc), 3);
  EXPECT_EQ(doc.GetDataCount(), 120);
  EXPECT_EQ(doc.GetFileBlockManager()->GetBlock(1)->GetPath(), CString(u"/data/gap.nkt"));
  EXPECT_EQ(gap->IsPending(), 0);
  EXPECT_EQ(gap->GetPathFlag(0), 1);
  EXPECT_EQ(doc.CanFillGap(), 0);  // no pending entry left
}

TEST_F(DataDocLink, AFileStillRecordedReplacesItsLoggingBlockWhenItGrew) {
  CGDataDoc doc;
  Open(doc);
  CGFileBlockManager& blocks = *doc.GetFileBlockManager();
  blocks.GetLastBlock()->SetLoggingFlag(1);
  files_.Add(u"/data/main.nkt", 150, 1000, kStart);
  std::unique_ptr<CGLinkFileInfo> grown(doc.MakeLinkEntry(u"/data/main.nkt"));
  ASSERT_NE(grown, nullptr);
  grown->SetStillRecording(1);
  // The grown file's count replaces the logging block's: 150 in all, not 250.
  EXPECT_EQ(doc.CanAddNext(grown.get()), 1);
  ASSERT_EQ(doc.AddNextMember(*grown, 0), 1);
  EXPECT_EQ(Blocks(doc), 1);
  EXPECT_EQ(doc.GetDataCount(), 150);
  EXPECT_EQ(blocks.GetLastBlock()->GetLoggingFlag(), 1);
  EXPECT_EQ(doc.GetCurrentBlock(), blocks.GetLastBlock());
  grown.release()->Dispose();
}

// What joining a member changes: the file blocks, the data count, the first channel's
// calibration value and samples, and the block count of every stream of every channel.
struct SJoinState {
  int blocks = 0;
  int placeholders = 0;
  int64_t data = 0;
  int calibration = 0;
  std::set<int> streamBlocks;
  std::vector<double> samples;
  bool operator==(const SJoinState&) const = default;
};

SJoinState JoinStateOf(const CGDataDoc& doc) {
  SJoinState state;
  const CGFileBlockManager& blocks = *doc.GetFileBlockManager();
  state.blocks = blocks.GetBlockCount();
  state.placeholders = blocks.GetPlaceholderCount();
  state.data = doc.GetDataCount();
  const CGChannelManager& channels = *doc.GetChannelManager();
  state.calibration = channels.GetChannelSetting(0)->GetCalibrationValue();
  for (int i = 0; i < channels.GetChannelCount(); ++i) {
    const CGCore* manager = channels.GetChannelSetting(i)->GetFirstChild();
    for (const CGCore* stream = manager->GetFirstChild(); stream; stream = stream->GetNextSibling()) {
      state.streamBlocks.insert(stream->GetChildCount());
    }
  }
  for (int64_t n = 0; n < state.data; ++n) {
    double value = 0;
    int status = -1;
    channels.GetChannelSetting(0)->GetValueAtIndex(n, value, status);
    state.samples.insert(state.samples.end(), {value, static_cast<double>(status)});
  }
  return state;
}

// A member taken in before the first file, after the last one or into a gap, with each read of
// its file failed in turn, then each place of the join that allocates running out of memory:
// the document is left either as it was (no block, no samples in any channel, no calibration
// value of the member) or with the member whole, as a join without a fault leaves it; a join
// that answers 1 (after a read or an allocation it can do without) always the latter.
TEST_F(DataDocLink, AMemberWhoseReadOrAllocationFailsAtAnyStepJoinsWholeOrNotAtAll) {
  enum class ESide { kPrevious, kNext, kGap, kLogging };
  struct Case {
    const char* name;
    ESide side;
    uint32_t family;  // 0x0A files read the calibration again on prepend, the others on append
    int addedBlocks;
    int calibration;  // the member's value, where the join takes it
  };
  const Case cases[] = {
      {"before the first file", ESide::kPrevious, 0x0A, 1, 7},
      {"after the last file", ESide::kNext, 0x11, 1, 7},
      {"into a gap", ESide::kGap, 0x11, 2, 0},  // the gap keeps a part before and after it
      {"in place of the logging block it grew from", ESide::kLogging, 0x11, 0, 0},
  };
  // The fault of one join: the member reader's call that fails, the allocation that fails
  // (0 none), and where the allocation sites of the join are recorded.
  struct SFault {
    int readAt = 0;
    int64_t allocAt = 0;
    std::vector<int64_t>* sites = nullptr;
  };
  struct SJoin {
    int result = -1;  // 0 also when std::bad_alloc passed on
    int calls = 0;
    SJoinState before, after;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto join = [&](const SFault& f) {
      SJoin r;
      CGDataDoc doc;
      Open(doc, 100, 1000, c.family);
      if (c.side == ESide::kGap) JoinAfterAGap(doc, c.family);
      if (c.side == ESide::kLogging) doc.GetFileBlockManager()->GetLastBlock()->SetLoggingFlag(1);
      const std::u16string path = c.side == ESide::kLogging ? u"/data/main.nkt" : u"/data/m.nkt";
      CScriptedFileAccess& member =
          c.side == ESide::kPrevious ? files_.Add(path, 50, 950, kStart - 50, 1, 1, -1, c.family)
          : c.side == ESide::kNext   ? files_.Add(path, 50, 1100, kStart + 100, 1, 1, -1, c.family)
          : c.side == ESide::kGap    ? files_.Add(path, 5, 1102, kStart + 102, 1, 1, -1, c.family)
                                     : files_.Add(path, 150, 1000, kStart, 1, 1, -1, c.family);
      member.channels.entries[0].inputCorrection = 7;
      std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(path.c_str()));
      EXPECT_NE(entry, nullptr);
      if (!entry) return r;
      entry->SetStillRecording(c.side == ESide::kLogging);
      r.before = JoinStateOf(doc);
      member.failingCall = f.readAt;
      {
        test::AllocationFault fault(f.allocAt, f.sites != nullptr);
        try {
          r.result = c.side == ESide::kPrevious ? doc.AddPreviousMember(*entry, 0)
                     : c.side == ESide::kGap    ? doc.FillGapMember(*entry, 0)
                                                : doc.AddNextMember(*entry, 0);
        } catch (const std::bad_alloc&) {
          r.result = 0;
        }
        if (f.sites) *f.sites = fault.FirstOfEachSite();
      }
      member.failingCall = 0;
      r.calls = member.calls;
      entry.release()->Dispose();
      EXPECT_EQ(files_.opens, files_.closes);
      r.after = JoinStateOf(doc);
      return r;
    };
    // A failure after the member joined leaves it in the document (the candidate loops then
    // take no other path of it): whole, as a join without a fault leaves it.
    auto check = [](const SJoin& r, const SJoinState& joined) {
      EXPECT_TRUE(r.result == 0 || r.result == 1) << r.result;
      if (r.result == 0 && r.after == r.before) return;
      EXPECT_TRUE(r.after == joined) << (r.result ? "a member joined in part" : "a refused member left a trace");
    };
    std::vector<int64_t> sites;
    const SJoin clean = join({0, 0, &sites});
    ASSERT_EQ(clean.result, 1);
    EXPECT_EQ(clean.after.blocks, clean.before.blocks + c.addedBlocks);
    EXPECT_EQ(clean.after.calibration, c.calibration);
    int refused = 0;
    for (int n = 1; n <= clean.calls; ++n) {
      SCOPED_TRACE("read " + std::to_string(n) + " of " + std::to_string(clean.calls));
      const SJoin r = join({n, 0, nullptr});
      refused += r.result == 0;
      check(r, clean.after);
    }
    EXPECT_GT(refused, 0);
    ASSERT_GT(sites.size(), 10u);
    for (const int64_t k : sites) {
      SCOPED_TRACE("allocation " + std::to_string(k));
      check(join({0, k, nullptr}), clean.after);
    }
  }
}

// A gap file whose data numbers fit no placeholder is refused before its samples join.
TEST_F(DataDocLink, AGapFileThatFitsNoPlaceholderLeavesTheChannelsAsTheyWere) {
  CGDataDoc doc;
  Open(doc);
  JoinAfterAGap(doc);
  files_.Add(u"/data/gap.nkt", 10, 1095, kStart + 95);  // overlaps the opened file
  std::unique_ptr<CGLinkFileInfo> gap(doc.MakeLinkEntry(u"/data/gap.nkt"));
  ASSERT_NE(gap, nullptr);
  const SJoinState before = JoinStateOf(doc);
  EXPECT_EQ(doc.FillGapMember(*gap, 0), 0);
  EXPECT_TRUE(JoinStateOf(doc) == before);
  EXPECT_EQ(before.streamBlocks, std::set<int>{2});
  gap.release()->Dispose();
}

TEST_F(DataDocLink, APrependedMemberBecomesTheReferenceOnlyInPlaceOfALoggingBlock) {
  for (const int logging : {0, 1}) {
    CGDataDoc doc;
    Open(doc);
    CGFileBlockManager& blocks = *doc.GetFileBlockManager();
    CGFileBlock* opened = blocks.GetReferenceBlock();
    ASSERT_NE(opened, nullptr);
    opened->SetLoggingFlag(logging);
    files_.Add(u"/data/prev.nkt", 50, 948, kStart - 52);
    std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(u"/data/prev.nkt"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(doc.AddPreviousMember(*entry, 0), 1);
    entry.release()->Dispose();
    EXPECT_EQ(blocks.GetReferenceBlock(), logging ? blocks.GetFirstBlock() : opened) << logging;
  }
}

class DataDocDownload : public DataDocLink {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    root_ = folder_.path();
    std::filesystem::create_directories(root_ / "download");
    std::filesystem::create_directories(root_ / "outside");
    std::filesystem::create_directory_symlink(root_ / "outside", root_ / "download" / "escape");
  }
  std::u16string At(const std::filesystem::path& p) const { return p.u16string(); }
  static void Touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }
  // A server document of the opened file and a next member still being recorded at `path`.
  void Server(CGDataDoc& doc) {
    Open(doc);
    doc.AttachDownloadManager(new CGZRFileDownloadMgr(nullptr, 0, At(root_ / "download")), 0);
  }
  std::unique_ptr<CGLinkFileInfo> Recording(CGDataDoc& doc, const std::u16string& path) {
    files_.Add(path, 10, 1100, kStart + 100);
    std::unique_ptr<CGLinkFileInfo> entry(doc.MakeLinkEntry(path.c_str()));
    entry->SetStillRecording(1);
    return entry;
  }
  test::TempFolder folder_{"link"};
  std::filesystem::path root_;
};

TEST_F(DataDocDownload, ARecordedCopyIsDeletedOnlyInsideTheDownloadFolder) {
  struct Case {
    const char* name;
    std::filesystem::path relative;
    bool deleted;
  };
  const Case cases[] = {
      {"in the folder", "download/rec.nkt", true},
      {"outside", "outside/rec.nkt", false},
      {"through a link that leaves the folder", "download/escape/rec.nkt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGDataDoc doc;
    Server(doc);
    const std::filesystem::path file = root_ / c.relative;
    Touch(file);
    auto entry = Recording(doc, At(file));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(doc.AddNextMember(*entry, 0), 1);
    EXPECT_TRUE(shell_.downloads.empty());  // the local file was there
    EXPECT_EQ(!std::filesystem::exists(file), c.deleted);
    EXPECT_EQ(doc.GetFileBlockManager()->GetLastBlock()->GetLoggingFlag(), 1);
    entry.release()->Dispose();
  }
}

TEST_F(DataDocDownload, OnlyABaseNameGoesToTheDownloadManager) {
  CGDataDoc doc;
  Server(doc);
  auto entry = Recording(doc, At(root_ / "download" / "missing.nkt"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(doc.DownloadMember(*entry, 0), 0);
  EXPECT_EQ(shell_.downloads, std::vector<std::u16string>{u"missing.nkt"});
  for (const char16_t* bad : {u"/data/x/..", u"/data/", u"/data/x\\.."}) {
    shell_.downloads.clear();
    app_.errors.clear();
    std::unique_ptr<CGLinkFileInfo> named(CreateLinkFileInfo(nullptr, 0));
    named->AddPath(bad, 0);
    EXPECT_NE(doc.DownloadMember(*named, 0), 0);
    EXPECT_TRUE(shell_.downloads.empty());
    EXPECT_EQ(app_.errors, std::vector<int>{kErrorDownloadFailed});
    named.release()->Dispose();
  }
  // A failed download: error 40, and the member is not taken.
  shell_.downloadResult = -999;
  app_.errors.clear();
  EXPECT_EQ(doc.AddNextMember(*entry, 0), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorDownloadFailed});
  EXPECT_EQ(Blocks(doc), 1);
  entry.release()->Dispose();
}

}  // namespace
}  // namespace ost
