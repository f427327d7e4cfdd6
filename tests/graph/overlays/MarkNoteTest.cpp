// Mark notes: shown exactly inside the visible range, auto-placing to the other side, dragging
// within the layer, balloon heights, wrapping that never splits a character, edits cut to their
// limits, and the clicks that open, close and switch sides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgMarkNote.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Times start from a base of 1000000 seconds, so T(-0.0001) is still an ordinary positive time
// just before T(0).
SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

// Fixture with an axis and a layer both 400 pixels wide, so a note at second s has its time line
// at x = s. The layer is 200 high, which puts the default verticalPosition of 0.5 at y = 100.
class MarkNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    CGSetBaseFontSize(14);
    CGFontSizeType::SetMode(0);
    // The balloon width, skin and callbacks belong to the class, not to a note, so they are reset
    // before and after each test to keep one test's settings out of the next.
    CGNgMarkNote::ResetClassSettingsForTest();
    axis_.SetVisibleRange(T(0), T(400));  // one pixel a second
    layer_.SetTimeAxis(&axis_);
  }
  void TearDown() override { CGNgMarkNote::ResetClassSettingsForTest(); }
  // Returns a pointer that stays valid while further notes are added: the vector may move its
  // unique_ptrs, but not the records they own.
  SMarkNoteRecord* Note(double seconds, int side = 1, double v = 0.5) {
    records_.push_back(std::make_unique<SMarkNoteRecord>());
    SMarkNoteRecord* r = records_.back().get();
    r->time = T(seconds);
    r->side = side;
    r->verticalPosition = v;
    return r;
  }
  CGNgMarkNote* Child(int i) { return CGCast<CGNgMarkNote>(layer_.GetChild(i)); }

  // Declared before the layer so that it is destroyed after it; the layer is given plain pointers
  // to these records.
  std::vector<std::unique_ptr<SMarkNoteRecord>> records_;
  CGNgTAxis axis_{nullptr, 0, 3, 0, 0, 400, 20, 0};
  CGNgMarkNoteManager layer_{nullptr, 0, 3, 0, 0, 400, 200};
};

TEST_F(MarkNotes, ShownExactlyAtTheVisibleEndsAndNotATenthOfAMillisecondOutside) {
  // The layer spans seconds 0 to 400 with both ends included; the last two notes miss it by 0.0001
  // s.
  SMarkNoteRecord* notes[] = {Note(0), Note(400), Note(-0.0001), Note(400.0001)};
  layer_.SetMarkNotes(4, notes, nullptr);
  ASSERT_EQ(layer_.GetNoteCount(), 4);
  layer_.LayoutAll();
  const uint32_t expected[] = {CG_STATE_ACTIVE, CG_STATE_ACTIVE, CG_STATE_VISIBLE, CG_STATE_VISIBLE};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Child(i)->GetState(), expected[i]) << i;
}

TEST_F(MarkNotes, AutoPlaceSwitchesToTheSideThatFitsAndKeepsItsSideWhenNeitherDoes) {
  SMarkNoteRecord* nearRight = Note(350, 1);
  SMarkNoteRecord* inside = Note(200, 1);
  int32_t flags[] = {1, 1};
  SMarkNoteRecord* notes[] = {nearRight, inside};
  layer_.SetMarkNotes(2, notes, flags);
  Child(0)->Layout();
  Child(1)->Layout();
  EXPECT_EQ(nearRight->side, 0);  // switched and stays
  // Rect() counts x from the note's time line. On the right the balloon would reach 350 + 20 + 100
  // = 470, past 400; on the left it starts at 350 - 120 = 230 and fits.
  EXPECT_EQ(Child(0)->Rect().left, -100 - 20);
  EXPECT_EQ(inside->side, 1);
  EXPECT_EQ(Child(0)->GetAutoPlace(), 0);  // cleared by the layout

  // On the right it would end at 200 + 20 + 390 = 610, on the left start at 200 - 20 - 390 = -210.
  CGNgMarkNote::SetBalloonWidth(390);  // fits on neither side of x = 200
  // A layout uses the flag up, so it has to be set again for another try.
  Child(1)->SetAutoPlace(1);
  Child(1)->Layout();
  EXPECT_EQ(inside->side, 1);
  EXPECT_EQ(Child(1)->Rect().left, 20);
}

TEST_F(MarkNotes, BalloonHeightsAndADragStoppingAtTheTop) {
  SMarkNoteRecord* r = Note(100);
  SMarkNoteRecord* notes[] = {r};
  layer_.SetMarkNotes(1, notes, nullptr);
  CGNgMarkNote* note = Child(0);
  note->Layout();
  // 14 * 2.8 = 39.2, cut to 39; the top is then 100 - 19 = 81.
  EXPECT_EQ(note->GetBalloonHeight(), static_cast<int>(14 * 2.8));  // an empty text counts as a line
  const int h = note->GetBalloonHeight();
  EXPECT_EQ(note->Rect().top, static_cast<int>(200 * 0.5) - h / 2);

  note->OnLButtonDown(0, {150, note->Rect().top + 20});  // inside the balloon, not on the close icon
  note->OnMouseMove(0, {150, -1000});
  // verticalPosition grows upward and marks the balloon's middle, so it stops half a balloon from
  // either end: 1 - 39 / 400 = 0.9025 here and 0.0975 at the bottom.
  EXPECT_DOUBLE_EQ(r->verticalPosition, 1 - static_cast<double>(h) / (2 * 200));
  note->OnMouseMove(0, {150, 5000});
  EXPECT_DOUBLE_EQ(r->verticalPosition, static_cast<double>(h) / (2 * 200));
  note->OnLButtonUp(0, {150, 5000});

  // A layer without height moves nothing (no division by it).
  layer_.SetSize(400, 0);
  const double before = r->verticalPosition;
  note->OnLButtonDown(0, {150, 0});
  note->OnMouseMove(0, {150, -50});
  EXPECT_EQ(r->verticalPosition, before);
  // A position that is not finite is laid out in the middle; the record keeps it.
  layer_.SetSize(400, 200);
  r->verticalPosition = std::nan("");
  note->Layout();
  EXPECT_EQ(note->Rect().top, 100 - h / 2);
  EXPECT_TRUE(std::isnan(r->verticalPosition));
}

TEST_F(MarkNotes, ClicksOpenCloseAndSwitchSidesAndCallTheCallback) {
  // Static, because a lambda passed as a plain function pointer cannot capture a local.
  static int changed = 0;
  changed = 0;
  CGNgMarkNote::SetSkin({0, 0, 10, 10, 0, 0, 12, 12}, {0, 0, 10, 10, 0, 0, 12, 12});
  CGNgMarkNote::SetCallbacks([](CGNgMarkNote*) { ++changed; }, nullptr);
  SMarkNoteRecord* r = Note(100);
  r->expanded = 0;
  SMarkNoteRecord* notes[] = {r};
  layer_.SetMarkNotes(1, notes, nullptr);
  CGNgMarkNote* note = Child(0);
  note->Layout();
  // The 12 x 12 icon reaches 6 to each side: x is relative to the time line, y is 100 - 6 to 100 +
  // 6 in the layer.
  EXPECT_EQ(note->Rect(), CGRect64(-6, 94, 6, 106));  // the icon centred on the time line
  note->OnLButtonDown(0, {100, 100});
  note->OnLButtonUp(0, {100, 100});
  EXPECT_EQ(r->expanded, 1);  // a press on the icon opens it
  EXPECT_EQ(changed, 1);
  // Opening replaces the icon's rectangle with the balloon's, so a layout must run before Rect()
  // is used to aim the next press.
  note->Layout();
  note->OnLButtonDown(0, {150, note->Rect().top + 30});
  note->OnLButtonUp(0, {90, note->Rect().top + 30});  // released left of the time line
  EXPECT_EQ(r->side, 0);
  EXPECT_EQ(changed, 2);
  note->Layout();
  const CGRect64 b = note->Rect();
  // Mouse points are in layer coordinates, so the note's x of 100 is added to the relative
  // b.right.
  note->OnLButtonDown(0, {100 + b.right - 12, b.top + 3});  // the close icon
  note->OnLButtonUp(0, {100 + b.right - 12, b.top + 3});
  EXPECT_EQ(r->expanded, 0);
}

TEST_F(MarkNotes, EditsAreCutToTheirLimits) {
  SMarkNoteRecord* r = Note(100);
  SMarkNoteRecord* notes[] = {r};
  layer_.SetMarkNotes(1, notes, nullptr);
  CGNgMarkNote* note = Child(0);
  test::RecordingDC dc(400, 200);
  // Must come before the two rectangles are read, since painting sets them.
  layer_.Paint(dc.dc());  // draws the balloon: its title and text rectangles
  const RECT title = note->GetTitleRect();
  const RECT text = note->GetTextRect();
  note->OnLButtonDblClk(0, {title.left + 2, title.top + 2});
  EXPECT_EQ(note->GetEditTarget(), 1);
  note->SetEditText(CString(std::u16string(80, u'T').c_str()));
  note->EndEdit(0);
  EXPECT_EQ(std::u16string(r->title), std::u16string(60, u'T'));
  EXPECT_EQ(note->GetEditTarget(), 0);
  note->OnLButtonDblClk(0, {text.left + 2, text.bottom - 2});
  EXPECT_EQ(note->GetEditTarget(), 2);
  note->SetEditText(CString(std::u16string(300, u'x').c_str()));
  // The comment is already in the record while the edit is still open; no EndEdit is needed first.
  EXPECT_EQ(std::u16string(r->comment), std::u16string(250, u'x'));
}

TEST(MarkNoteWrap, LinesEndAtTheFirstCharacterReachingTheWidthAndNeverInsideOne) {
  test::RecordingDC dc(10, 10);
  const std::u16string texts[] = {
      u"The quick brown fox jumps over the lazy dog again and again",
      u"日本語の文章は単語の区切りがなくても折り返されます日本語の文章",
      u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
      u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606\U0001F607",
      u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
  };
  // At width 1 the first character already reaches the limit, so each line holds just one, with
  // its surrogate pair or combining mark intact.
  for (int width : {1, 20, 45}) {
    for (const std::u16string& t : texts) {
      const std::vector<CString> lines = CGNgMarkNote::WrapText(dc.dc(), CString(t.c_str()), width);
      std::u16string joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string line(lines[i].c_str(), lines[i].GetLength());
        // Stops the test here, since back() on an empty string is undefined.
        ASSERT_FALSE(line.empty());
        const char16_t last = line.back();
        EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "a pair cut";
        // The last line is exempt: it ends with the text and may be narrower than the width.
        if (i + 1 < lines.size()) {
          const char16_t next = lines[i + 1].c_str()[0];
          EXPECT_FALSE(next >= 0xDC00 && next <= 0xDFFF);
          EXPECT_NE(next, u'\u0301') << "a mark parted from its letter";
          EXPECT_GE(dc.dc()->GetTextExtent(lines[i]).cx, width);
        }
        joined += line;
      }
      // Joining the lines gives the text back unchanged, so wrapping drops no spaces and adds
      // nothing.
      EXPECT_EQ(joined, t);
    }
  }
  EXPECT_TRUE(CGNgMarkNote::WrapText(dc.dc(), CString(), 50).empty());
  // The CR LF pair counts as one break; two breaks would give a third, empty line.
  EXPECT_EQ(CGNgMarkNote::WrapText(dc.dc(), CString(u"a\r\nb"), 500).size(), 2u);
}

}  // namespace
}  // namespace ost
