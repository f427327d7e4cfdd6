/*
 * Builds, fills, prints and runs the modal dialog that shows a document's file information on tab
 * pages and edits its print header items and comment. RunFileInformation is the way in: it copies
 * the document's print settings into the dialog, shows the document and writes the settings back
 * on OK alone. The dialog owns a root that makes its widgets once, in Build, and places them in
 * Layout for the Normal or Large font size. Widgets are reached by their ids, so Build has to come
 * before values are set or read. Printing runs in Normal size, and the end of the job restores the
 * former mode.
 */
#include "panels/FileInfoDlg.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/TextEntry.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

constexpr COLORREF kFrameColor = 0x025E5E5E;
constexpr COLORREF kControllerColor = 0x020000FF;
constexpr unsigned kCaptionText = 1432, kOkText = 2802, kCancelText = 2803;
constexpr SIZE kBackBufferSize{1770, 930};

struct SPageDef {
  int id;
  unsigned title;
};
// The order is that of the tabs, and Build takes the batch page as entry 1 when it reaches the
// batch text page. The batch page therefore has to stay second and ahead of the batch text page.
constexpr SPageDef kPages[] = {
    {kFileInfoBasicPageId, 2201},     {kFileInfoBatchPageId, 2301},   {kFileInfoBatchTextPageId, 2305},
    {kFileInfoSignaturePageId, 2351}, {kFileInfoCommentPageId, 2361}, {kFileInfoCalibrationPageId, 10206},
};

void OnButton(CGPrimitive* element, int, void* data) {
  CDialog::EndHostDialog(element, *static_cast<const int*>(data));
}

FileInfoDialogFactory& Factory() {
  // Made on first use, so a factory can be set at any time, even while other static objects are
  // being constructed.
  static FileInfoDialogFactory factory;
  return factory;
}

}  // namespace

// Maps an item's byte to its check box id through five runs of consecutive ids: byte 0 gives 1042,
// 25 gives 1092, 30 gives 1133, 54 gives 1208 and 60 gives 1236. A byte out of range gives 0.
int FileInfoCheckBoxId(int byte) {
  if (byte < 0 || byte >= kFileInfoShownItems) return 0;
  if (byte <= 24) {
    // Comm Ch. (byte 10) and Ext. Ch. (byte 11) sit on the page in the other order.
    if (byte == 10) return 1053;
    if (byte == 11) return 1052;
    return 1042 + byte;
  }
  if (byte <= 29) return 1092 + (byte - 25);
  if (byte <= 53) return 1133 + (byte - 30);
  if (byte <= 59) return 1208 + (byte - 54);
  return 1236 + (byte - 60);
}

CGFileInfoRoot::CGFileInfoRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()) {}

CGFileInfoRoot::~CGFileInfoRoot() = default;

int CGFileInfoRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

CGPrimitive* CGFileInfoRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGFileInfoRoot*>(this)->FindById(id));
}

// The requested size is ignored. The fixed buffer is larger than both client sizes set in
// OnInitDialog, 741 by 618 and 1201 by 900.
bool CGFileInfoRoot::CreateBackBuffer(CDC* paintDC, SIZE) {
  if (!CGSkRoot::CreateBackBuffer(paintDC, kBackBufferSize)) return false;
  bufferSize_ = kBackBufferSize;
  return true;
}

void CGFileInfoRoot::Build() {
  // The frame doubles as the mark that the widgets exist, so a second call adds nothing.
  if (frame_) return;
  const int font = CGGetBaseFontSize();
  frame_ = new CGSkGroup(this, 0, CG_STATE_ACTIVE, 5, 5, 715, 570, 0, 1, kFrameColor);
  auto* pages = new CGSkPageController(frame_, 0, CG_STATE_ACTIVE, 0, 0, 715, 530, 0, 0, kControllerColor, 0);
  pages->CreateScrollButtons(1);
  pages_ = pages;
  CGPrimitive* made[std::size(kPages)] = {};
  for (size_t i = 0; i < std::size(kPages); ++i) {
    const CString title = LoadLangString(kPages[i].title);
    auto* page = new CGSkTabPage(pages, kPages[i].id, CG_STATE_ACTIVE, 120, font, title);
    page->SetHintText(title + u"\n" + title);
    made[i] = page;
    switch (kPages[i].id) {
      case kFileInfoBasicPageId: BuildBasicInfoPage(page); break;
      // Both batch pages are filled with widgets here, once the second of them exists; that is why
      // the batch page has no case of its own.
      case kFileInfoBatchTextPageId: BuildBatchPages(made[1], page); break;
      case kFileInfoSignaturePageId: BuildSignaturePage(page); break;
      case kFileInfoCommentPageId: BuildFileCommentPage(page); break;
      case kFileInfoCalibrationPageId: BuildCalibrationPage(page); break;
      default: break;
    }
  }
  buttonBar_ = new CGSkGroup(frame_, 0, CG_STATE_ACTIVE, 0, 530, 715, 35, 0, 1, kFrameColor);
  // Static, because the handlers are given the addresses of these values and OnButton reads the
  // result through them after Build has returned.
  static const int kOk = IDOK, kCancel = IDCANCEL;
  new CGSkPushButton(buttonBar_, kFileInfoOkId, CG_STATE_ACTIVE, 485, 5, 100, 25, font, kOkText);
  new CGSkPushButton(buttonBar_, kFileInfoCancelId, CG_STATE_ACTIVE, 605, 5, 100, 25, font, kCancelText);
  Widget(kFileInfoOkId)->AddEventHandler(CG_EVENT_CLICKED, &OnButton, sizeof kOk, &kOk);
  Widget(kFileInfoCancelId)->AddEventHandler(CG_EVENT_CLICKED, &OnButton, sizeof kCancel, &kCancel);
  ApplyUiFontToTree(this);
}

void CGFileInfoRoot::Layout() {
  const bool normal = CGFontSizeType::IsNormal();
  if (frame_) {
    frame_->SetPosSize(normal ? 5 : 7, normal ? 5 : 7, normal ? 715 : 1172, normal ? 570 : 855);
    pages_->SetSize(normal ? 715 : 1172, normal ? 530 : 795);
    // Tabs go back to their standard width on each layout, so the widening below starts afresh and
    // does not build up.
    if (auto* pages = CGCast<CGPageController>(pages_)) pages->SetAllTabWidths(normal ? 120 : 360);
    buttonBar_->SetPosSize(0, normal ? 530 : 795, normal ? 715 : 1172, normal ? 35 : 52);
    if (CGPrimitive* ok = Widget(kFileInfoOkId))
      ok->SetPosSize(normal ? 485 : 727, normal ? 5 : 7, normal ? 100 : 150, normal ? 25 : 37);
    if (CGPrimitive* cancel = Widget(kFileInfoCancelId))
      cancel->SetPosSize(normal ? 605 : 907, normal ? 5 : 7, normal ? 100 : 150, normal ? 25 : 37);
    LayoutBasicInfoPage(normal);
    LayoutOtherPages(normal);
    LayoutCalibrationPage(normal);
  }
  CGSkRoot::Layout();
  ApplyUiFontToTree(this);
  // A caption wider than its tab widens the tab, so that "Calibration Correction" reads whole;
  // the room comes from the tabs whose captions need less than theirs, so that the row still
  // fits the window without scrolling.
  if (auto* pages = CGCast<CGPageController>(pages_)) {
    std::vector<std::pair<CGTabPage*, int>> needs;
    for (CGCore* c = pages->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* page = CGCast<CGTabPage>(c);
      // Hidden tabs take no part in sharing the width. ShowDocument sets the page states before it
      // lays out, so the row is shared among the pages this document has.
      if (!page || !page->GetFont() || !(page->GetState() & CG_STATE_VISIBLE)) continue;
      CString caption;
      page->GetText(&caption);
      SIZE text{};
      CGFitTextToWidth(&text, page->GetFont(), std::numeric_limits<int>::max(), &caption);
      needs.emplace_back(page, static_cast<int>(text.cx) + (normal ? 16 : 24));
    }
    // total is the row's width if no tab gave anything up, spare what the tabs could give. With
    // three tabs of 120 that need 80, 100 and 150 in a row of 360, total is 390, spare 60 and the
    // excess 30.
    int total = 0, spare = 0;
    for (const auto& [page, need] : needs) {
      total += std::max(need, page->GetTabWidth());
      spare += std::max(0, page->GetTabWidth() - need);
    }
    const int64_t over = std::max<int64_t>(0, total - pages->GetWidth());
    bool changed = false;
    for (const auto& [page, need] : needs) {
      int width = std::max(need, page->GetTabWidth());
      const int room = page->GetTabWidth() - need;
      // Each tab gives in proportion to its room, rounded up so that the row does not end a few
      // pixels too wide, and never more than its room. In the example the first gives 20 and the
      // second 10, which leaves 100, 110 and 150. If the excess is larger than the spare room,
      // tabs stop at their need and the row stays too wide.
      if (over > 0 && room > 0 && spare > 0)
        width -= static_cast<int>(std::min<int64_t>(room, (over * room + spare - 1) / spare));
      if (width != page->GetTabWidth()) {
        page->SetTabWidth(width);
        changed = true;
      }
    }
    if (changed) pages->Layout();
  }
}

void CGFileInfoRoot::SetHeaderItems(const uint8_t* flags) {
  if (!flags) return;
  for (int byte = 0; byte < kFileInfoShownItems; ++byte)
    if (CGPrimitive* box = Widget(FileInfoCheckBoxId(byte))) box->SetValue(flags[byte] != 0 ? 1 : 0);
}

void CGFileInfoRoot::GetHeaderItems(uint8_t* flags) const {
  if (!flags) return;
  // Clears the whole array, which must hold kFileInfoItemCount bytes. Items without a check box
  // therefore come back as 0, whatever they were before.
  std::fill_n(flags, kFileInfoItemCount, uint8_t{0});
  for (int byte = 0; byte < kFileInfoShownItems; ++byte)
    if (CGPrimitive* box = Widget(FileInfoCheckBoxId(byte))) {
      int on = 0;
      box->GetValue(&on);
      flags[byte] = on ? 1 : 0;
    }
}

void CGFileInfoRoot::ShowDocument(CGDataDoc& doc) {
  // The order matters: the document is evaluated before the page flags are read, pages are filled
  // while they are still active, and the layout comes last so that it sizes the calibration
  // columns just made.
  EvaluateDocument(doc);
  FillBasicInfo(doc);
  if (GetBatchFlag()) {
    FillBatchInfo(doc);
    FillBatchText(doc);
  }
  if (GetSignatureFlag()) FillSignatureInfo(doc);
  if (GetFileCommentFlag()) FillFileComment(doc);
  if (GetCalibrationFlag()) FillCalibration(doc);
  // A page the document has no data for loses its state and so its tab. The basic page is not in
  // the list and stays shown.
  const auto state = [&](int id, bool shown) {
    if (CGPrimitive* page = Widget(id)) page->SetState(shown ? CG_STATE_ACTIVE : 0);
  };
  state(kFileInfoBatchPageId, GetBatchFlag());
  state(kFileInfoBatchTextPageId, GetBatchFlag());
  state(kFileInfoSignaturePageId, GetSignatureFlag());
  state(kFileInfoCommentPageId, GetFileCommentFlag());
  state(kFileInfoCalibrationPageId, GetCalibrationFlag());
  ShowRows();
  LayoutAll();
  Redraw();
}

// ---- The dialog

CFileInfoDlg::CFileInfoDlg(HWND parent)
    : CPrintableDialog(DLG_FILE_INFO, parent), root_(new CGFileInfoRoot(CGRootMaster::GetInstance())) {
  // The widgets are made in the base font size of the font size mode in force.
  ApplyBaseFontSize(nullptr);
  // The widgets are made in the constructor, so header items, comment and document can be set
  // before DoModal opens the window.
  root_->Build();
  ApplyBaseFontSize(root_);
}

CFileInfoDlg::~CFileInfoDlg() {
  // The dialog owns the root, even though the root was made with the root master as its parent.
  delete root_;
  root_ = nullptr;
}

void CFileInfoDlg::SetHeaderItems(const uint8_t* flags) {
  if (root_) root_->SetHeaderItems(flags);
}

void CFileInfoDlg::GetHeaderItems(uint8_t* flags) const {
  if (root_) root_->GetHeaderItems(flags);
}

void CFileInfoDlg::SetComment(const CString& text) {
  if (auto* field = root_ ? CGCast<CGText>(root_->Widget(kFileInfoCommentFieldId)) : nullptr) field->SetEditText(text);
}

void CFileInfoDlg::GetComment(CString* text) const {
  if (!text) return;
  // Emptied first, so that a missing field gives an empty comment and not the caller's old text.
  text->Empty();
  if (auto* field = root_ ? CGCast<CGText>(root_->Widget(kFileInfoCommentFieldId)) : nullptr) field->GetEditText(text);
}

void CFileInfoDlg::ShowDocument(CGDataDoc& doc) {
  if (root_) root_->ShowDocument(doc);
}

bool CFileInfoDlg::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = CGFontSizeType::IsLarge() ? SIZE{1201, 900} : SIZE{741, 618};
  SetClientSize(size.cx, size.cy);
  CenterWindow();
  CPrintableDialog::OnInitDialog();
  SetCaption(LoadLangString(kCaptionText));
  ApplyUiFont();
  return true;
}

void CFileInfoDlg::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (!root_) return;
  switchedMode_ = CGFontSizeType::IsLarge();
  // The switch has to come before Print, which measures with the base font size and lays the
  // widgets out again when the saved mode is Large.
  if (switchedMode_) CGFontSizeType::SaveModeAndUseNormal();
  root_->Print(dc, info);
}

void CFileInfoDlg::OnPrint(CDC* dc, CPrintInfo* info) {
  if (root_) root_->PrintContents(dc, info);
}

void CFileInfoDlg::OnEndPrinting(CDC*, CPrintInfo*) {
  if (!root_) return;
  root_->EndPrint();
  // The mode is restored if this job switched it, and the exchange clears the mark so that a
  // second call does not restore again. The fonts follow, since printing left the widgets in
  // Normal size.
  if (std::exchange(switchedMode_, false)) CGFontSizeType::RestoreMode();
  if (CGFontSizeType::IsLarge()) ApplyBaseFontSize(root_);
}

int RunFileInformation(CGDataDoc& doc) {
  SPrintParam& print = doc.GetPrintParam();
  // A registered factory takes the place of the standard dialog; if it returns null, the result is
  // the same as a cancel.
  std::unique_ptr<CFileInfoDlg> dialog = Factory() ? Factory()() : std::make_unique<CFileInfoDlg>(nullptr);
  if (!dialog) return IDCANCEL;
  dialog->SetHeaderItems(print.GetHeaderItemFlags());
  dialog->SetComment(print.GetText());
  dialog->ShowDocument(doc);
  const int result = dialog->DoModal();
  // Any other result leaves the print settings untouched. OK marks the document as modified even
  // when nothing was changed in the dialog.
  if (result == IDOK) {
    dialog->GetHeaderItems(print.GetHeaderItemFlags());
    CString comment;
    dialog->GetComment(&comment);
    print.SetText(comment.c_str());
    doc.SetModifiedFlag(true);
  }
  return result;
}

void SetFileInfoDialogFactory(FileInfoDialogFactory factory) { Factory() = std::move(factory); }

}  // namespace ost
