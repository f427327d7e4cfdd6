// In-place editing on a hosted root: the commit sequence and its reasons, moving on with Tab, a
// click elsewhere, two open controls, the drop-down list with a value map, the paste of the text
// edit, the password edit, the calendar's years, and the scripted controls.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/framework/ScreenElements.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::Box;
using test::EventLog;
using test::LoggingRoot;
using test::TestScreen;

std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

// An entry field: its text, the framework's events and the end of its editing go to the log; a
// Tab moves the editing on to the next field.
class Entry : public Box, public ICalendarDate {
 public:
  Entry(CGCore* parent, std::string name, int x, int y, const CString& text, EventLog* log, uint32_t state = 3)
      : Box(parent, name, state, x, y, 80, 20, RGB(255, 255, 255), log), text_(text) {
    for (int code : {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED, CG_EVENT_EDIT_ENDED}) {
      Tag tag{this};
      AddEventHandler(code, &Entry::Logged, sizeof tag, &tag);
    }
  }
  bool IsFocusable() const override { return CGHasState(this, CG_STATE_ACTIVE); }
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return FirstFocusable(); }
  void GetEditText(CString* out) const override { *out = text_; }
  void SetEditText(const CString& text) override {
    text_ = text;
    Log("set " + Narrow(text));
  }
  void SetSelectedIndex(int index) override { Log("select " + std::to_string(index)); }
  void EndEdit(int how) override {
    Log("end " + std::to_string(how));
    CGPrimitive::EndEdit(how);
    if (how == CG_COMMIT_TAB || how == CG_COMMIT_SHIFT_TAB) {
      CGPrimitive* next = how == CG_COMMIT_TAB ? NextFocusable() : PreviousFocusable();
      if (next) {
        next->OnFocusFrom(this);
        next->BeginEdit();
      }
    }
  }
  ICalendarDate* AsCalendarDate() override { return calendar ? this : nullptr; }
  void SetDate(int year, int month, int day) override {
    if (refuseDates) throw CGException(E_FAIL);
    Log("date " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
  }
  const CString& Text() const { return text_; }
  bool calendar = false;
  bool refuseDates = false;

 private:
  struct Tag {
    Entry* entry;
  };
  static void Logged(CGPrimitive*, int code, void* data) {
    static_cast<Tag*>(data)->entry->Log("event " + std::to_string(code));
  }
  CString text_;
};

class EntryScreen : public LoggingRoot {
 public:
  EntryScreen(CGCore* parent, EventLog* log) : LoggingRoot(parent), log_(log) {}
  void Build() override {
    a = new Entry(this, "A", 20, 20, u"alpha", log_);
    b = new Entry(this, "B", 20, 50, u"beta", log_);
    c = new Entry(this, "C", 20, 80, u"gamma", log_);
    box = new Box(this, "X", 3, 200, 20, 60, 60, RGB(90, 90, 90), log_);
  }
  Entry* a = nullptr;
  Entry* b = nullptr;
  Entry* c = nullptr;
  Box* box = nullptr;

 private:
  EventLog* log_;
};

// Two controls open at once: the text edit over A and a drop-down list of two items over B.
void OpenEditOnAAndComboOnB(EntryScreen* root) {
  root->a->BeginEdit();
  const CString items[] = {u"one", u"two"};
  root->OpenCombo(root->b, RECT{20, 50, 100, 70}, 40, nullptr, 2, items, 2, nullptr, 0, 0);
}

std::u16string EditText(HWND edit) { return GetWindowTextString(edit).str(); }

std::pair<uint32_t, uint32_t> Selection(HWND edit) {
  uint32_t start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

TEST(InPlace, ACommitFiresSevenSetsTheTextFiresOneAndTheHostsMessageEndsTheEditing) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  log.clear();
  root->a->BeginEdit();
  screen.Pump();
  CTextEdit* edit = root->GetTextEdit();
  ASSERT_TRUE(edit->IsOpen());
  EXPECT_EQ(edit->GetOwner(), root->a);
  EXPECT_EQ(EditText(edit->GetWindow()), u"alpha");
  EXPECT_EQ(Selection(edit->GetWindow()), (std::pair<uint32_t, uint32_t>{0, 5}));
  EXPECT_EQ(GetFocus(), edit->GetWindow());
  RECT r{};
  GetWindowRect(edit->GetWindow(), &r);
  EXPECT_EQ(r, (RECT{60, 50, 140, 70}));  // over the entry (host at 40, 30)

  screen.Type(u"42");  // replaces the selected text
  edit->Commit(CG_COMMIT_ENTER);
  // The end waits for the host's message, which the commit posted.
  EXPECT_EQ(log, (EventLog{"A event 7", "A set 42", "A event 1"}));
  EXPECT_FALSE(IsWindowVisible(edit->GetWindow()));
  EXPECT_TRUE(edit->IsOpen());
  MSG posted;
  ASSERT_TRUE(PeekMessage(&posted, screen.HostWindow(), CG_WM_END_IN_PLACE, CG_WM_END_IN_PLACE, PM_NOREMOVE));
  EXPECT_EQ(posted.lParam, CG_COMMIT_ENTER);
  screen.Pump();
  EXPECT_EQ(log, (EventLog{"A event 7", "A set 42", "A event 1", "A end 1", "A event 11"}));
  EXPECT_FALSE(edit->IsOpen());
  EXPECT_EQ(GetFocus(), screen.HostWindow());  // the keys reach the screen again

  // The keys give their reasons.
  struct Case {
    std::initializer_list<int> keys;
    int reason;
  } cases[] = {{{VK_RETURN}, 1}, {{VK_SHIFT, VK_RETURN}, 2}};
  for (const Case& c : cases) {
    root->b->BeginEdit();
    screen.Pump();
    log.clear();
    screen.Keys(c.keys);
    EXPECT_EQ(log,
              (EventLog{"B event 7", "B set beta", "B event 1", "B end " + std::to_string(c.reason), "B event 11"}));
  }
}

TEST(InPlace, OpenControlsFollowTheirOwnersToANewLayout) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  OpenEditOnAAndComboOnB(root);
  root->a->MoveTo(100, 120);
  root->b->MoveTo(100, 150);
  screen.Resize(360, 220);  // a new buffer and a new layout
  RECT r{};
  GetWindowRect(root->GetTextEdit()->GetWindow(), &r);
  EXPECT_EQ(r, (RECT{140, 150, 220, 170}));
  GetWindowRect(root->GetCombo()->GetWindow(), &r);
  EXPECT_EQ(r.left, 139);
  EXPECT_EQ(r.top, 179);
}

TEST(InPlace, TabInTheLastEntryStartsEditingTheFirstAndShiftTabGoesBack) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  root->c->BeginEdit();
  screen.Pump();
  screen.Key(VK_TAB);
  CTextEdit* edit = root->GetTextEdit();
  EXPECT_EQ(edit->GetOwner(), root->a);  // wrapped around the screen
  EXPECT_EQ(EditText(edit->GetWindow()), u"alpha");
  EXPECT_TRUE(IsWindowVisible(edit->GetWindow()));
  screen.Keys({VK_SHIFT, VK_TAB});
  EXPECT_EQ(edit->GetOwner(), root->c);
}

TEST(InPlace, AClickElsewhereCommitsWithFiveBeforeTheClickReachesTheElements) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  root->a->BeginEdit();
  screen.Pump();
  screen.Type(u"x");
  screen.Move({210, 30});
  log.clear();
  screen.Click({210, 30});
  EXPECT_EQ(log,
            (EventLog{"A event 7", "A set x", "A event 1", "X down 210,30", "A end 5", "A event 11", "X up 210,30"}));
}

TEST(InPlace, TwoOpenControlsNeedTwoEndMessages) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  OpenEditOnAAndComboOnB(root);
  log.clear();
  root->CommitInPlaceControls();
  EXPECT_EQ(log, (EventLog{"A event 7", "A set alpha", "A event 1"}));  // the combo's selection did not change
  log.clear();
  root->EndInPlaceEditing(0, CG_COMMIT_OTHER);
  EXPECT_EQ(log, (EventLog{"A end 5", "A event 11"}));
  EXPECT_TRUE(root->GetCombo()->IsOpen());
  log.clear();
  root->EndInPlaceEditing(0, CG_COMMIT_OTHER);
  EXPECT_EQ(log, (EventLog{"B end 5", "B event 11"}));
  log.clear();
  screen.Pump();  // the two posted messages find nothing open
  EXPECT_TRUE(log.empty());
}

TEST(InPlace, TheComboListsTheMappedTextsAndHandsBackMappedValues) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  const CString texts[] = {u"a", u"b", u"c", u"d"};
  struct Case {
    std::vector<int> map;
    int value;
    std::vector<std::u16string> listed;
    int selected;
    int keyUp;  // the value the owner gets after one Up
  } cases[] = {
      {{3, 1}, 1, {u"d", u"b"}, 1, 3},
      // A map entry past the texts is left out; the positions keep their own values.
      {{3, 9, 1}, 1, {u"d", u"b"}, 1, 3},
      {{}, 2, {u"a", u"b", u"c", u"d"}, 2, 1},
  };
  for (const Case& c : cases) {
    const int count = c.map.empty() ? 4 : static_cast<int>(c.map.size());
    root->OpenCombo(root->b, RECT{20, 50, 100, 70}, 60, nullptr, count, texts, 4,
                    c.map.empty() ? nullptr : c.map.data(), c.value, 0);
    HWND combo = root->GetCombo()->GetWindow();
    std::vector<std::u16string> listed;
    for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
      std::u16string t(static_cast<size_t>(SendMessage(combo, CB_GETLBTEXTLEN, i, 0)), u'\0');
      SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(t.data()));
      listed.push_back(t);
    }
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), c.selected);
    log.clear();
    screen.Key(VK_UP);  // the choice reaches the owner at once
    EXPECT_EQ(log, (EventLog{"B event 7", "B select " + std::to_string(c.keyUp), "B event 1"}));
    log.clear();
    screen.Key(VK_RETURN);  // nothing changed since: only the end
    EXPECT_EQ(log, (EventLog{"B end 1", "B event 11"}));
  }
}

TEST(InPlace, TheDroppedListIsAsWideAsItsWidestTextAndAClickChooses) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  const CString texts[] = {u"x", u"a rather long entry of the list", u"z"};
  root->OpenCombo(root->b, RECT{20, 50, 60, 70}, 60, CGGetFont(14, 0, 0), 3, texts, 3, nullptr, 0, 1);
  CCombo* combo = root->GetCombo();
  ASSERT_TRUE(combo->IsDroppedDown());
  const int dropped = static_cast<int>(SendMessage(combo->GetWindow(), CB_GETDROPPEDWIDTH, 0, 0));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(CGFont::GetFont(CGGetFont(14, 0, 0)));
  EXPECT_EQ(dropped, dc.GetTextExtent(texts[1]).cx + 2);
  // The list lies under the field; its third item is chosen by a click.
  RECT field{};
  GetWindowRect(combo->GetWindow(), &field);
  EXPECT_EQ(RectHeight(field), 22);  // the element's height with a border around it
  const int itemHeight = static_cast<int>(SendMessage(combo->GetWindow(), CB_GETITEMHEIGHT, 0, 0));
  log.clear();
  screen.Desktop().MouseDown({field.left + 10, field.bottom + 1 + 2 * itemHeight + 2});
  screen.Desktop().MouseUp({field.left + 10, field.bottom + 1 + 2 * itemHeight + 2});
  screen.Pump();
  EXPECT_FALSE(combo->IsDroppedDown());
  EXPECT_EQ(log, (EventLog{"B event 7", "B select 2", "B event 1"}));
}

TEST(InPlace, PasteKeepsTheClipboardTextUpToItsLineBreakAndDropsTheRest) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  struct Case {
    const char16_t* clipboard;
    const char16_t* result;
    bool withKeys;
  } cases[] = {{u"abc\r\ndef", u"12abc", false}, {u"xyz", u"12xyz5", true}, {u"", u"125", false}};
  for (const Case& c : cases) {
    root->OpenTextEdit(root->a, RECT{20, 20, 100, 40}, nullptr, u"12345", 0, 0);
    HWND edit = root->GetTextEdit()->GetWindow();
    SendMessage(edit, EM_SETSEL, 2, 4);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(c.clipboard);
    CloseClipboard();
    if (c.withKeys) {
      screen.Desktop().PressKeys({VK_CONTROL, 'V'});
    } else {
      root->Paste();
    }
    screen.Pump();
    EXPECT_EQ(EditText(edit), std::u16string(c.result)) << Narrow(c.clipboard);
    // The caret follows the pasted part.
    const uint32_t caret = std::char_traits<char16_t>::length(c.clipboard) == 0 ? 2 : 5;
    EXPECT_EQ(Selection(edit), (std::pair<uint32_t, uint32_t>{caret, caret}));
    root->CommitInPlaceControls();
    screen.Pump();
  }
  // The host hears EN_CHANGE of the box, also when the clipboard cannot be opened.
  root->OpenTextEdit(root->a, RECT{20, 20, 100, 40}, nullptr, u"12345", 0, 0);
  screen.Clipboard().FailNext(MemoryClipboard::Step::Open);
  root->Paste();
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, screen.HostWindow(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, MAKEWPARAM(CG_ID_TEXT_EDIT, EN_CHANGE));
  EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(screen.HostWindow()));
  EXPECT_EQ(EditText(root->GetTextEdit()->GetWindow()), u"12345");
}

TEST(InPlace, APasswordIsMaskedNeverCopiedAndGoneFromTheBoxAfterTheCommit) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  auto* secret = new Entry(root, "S", 20, 110, u"", &log, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT);
  secret->BeginEdit();
  screen.Pump();
  CPasswdEdit* edit = root->GetPasswordEdit();
  ASSERT_TRUE(edit->IsOpen());
  EXPECT_FALSE(root->GetTextEdit()->IsOpen());
  screen.Type(u"s3cret");
  EXPECT_EQ(SendMessage(edit->GetWindow(), EM_GETPASSWORDCHAR, 0, 0), u'*');
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText(u"before");
  CloseClipboard();
  SendMessage(edit->GetWindow(), EM_SETSEL, 0, -1);
  SendMessage(edit->GetWindow(), WM_COPY, 0, 0);
  screen.Keys({VK_CONTROL, 'X'});
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardText(), std::u16string(u"before"));
  CloseClipboard();
  EXPECT_EQ(EditText(edit->GetWindow()), u"s3cret");
  screen.Key(VK_RETURN);
  EXPECT_EQ(secret->Text(), CString(u"s3cret"));
  EXPECT_EQ(EditText(edit->GetWindow()), u"");
}

TEST(InPlace, TheCalendarPassesOnlyDaysAfter1970AndBefore3000) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  root->b->calendar = true;
  auto day = [](int y, int m, int d) {
    SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(y), t.wMonth = static_cast<uint16_t>(m), t.wDay = static_cast<uint16_t>(d);
    return t;
  };
  struct Case {
    SYSTEMTIME from;
    int key;
    std::string date;  // empty: the owner is not changed
  } cases[] = {
      {day(1971, 1, 2), VK_LEFT, "B date 1971-1-1"},
      {day(1971, 1, 1), VK_LEFT, ""},     // 31 December 1970
      {day(2999, 12, 31), VK_RIGHT, ""},  // 1 January 3000
      {day(2999, 12, 30), VK_RIGHT, "B date 2999-12-31"},
      {day(2024, 2, 28), VK_RIGHT, "B date 2024-2-29"},
  };
  for (const Case& c : cases) {
    root->OpenCalendar(root->b, POINT{20, 70}, &c.from);
    screen.Pump();
    log.clear();
    screen.Key(c.key);
    if (c.date.empty()) {
      EXPECT_TRUE(log.empty()) << c.from.wYear;
    } else {
      EXPECT_EQ(log, (EventLog{"B event 7", c.date, "B event 1"}));
    }
    root->CommitInPlaceControls();
    screen.Pump();
  }
  // A refused date fires no event 1.
  root->b->refuseDates = true;
  const SYSTEMTIME may = day(2020, 5, 5);
  root->OpenCalendar(root->b, POINT{20, 70}, &may);
  screen.Pump();
  log.clear();
  screen.Key(VK_RIGHT);
  EXPECT_EQ(log, (EventLog{"B event 7"}));
  // Enter picks the day: the calendar hides and the editing ends with reason 5.
  log.clear();
  screen.Key(VK_RETURN);
  EXPECT_EQ(log, (EventLog{"B end 5", "B event 11"}));
  EXPECT_FALSE(IsWindowVisible(root->GetCalendar()->GetWindow()));
}

TEST(InPlace, AWrappingEditIsMadeAnewAndBreaksItsLines) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  const CString text(u"a long comment that does not fit on one line of the box");
  root->OpenTextEdit(root->a, RECT{20, 20, 120, 100}, nullptr, text, 0, 0);
  HWND single = root->GetTextEdit()->GetWindow();
  EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);
  root->CommitInPlaceControls();
  screen.Pump();
  root->OpenTextEdit(root->a, RECT{20, 20, 120, 100}, nullptr, text, 0, 1);
  HWND wrapping = root->GetTextEdit()->GetWindow();
  EXPECT_NE(wrapping, single);
  EXPECT_FALSE(IsWindow(single));
  EXPECT_EQ(GetWindowLongPtr(wrapping, GWL_STYLE) & (ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER),
            static_cast<intptr_t>(ES_MULTILINE | WS_BORDER));
  EXPECT_EQ(GetDlgCtrlID(wrapping), CG_ID_TEXT_EDIT);
  EXPECT_GT(SendMessage(wrapping, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(EditText(wrapping), text.str());
}

TEST(InPlace, TheEditBoxEditsWithTheKeysAndShowsTheUncommittedText) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<EntryScreen>(&log);
  struct Step {
    std::vector<int> keys;  // one combination, or nothing
    std::u16string typed;
  };
  struct Case {
    const char16_t* start;
    std::vector<Step> steps;
    const char16_t* text;
    std::pair<uint32_t, uint32_t> selection;
  } cases[] = {
      {u"hello", {{{}, u"x"}}, u"x", {1, 1}},
      {u"hello", {{{VK_END}, u""}, {{VK_BACK}, u""}, {{VK_BACK}, u""}}, u"hel", {3, 3}},
      {u"hello",
       {{{VK_HOME}, u""}, {{VK_SHIFT, VK_RIGHT}, u""}, {{VK_SHIFT, VK_RIGHT}, u""}, {{}, u"J"}},
       u"Jllo",
       {1, 1}},
      {u"one two", {{{VK_END}, u""}, {{VK_CONTROL, VK_LEFT}, u""}}, u"one two", {4, 4}},
      {u"abc", {{{VK_HOME}, u""}, {{VK_DELETE}, u""}}, u"bc", {0, 0}},
      {u"abc", {{{VK_CONTROL, 'X'}, u""}, {{}, u"z"}, {{VK_CONTROL, 'V'}, u""}}, u"zabc", {4, 4}},
      // A surrogate pair moves and goes as one character.
      {u"a\U0001F600b", {{{VK_END}, u""}, {{VK_LEFT}, u""}, {{VK_BACK}, u""}}, u"ab", {1, 1}},
  };
  for (const Case& c : cases) {
    root->OpenTextEdit(root->a, RECT{20, 20, 180, 40}, nullptr, c.start, 0, 0);
    screen.Pump();
    for (const Step& s : c.steps) {
      if (s.keys.size() == 1) screen.Key(s.keys[0]);
      if (s.keys.size() == 2) screen.Keys({s.keys[0], s.keys[1]});
      if (!s.typed.empty()) screen.Type(s.typed);
    }
    HWND edit = root->GetTextEdit()->GetWindow();
    EXPECT_EQ(EditText(edit), std::u16string(c.text)) << Narrow(c.start);
    EXPECT_EQ(Selection(edit), c.selection) << Narrow(c.start);
    root->CommitInPlaceControls();
    screen.Pump();
  }

  // An input method's uncommitted text shows at the caret, outside the text, until committed.
  root->OpenTextEdit(root->a, RECT{20, 20, 180, 40}, nullptr, u"ab", 0, 0);
  HWND edit = root->GetTextEdit()->GetWindow();
  screen.Key(VK_END);
  POINT before{}, during{};
  GetCaretPos(&before);
  screen.Desktop().Preedit(u"\u304B", 1);
  screen.Pump();
  GetCaretPos(&during);
  EXPECT_GT(during.x, before.x);
  EXPECT_EQ(EditText(edit), u"ab");
  screen.Desktop().Preedit(u"", 0);
  screen.Type(u"\u304B");
  EXPECT_EQ(EditText(edit), u"ab\u304B");
}

TEST(InPlace, ScriptedControlsRecordTheirOpensAndCommitWithoutKeys) {
  EventLog log;
  TestScreen screen({.scripted = true});
  auto* root = screen.Show<EntryScreen>(&log);
  test::ScriptedControls* script = screen.Scripted();
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->textEdit, nullptr);
  root->a->BeginEdit();
  ASSERT_EQ(script->opened.size(), 1u);
  EXPECT_EQ(script->opened[0].control, "text");
  EXPECT_EQ(script->opened[0].owner, root->a);
  EXPECT_EQ(script->opened[0].rect, (RECT{20, 20, 100, 40}));
  EXPECT_EQ(script->opened[0].text, CString(u"alpha"));
  log.clear();
  script->textEdit->CommitWith(u"7.5", CG_COMMIT_TAB);
  screen.Pump();
  EXPECT_EQ(log, (EventLog{"A event 7", "A set 7.5", "A event 1", "A end 3", "A event 11"}));
  EXPECT_EQ(root->GetTextEdit()->GetOwner(), root->b);
  screen.CommitEdit(u"second", CG_COMMIT_ENTER);
  EXPECT_EQ(root->b->Text(), CString(u"second"));

  const CString texts[] = {u"off", u"on"};
  root->OpenCombo(root->c, RECT{20, 80, 100, 100}, 40, nullptr, 2, texts, 2, nullptr, 0, 0);
  EXPECT_EQ(script->opened.back().items, (std::vector<CString>{u"off", u"on"}));
  EXPECT_EQ(script->opened.back().selected, 0);
  log.clear();
  script->combo->Choose(1, CG_COMMIT_OTHER);
  screen.Pump();
  EXPECT_EQ(log, (EventLog{"C event 7", "C select 1", "C event 1", "C end 5", "C event 11"}));

  root->c->calendar = true;
  SYSTEMTIME april{};
  april.wYear = 2024, april.wMonth = 4, april.wDay = 1;
  root->OpenCalendar(root->c, POINT{20, 100}, &april);
  log.clear();
  script->calendar->Pick(2024, 4, 30);
  screen.Pump();
  EXPECT_EQ(log, (EventLog{"C event 7", "C date 2024-4-30", "C event 1", "C end 5", "C event 11"}));
}

}  // namespace
}  // namespace ost
