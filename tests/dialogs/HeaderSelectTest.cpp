// Select Header Item over scripted data files: the item-to-byte table, what a file without batch
// information, signatures or comments hides, batch text fields, signature and comment titles,
// rows of three, and what OK and Cancel store.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <memory>

#include "dialogs/HeaderSelectDlg.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::Copy;

// A data document over a scripted reader, which a test shapes before the load.
test::SScriptedFileShape HeaderFile() {
  test::SScriptedFileShape file;
  file.dataCount = 100;
  return file;
}

// The tests pass nullptr for a file with no batch, signatures or comments, or
// WithBatchSignaturesAndComments for one that has all three.
class CHeaderDocument : public test::CScriptedHostDocument {
 public:
  explicit CHeaderDocument(const std::function<void(CScriptedFileAccess&)>& shape)
      : CScriptedHostDocument(HeaderFile(), u"/data/H0001.tsd", shape) {}
};

// The counts and gaps here decide what the tests expect: five text fields show Title1 to Title5 of
// the 24, and the second signature and the second comment have no usable title, so that their
// numbered texts stay.
void WithBatchSignaturesAndComments(CScriptedFileAccess& r) {
  r.batchResult = kFaOk;
  r.batch.present = 1;
  Copy(r.batch.batchName, 48, u"B-17");
  std::vector<_SFATextField> fields(5);
  for (auto& f : fields) Copy(f.title, 24, u"Field");
  r.textFields.Set(fields);
  std::vector<_SFASignatureInfo> signs(2);
  signs[0].result = 1;
  signs[0].levelNamed = 1;
  Copy(signs[0].levelName, 24, u"Approver");
  signs[1].result = 1;
  // The record is present but its level name is not marked valid, so item 1086 stays "Signature2"
  // and item 1089 "Comment2".
  signs[1].levelNamed = 0;
  r.signatures.Set(signs);
  std::vector<_SFAFileComment> comments(3);
  Copy(comments[0].title, 24, u"Shift");
  // comments[1] is left without a title on purpose: item 1092 must then keep "Comment2" while its
  // neighbours show "Shift" and "Operator".
  Copy(comments[2].title, 24, u"Operator");
  r.comments.Set(comments);
}

class HeaderSelectTest : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
  }
  // Builds the root for the document (as the dialog opens) and lays it out.
  std::unique_ptr<CGZRHeaderSelectRoot> Root(CGDataDoc& doc) {
    auto root = std::make_unique<CGZRHeaderSelectRoot>(CGRootMaster::GetInstance(), &doc);
    root->Build();
    // Set before Layout, because the group box's height includes the base font size.
    CDialog::ApplyBaseFontSize(root.get());
    root->Layout();
    return root;
  }
  static CString Text(CGZRHeaderSelectRoot& root, int id) {
    CString text;
    root.Control(id)->GetText(&text);
    return text;
  }
};

// The rows pin both ends of each run of ids. Up to 1083 the byte is the id less 1030, so 1083
// gives 53; id 1054 has no item, which leaves out byte 24. Id 1084 has none either but uses up no
// byte, so from 1085 on the byte is the id less 1031: 1085 gives 54 and 1098 gives 67.
TEST(HeaderItemByte, EveryItemEditsItsByte) {
  const std::pair<int, int> rows[] = {{1031, 1},  {1040, 10}, {1041, 11}, {1053, 23}, {1055, 25}, {1059, 29},
                                      {1060, 30}, {1083, 53}, {1085, 54}, {1088, 57}, {1090, 59}, {1091, 60},
                                      {1098, 67}, {1054, -1}, {1084, -1}, {1099, -1}, {1030, -1}};
  for (auto [id, byte] : rows) EXPECT_EQ(HeaderItemByte(id), byte) << id;
  // No item edits bytes 0, 24 or 68-71.
  std::set<int> bytes;
  // The scan reaches past both ends of the item ids, so a stray id that maps to a byte would show
  // up. The set holds each byte once: 72 flags less the six without an item make the 66 expected
  // below, so two items sharing a byte would make the count fall short.
  for (int id = 1000; id < 1200; ++id)
    if (HeaderItemByte(id) >= 0) bytes.insert(HeaderItemByte(id));
  for (int b : {0, 24, 68, 69, 70, 71}) EXPECT_EQ(bytes.count(b), 0u) << b;
  EXPECT_EQ(bytes.size(), 66u);  // 23 + 5 + 24 + 6 + 8
}

TEST_F(HeaderSelectTest, AFileWithoutBatchHidesBothBatchGroupsAndStoresTheirBytesAsZero) {
  CHeaderDocument doc(nullptr);
  ASSERT_TRUE(doc.Loaded());
  uint8_t all[kHeaderFlagCount];
  // Every flag starts as 1, so each zero found after the store was written by StoreItems and not
  // left from before.
  std::fill(std::begin(all), std::end(all), 1);
  doc.Doc().SetHeaderItems(all);
  auto root = Root(doc.Doc());
  EXPECT_FALSE(root->IsItemShown(1055));
  EXPECT_FALSE(root->IsItemShown(1060));
  EXPECT_FALSE(root->IsItemShown(1085)) << "no signature records";
  EXPECT_FALSE(root->IsItemShown(1091)) << "no comments read";
  EXPECT_TRUE(root->IsItemShown(1033));
  // Cleared after the flags are set and the root is built, so that the check at the end sees only
  // what StoreItems marks.
  doc.modified_ = false;
  root->StoreItems();
  uint8_t items[kHeaderFlagCount];
  doc.Doc().GetHeaderItems(items);
  // The range covers the hidden batch, title, signature and comment items (25 to 67) and also
  // bytes 68 to 71, which no item edits.
  for (int i = 25; i <= 71; ++i) EXPECT_EQ(items[i], 0) << i;
  EXPECT_EQ(items[0], 0) << "the file name";
  EXPECT_EQ(items[24], 0) << "the comment";
  // Only some of bytes 1 to 23 are checked. Byte 10, for one, depends on the file's channel
  // counts, as the OK test below shows.
  for (int i : {2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 19}) EXPECT_EQ(items[i], 1) << i;
  EXPECT_TRUE(doc.modified_);
}

TEST_F(HeaderSelectTest, BatchTextFieldsSignatureAndCommentTitlesShowWhatTheFileHas) {
  CHeaderDocument doc(WithBatchSignaturesAndComments);
  ASSERT_TRUE(doc.Loaded());
  auto root = Root(doc.Doc());
  EXPECT_TRUE(root->IsItemShown(1055));
  // Title n is item 1059 + n, so 1060 to 1064 show for the five fields and 1065 to 1083 stay
  // hidden.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(root->IsItemShown(1060 + i), i < 5) << "Title" << i + 1;
  EXPECT_EQ(Text(*root, 1057), CString(u"Comment1"));
  EXPECT_EQ(Text(*root, 1064), CString(u"Title5"));
  EXPECT_EQ(Text(*root, 1085), CString(u"Approver"));
  EXPECT_EQ(Text(*root, 1088), CString(u"Approver Comment"));
  EXPECT_EQ(Text(*root, 1086), CString(u"Signature2")) << "a title not marked valid keeps the numbered text";
  EXPECT_EQ(Text(*root, 1089), CString(u"Comment2"));
  EXPECT_TRUE(root->IsItemShown(1091));
  EXPECT_EQ(Text(*root, 1091), CString(u"Shift"));
  EXPECT_EQ(Text(*root, 1092), CString(u"Comment2")) << "an empty title keeps the numbered text";
  EXPECT_EQ(Text(*root, 1093), CString(u"Operator"));

  // Rows of three: the fifth title starts the second row.
  const CGPrimitive* t1 = root->Control(1060);
  const CGPrimitive* t3 = root->Control(1062);
  const CGPrimitive* t4 = root->Control(1063);
  RECT r1, r3, r4;
  t1->GetRect(&r1);
  t3->GetRect(&r3);
  t4->GetRect(&r4);
  EXPECT_EQ(r1.left, 0);
  // The third title is the last of its row. The fourth is back at the left edge and 23 lower,
  // which is a row of 20 and a gap of 3.
  EXPECT_EQ(r3.left, 406);
  EXPECT_EQ(r4.left, 0);
  EXPECT_EQ(r4.top - r1.top, 23);
  // Five titles: two rows; the box is F + 3 x 3 + 20 x 2 high.
  const CGPrimitive* box = root->Control(kHeaderBatchTextGroupId);
  EXPECT_EQ(box->GetHeight(), CGGetBaseFontSize() + 9 + 40);
  EXPECT_EQ(box->GetWidth(), 612);
  EXPECT_EQ(root->GetClientSize().cx, 624);
}

TEST_F(HeaderSelectTest, OkStoresSeventyTwoBytesAndMarksModifiedCancelChangesNothing) {
  CHeaderDocument doc(WithBatchSignaturesAndComments);
  ASSERT_TRUE(doc.Loaded());
  uint8_t before[kHeaderFlagCount];
  // Odd bytes start as 1 and even ones as 0, so Serial No. (byte 3) starts on and Comm Ch. (byte
  // 10) off: the dialog below flips both, and a Cancel that stored anything would be noticed.
  for (int i = 0; i < kHeaderFlagCount; ++i) before[i] = uint8_t(i % 2);
  // Bytes 0 and 24 are even and would start as 0; raised to 1, they show that OK clears them.
  before[0] = before[24] = before[69] = 1;
  doc.Doc().SetHeaderItems(before);
  // Cancel goes first, while the document still holds the flags of before; OK then starts from the
  // same state.
  for (int answer : {IDCANCEL, IDOK}) {
    doc.modified_ = false;
    // Answers from inside OnInitDialog, so DoModal returns without waiting for input. The base
    // class's OnInitDialog has to run first, since the controls are changed through the root it
    // leaves ready.
    struct Run : public CZRHeaderSelectDlg {
      Run(CGDataDoc& d, int a) : CZRHeaderSelectDlg(d), answer(a) {}
      int answer;
      bool OnInitDialog() override {
        CZRHeaderSelectDlg::OnInitDialog();
        // The user turns Comm Ch. on and Serial No. off, then answers.
        GetSelectRoot()->Control(1040)->SetValue(1);
        GetSelectRoot()->Control(1033)->SetValue(0);
        if (answer == IDOK)
          PressOk();
        else
          EndDialog(IDCANCEL);
        return true;
      }
    } dialog(doc.Doc(), answer);
    EXPECT_EQ(dialog.DoModal(), answer);
    uint8_t items[kHeaderFlagCount];
    doc.Doc().GetHeaderItems(items);
    if (answer == IDCANCEL) {
      EXPECT_EQ(std::memcmp(items, before, kHeaderFlagCount), 0);
      EXPECT_FALSE(doc.modified_);
      // The checks below hold for OK alone.
      continue;
    }
    EXPECT_TRUE(doc.modified_);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[24], 0);
    for (int i = 68; i <= 71; ++i) EXPECT_EQ(items[i], 0) << i;
    EXPECT_EQ(items[3], 0) << "Serial No. turned off";
    EXPECT_EQ(items[10], doc.Doc().GetChannelCounts()[2] != -1 ? 1 : 0) << "Comm Ch. shown only with the kind";
    // Byte 31 belongs to item 1061, Title2, which is shown and was 1 before.
    EXPECT_EQ(items[31], before[31]) << "a shown title keeps its flag";
    // Bytes 35 to 53 are Title6 to Title24. The odd ones were 1 before, so their zeros come from
    // the store.
    for (int i = 35; i <= 53; ++i) EXPECT_EQ(items[i], 0) << "hidden title " << i;
  }
}

}  // namespace
}  // namespace ost
