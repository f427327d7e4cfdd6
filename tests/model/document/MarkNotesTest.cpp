// Mark notes and range comments: exact group matching, new flags, the display size, shifts,
// the deletion of comments with and without the selection dialog, duplicates, the document's
// commands between the cursors, and the notes and comments of settings files read through a
// real settings file, twice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/MarkNotes.h"
#include "settings/SettingFile.h"
#include "tests/model/document/AllocationFault.h"
#include "tests/support/Hex.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Builds a record with the given data number, a title and the fixed comment "c". The remaining
// fields keep the record's own defaults, which some tests lean on:
// SetExpandedAllAnswersWhetherANoteChanged expects a note built here to count as expanded already.
SMarkNoteRecord Note(int64_t dataNumber, std::u16string_view title = u"t") {
  SMarkNoteRecord r;
  r.dataNumber = dataNumber;
  SetAnnotationText(r.title, title);
  SetAnnotationText(r.comment, u"c");
  return r;
}

// Builds a comment over start..end, both ends belonging to it. The defaults for text and position
// let a test vary one field at a time, which the duplicate test needs.
SRangeCommentRecord Comment(int64_t start, int64_t end, std::u16string_view text = u"line", double position = 0.5) {
  SRangeCommentRecord r;
  r.start = start;
  r.end = end;
  r.verticalPosition = position;
  SetAnnotationText(r.text, text);
  return r;
}

// Answers the dialog as a test scripts it and records what it was shown.
class CScriptedDeleteDialog : public IRangeCommentDeleteDialog {
 public:
  // The object registers itself while it lives and the destructor puts null back, so a test
  // declares it before the first deletion that may ask, and holds no more than one at a time.
  CScriptedDeleteDialog() { SetRangeCommentDeleteDialog(this); }
  ~CScriptedDeleteDialog() override { SetRangeCommentDeleteDialog(nullptr); }
  // The list shown is recorded before anything is chosen, so a cancelled call is counted too.
  // Indexes outside the list are skipped and repeated ones are passed on as they are: with three
  // comments shown, pick {2, 0, 2} answers three pointers, two of them the same.
  std::vector<CGRangeCommentData*> Choose(HWND, std::span<CGRangeCommentData* const> comments, CGDataDoc&) override {
    shown.emplace_back(comments.begin(), comments.end());
    std::vector<CGRangeCommentData*> chosen;
    for (int index : pick) {
      if (index >= 0 && index < static_cast<int>(comments.size())) chosen.push_back(comments[index]);
    }
    // Added without looking at what was shown, so that a test can answer with a comment the caller
    // never offered.
    for (CGRangeCommentData* extra : foreign) chosen.push_back(extra);
    return chosen;
  }
  std::vector<int> pick;  // indexes among the comments shown; empty: Cancel
  std::vector<CGRangeCommentData*> foreign;
  // One entry per call, so its size tells how often the dialog was asked. The pointers may outlive
  // their comments; read through them only before a deletion.
  std::vector<std::vector<CGRangeCommentData*>> shown;
};

// The shell's document as far as the modified flag goes.
class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return CString(); }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return true; }
  bool modified = false;
};

// Lists the start of each comment of all groups in child order, so one comparison checks both
// which comments are left and that their order held.
std::vector<int64_t> Starts(const CGRangeCommentDataMgr& comments) {
  std::vector<int64_t> starts;
  for (int i = 0; i < comments.CountAllComments(); ++i) starts.push_back(comments.GetComment(i)->Record().start);
  return starts;
}

TEST(MarkNotes, GroupsMatchExactlyAndNewFlagsClearOnceShown) {
  CGDataDoc doc;
  CGMarkNoteDataManager& notes = doc.GetMarkNoteManager();
  notes.AddNote(3, Note(10), 1);
  notes.AddNote(4, Note(20), 1);
  notes.AddNote(3, Note(30), 0);
  // Neither -1 nor an unused group number may act as a wildcard: each must find nothing although
  // three notes exist.
  for (int32_t other : {-1, 5}) {
    EXPECT_EQ(notes.CountNotes(other), 0) << other;
    EXPECT_EQ(notes.CountNotesInRange(other, 0, 100), 0) << other;
  }
  EXPECT_EQ(notes.CountNotes(3), 2);
  // Both ends of a range count: 11..30 leaves out the note at 10 and takes in the one at 30. The
  // next line does the same over all groups, where 10..20 finds group 3's note at 10 and group 4's
  // at 20.
  EXPECT_EQ(notes.CountNotesInRange(3, 11, 30), 1);
  EXPECT_EQ(notes.CountAllNotesInRange(10, 20), 2);

  std::vector<SMarkNoteRecord*> records(1);
  EXPECT_EQ(notes.GetNotes(doc, 3, records), 1);  // the capacity bounds what is stored
  EXPECT_EQ(records[0]->dataNumber, 10);
  // Four slots for two notes, filled with -7, so that a write past the answered count would show
  // in the third slot.
  std::vector<int32_t> flags(4, -7);
  ASSERT_EQ(notes.GetNewFlags(3, flags), 2);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], -7);

  // The graph is handed the current group's notes once as new, then as shown.
  doc.GetMarkNoteManager().RemoveAllNotes();
  // GetNotesForGraph is asked for no group, so the note has to be put in the document's current
  // one to be handed out.
  doc.GetMarkNoteManager().AddNote(doc.GetCurrentGroupIndex(), Note(5), 1);
  std::vector<SMarkNoteRecord*> shown;
  std::vector<int32_t> fresh;
  ASSERT_EQ(doc.GetNotesForGraph(shown, fresh), 1);
  EXPECT_EQ(fresh, std::vector<int32_t>{1});
  ASSERT_EQ(doc.GetNotesForGraph(shown, fresh), 1);
  EXPECT_EQ(fresh, std::vector<int32_t>{0});
  EXPECT_EQ(notes.RemoveNotes(4, 0, 100), 0);  // another group's notes stay
  EXPECT_EQ(notes.CountAllNotes(), 1);
}

TEST(MarkNotes, TheNotesTimeIsRefreshedWhenHandedOut) {
  CGDataDoc doc;
  doc.SetStartTime(1700000000, 250);
  SMarkNoteRecord r = Note(0);
  // A time that cannot be right for this document, whose start is set to 1700000000. If GetNotes
  // handed out the stored time, the comparison with GetTimeOfDataNo would fail.
  r.time = SPreciseTime{1, 0.0};
  doc.GetMarkNoteManager().AddNote(0, r, 1);
  SMarkNoteRecord* out[1] = {};
  ASSERT_EQ(doc.GetMarkNoteManager().GetNotes(doc, 0, out), 1);
  EXPECT_EQ(out[0]->time.seconds, doc.GetTimeOfDataNo(0).seconds);
  EXPECT_DOUBLE_EQ(out[0]->time.fraction, doc.GetTimeOfDataNo(0).fraction);
}

TEST(MarkNotes, SetExpandedAllAnswersWhetherANoteChanged) {
  CHost host;
  CGDataDoc doc(nullptr, 0, &host);
  doc.GetMarkNoteManager().AddNote(0, Note(1), 1);
  doc.GetMarkNoteManager().AddNote(1, Note(2), 1);
  // Setting the value the notes already have must answer false and leave the host's modified flag
  // alone; otherwise a command without effect would mark the document as changed.
  EXPECT_FALSE(doc.SetMarkNotesExpanded(1));  // all normal already
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.SetMarkNotesExpanded(0));
  EXPECT_TRUE(doc.IsModified());
  // Index 1 is the note of group 1, so this shows that the command reaches the notes of other
  // groups as well.
  EXPECT_EQ(doc.GetMarkNoteManager().GetNote(1)->Record().expanded, 0);
  CHost emptyHost;
  CGDataDoc empty(nullptr, 0, &emptyHost);
  EXPECT_FALSE(empty.SetMarkNotesExpanded(0));
  EXPECT_FALSE(emptyHost.modified);
}

TEST(MarkNotes, ShiftsMoveNotesAtOrAfterAndCommentsEndingAtOrAfter) {
  CGMarkNoteDataManager notes;
  notes.AddNote(0, Note(9), 0);
  notes.AddNote(0, Note(10), 0);
  // The note at 10 moves to 15 because the insertion point itself counts as after; the one at 9
  // stays.
  notes.ShiftFrom(10, 5);
  EXPECT_EQ(notes.GetNote(0)->Record().dataNumber, 9);
  EXPECT_EQ(notes.GetNote(1)->Record().dataNumber, 15);
  notes.ShiftAll(-9);
  EXPECT_EQ(notes.GetNote(0)->Record().dataNumber, 0);
  // After the shift by -9 the notes stand at 0 and 6. Adding INT64_MAX to 6 passes the range of
  // int64, so the result has to be held at the limit.
  notes.ShiftAll(INT64_MAX);  // saturates instead of wrapping
  EXPECT_EQ(notes.GetNote(1)->Record().dataNumber, INT64_MAX);

  CGRangeCommentDataMgr comments;
  comments.AddRangeComment(0, Comment(0, 9));
  comments.AddRangeComment(0, Comment(5, 10));  // spans the insertion point: both ends move
  comments.ShiftFrom(10, 100);
  // The first comment ends at 9, before the insertion point, and stays. The second ends at 10 and
  // moves as a whole by 100, from 5..10 to 105..110, which keeps its length.
  EXPECT_EQ(Starts(comments), (std::vector<int64_t>{0, 105}));
  EXPECT_EQ(comments.GetComment(1)->Record().end, 110);
  comments.ShiftAll(1);
  EXPECT_EQ(Starts(comments), (std::vector<int64_t>{1, 106}));
}

TEST(RangeComments, OverlapCountsAndCollections) {
  CGRangeCommentDataMgr comments;
  comments.AddRangeComment(2, Comment(10, 20));
  comments.AddRangeComment(3, Comment(15, 15));
  comments.AddRangeComment(2, Comment(30, 40));
  // Each row gives a range, then the count expected in group 2 and over all groups. Touching at
  // one datum is an overlap: 0..10 meets 10..20 at 10, and 20..29 meets it at 20, while 21..29
  // falls in the gap before 30. At 15..15 a comment of each group is hit.
  struct Case {
    int64_t from, to;
    int group2, all;
  } cases[] = {
      {0, 9, 0, 0}, {0, 10, 1, 1}, {20, 29, 1, 1}, {21, 29, 0, 0}, {15, 15, 1, 2}, {0, 100, 2, 3}, {41, 50, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(comments.CountCommentsOverlapping(2, c.from, c.to), c.group2) << c.from << ".." << c.to;
    EXPECT_EQ(comments.CountAllCommentsOverlapping(c.from, c.to), c.all) << c.from << ".." << c.to;
    // Counting and collecting must agree on each range, since a caller may size its work by the
    // one and walk the other.
    EXPECT_EQ(static_cast<int>(comments.CollectOverlapping(2, c.from, c.to).size()), c.group2);
    EXPECT_EQ(static_cast<int>(comments.CollectAllOverlapping(c.from, c.to).size()), c.all);
  }
  EXPECT_EQ(comments.CountComments(-1), 0);
  EXPECT_EQ(comments.CountComments(4), 0);
  EXPECT_EQ(comments.CountComments(2), 2);
  SRangeCommentRecord* out[3] = {};
  EXPECT_EQ(comments.GetComments(2, out), 2);
  EXPECT_EQ(out[1]->start, 30);
  // Three comments exist but the span has room for two, so the answer is the number stored and not
  // the number present.
  EXPECT_EQ(comments.GetAllComments(std::span(out, 2)), 2);
}

TEST(RangeComments, OneOverlapDeletesWithoutTheDialogAndSeveralAsk) {
  CScriptedDeleteDialog dialog;
  CGDataDoc doc;
  CGRangeCommentDataMgr& comments = doc.GetRangeCommentManager();
  comments.AddRangeComment(1, Comment(0, 10));
  comments.AddRangeComment(2, Comment(0, 10));  // another group: never offered
  comments.AddRangeComment(1, Comment(50, 60));
  comments.AddRangeComment(1, Comment(55, 70));
  comments.AddRangeComment(1, Comment(58, 58));

  // Of group 1 only 0..10 overlaps 5..20, so it goes at once. Group 2 has a comment over the same
  // data, which stays and does not make the choice ambiguous.
  EXPECT_EQ(comments.DeleteCommentsInRange(1, 5, 20, doc), 1);
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(Starts(comments), (std::vector<int64_t>{0, 50, 55, 58}));

  // Cancel deletes none.
  EXPECT_EQ(comments.DeleteCommentsInRange(1, 56, 59, doc), 0);
  ASSERT_EQ(dialog.shown.size(), 1u);
  ASSERT_EQ(dialog.shown[0].size(), 3u);  // in child order
  EXPECT_EQ(dialog.shown[0][0]->Record().start, 50);
  EXPECT_EQ(dialog.shown[0][2]->Record().start, 58);
  EXPECT_EQ(comments.CountAllComments(), 4);

  // The chosen ones go; a comment the dialog was not shown stays, and a choice twice counts once.
  dialog.pick = {2, 0, 2};
  // Index 0 is by now the comment of group 2, which overlaps neither this range nor this group.
  // The caller has to filter the answer against what it offered, or this comment would be deleted
  // too.
  dialog.foreign = {comments.GetComment(0)};
  // Picks 2 and 0 are the comments starting at 58 and 50. The repeated 2 must neither be counted
  // nor deleted a second time, so the answer is 2 and the one starting at 55 remains.
  EXPECT_EQ(comments.DeleteCommentsInRange(1, 56, 59, doc), 2);
  EXPECT_EQ(Starts(comments), (std::vector<int64_t>{0, 55}));
  EXPECT_EQ(comments.DeleteCommentsInRange(1, 100, 200, doc), 0);
  // The last call had nothing to delete and therefore did not ask: the two entries come from the
  // two calls over 56..59.
  EXPECT_EQ(dialog.shown.size(), 2u);
}

TEST(RangeComments, IdenticalCommentsAndDuplicatesKeepTheEarliest) {
  // A NaN compares unequal to itself, so a plain == on the positions would let such a comment be
  // added again with each reading of its file.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CGRangeCommentDataMgr comments;
  comments.AddRangeComment(1, Comment(0, 10, u"a"));
  comments.AddRangeComment(1, Comment(0, 10, u"a"));       // identical
  comments.AddRangeComment(2, Comment(0, 10, u"a"));       // another group
  comments.AddRangeComment(1, Comment(0, 10, u"b"));       // another text
  comments.AddRangeComment(1, Comment(0, 10, u"a", 0.6));  // another position
  comments.AddRangeComment(1, Comment(0, 11, u"a"));       // another end
  comments.AddRangeComment(1, Comment(3, 4, u"n", nan));
  comments.AddRangeComment(1, Comment(3, 4, u"n", nan));  // positions that are no number count equal
  comments.AddRangeComment(1, Comment(5, 6, u"z", 0.0));
  // 0.0 and -0.0 are equal as numbers but differ in their bits, so a bytewise comparison would
  // miss this pair.
  comments.AddRangeComment(1, Comment(5, 6, u"z", -0.0));
  EXPECT_TRUE(comments.HasIdenticalComment(1, Comment(0, 10, u"a")));
  EXPECT_TRUE(comments.HasIdenticalComment(1, Comment(3, 4, u"n", nan)));
  EXPECT_FALSE(comments.HasIdenticalComment(3, Comment(0, 10, u"a")));
  EXPECT_FALSE(comments.HasIdenticalComment(1, Comment(0, 10, u"ab")));
  // Ten comments went in; the second "a", the second NaN one and the -0.0 one are dropped, which
  // leaves seven.
  EXPECT_EQ(comments.RemoveDuplicateComments(), 3);
  EXPECT_EQ(comments.CountAllComments(), 7);
  // The group 2 comment was added third and now stands second, so the copy removed was the later
  // one and the rest closed up in order.
  EXPECT_EQ(comments.GetComment(1)->GetGroup(), 2);
  EXPECT_EQ(comments.RemoveDuplicateComments(), 0);
}

TEST(MarkNotes, TextsAreCutToTheirFieldsAndDisposedEntriesAreReused) {
  // Declared before both managers, so it is destroyed after them; they are built on it and take
  // entries from its stock.
  CGRootMaster master;
  master.CreateManagers();  // with the object stock
  CGMarkNoteDataManager notes(&master, 0);
  const std::u16string longTitle(100, u'x');
  SMarkNoteRecord r = Note(1, longTitle);
  // The field is filled to its last unit, so AddNote must place the terminator itself: 256 units
  // come back as 255. The title of 100 units is likewise cut to 63 in its field of 64.
  std::fill(std::begin(r.comment), std::end(r.comment), u'y');  // no terminator at all
  CGMarkNoteData* first = notes.AddNote(0, r, 1);
  EXPECT_EQ(WideLength(first->Record().title, kNoteTitleUnits), 63u);
  EXPECT_EQ(WideLength(first->Record().comment, kNoteCommentUnits), 255u);
  EXPECT_EQ(notes.RemoveNotes(0, 1, 1), 1);
  CGMarkNoteData* again = notes.AddNote(7, Note(2), 0);  // taken back from the stock
  // The same address proves the reuse. A reused entry still carries its former life, so group, new
  // flag and title are each checked for having been set afresh.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->GetGroup(), 7);
  EXPECT_EQ(again->GetNewFlag(), 0);
  EXPECT_EQ(std::u16string(again->Record().title), u"t");

  CGRangeCommentDataMgr comments(&master, 0);
  CGRangeCommentData* c = comments.AddRangeComment(0, Comment(0, 1, std::u16string(80, u'q')));
  EXPECT_EQ(WideLength(c->Record().text, kCommentTextUnits), 55u);
}

TEST(MarkNotes, AnAllocationFailureAddsNothing) {
  CGMarkNoteDataManager notes;
  CGRangeCommentDataMgr comments;
  {
    // The block limits the fault to this one call, so that the counts below and the second fault
    // start from normal allocation.
    test::AllocationFault fault(1);
    EXPECT_THROW(notes.AddNote(0, Note(1), 1), std::bad_alloc);
    EXPECT_TRUE(fault.Failed());
  }
  {
    test::AllocationFault fault(1);
    EXPECT_THROW(comments.AddRangeComment(0, Comment(0, 1)), std::bad_alloc);
  }
  // The throw must leave no half-made child behind: a failed add looks as if it had never been
  // called.
  EXPECT_EQ(notes.CountAllNotes(), 0);
  EXPECT_EQ(comments.CountAllComments(), 0);
}

// ---- On a loaded document

class CScriptedOpener : public IReaderOpener {
 public:
  // Keeps only a reference, so the reader has to be declared before the opener and outlive it.
  explicit CScriptedOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CScriptedOpener() override { SetReaderOpener(nullptr); }
  // The path is ignored: whatever file the document asks for, it gets the one scripted reader, or
  // null when that reader refuses to open.
  IFileAccess* Open(const char16_t*) override { return reader_.Open(u"") == kFaOk ? &reader_ : nullptr; }
  void Close(IFileAccess* reader) override {
    if (reader == &reader_) reader_.Close();
  }

 private:
  CScriptedFileAccess& reader_;
};

class LoadedNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SScriptedFileShape shape;
    shape.dataCount = 1000;
    // The reader must be scripted before OpenFile, which comes back to this very object through
    // the opener.
    test::ScriptDataFile(reader_, shape);
    doc_.NewDocument();
    ASSERT_EQ(doc_.OpenFile(path_.c_str()), 1);
    ASSERT_NE(doc_.GetCurrentBlock(), nullptr);
  }
  // The cursors are set as given, in either order; the commands have to sort them where they need
  // a range.
  void SetCursors(int64_t a, int64_t b) {
    doc_.GetDisplayParams().GetCursorParam().SetCursorA(a);
    doc_.GetDisplayParams().GetCursorParam().SetCursorB(b);
  }
  // Dereferences without a check, relying on SetUp having asserted that there is a current block.
  CGFileBlock& Block() { return *doc_.GetCurrentBlock(); }

  // The order of the members matters. path_ is made from dir_, opener_ refers to reader_ and doc_
  // to host_; destruction runs backwards, so the document goes first, while its host, opener and
  // reader still exist.
  test::TempDir dir_;
  std::u16string path_ = (dir_.path() / "plant.nkt").u16string();
  CScriptedFileAccess reader_;
  CScriptedOpener opener_{reader_};
  CHost host_;
  CGDataDoc doc_{nullptr, 0, &host_};
};

// A view of the document that records what it is told.
struct CView : CGRoot {
  // Made a child of the document through the parent argument, so the document's notifications
  // reach OnNotify, which logs their codes in order.
  explicit CView(CGCore* doc) : CGRoot(doc, 0, CG_STATE_ACTIVE, nullptr, 0) {}
  void OnNotify(int code, void*) override { codes.push_back(code); }
  std::vector<int> codes;
};

TEST_F(LoadedNotes, CommandsBetweenTheCursorsFlagTheBlocksTheyTouch) {
  CScriptedDeleteDialog dialog;
  CView* view = new CView(&doc_);
  // Cursor A lies after cursor B on purpose: the note is expected at 700, and the range comment
  // has to come out ordered as 200..700.
  SetCursors(700, 200);
  CGMarkNoteData* note = doc_.AppendMarkNote();
  ASSERT_NE(note, nullptr);
  const SMarkNoteRecord& r = note->Record();
  EXPECT_EQ(r.dataNumber, 700);
  EXPECT_EQ(r.expanded, 1);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(r.verticalPosition, 0.5);
  EXPECT_EQ(r.time.seconds, doc_.GetTimeOfDataNo(700).seconds);
  EXPECT_EQ(std::u16string(r.title), u"Title");
  EXPECT_EQ(std::u16string(r.comment), u"Comment");
  EXPECT_EQ(note->GetGroup(), doc_.GetCurrentGroupIndex());
  EXPECT_EQ(note->GetNewFlag(), 1);
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(Block().GetNotesChanged(), 1);
  EXPECT_TRUE(doc_.HasMarkNotesInGroup());

  CGRangeCommentData* comment = doc_.AppendRangeComment();
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(comment->Record().start, 200);
  EXPECT_EQ(comment->Record().end, 700);
  EXPECT_EQ(std::u16string(comment->Record().text), u"Comment");
  EXPECT_EQ(Block().GetRangeCommentsChanged(), 1);

  // Cleared so that the check after the deletion shows that the deletion itself sets the flag
  // again.
  Block().SetRangeCommentsChanged(0);
  // Both cursors on one datum make a range of one, which lies inside 200..700 and so hits the
  // comment.
  SetCursors(650, 650);
  EXPECT_EQ(doc_.DeleteRangeComments(), 1);  // the only one over the range: no dialog
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(Block().GetRangeCommentsChanged(), 1);

  Block().SetNotesChanged(0);
  SetCursors(0, 699);
  doc_.DeleteMarkNotes();  // the note at 700 lies outside
  // Nothing was deleted, so the block must not be flagged as having changed notes.
  EXPECT_EQ(Block().GetNotesChanged(), 0);
  EXPECT_EQ(doc_.GetMarkNoteManager().CountAllNotes(), 1);
  SetCursors(700, 999);
  doc_.DeleteMarkNotes();
  EXPECT_EQ(Block().GetNotesChanged(), 1);
  EXPECT_FALSE(doc_.HasMarkNotesInGroup());
  // The codes follow the five commands in order: note added, comment added, comment deleted, then
  // two calls of DeleteMarkNotes. The first of these removed nothing and still notifies.
  EXPECT_EQ(view->codes, (std::vector<int>{281, 296, 296, 281, 281}));
}

TEST_F(LoadedNotes, ANoteAtTheLimitOfDataNumbersGetsTheLatestTime) {
  // A data number from a settings file at the limit: one second a datum from the start would
  // pass the limit of int64 seconds; the time is held there instead of wrapping.
  doc_.GetMarkNoteManager().AddNote(0, Note(INT64_MAX), 1);
  doc_.GetMarkNoteManager().AddNote(0, Note(999), 1);
  SMarkNoteRecord* out[2] = {};
  ASSERT_EQ(doc_.GetMarkNoteManager().GetNotes(doc_, 0, out), 2);
  EXPECT_EQ(out[0]->time.seconds, INT64_MAX);
  // A normal note beside the extreme one shows that only the overflowing time is held: datum 999
  // is 999 seconds after the start.
  EXPECT_EQ(out[1]->time.seconds, 1700000000 + 999);
}

TEST_F(LoadedNotes, SettingsReadTwiceAddNotesAgainButNoCommentTwice) {
  // A member's settings file, written through the settings file from another document's notes
  // and comments of its range 100..199, relative to 100.
  CGDataDoc source;
  source.GetMarkNoteManager().AddNote(2, Note(150, u"kept"), 1);
  source.GetMarkNoteManager().AddNote(2, Note(250), 1);  // outside the range
  source.GetRangeCommentManager().AddRangeComment(2, Comment(90, 120, u"across", 0.25));
  source.GetRangeCommentManager().AddRangeComment(2, Comment(190, 199, u"inside"));
  source.GetRangeCommentManager().AddRangeComment(2, Comment(300, 310, u"outside"));
  CSettingFile written;
  // With the last argument false only notes inside 100..199 are written. Comments need only
  // overlap it, so 90..120 is kept whole and stored relative to 100 as -10..20, with a negative
  // start.
  FillSettingNotesAndComments(source, written, 100, 199, false);
  ASSERT_EQ(written.MarkNotes().size(), 1u);
  EXPECT_EQ(written.MarkNotes()[0].DataNumber(), 50);
  ASSERT_EQ(written.RangeComments().size(), 2u);
  EXPECT_EQ(written.RangeComments()[0].start, -10);
  // Saved under the data file's path with .vkt added, the name under which ApplyMemberNotes and
  // ApplyMemberComments look for it.
  ASSERT_NE(written.Save(kSettingKindDisplay, path_.c_str(), u".vkt"), 0);

  for (int pass = 0; pass < 2; ++pass) {
    // The offset 1000 is where the member's data begin: the stored 50 becomes 1050, and the
    // comment -10..20 becomes 990..1020.
    EXPECT_EQ(doc_.ApplyMemberNotes(path_.c_str(), 1000), 1);
    EXPECT_EQ(doc_.ApplyMemberComments(path_.c_str(), 1000), 1);
  }
  const CGMarkNoteDataManager& notes = doc_.GetMarkNoteManager();
  ASSERT_EQ(notes.CountAllNotes(), 2);  // notes are added again
  EXPECT_EQ(notes.GetNote(1)->Record().dataNumber, 1050);
  // The source note was added with its new flag set, but one read from a file counts as shown
  // already.
  EXPECT_EQ(notes.GetNote(1)->GetNewFlag(), 0);
  EXPECT_EQ(std::u16string(notes.GetNote(1)->Record().title), u"kept");
  const CGRangeCommentDataMgr& comments = doc_.GetRangeCommentManager();
  ASSERT_EQ(comments.CountAllComments(), 2);
  EXPECT_EQ(Starts(comments), (std::vector<int64_t>{990, 1090}));
  EXPECT_EQ(comments.GetComment(0)->Record().end, 1020);
  EXPECT_EQ(comments.GetComment(0)->Record().verticalPosition, 0.25);
  EXPECT_EQ(comments.GetComment(0)->GetGroup(), 2);
  // The second pass added no comment, yet the count is 2: it tells what the file holds and not
  // what was added.
  EXPECT_EQ(Block().GetRangeCommentsLoaded(), 2);  // what the file holds

  // A whole file applied at offset 0 the same way; a missing member file answers 0.
  CSettingFile file;
  ASSERT_EQ(file.Load(path_.c_str(), u".vkt"), 1);
  ApplySettingNotesAndComments(doc_, file, 0);
  EXPECT_EQ(notes.CountAllNotes(), 3);
  // At offset 0 the comments start at -10 and 90, so they match none of those at 990 and 1090 and
  // both are added.
  EXPECT_EQ(comments.CountAllComments(), 4);
  EXPECT_EQ(doc_.ApplyMemberNotes((dir_.path() / "absent.nkt").u16string().c_str(), 0), 0);
  EXPECT_EQ(doc_.ApplyMemberComments((dir_.path() / "absent.nkt").u16string().c_str(), 0), 0);
  EXPECT_EQ(notes.CountAllNotes(), 3);

  // A member file that is no settings file is treated as absent, and what the block loaded stays.
  const std::filesystem::path junk = dir_.path() / "junk.nkt.vkt";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next line reads it.
  std::ofstream(junk) << "not a settings file";
  EXPECT_EQ(doc_.ApplyMemberComments((dir_.path() / "junk.nkt").u16string().c_str(), 0), 0);
  EXPECT_EQ(comments.CountAllComments(), 4);
  EXPECT_EQ(Block().GetRangeCommentsLoaded(), 2);
}

TEST(MarkNotes, AllNotesAreSavedRelativeToTheFirstData) {
  CGDataDoc doc;
  doc.GetMarkNoteManager().AddNote(0, Note(5), 0);
  doc.GetMarkNoteManager().AddNote(1, Note(5000), 0);
  CSettingFile file;
  // The last argument true takes all notes, whatever the range 10..20 says; its start is still
  // subtracted, so 5 becomes -5 and 5000 becomes 4990.
  FillSettingNotesAndComments(doc, file, 10, 20, true);
  ASSERT_EQ(file.MarkNotes().size(), 2u);
  EXPECT_EQ(file.MarkNotes()[0].DataNumber(), -5);
  EXPECT_EQ(file.MarkNotes()[1].DataNumber(), 4990);
  EXPECT_EQ(file.MarkNotes()[1].group, 1);
  EXPECT_TRUE(file.RangeComments().empty());
}

// The 688- and 144-byte entries the document stores are those that Python's struct module
// writes for the same fields, and Python's bytes (texts filling their fields without a
// terminator) read back cut to their fields.
TEST(MarkNotes, StoredEntriesMatchPythonStruct) {
  CGMarkNoteDataManager notes;
  SMarkNoteRecord r = Note(1234, u"Pump \u00e9");
  // expanded and side get different values here and the opposite ones in Python's unterminated
  // entry, so a swap of the two neighbouring fields cannot pass unseen.
  r.expanded = 0;
  r.side = 1;
  r.verticalPosition = 0.125;
  r.time = SPreciseTime{1700001234, 0.5};
  SetAnnotationText(r.comment, u"pressure high");
  notes.AddNote(17, r, 1);
  CGRangeCommentDataMgr comments;
  comments.AddRangeComment(199, Comment(1100, 1300, u"start-up", 0.75));
  // Data numbers are stored relative to 1000, the first of the range: 1234 becomes 234 and
  // 1100..1300 becomes 100..300, the numbers the Python program packs.
  const std::vector<SSettingMarkNote> noteEntries = SaveNoteEntries(notes, 1000, 1999, false);
  const std::vector<SSettingRangeComment> commentEntries = SaveCommentEntries(comments, 1000, 1999);
  ASSERT_EQ(noteEntries.size(), 1u);
  ASSERT_EQ(commentEntries.size(), 1u);
  std::array<uint8_t, kSettingMarkNoteSize> noteBytes{};
  EncodeSettingMarkNote(noteEntries[0], noteBytes);
  std::array<uint8_t, kSettingRangeCommentSize> commentBytes{};
  EncodeSettingRangeComment(commentEntries[0], commentBytes);

  // The "<" in the formats means little-endian without padding. A note is 48 bytes of numbers, 128
  // of title and 512 of comment, together 688; a range comment is 32 bytes of numbers and 112 of
  // text, together 144. Unused text units are zero on both sides. The accented letter is passed as
  // an escape, so the program text stays plain ASCII.
  const std::string program =
      "import struct\n"
      "def text(s, units):\n"
      "    raw = s.encode('utf-16-le')\n"
      "    return raw + bytes(units * 2 - len(raw))\n"
      "n = struct.pack('<Iiqiidqd', 0x03100100, 17, 234, 0, 1, 0.125, 1700001234, 0.5)\n"
      "n += text('Pump \\u00e9', 64) + text('pressure high', 256)\n"
      "c = struct.pack('<Iiqqd', 0x03100100, 199, 100, 300, 0.75) + text('start-up', 56)\n"
      "assert len(n) == 688 and len(c) == 144, (len(n), len(c))\n"
      "print(n.hex())\n"
      "print(c.hex())\n"
      "print(struct.pack('<Iiqiidqd', 0x03100100, 3, -2, 1, 0, 0.9, 5, 0.0).hex() + ('T' * "
      "64).encode('utf-16-le').hex()"
      " + ('C' * 256).encode('utf-16-le').hex())\n"
      "print((struct.pack('<Iiqqd', 0x03100100, 4, 7, 8, 0.1) + ('L' * 56).encode('utf-16-le')).hex())\n";
  test::TempDir dir;
  const test::CommandResult python = test::RunPython(dir.path().string(), program);
  ASSERT_EQ(python.status, 0) << python.output;
  std::vector<std::string> lines;
  // Only text that ends in a newline becomes a line, so the four prints give exactly four entries
  // and no empty last one.
  for (size_t at = 0, next; (next = python.output.find('\n', at)) != std::string::npos; at = next + 1)
    lines.push_back(python.output.substr(at, next - at));
  ASSERT_EQ(lines.size(), 4u) << python.output;
  EXPECT_EQ(test::ToHex(noteBytes), lines[0]);
  EXPECT_EQ(test::ToHex(commentBytes), lines[1]);

  // Python's unterminated texts taken in at a block start.
  const std::vector<uint8_t> fullNote = test::FromHex(lines[2]);
  const std::vector<uint8_t> fullComment = test::FromHex(lines[3]);
  ASSERT_EQ(fullNote.size(), kSettingMarkNoteSize);
  ASSERT_EQ(fullComment.size(), kSettingRangeCommentSize);
  CSettingFile file;
  file.SetMarkNotes(
      {DecodeSettingMarkNote(std::span<const uint8_t, kSettingMarkNoteSize>(fullNote.data(), kSettingMarkNoteSize))});
  file.SetRangeComments({DecodeSettingRangeComment(
      std::span<const uint8_t, kSettingRangeCommentSize>(fullComment.data(), kSettingRangeCommentSize))});
  CGDataDoc doc;
  // The block start 500 is added to the stored numbers: -2 becomes 498, and 7..8 becomes 507..508.
  ApplySettingNotesAndComments(doc, file, 500);
  const SMarkNoteRecord& back = doc.GetMarkNoteManager().GetNote(0)->Record();
  EXPECT_EQ(doc.GetMarkNoteManager().GetNote(0)->GetGroup(), 3);
  EXPECT_EQ(back.dataNumber, 498);
  EXPECT_EQ(back.expanded, 1);
  EXPECT_EQ(back.side, 0);
  EXPECT_EQ(back.verticalPosition, 0.9);
  // Python filled all 64 units, and the last one gives way to the terminator, leaving 63. The
  // comment keeps 255 of 256 in the same way, and the range comment's text 55 of 56.
  EXPECT_EQ(std::u16string(back.title), std::u16string(63, u'T'));
  EXPECT_EQ(std::u16string(back.comment), std::u16string(255, u'C'));
  const SRangeCommentRecord& line = doc.GetRangeCommentManager().GetComment(0)->Record();
  EXPECT_EQ(line.start, 507);
  EXPECT_EQ(line.end, 508);
  EXPECT_EQ(line.verticalPosition, 0.1);
  EXPECT_EQ(std::u16string(line.text), std::u16string(55, u'L'));

  // And our own entry back to the same record.
  const SMarkNoteRecord again = DecodeMarkNoteRecord(noteEntries[0].record);
  // Decoding alone adds no offset, so the number stays relative at 234 and is not the 1234 of the
  // note it came from.
  EXPECT_EQ(again.dataNumber, 234);
  EXPECT_EQ(again.time.seconds, 1700001234);
  EXPECT_EQ(again.time.fraction, 0.5);
  EXPECT_EQ(std::u16string(again.title), u"Pump \u00e9");
}

}  // namespace
}  // namespace ost
