/*
 * Edits ten titles, their check flags and a box size, and hands them back as one settings record.
 * The values sit in three layers: the dialog's members, a controls record, and the elements on
 * screen. FillControls and ShowControls carry them outwards, ReadElements and ReadControls carry
 * them back, and ReadControls is the step that validates. Element events enter through
 * OnSealElement, which copies the elements into the record before the dialog acts on it. Build
 * must run before ShowControls and ReadElements, since both find their elements by id.
 */
#include "dialogs/SealDialog.h"

#include <algorithm>
#include <climits>

#include "foundation/lang/LangStrings.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/Core.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

constexpr int kTemplateId = DLG_COMMENT_PRINT;
constexpr int kGroupBoxId = 19382;
constexpr int kSizeLabelId = 19383;
constexpr int kUnitLabelId = 19384;
// The spin is made of two push buttons: the upper one takes kSealSpinId and the lower one this id,
// which must differ from the ids in the header.
constexpr int kSpinDownId = 19385;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
// The edits take what can be typed and more (stored titles may be longer than the limit, which
// the read back reports).
constexpr int kEditCapacity = 260;

// The library's message with %1 and %2 replaced.
CString LibraryMessage(unsigned id, const char16_t* first, const char16_t* second = nullptr) {
  // Without a second text, a %2 in the message stays as it is.
  CString text = LoadLangString(id);
  text.Replace(u"%1", first);
  if (second) text.Replace(u"%2", second);
  return text;
}

void ShowRefusal(const CString& text) { CGMessageBox(text.c_str(), nullptr, MB_OK | MB_ICONWARNING); }

// The whole text read as a decimal integer as the library's exchange reads it: blanks around
// it, an optional sign, digits; anything else, or nothing, is not an integer.
bool ParseWholeNumber(const CString& text, int& value) {
  const std::u16string_view s = text.view();
  size_t i = 0;
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (i < s.size() && blank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  const size_t digits = i;
  int64_t v = 0;
  // The sum is kept in 64 bits and given up once it passes INT_MAX + 1, so a long run of digits
  // cannot overflow it. 2147483648 itself still gets through, because a minus sign turns it into
  // INT_MIN.
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > int64_t(INT_MAX) + 1) return false;
  }
  // An empty text, blanks alone or a lone sign end here, as no digit was read.
  if (i == digits) return false;
  while (i < s.size() && blank(s[i])) ++i;
  // Leftover characters refuse the whole text: " +15 " gives 15, but "15 mm" stops at the m.
  if (i != s.size()) return false;
  v = negative ? -v : v;
  // 2147483648 without a minus sign is refused here. On every refusal the caller's value is left
  // untouched.
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

struct SSealHandler {
  int id;
};

// One handler serves all listening elements and tells them apart by the id in data. The dialog is
// found by climbing the parents from the element to the CGSealRoot.
void OnSealElement(CGPrimitive* element, int, void* data) {
  const int id = static_cast<SSealHandler*>(data)->id;
  CGSealRoot* root = nullptr;
  for (CGCore* node = element; node && !root; node = node->GetParent()) root = CGCast<CGSealRoot>(node);
  if (!root || !root->GetDialog()) return;
  CSealDialog* dialog = root->GetDialog();
  // This must come before any action: ShowControls below writes the record back to the elements,
  // so text just typed would be lost if the record were still old.
  root->ReadElements();
  // Ids 19370 to 19379 become entries 0 to 9. A change in an edit matches no branch and only
  // brings the record up to date.
  if (id >= kSealFirstCheckId && id < kSealFirstCheckId + kSealEntries) {
    dialog->OnCheckClicked(id - kSealFirstCheckId);
  } else if (id == kSealSpinId || id == kSpinDownId) {
    dialog->OnSpin(id == kSealSpinId ? 1 : -1);
  } else if (id == kOkId) {
    dialog->PressOk();
    // No refresh after OK: if accepted, the dialog is ending; if refused, the elements still show
    // what was typed.
    return;
  } else if (id == kCancelId) {
    CDialog::EndHostDialog(element, IDCANCEL);
    return;
  }
  root->ShowControls();
  root->Redraw();
}

void ListenSeal(CGPrimitive* element, int code, int id) {
  const SSealHandler data{id};
  element->AddEventHandler(code, &OnSealElement, sizeof(data), &data);
}

}  // namespace

// ---- The model

CSealDialog::CSealDialog(const SSealSettings& settings, HWND parent) : CDialog(kTemplateId, parent) {
  for (int i = 0; i < kSealEntries; ++i) {
    checks_[i] = settings.checks[i] ? 1 : 0;
    titles_[i] = settings.comments[i];
  }
  // The range is tested while the value is still unsigned, so a huge one cannot turn negative in
  // the cast: 9, 31 and 4000000000 all become 15.
  const uint32_t size = settings.fieldSize;
  size_ = size >= uint32_t(kSealMinSize) && size <= uint32_t(kSealMaxSize) ? int(size) : kSealDefaultSize;
}

// The dialog deletes the root it made, although the root's parent is the root master.
CSealDialog::~CSealDialog() { delete root_; }

// Takes the members, not the controls. Clicks on check boxes store accepted values there too, so
// after Cancel the record may already differ from the settings passed in.
SSealSettings CSealDialog::GetSettings() const {
  SSealSettings settings;
  for (int i = 0; i < kSealEntries; ++i) {
    settings.checks[i] = uint32_t(checks_[i]);
    settings.comments[i] = titles_[i];
  }
  settings.fieldSize = uint32_t(size_);
  return settings;
}

void CSealDialog::FillControls() {
  for (int i = 0; i < kSealEntries; ++i) {
    controls_.titles[i] = titles_[i];
    controls_.checks[i] = checks_[i];
  }
  controls_.sizeText.Format(u"%d", size_);
}

// Members are stored entry by entry, so a refusal does not undo earlier ones: if title 3 is too
// long, entries 0 to 2 are taken over, while entries 3 to 9 and the size keep their old values.
bool CSealDialog::ReadControls() {
  for (int i = 0; i < kSealEntries; ++i) {
    if (controls_.titles[i].GetLength() > kSealTitleChars) {
      ShowRefusal(LibraryMessage(kParseStringSizeText, u"16"));
      return false;
    }
    titles_[i] = controls_.titles[i];
    checks_[i] = controls_.checks[i] ? 1 : 0;
  }
  int size = 0;
  if (!ParseWholeNumber(controls_.sizeText, size)) {
    ShowRefusal(LoadLangString(kParseIntText));
    return false;
  }
  if (size < kSealMinSize || size > kSealMaxSize) {
    ShowRefusal(LibraryMessage(kParseIntRangeText, u"10", u"30"));
    return false;
  }
  size_ = size;
  return true;
}

// Works from the controls rather than the members, so the boxes on screen decide even when the
// read before it was refused.
void CSealDialog::EnableTitles() {
  for (int i = 0; i < kSealEntries; ++i) controls_.titleEnabled[i] = controls_.checks[i] != 0;
}

// The result of the read is ignored on purpose of the enabling: titles follow their boxes whether
// or not a value was refused. The index is not needed, since all ten entries are gone through.
void CSealDialog::OnCheckClicked(int) {
  ReadControls();
  EnableTitles();
}

// Changes only the control's text; size_ waits for the next ReadControls. A text that is no whole
// number counts as the last accepted size, so "abc" with 15 stored becomes 16 on an up click. A
// typed 50 becomes 30 on a down click, through the clamp.
void CSealDialog::OnSpin(int delta) {
  int size = 0;
  if (!ParseWholeNumber(controls_.sizeText, size)) size = size_;
  size = std::clamp(size + delta, controls_.spinLower, controls_.spinUpper);
  controls_.sizeText.Format(u"%d", size);
}

bool CSealDialog::OnInitDialog() {
  // The record has to be filled, and the titles' enabling worked out, before ShowControls passes
  // both to the elements.
  FillControls();
  controls_.spinLower = kSealMinSize;
  controls_.spinUpper = kSealMaxSize;
  EnableTitles();
  // The root is made once and used again if the dialog is initialised a second time.
  if (!root_) {
    root_ = new CGSealRoot(CGRootMaster::GetInstance(), this);
    root_->Build();
  }
  AttachRoot(root_);
  const SIZE size = SizeForFontMode(GetTemplateSize());
  // The size is given to the client area, so that the root placed at 0, 0 with the same size fills
  // it exactly.
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->ShowControls();
  CenterWindow();
  ApplyUiFont();
  return true;
}

void CSealDialog::OnOK() {
  // The elements are read here as well, so OK does not depend on the button's handler having done
  // it.
  if (root_) root_->ReadElements();
  if (ReadControls()) EndDialog(IDOK);
}

// ---- The view

CGSealRoot::CGSealRoot(CGCore* parent, CSealDialog* dialog)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), dialog_(dialog) {}

// Elements are made with empty texts; their values arrive with ShowControls.
void CGSealRoot::Build() {
  const SIZE base = GetDialogBaseUnits(u"Arial", 9);
  // The large font size doubles the layout with the font.
  const int scale = CGFontSizeType::IsLarge() ? 2 : 1;
  const auto px = [&](int x, int y, int w, int h) {
    const SIZE at = DialogUnitsToPixels(SIZE{x, y}, base);
    const SIZE size = DialogUnitsToPixels(SIZE{w, h}, base);
    return RECT{scale * at.cx, scale * at.cy, scale * (at.cx + size.cx), scale * (at.cy + size.cy)};
  };
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, 0x02000000, 0x02FFFFFF, CG_ALIGN_LEFT, font};
  RECT r;
  for (int i = 0; i < kSealEntries; ++i) {
    // Rows lie 15 units apart: the last starts at 25 + 135 = 160 and its edit ends at 172, inside
    // the group box, which ends at 180.
    r = px(30, 25 + 15 * i, 8, 10);
    ListenSeal(new CGSkTogIconButton(this, kSealFirstCheckId + i, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, 0, 0x02000000, font, u"", 0, 0, 0, 0, 0),
               CG_EVENT_VALUE_CHANGED, kSealFirstCheckId + i);
    r = px(45, 25 + 15 * i, 60, 12);
    ListenSeal(new CGSkText(this, kSealFirstEditId + i, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, style, u"", kEditCapacity),
               CG_EVENT_VALUE_CHANGED, kSealFirstEditId + i);
  }
  r = px(125, 10, 80, 10);
  new CGSkLabel(this, kSizeLabelId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0,
                CG_INHERIT_COLOR, CG_ALIGN_LEFT, 0x02000000, font, 0, u"Comment Box Size");
  r = px(134, 25, 30, 12);
  ListenSeal(new CGSkText(this, kSealSizeEditId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          style, u"", kEditCapacity),
             CG_EVENT_VALUE_CHANGED, kSealSizeEditId);
  r = px(155, 39, 10, 10);
  // The lower button takes what the halving leaves, so an odd height loses no pixel: 17 is split
  // into 8 and 9.
  const int half = (r.bottom - r.top) / 2;
  ListenSeal(new CGSkPushButton(this, kSealSpinId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, half, font, u"+"),
             CG_EVENT_CLICKED, kSealSpinId);
  ListenSeal(new CGSkPushButton(this, kSpinDownId, CG_STATE_ACTIVE, r.left, r.top + half, r.right - r.left,
                                r.bottom - r.top - half, font, u"-"),
             CG_EVENT_CLICKED, kSpinDownId);
  r = px(166, 28, 18, 10);
  new CGSkLabel(this, kUnitLabelId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0,
                CG_INHERIT_COLOR, CG_ALIGN_LEFT, 0x02000000, font, 0, u"(mm)");
  r = px(50, 200, 50, 14);
  ListenSeal(new CGSkPushButton(this, kOkId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top, font,
                                u"OK"),
             CG_EVENT_CLICKED, kOkId);
  r = px(105, 200, 50, 14);
  ListenSeal(new CGSkPushButton(this, kCancelId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                font, u"Cancel"),
             CG_EVENT_CLICKED, kCancelId);
  // The frame around the titles comes last: the first child is painted over the later ones and
  // is hit first, so a frame made first would cover its check boxes and edits and take their
  // clicks.
  r = px(20, 10, 95, 170);
  new CGSkGroupBox(this, kGroupBoxId, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top, 1,
                   CG_INHERIT_COLOR, font, CString(u"Comment Box Title"));
}

void CGSealRoot::ShowControls() {
  if (!dialog_) return;
  SSealControls& c = dialog_->Controls();
  for (int i = 0; i < kSealEntries; ++i) {
    if (auto* check = CGCast<CGPrimitive>(FindById(kSealFirstCheckId + i))) check->SetValue(c.checks[i]);
    if (auto* edit = CGCast<CGSkText>(FindById(kSealFirstEditId + i))) {
      edit->SetEditText(c.titles[i]);
      // An unchecked entry gets the visible state in place of the active one; its title is kept in
      // the record and comes back into use when the box is checked.
      edit->SetState(c.titleEnabled[i] ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    }
  }
  if (auto* size = CGCast<CGSkText>(FindById(kSealSizeEditId))) size->SetEditText(c.sizeText);
}

void CGSealRoot::ReadElements() {
  if (!dialog_) return;
  SSealControls& c = dialog_->Controls();
  for (int i = 0; i < kSealEntries; ++i) {
    if (auto* check = CGCast<CGPrimitive>(FindById(kSealFirstCheckId + i))) {
      int on = 0;
      check->GetValue(&on);
      c.checks[i] = on ? 1 : 0;
    }
    if (auto* edit = CGCast<CGSkText>(FindById(kSealFirstEditId + i))) edit->GetEditText(&c.titles[i]);
  }
  if (auto* size = CGCast<CGSkText>(FindById(kSealSizeEditId))) size->GetEditText(&c.sizeText);
}

}  // namespace ost
