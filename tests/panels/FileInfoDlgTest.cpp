// The File Information dialog over scripted data files: the item table, the pages a file shows,
// what OK and Cancel store, the comment's limit, the Basic Info. rows and values, batch fields,
// signatures, untitled comments and the calibration-corrected channel list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/LinkFileInfo.h"
#include "model/document/LinkFileManager.h"
#include "panels/FileInfoDlg.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::Copy;

// A data document over a scripted reader, which a test shapes before the load.
test::SScriptedFileShape InfoFile(int channels) {
  // The `channels` argument sets only the length of storageTypes, one entry per channel, so
  // InfoFile(25) describes 25 channels. The data count of 100 comes back as the text "100" in the
  // Basic Info. test.
  test::SScriptedFileShape file;
  file.dataCount = 100;
  file.storageTypes.assign(static_cast<size_t>(channels), 2);
  return file;
}

class CInfoDocument : public test::CScriptedHostDocument {
 public:
  // The last part of the path, F0001.tsd, is the file name that the link note test expects, so the
  // two must change together.
  explicit CInfoDocument(const std::function<void(CScriptedFileAccess&)>& shape = {}, int channels = 1)
      : CScriptedHostDocument(InfoFile(channels), u"/data/F0001.tsd", shape) {}
};

// Several tests share this shape, and some call it first and then replace one part with a second
// Set. The order matters there: calling it last would bring back the five fields given here.
void WithBatchSignaturesAndComments(CScriptedFileAccess& r) {
  r.batchResult = kFaOk;
  r.batch.present = 1;
  Copy(r.batch.batchName, 48, u"B-17");
  std::vector<_SFATextField> fields(5);
  for (auto& f : fields) Copy(f.title, 24, u"Field");
  r.textFields.Set(fields);
  std::vector<_SFASignatureInfo> signs(2);
  // Result 1 reads "Fail" on the page and -1 reads "No Sig.". The second signature gets a level
  // name but no firstText or secondText, which is what makes its other texts "[None]".
  signs[0].result = 1;
  signs[0].levelNamed = 1;
  Copy(signs[0].levelName, 24, u"Approver");
  Copy(signs[0].firstText, 24, u"Ito");
  Copy(signs[0].secondText, 40, u"checked");
  signs[1].result = -1;
  signs[1].levelNamed = 1;
  Copy(signs[1].levelName, 24, u"Manager");
  r.signatures.Set(signs);
  // The three comments cover three cases: a title without text, a wholly blank entry, and a text
  // without a title. The last one has index 2 and so is shown as "Comment3".
  std::vector<_SFAFileComment> comments(3);
  Copy(comments[0].title, 24, u"Shift");
  Copy(comments[2].text, 24, u"late run");
  r.comments.Set(comments);
}

class FileInfoTest : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
  }
  // Run leaves its factory installed after it returns. Clearing it here keeps the next test from
  // opening a dialog scripted by this one.
  void TearDown() override {
    SetFileInfoDialogFactory(nullptr);
    ScreenDialogTest::TearDown();
  }
  // The marker for a missing widget differs from an empty text, so an expectation of u"" still
  // fails when the id does not exist.
  static CString Text(const CGFileInfoRoot& root, int id) {
    CGPrimitive* e = root.Widget(id);
    if (!e) return u"<missing>";
    CString text;
    e->GetText(&text);
    return text;
  }
  // A widget that does not exist counts as not shown.
  static bool Shown(const CGFileInfoRoot& root, int id) {
    const CGPrimitive* e = root.Widget(id);
    return e && (e->GetState() & CG_STATE_VISIBLE) != 0;
  }
  // Gives 1 or 0 for a box and -1 when there is no widget with that id, so a missing box cannot
  // pass for an unchecked one.
  static int Checked(const CGFileInfoRoot& root, int id) {
    int on = -1;
    if (CGPrimitive* e = root.Widget(id)) e->GetValue(&on);
    return on;
  }
  // Runs the command's sequence with a dialog that does `step` and ends with `result`.
  int Run(CGDataDoc& doc, std::function<void(CFileInfoDlg&)> step, int result) {
    // The factory takes copies of `step` and `result`, because it is called from inside
    // RunFileInformation and stays installed beyond this call. What `step` itself captures by
    // reference needs to live only until Run returns.
    SetFileInfoDialogFactory([step, result] {
      auto dialog = std::make_unique<test::Scripted<CFileInfoDlg>>(nullptr);
      dialog->steps = {[step, result](auto& d) {
        // An empty step is allowed; the dialog then just closes with `result`.
        if (step) step(d);
        d.EndDialog(result);
      }};
      return dialog;
    });
    return RunFileInformation(doc);
  }
};

TEST(FileInfoItems, EveryShownByteHasItsCheckBox) {
  // The pairs sit at the ends of each id range. Bytes 0 to 9 and 12 to 24 map to 1042 + byte,
  // while 10 and 11 are swapped (1053 and 1052). From 25 the base is 1067, from 30 it is 1103,
  // from 54 it is 1154 and from 60 it is 1176, so byte 67 gives 1243. Byte 68, the first past the
  // last box, and -1 both give 0.
  const std::pair<int, int> cases[] = {
      {0, 1042},  {1, 1043},  {9, 1051},  {10, 1053}, {11, 1052}, {12, 1054}, {24, 1066},
      {25, 1092}, {26, 1093}, {29, 1096}, {30, 1133}, {53, 1156}, {54, 1208}, {56, 1210},
      {57, 1211}, {59, 1213}, {60, 1236}, {67, 1243}, {68, 0},    {71, 0},    {-1, 0},
  };
  for (auto [byte, id] : cases) EXPECT_EQ(FileInfoCheckBoxId(byte), id) << "byte " << byte;
}

TEST_F(FileInfoTest, AFileWithoutBatchSignaturesOrCommentsShowsBasicInfoAlone) {
  CInfoDocument file([](CScriptedFileAccess& r) { r.zoneResult = kFaNotSupported; });
  ASSERT_TRUE(file.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  const CGFileInfoRoot& root = *dialog.GetInfoRoot();
  EXPECT_TRUE(Shown(root, kFileInfoBasicPageId));
  for (int page : {kFileInfoBatchPageId, kFileInfoBatchTextPageId, kFileInfoSignaturePageId, kFileInfoCommentPageId})
    EXPECT_FALSE(Shown(root, page)) << page;
  // The calibration page depends on the file family rather than on recorded content, so it is
  // compared with the document's own answer and not with a fixed value.
  EXPECT_EQ(Shown(root, kFileInfoCalibrationPageId), file.Doc().IsTimeZoneFamily());
  // On this page a value's id is the id of its check box plus kFileInfoBasicValueOffset. Box 1042
  // belongs to byte 0, the file name.
  EXPECT_EQ(Text(root, 1042 + kFileInfoBasicValueOffset), file.Doc().GetFileNamesText());
  EXPECT_EQ(Text(root, 1055 + kFileInfoBasicValueOffset), u"100");
  EXPECT_EQ(Text(root, 1056 + kFileInfoBasicValueOffset), u"1.000 sec");
}

TEST_F(FileInfoTest, CancelKeepsFlagsCommentAndTheModifiedFlag) {
  CInfoDocument file;
  ASSERT_TRUE(file.Loaded());
  SPrintParam& print = file.Doc().GetPrintParam();
  print.SetText(u"before");
  // Cleared after the comment is set, so that the check at the end sees only what the dialog did.
  file.Doc().SetModifiedFlag(false);
  EXPECT_EQ(Run(
                file.Doc(),
                [](CFileInfoDlg& d) {
                  d.GetInfoRoot()->Widget(1042)->SetValue(0);
                  d.SetComment(u"after");
                },
                IDCANCEL),
            IDCANCEL);
  // This also fixes the starting state: a freshly loaded document has every header byte at 1,
  // including the bytes without a check box.
  for (int i = 0; i < kFileInfoItemCount; ++i) EXPECT_EQ(print.GetHeaderItemFlags()[i], 1) << i;
  EXPECT_EQ(print.GetText(), u"before");
  EXPECT_FALSE(file.modified_);
}

TEST_F(FileInfoTest, OkWritesAll72BytesAndTheCommentAndModifies) {
  CInfoDocument file;
  ASSERT_TRUE(file.Loaded());
  SPrintParam& print = file.Doc().GetPrintParam();
  print.GetHeaderItemFlags()[26] = 0;  // Lot No., on a page this file hides
  file.Doc().SetModifiedFlag(false);
  bool shownAtFirst = false;
  EXPECT_EQ(Run(
                file.Doc(),
                [&](CFileInfoDlg& d) {
                  // Read before the box is changed, to show that the dialog took over the stored
                  // byte 0 before the step ran.
                  shownAtFirst = Checked(*d.GetInfoRoot(), 1042) == 1;
                  d.GetInfoRoot()->Widget(1042)->SetValue(0);
                  d.SetComment(u"header");
                },
                IDOK),
            IDOK);
  EXPECT_TRUE(shownAtFirst);
  const uint8_t* flags = print.GetHeaderItemFlags();
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[26], 0);  // the hidden page's box kept its byte
  EXPECT_EQ(flags[25], 1);
  // Byte 0 was cleared by the step and byte 26 before the dialog opened; the rest of the shown
  // items must keep their 1.
  for (int i = 1; i < kFileInfoShownItems; ++i)
    if (i != 26) {
      EXPECT_EQ(flags[i], 1) << i;
    }
  // The bytes after the shown items have no check box. They start at 1, as the Cancel test shows,
  // and OK stores them as 0.
  for (int i = kFileInfoShownItems; i < kFileInfoItemCount; ++i) EXPECT_EQ(flags[i], 0) << i;
  EXPECT_EQ(print.GetText(), u"header");
  EXPECT_TRUE(file.modified_);
}

TEST_F(FileInfoTest, TheCommentKeeps128Characters) {
  CFileInfoDlg dialog(nullptr);
  // One character over the limit, so exactly the last one must be dropped. The text passes through
  // the dialog alone, without a document.
  const CString longText(std::u16string(129, u'x').c_str());
  dialog.SetComment(longText);
  CString back;
  dialog.GetComment(&back);
  EXPECT_EQ(back, CString(std::u16string(128, u'x').c_str()));
}

TEST_F(FileInfoTest, BatchSignaturesAndCommentsFillTheirPages) {
  CInfoDocument file(&WithBatchSignaturesAndComments);
  ASSERT_TRUE(file.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  const CGFileInfoRoot& root = *dialog.GetInfoRoot();
  for (int page : {kFileInfoBatchPageId, kFileInfoBatchTextPageId, kFileInfoSignaturePageId, kFileInfoCommentPageId})
    EXPECT_TRUE(Shown(root, page)) << page;
  EXPECT_EQ(Text(root, 1097), u"B-17");
  // Five fields: rows 1-5 shown, 6-24 hidden.
  for (int n = 1; n <= 24; ++n) EXPECT_EQ(Shown(root, 1107 + n), n <= 5) << n;
  // Title texts start at 1158 for the first field, apart from the row ids 1108 to 1131 checked
  // above.
  EXPECT_EQ(Text(root, 1158), u"Field");
  // A failed signature keeps its signer and comment; an unsigned level reads "[None]".
  EXPECT_EQ(Text(root, 1208), u"Approver");
  // The caption is made from the level's own name followed by " Comment".
  EXPECT_EQ(Text(root, 1211), u"Approver Comment");
  EXPECT_EQ(Text(root, 1215), u"Ito");
  EXPECT_EQ(Text(root, 1221), u"Fail");
  EXPECT_EQ(Text(root, 1224), u"checked");
  EXPECT_EQ(Text(root, 1209), u"Manager");
  // In each group of ids the second signature follows the first by one: 1215 and 1216 hold the
  // signers, 1221 and 1222 the results, 1224 and 1225 the comments.
  EXPECT_EQ(Text(root, 1216), u"[None]");
  EXPECT_EQ(Text(root, 1219), u"[None]");
  EXPECT_EQ(Text(root, 1222), u"No Sig.");
  EXPECT_EQ(Text(root, 1225), u"[None]");
  EXPECT_EQ(Text(root, 1214), u"");  // one file: no link note
  // Comments: a titled one, an untitled one by its number, its text.
  EXPECT_EQ(Text(root, 1236), u"Shift");
  EXPECT_EQ(Text(root, 1238), u"Comment3");
  EXPECT_EQ(Text(root, 1247), u"late run");
}

TEST_F(FileInfoTest, ABatchFieldCountPastTheRowsShowsAllRowsOnly) {
  CInfoDocument file([](CScriptedFileAccess& r) {
    WithBatchSignaturesAndComments(r);
    // Thirty fields replace the five of the helper. Only 24 rows exist, so the last six fields
    // have no widget, and filling the page must stop at row 24.
    std::vector<_SFATextField> fields(30);
    for (auto& f : fields) Copy(f.title, 24, u"F");
    r.textFields.Set(fields);
  });
  ASSERT_TRUE(file.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  for (int n = 1; n <= 24; ++n) EXPECT_TRUE(Shown(*dialog.GetInfoRoot(), 1107 + n)) << n;
}

TEST_F(FileInfoTest, TheCalibratedListTakesElevenALineAndStopsAtAMissingState) {
  struct Case {
    std::vector<int> states;
    int names;  // names listed
    bool dots;  // "..." at the end
  };
  // With 25 calibrated channels the list stops at 22 names, two lines of 11, and adds dots;
  // exactly 22 gives no dots. In {1, -1, 1} the -1 ends the list, so the third channel is left out
  // although its state is 1. State 0 is present but not calibrated, which gives "None".
  const Case cases[] = {
      {std::vector<int>(25, 1), 22, true},
      {std::vector<int>(22, 1), 22, false},
      {{1, -1, 1}, 1, false},
      {{0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    CInfoDocument file({}, static_cast<int>(c.states.size()));
    ASSERT_TRUE(file.Loaded());
    CGChannelManager* channels = file.Doc().GetChannelManager();
    ASSERT_GE(channels->GetChannelCount(), static_cast<int>(c.states.size()));
    // The expected text is built from the channels' own names, so the test does not depend on how
    // a channel is named by default.
    CString expected;
    for (int i = 0; i < c.names; ++i) {
      // The line break takes the place of the comma: names 0 to 10 form the first line and names
      // 11 to 21 the second.
      if (i == 11)
        expected += u"\n";
      else if (i > 0)
        expected += u",";
      expected += channels->GetChannelSetting(i)->GetNameText();
    }
    if (c.dots) expected += u"...";
    if (c.names == 0) expected = u"None";
    for (size_t i = 0; i < c.states.size(); ++i)
      channels->GetChannelSetting(static_cast<int>(i))->SetCalibrationValue(c.states[i]);
    EXPECT_EQ(FileInfoCalibratedList(file.Doc()), expected) << c.states.size();
    CFileInfoDlg dialog(nullptr);
    dialog.ShowDocument(file.Doc());
    const CGFileInfoRoot& root = *dialog.GetInfoRoot();
    EXPECT_TRUE(Shown(root, 1039));  // a state other than -1 shows the row
  }
}

TEST_F(FileInfoTest, OptionalRowsFollowWhatTheFileRecords) {
  CInfoDocument plain([](CScriptedFileAccess& r) {
    // The Process Type row is driven by signatureFlag: -1 hides it, and 1 shows it with the value
    // "Continuous".
    r.device.signatureFlag = -1;
    r.device.triggerTime = SFATime{-1, 0, 1000};
  });
  ASSERT_TRUE(plain.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(plain.Doc());
  const CGFileInfoRoot& root = *dialog.GetInfoRoot();
  EXPECT_FALSE(Shown(root, 1031));  // no recording mode: no Process Type
  EXPECT_FALSE(Shown(root, 1036));  // negative trigger seconds: no Trigger Time

  CInfoDocument continuous([](CScriptedFileAccess& r) {
    r.device.signatureFlag = 1;
    Copy(r.device.modelName, 24, u"Zize Zuvovov");
    // The size is taken from the field itself, so the copy keeps to its real length.
    Copy(r.header.serialNumber, std::size(r.header.serialNumber), u"SN-0042");
  });
  ASSERT_TRUE(continuous.Loaded());
  CFileInfoDlg second(nullptr);
  second.ShowDocument(continuous.Doc());
  EXPECT_TRUE(Shown(*second.GetInfoRoot(), 1031));
  EXPECT_EQ(Text(*second.GetInfoRoot(), 1043 + kFileInfoBasicValueOffset), u"Continuous");
  EXPECT_EQ(Text(*second.GetInfoRoot(), 1044 + kFileInfoBasicValueOffset), u"Zize Zuvovov");
  EXPECT_EQ(Text(*second.GetInfoRoot(), 1045 + kFileInfoBasicValueOffset), u"SN-0042");
}

TEST_F(FileInfoTest, TheDialogOpensAtItsSizeAndTheRootPaintsIntoItsBuffer) {
  SIZE client{};
  SIZE buffer{};
  auto dialog = std::make_unique<test::Scripted<CFileInfoDlg>>(nullptr);
  // The sizes are read inside the step because the window exists only while DoModal runs. They are
  // kept in locals of the test, which outlive it.
  dialog->steps = {[&](auto& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    client = SIZE{r.right - r.left, r.bottom - r.top};
    // UpdateWindow paints at once instead of waiting for the message loop, so the buffer size read
    // next is that of a painted root.
    UpdateWindow(d.GetSafeHwnd());
    buffer = d.GetInfoRoot()->GetBufferSize();
    d.EndDialog(IDCANCEL);
  }};
  EXPECT_EQ(dialog->DoModal(), IDCANCEL);
  EXPECT_EQ(client.cx, 741);
  EXPECT_EQ(client.cy, 618);
  EXPECT_EQ(buffer.cx, 1770);
  EXPECT_EQ(buffer.cy, 930);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(FileInfoTest, BatchValuesLotDigitsUntimedCommentsAndLongFieldTexts) {
  // The two texts lie on either side of the limit. Forty characters are shown whole; forty-one are
  // cut to 37 and "..." is added, which makes 40 again.
  const std::u16string forty(40, u'a'), fortyOne = std::u16string(40, u'b') + u"c";
  CInfoDocument file([&](CScriptedFileAccess& r) {
    WithBatchSignaturesAndComments(r);
    // The number is padded with zeros to lotDigits places, so 42 with 5 digits reads "00042".
    r.batch.lotNumber = 42;
    r.batch.lotDigits = 5;
    std::vector<_SFABatchComment> comments(1);
    // Everything but the time and the title stays zero. The time's -1 seconds mark it as not
    // recorded.
    std::memset(comments.data(), 0, sizeof comments[0]);
    comments[0].time = SFATime{-1, 0, 1000};
    Copy(comments[0].title, 32, u"Titled");
    r.batchComments.Set(comments);
    std::vector<_SFATextField> fields(2);
    Copy(fields[0].text, 104, forty.c_str());
    Copy(fields[1].text, 104, fortyOne.c_str());
    r.textFields.Set(fields);
  });
  ASSERT_TRUE(file.Loaded());
  CFileInfoDlg dialog(nullptr);
  dialog.ShowDocument(file.Doc());
  const CGFileInfoRoot& root = *dialog.GetInfoRoot();
  EXPECT_EQ(Text(root, 1098), u"00042");
  EXPECT_EQ(Text(root, 1099), u"Titled");
  EXPECT_EQ(Text(root, 1102), u"");  // no time: an empty time value
  EXPECT_EQ(Text(root, 1183), CString(forty.c_str()));
  EXPECT_EQ(Text(root, 1184), CString((std::u16string(37, u'b') + u"...").c_str()));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Start Time carries the UTC offset only for a document in its file's time zone.
TEST_F(FileInfoTest, TheUtcOffsetFollowsOnlyFileZoneTimes) {
  // Index 1 stands for a document in its file's zone and index 0 for one in the local zone; both
  // must have come up by the end.
  bool seen[2] = {false, false};
  for (uint32_t family : {0x11u, 0x01u, 0x21u, 0x31u}) {
    CInfoDocument file([family](CScriptedFileAccess& r) {
      // The family sits in the top byte of the code. The mask keeps the lower 24 bits, so family
      // 0x11 gives 0x11 followed by the old six hex digits.
      r.header.familyCode = (r.header.familyCode & 0x00FFFFFFu) | (family << 24);
    });
    // A family that the fixture cannot load is skipped. The two checks on `seen` after the loop
    // keep the test from passing when too many are skipped.
    if (!file.Loaded()) continue;
    CFileInfoDlg dialog(nullptr);
    dialog.ShowDocument(file.Doc());
    const CString start = Text(*dialog.GetInfoRoot(), 1057 + kFileInfoBasicValueOffset);
    const bool zone = file.Doc().UsesFileTimeZone();
    seen[zone ? 1 : 0] = true;
    // Find gives -1 when the text is absent, so the comparison is true exactly when the offset is
    // shown.
    EXPECT_EQ(start.Find(u" (UTC") >= 0, zone) << std::hex << family;
    EXPECT_FALSE(start.IsEmpty());
  }
  EXPECT_TRUE(seen[1]) << "no family of the fixture uses its file's zone";
  EXPECT_TRUE(seen[0]) << "no family of the fixture uses the local zone";
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The link note names the newest file only for a continuous recording joined from several files.
TEST_F(FileInfoTest, TheLinkNoteOnlyForAContinuousLinkOfSeveralFiles) {
  struct Case {
    int recordMode;
    bool twoFiles;
    // Each of the last two cases breaks one condition: a continuous recording of a single file,
    // and two files in another mode. Both must leave the note empty.
    bool note;
  } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    CInfoDocument file([&](CScriptedFileAccess& r) {
      WithBatchSignaturesAndComments(r);
      r.device.signatureFlag = c.recordMode;
    });
    ASSERT_TRUE(file.Loaded());
    CGLinkFileManager* links = file.Doc().GetLinkFileManager();
    ASSERT_NE(links, nullptr);
    // Entries are added until the group has the wanted count, whatever the load has put there. An
    // added entry is blank, and the expected note still names the loaded file F0001.tsd.
    while (links->GetEntryCount(ELinkGroup::kOwn) < (c.twoFiles ? 2 : 1))
      links->AddEntry(ELinkGroup::kOwn, new CGLinkFileInfo);
    CFileInfoDlg dialog(nullptr);
    dialog.ShowDocument(file.Doc());
    const CString note = Text(*dialog.GetInfoRoot(), 1214);
    if (c.note)
      EXPECT_EQ(note, u"Signature information for the newest linked file(F0001.tsd)");
    else
      EXPECT_EQ(note, u"") << c.recordMode << c.twoFiles;
  }
}

}  // namespace
}  // namespace ost
