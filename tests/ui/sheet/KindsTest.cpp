// The plain column kinds: labels, texts and push buttons; toggles, groups, radio boxes and
// radio buttons; their looks in a reviewed golden image and their presses on a hosted sheet.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/framework/FrameworkText.h"
#include "ui/sheet/Labels.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using test::SheetScreen;

// Exercises the plain column kinds in two ways: values are set and read back directly, and cells
// are pressed, dragged off and released on a hosted sheet while an event record listens. Byte
// limits are compared with prefixes worked out by a Python script that the test writes and runs.
// Most of the mouse tests share one fixture, whose constructor gives its six rows known values and
// states that the expected results depend on. The code page is a global setting, so the test that
// changes it puts it back.
TEST(TextColumn, CommittedTextIsCutToTheLimitInCharacters) {
  CGSTexts* texts = nullptr;
  SheetScreen s({.rows = 3, .columns = [&](CGSheetScreen* screen) {
                   texts = new CGSTexts(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Text", 4);
                 }});
  struct Case {
    const char16_t* text;
    const char16_t* stored;
  };
  for (const Case& c : {Case{u"ABCDEFG", u"ABCD"}, Case{u"AB", u"AB"}, Case{u"", u""}}) {
    texts->SetRowValueText(1, CString(c.text));
    CString out;
    texts->GetRowValueText(1, &out);
    EXPECT_EQ(out, CString(c.stored));
  }
  // Nothing is compared after these two calls: rows 3 and -1 do not exist, and the test passes if
  // the calls do nothing harmful.
  texts->SetRowValueText(3, u"x");  // outside the rows
  texts->SetRowValueText(-1, u"x");
}

// The longest beginning of the text whose CP932 form fits each byte limit, by Python's codecs.
std::vector<std::string> Cp932Prefixes(const std::string& utf8, int limits) {
  test::TempFolder dir("sheet_cp932");
  const std::string script = dir.path() + "/prefix.py";
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the script before Python is started on it.
  std::ofstream(script) << "t = "
                        << "bytes([" <<
      [&] {
        std::string list;
        // The text goes into the script as a list of byte values, so the file stays plain ASCII;
        // "A" becomes "65,". The unsigned type keeps bytes above 127 from being printed as
        // negative numbers.
        for (unsigned char ch : utf8) list += std::to_string(ch) + ",";
        return list;
      }() << "]).decode('utf-8')\n"
                        << "for n in range(1, " << limits + 1 << "):\n"
                        << "    k = 0\n"
                        << "    while k < len(t) and len(t[:k + 1].encode('cp932')) <= n: k += 1\n"
                        << "    print('x' + t[:k].encode('utf-8').hex())\n";
  // Each output line starts with an x because reading words with >> skips empty lines. For a limit
  // of 1 byte the first character does not fit, the line is a bare "x", and the prefix is stored
  // as empty.
  std::istringstream out(test::RunCommand("/usr/bin/python3 " + script));
  // Padded to the full count below, so that a failed or short script run shows up as a wrong text
  // and not as an index past the end.
  std::vector<std::string> prefixes;
  std::string hex;
  while (out >> hex) prefixes.push_back(hex.substr(1));
  while (static_cast<int>(prefixes.size()) < limits) prefixes.push_back("");
  return prefixes;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  // The unsigned type matters: a negative char shifted right would index before the digit table.
  // The byte 0xE6 gives "e6", in lower case like Python's hex().
  for (unsigned char ch : bytes) {
    hex += digits[ch >> 4];
    hex += digits[ch & 15];
  }
  return hex;
}

TEST(TextColumn, ByteLimitNeverSplitsADoubleByteCharacter) {
  // The code page decides how many bytes a character takes, so the previous one is kept and
  // restored at the end. The checks in between do not stop the test, so that line is reached.
  const uint32_t previous = CGGetCodePage();
  CGSetCodePage(932);
  // The literal is split because a \x escape takes every hex digit that follows: the A and the B
  // would otherwise be read as part of the byte before them.
  const std::string original =
      "\xE6\x97\xA5\xE6\x9C\xAC"
      "A"
      "\xE8\xAA\x9E\xEF\xBD\xB1"
      "BC";  // 日本A語ｱBC
  // Ten bytes hold the whole text: 2 + 2 + 1 + 2 + 1 + 1 + 1. A limit of 3 keeps just the first
  // character, as the second would need bytes 3 and 4.
  const int limits = 10;
  const std::vector<std::string> expected = Cp932Prefixes(original, limits);
  CGSTexts* texts = nullptr;
  SheetScreen s({.rows = 1, .columns = [&](CGSheetScreen* screen) {
                   texts = new CGSTexts(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Text", 0);
                 }});
  texts->SetLengthInCharacters(0);
  for (int n = 1; n <= limits; ++n) {
    // A local object, so each column is gone before the next one is made and before the sheet
    // screen that is its parent.
    CGSTexts limited(s.sheetScreen, 0, CG_STATE_ACTIVE, 1, 10, 1, 12, u"", n);
    // Switches the limit from characters to bytes, and has to come before the text is stored.
    limited.SetLengthInCharacters(0);
    limited.SetRowValueText(0, CString(Utf8ToUtf16(original)));
    CString out;
    limited.GetRowValueText(0, &out);
    // The script's first line is for a limit of 1, hence n - 1.
    EXPECT_EQ(Hex(Utf16ToUtf8(out.view())), expected[n - 1]) << n << " bytes";
  }
  CGSetCodePage(previous);
}

// A sheet with one of each plain kind; rows 0-5, row 2 selected, row 3 disabled, row 4 hidden.
struct KindSheet {
  CGSLabels* labels = nullptr;
  CGSTexts* texts = nullptr;
  CGSPushButtons* buttons = nullptr;
  CGSToggleButtons* toggles = nullptr;
  CGSRadioBoxs* box = nullptr;
  CGSRadioButtons* options[3] = {};
  CGSRadioButtons* radio = nullptr;
  // Comes after the pointers, as the callback fills them during construction.
  SheetScreen s{{.client = {560, 160},
                 .sheetRect = {0, 0, 560, 160},
                 .rows = 6,
                 .headerHeight = 40,
                 .lineWidth = 30,
                 .columns = [this](CGSheetScreen* screen) {
                   labels = new CGSLabels(screen, 0, CG_STATE_ACTIVE, 1, 70, 1, 12, u"Label");
                   texts = new CGSTexts(screen, 0, CG_STATE_ACTIVE, 1, 70, 1, 12, u"Text", 10);
                   buttons = new CGSPushButtons(screen, 0, CG_STATE_ACTIVE, 1, 70, 1, 1, CG_ALIGN_CENTER, 12, 0u);
                   buttons->SetText(CString(u"Push"));
                   toggles = new CGSToggleButtons(screen, 0, CG_STATE_ACTIVE, 1, 40, 1, 12, u"On");
                   box = new CGSRadioBoxs(screen, 0, CG_STATE_ACTIVE, 1, 0, 1, 12, u"Choice");
                   // The options are children of the box and not of the sheet screen; their order
                   // of creation is the option number the box stores.
                   for (auto& option : options)
                     option = new CGSRadioButtons(box, 0, CG_STATE_ACTIVE, 0, 40, 1, 12, u"o");
                   radio = new CGSRadioButtons(screen, 0, CG_STATE_ACTIVE, 1, 90, 0, 12, u"Single");
                 }}};
  test::EventRecord events;
  KindSheet() {
    for (int64_t row = 0; row < 6; ++row) {
      const CString text(Utf8ToUtf16("row " + std::to_string(row)));
      labels->SetRowText(row, text);
      texts->SetRowValueText(row, text);
      buttons->SetRowText(row, u"Go");
      // Odd rows are on. The toggle test counts on row 0 being off and rows 1 and 3 being on.
      toggles->SetRowInt(row, row % 2);
      box->SetRowInt(row, static_cast<int>(row % 3));
      radio->SetRowInt(row, row % 2);
    }
    // The element type is spelled out because the pointers have different types and share just the
    // base class.
    for (CGSheetArray* column : std::initializer_list<CGSheetArray*>{labels, texts, buttons, toggles, box, radio}) {
      column->SetRowState(3, CG_STATE_VISIBLE);
      column->SetRowState(4, 0);
    }
    s.sheet->SetSelection(2, 2);
    s.Refresh();
  }
};

TEST(Kinds, LooksNormalSelectedDisabledAndPressed) {
  KindSheet k;
  // Held down during the image, so that row 1 shows the pressed look beside the selected, disabled
  // and hidden rows under it.
  k.s.screen.Press(k.s.CellPoint(k.buttons, 1));
  test::ExpectSheetGolden(k.s.screen, "kinds");
  k.s.screen.Release(k.s.CellPoint(k.buttons, 1));
}

TEST(Kinds, PushButtonFiresOnlyWhenReleasedOnItsRow) {
  KindSheet k;
  k.events.Watch(k.buttons, "button", {CG_EVENT_CLICKED});
  const POINT cell = k.s.CellPoint(k.buttons, 1);
  // The next row of the same column already counts as off the button.
  const POINT off = k.s.CellPoint(k.buttons, 2);
  k.s.screen.Press(cell);
  k.s.screen.Move(off);
  EXPECT_FALSE(CGSheetArray::PressArmed());
  k.s.screen.Release(off);
  EXPECT_TRUE(k.events.events.empty());
  k.s.screen.Advance(1000);
  k.s.screen.Press(cell);
  k.s.screen.Move(off);
  k.s.screen.Move(cell);
  EXPECT_TRUE(CGSheetArray::PressArmed());
  k.s.screen.Release(cell);
  EXPECT_EQ(k.events.events, std::vector<std::string>{"button 2"});
  // The press also made its row the current one.
  EXPECT_EQ(k.s.sheet->GetCurrentRow(), 1);
  k.events.Clear();
  k.s.screen.Advance(1000);
  k.s.screen.Click(k.s.CellPoint(k.buttons, 3));  // disabled
  EXPECT_TRUE(k.events.events.empty());
}

TEST(Kinds, TogglePressFlipsAndDraggingOffUndoes) {
  KindSheet k;
  k.events.Watch(k.toggles, "toggle", {CG_EVENT_VALUE_CHANGED});
  // Row 0 goes from 0 to 1 with one event. Row 1 starts at 1, is pressed and dragged to row 2, and
  // ends at 1 with no event. Row 3 is disabled and ignores the click.
  struct Case {
    int64_t row;
    bool dragOff;
    int value;
    size_t events;
  };
  // Row 0 starts off, row 1 on, row 3 is disabled (and starts on).
  for (const Case& c : {Case{0, false, 1, 1}, Case{1, true, 1, 0}, Case{3, false, 1, 0}}) {
    k.events.Clear();
    k.s.screen.Advance(1000);
    const POINT cell = k.s.CellPoint(k.toggles, c.row);
    k.s.screen.Press(cell);
    if (c.dragOff) k.s.screen.Move(k.s.CellPoint(k.toggles, c.row + 1));
    k.s.screen.Release(c.dragOff ? k.s.CellPoint(k.toggles, c.row + 1) : cell);
    // Preset to a value no toggle holds, so a read that wrote nothing would fail the check.
    int value = -1;
    k.toggles->GetRowInt(c.row, &value);
    EXPECT_EQ(value, c.value) << c.row;
    EXPECT_EQ(k.events.events.size(), c.events) << c.row;
  }
}

TEST(Kinds, RadioBoxKeepsOneOptionPerRow) {
  KindSheet k;
  struct Case {
    int option;
    int values[3];
  };
  // The box stores one option number per row and the buttons report 1 or 0 from it. A number
  // outside 0 to 2, such as 5 or -1, leaves no button on.
  for (const Case& c : {Case{2, {0, 0, 1}}, Case{5, {0, 0, 0}}, Case{0, {1, 0, 0}}, Case{-1, {0, 0, 0}}}) {
    k.box->SetRowInt(1, c.option);
    for (int i = 0; i < 3; ++i) {
      int value = -1;
      k.options[i]->GetRowInt(1, &value);
      EXPECT_EQ(value, c.values[i]) << c.option << " option " << i;
    }
  }
  k.events.Watch(k.box, "box", {CG_EVENT_VALUE_CHANGED});
  // The watch is already running, so the empty record below also shows that setting a value from
  // code raises no event.
  k.box->SetRowInt(0, 1);
  k.s.screen.Click(k.s.CellPoint(k.options[1], 0));  // already chosen: no event
  EXPECT_TRUE(k.events.events.empty());
  k.s.screen.Advance(1000);
  k.s.screen.Click(k.s.CellPoint(k.options[2], 0));
  // The click lands on an option, but the event comes from the box, which owns the value.
  EXPECT_EQ(k.events.events, std::vector<std::string>{"box 1"});
  int option = -1;
  k.box->GetRowInt(0, &option);
  EXPECT_EQ(option, 2);
}

TEST(Kinds, GroupRowStatesGateTheirChildrenAndTitlesShareTheDepth) {
  KindSheet k;
  k.box->SetRowState(1, CG_STATE_VISIBLE);
  // The option's own state for this row was never lowered: what it reports is limited by the state
  // of its group's row.
  EXPECT_EQ(k.options[0]->GetRowState(1), CG_STATE_VISIBLE);
  EXPECT_EQ(k.options[0]->GetRowState(0), CG_STATE_ACTIVE);
  EXPECT_EQ(k.box->GetTitleDepth(), 2);
  // A group without framed levels anywhere still has one title level.
  CGSGroup flat(k.s.sheetScreen, 0, CG_STATE_ACTIVE, 0, 0, 0, 12, u"Flat", 1);
  new CGSToggleButtons(&flat, 0, CG_STATE_ACTIVE, 0, 30, 0, 12, u"t");
  EXPECT_EQ(flat.GetTitleDepth(), 0);
  // Draws straight onto the back buffer. No pixel is read; the point is that a depth of 0 gets
  // through the drawing.
  CDC* dc = CGGetBackDC(k.s.root);
  flat.DrawTitle(dc, 0, 40);  // divides by at least 1
}

TEST(Kinds, GrowingPastTheCapacityClearsTheLabels) {
  KindSheet k;
  // Four rows fit in the space made for six, so the texts stay. Going to 20 does not fit, and the
  // labels come back empty.
  k.s.sheet->SetRowCount(4);
  CString text;
  k.labels->GetRowText(1, &text);
  EXPECT_EQ(text, CString(u"row 1"));
  k.s.sheet->SetRowCount(20);
  k.labels->GetRowText(1, &text);
  EXPECT_EQ(text, CString());
  k.s.sheet->InsertRows(0, 1);
  int value = -1;
  // The inserted row starts with option 0. The count of 21 below, 20 + 1, shows that the change
  // also reaches columns nested in a group.
  k.box->GetRowInt(0, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(k.options[2]->GetRowCount(), 21);
}

}  // namespace
}  // namespace ost
