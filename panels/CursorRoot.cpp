/*
 * Lays out and updates the panel around the cursor table. Build creates the copy button, the
 * container and the table once; Layout then places them, and the table's own fields and columns,
 * from the current height and font-size mode. OnNotify is the entry for changes from outside: it
 * refreshes the caption and the button, hands document events down to the table, and runs the
 * language or font-size update. Both ways of copying end in the table's CopyToClipboard.
 */
#include "panels/CursorRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "platform/WideFormat.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "platform/window/Window.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr unsigned kControlTextId = 2601;
constexpr COLORREF kContainerBack = 0x02C0C0C0;
constexpr int kNotifyDateFormat = 280;
constexpr int kNotifyLanguage = 295;

struct STextEntry {
  int element;
  int string;
};
// Pairs an element id with the id of its language string. RegisterTexts walks the table, so an
// element with a fixed caption needs an entry here to be registered.
constexpr STextEntry kTexts[] = {{1036, 2604}, {1028, 2422}, {1030, 2608}, {1031, 2609},
                                 {1032, 2610}, {1033, 2621}, {1034, 2622}, {1035, 2623}};

}  // namespace

// The text is tested first, so a group name passed without a text is dropped.
CString CursorCaption(const CString& text, const CString& group) {
  const CString control = LoadLangString(kControlTextId);
  if (text.IsEmpty()) return control;
  if (group.IsEmpty()) return CString(FormatWide(u"%s[%s]", control.c_str(), text.c_str()));
  return CString(FormatWide(u"%s[%s:%s]", control.c_str(), text.c_str(), group.c_str()));
}

CGCursorRoot::CGCursorRoot(CGCore* parent, HWND dialog)
    : CGMLLangRoot(parent, 0, kCursorClientNormal, dialog, CG_STATE_ACTIVE),
      fontSize_(CGGetBaseFontSize()),
      caption_(CursorCaption(CString(), CString())) {}

// table_ doubles as the mark that Build has run, so a second call creates nothing. The texts are
// registered before the elements exist; the link is the id.
void CGCursorRoot::Build() {
  if (table_) return;
  RegisterTexts();
  auto* button = new CGSkIconButton(this, kCursorCopyButtonId, CG_STATE_VISIBLE, 491, 1, 28, 28, 0, 0, 24, 24, 419, 420);
  CGCursorRoot* self = this;
  button->AddEventHandler(CG_EVENT_CLICKED, &CGCursorRoot::OnCopyClicked, sizeof self, &self);
  copy_ = button;
  // The height here is only a start value, 260 for a font size of 12; Layout replaces it with one
  // taken from the root's height.
  container_ = new CGSkRowColumn(this, kCursorContainerId, CG_STATE_ACTIVE, 0, 29, 521, (fontSize_ * 5 + 70) * 2, 0, 1,
                                 kContainerBack, 0, 0);
  table_ = new CGCursorCtrl(container_, fontSize_);
  table_->Build(static_cast<int>(GetHeight()) - 108);
  LayoutAll();
}

void CGCursorRoot::OnCopyClicked(CGPrimitive*, int, void* data) {
  // The data is the address of a pointer to the root, not the root itself, hence the extra
  // dereference.
  CGCursorRoot* root = *static_cast<CGCursorRoot**>(data);
  if (root->table_) root->table_->CopyToClipboard();
}

void CGCursorRoot::RegisterTexts() {
  for (const STextEntry& e : kTexts) RegisterText(e.element, e.string, CG_TEXT_KIND_TEXT);
}

void CGCursorRoot::ApplyLanguage() {
  ApplyOwnTexts();
  ApplyUiFontToTree(this);
}

// fontSize_ must be fresh before LayoutAll, because Layout reads it for the band's fonts and the
// sheet's row height.
void CGCursorRoot::ApplyFontSize() {
  fontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(fontSize_);
  SetFontSize(fontSize_);
  LayoutAll();
}

// Places are written for the Normal mode and multiplied by k. At a height of 326 in Normal the
// container gets 326 - 29 = 297 and the sheet 326 - 108 = 218; at 666 in Large they get 666 - 58 =
// 608 and 666 - 216 = 450. A window too low for them gives 0, not a negative height. Before Build
// there is no table and only the base layout runs.
void CGCursorRoot::Layout() {
  CGMLLangRoot::Layout();
  if (!table_) return;
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  const int64_t h = GetHeight();
  copy_->SetPosSize(491 * k, k, 28 * k, 28 * k);
  container_->SetPosSize(0, 29 * k, 521 * k, std::max<int64_t>(h - 29 * k, 0));
  // The band: every place of the table doubled in Large.
  struct SPlace {
    int id;
    int x, y, w, hh;
  };
  // These repeat the numbers of kCursorBandPlaces, keyed by element id; a change to one must be
  // made in the other. The difference time is created with id 0 and cannot be found this way, so
  // it is placed after the loop through its getter.
  const SPlace band[] = {{1033, 217, 1, 96, 24},  {1034, 313, 1, 96, 24},  {1035, 409, 1, 112, 24},
                         {1036, 1, 25, 216, 24},  {kCursorNumberAId, 217, 25, 96, 24},
                         {kCursorNumberBId, 313, 25, 96, 24}, {kCursorNumberDiffId, 409, 25, 112, 24},
                         {kCursorTimeCaptionId, 1, 49, 216, 30}, {kCursorTimeAId, 217, 49, 96, 30},
                         {kCursorTimeBId, 313, 49, 96, 30}};
  for (const SPlace& p : band) {
    if (auto* e = CGCast<CGPrimitive>(table_->FindById(p.id))) {
      e->SetPosSize(p.x * k, p.y * k, p.w * k, p.hh * k);
      e->SetFontSize(fontSize_);
    }
  }
  if (CGPrimitive* span = table_->GetDifferenceTime()) span->SetPosSize(409 * k, 49 * k, 112 * k, 30 * k);
  CGSkDynSheet* sheet = table_->GetSheet();
  sheet->SetPosSize(0, 80 * k, 521 * k, std::max<int64_t>(h - 108 * k, 0));
  sheet->SetRowHeight(k == 1 ? fontSize_ + 4 : 2 * fontSize_ + 8);
  table_->GetChannelLine()->SetWidth(216 * k);
  table_->GetValueColumn(0)->SetWidth(96 * k);
  table_->GetValueColumn(1)->SetWidth(96 * k);
  table_->GetDifferenceColumn()->SetWidth(96 * k);
  ApplyUiFontToTree(this);
}

// Document events count only when they concern the top document; the comparison also holds when
// both pointers are null. The language and font-size codes are tested separately afterwards, so
// they take effect whichever document the event names.
void CGCursorRoot::OnNotify(int code, void* data) {
  CGCommonDoc* top = GetDataDocApplication().FindTopDataDoc();
  if (static_cast<CGCommonDoc*>(data) == top) {
    if (auto* doc = CGCast<CGDataDoc>(static_cast<CGCore*>(top))) {
      copy_->SetState(CG_STATE_ACTIVE);
      const CGGroupDataManager* groups = doc->GetGroupDataManager();
      const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
      // A group without channels is left out of the caption, which then shows the title alone.
      caption_ = CursorCaption(doc->GetTitleText(), group && group->HasChannels() ? group->GetName() : CString());
    } else {
      copy_->SetState(CG_STATE_VISIBLE);
      caption_ = CursorCaption(CString(), CString());
    }
    if (HWND host = GetHostWindow()) SetWindowText(host, caption_.c_str());
    CGPrimitive::OnNotify(code, data);
    Redraw();
  } else if (code == kNotifyDateFormat) {
    CGPrimitive::OnNotify(code, nullptr);
  }
  if (code == kNotifyLanguage) {
    ApplyLanguage();
    Redraw();
  } else if (code == 326 || code == 327) {
    ApplyFontSize();
    ApplyUiFontToTree(this);
    // The window goes back to the top-left corner at the mode's opening size.
    if (HWND host = GetHostWindow()) {
      const SIZE size = CGFontSizeType::IsLarge() ? kCursorClientLarge : kCursorClientNormal;
      MoveWindow(host, 0, 0, size.cx, size.cy, true);
    }
  }
}

// The key is compared as text, modifiers included. The base class gets it afterwards in either
// case, so copying does not swallow the key.
void CGCursorRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  CString text;
  BuildKeyText(key, repeat, flags, &text);
  if (table_ && text == CString(u"Ctrl+C")) table_->CopyToClipboard();
  CGMLLangRoot::OnKeyDown(key, repeat, flags);
}

bool CGCursorRoot::CreateBackBuffer(CDC* paintDC, SIZE) {
  return CGMLLangRoot::CreateBackBuffer(paintDC, kCursorBackBufferSize);
}

void CGCursorRoot::OnSize(UINT, int cx, int cy) {
  ShowInPlaceControls();
  SetSize(std::max(0, cx), std::max(0, cy));
  LayoutAll();
  Redraw();
}

void CGCursorRoot::ScalePrintLayout(int scale) {
  if (CGFontSizeType::IsSavedModeLarge()) ApplyFontSize();
  CGMLLangRoot::ScalePrintLayout(scale);
  // Set after the base class has scaled the layout, since the rectangle is read from the root's
  // print width and height.
  if (container_) container_->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

void CGCursorRoot::GetPrintSize(int64_t& width, int64_t& height) const {
  width = height = 0;
  if (table_) table_->GetPrintSize(width, height);
}

void CGCursorRoot::SetFirstPrintPage(int page) {
  if (table_) table_->GetSheet()->SetFirstPageNumber(page);
}

}  // namespace ost
