/*
 * Asks in a modal dialog which of several comments to delete and returns the checked ones. Choose
 * copies the caller's pointers into an array that the dialog's root reads by row, so row i stands
 * for entry i throughout. The buttons end the dialog with IDOK or IDCANCEL, and only after IDOK
 * are the checks read. That works after the window has closed because the root belongs to the
 * dialog object, not to the window.
 */
#include "panels/RangeCommentDeleteDialog.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "panels/OmitLabels.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {

namespace {

// Decides when the text column may be wide: Build compares count * 20 + 27 with it, so 8 rows
// (187) still fit and 9 rows (207) do not.
constexpr int kSheetHeight = 187;
constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 25;
// Equal to the difference between the text column's two widths in Build, 229 - 213; change them
// together.
constexpr int kBarThickness = 16;
constexpr SIZE kWindowSize{580, 265};

// Reads the dialog result through the handler's data, so it must be registered with a pointer to
// an int.
void EndWith(CGPrimitive* element, int, void* data) {
  CDialog::EndHostDialog(element, *static_cast<const int*>(data));
}

}  // namespace

// A null array or a negative count becomes 0 rows, so loops up to count_ may index comments_
// without testing it. Single entries may still be null.
CGZRRangeCommentDeleteRoot::CGZRRangeCommentDeleteRoot(CGCore* parent, int count, CGRangeCommentData* const* comments,
                                                       CGDataDoc* document)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      count_(comments ? std::max(0, count) : 0),
      comments_(comments),
      document_(document) {}

// Stops early when the sheet, its screen or its scroll bar cannot be made; the column pointers
// then stay null and no row counts as checked.
void CGZRRangeCommentDeleteRoot::Build() {
  const int font = CGGetBaseFontSize();
  auto* sheet = CGNew<CGSkSheet>(this, 0, CG_STATE_ACTIVE, 7, 10, 560, kSheetHeight, 1, kBarThickness, count_, kRowHeight);
  if (!sheet) return;
  sheet->SetRowHeight(kRowHeight);
  auto* screen = CGNew<CGSkSheetScreen>(sheet, 0, CG_STATE_ACTIVE);
  auto* bar = CGNew<CGSkVScrollBar>(sheet, 0, 0, 0, 0, 0, 0, kBarThickness);
  if (!screen || !bar) return;
  bar->CreateParts(1);
  CGNew<CGSkSColumn>(sheet, 0, CG_STATE_ACTIVE, kHeaderHeight);
  if (auto* lines = CGNew<CGSkSLine>(sheet, 0, 0, 0, 32, 1, font, u"", CG_ALIGN_CENTER, 1, nullptr))
    lines->SetResizable(false);
  // The rows fit without scrolling: the text column takes the bar's room too.
  const int textWidth = count_ * kRowHeight + 27 <= kSheetHeight ? 229 : 213;
  checks_ = CGNew<CGSkSTogIconButtons>(screen, 0, CG_STATE_ACTIVE, 1, 20, 1, font, u"", 0, 0, 0, 0, 0);
  texts_ = CGNew<CGZRSOmitLabels>(screen, kCommentTextColumnId, CG_STATE_ACTIVE, 0, textWidth, 1, font,
                              LoadLangString(2304).c_str());
  times_ = CGNew<CGSkSLabels>(screen, kCommentTimeColumnId, CG_STATE_ACTIVE, 0, 310, 1, font,
                              LoadLangString(2422).c_str());
  for (CGSheetArray* column : {checks_, texts_, times_})
    if (column) column->SetResizable(false);
  if (times_) times_->SetAlignment(3);
  // Static, so the addresses given to the handlers stay valid after Build returns.
  static const int kDelete = IDOK, kCancel = IDCANCEL;
  if (auto* b = CGNew<CGSkPushButton>(this, kCommentDeleteButtonId, CG_STATE_ACTIVE, 166, 207, 100, 20, font, 10207u))
    b->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kDelete, &kDelete);
  if (auto* b = CGNew<CGSkPushButton>(this, kCommentCancelButtonId, CG_STATE_ACTIVE, 294, 207, 100, 20, font, 2803u))
    b->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kCancel, &kCancel);
  ApplyUiFontToTree(this);
  // Needs the columns, so it runs once they have been created.
  FillRows();
}

// The checks are set before the early return, so rows start checked even without a document.
void CGZRRangeCommentDeleteRoot::FillRows() {
  if (checks_) checks_->SetAllRowsInt(1);
  if (!document_ || count_ == 0) return;
  // Read once, so all rows show their times in the same display mode.
  const uint32_t mode = document_->GetTimeAxisParam().GetTimeDisplayMode();
  for (int i = 0; i < count_; ++i) {
    const CGRangeCommentData* comment = comments_[i];
    // A null entry leaves its row blank instead of being skipped over, which keeps row and array
    // index equal.
    if (!comment) continue;
    const SRangeCommentRecord& record = comment->Record();
    if (texts_) texts_->SetRowText(i, CString(record.text));
    CString start, end;
    document_->GetTimeTextOfDataNo(record.start, mode, CGGetDateOrder(), CGGetMonthStyle(), start);
    document_->GetTimeTextOfDataNo(record.end, mode, CGGetDateOrder(), CGGetMonthStyle(), end);
    if (times_) times_->SetRowText(i, start + u" - " + end);
  }
}

std::vector<CGRangeCommentData*> CGZRRangeCommentDeleteRoot::GetCheckedComments() const {
  std::vector<CGRangeCommentData*> checked;
  if (!checks_) return checked;
  for (int i = 0; i < count_; ++i) {
    // Starts at 0, so a row whose value is not delivered counts as unchecked.
    int value = 0;
    checks_->GetRowInt(i, &value);
    if (value > 0 && comments_[i]) checked.push_back(comments_[i]);
  }
  return checked;
}

// Keeps the array's address, not a copy, so the array must live as long as the dialog. The root
// exists from here on, but its widgets are created in OnInitDialog.
CZRRangeCommentDeleteDlg::CZRRangeCommentDeleteDlg(HWND parent, int count, CGRangeCommentData* const* comments,
                                                   CGDataDoc* document)
    : CDialog(220, parent),
      root_(std::make_unique<CGZRRangeCommentDeleteRoot>(CGRootMaster::GetInstance(), count, comments, document)) {}

CZRRangeCommentDeleteDlg::~CZRRangeCommentDeleteDlg() {
  // Detached first, so the base class holds no pointer to a deleted root.
  AttachRoot(nullptr);
  root_.reset();
}

bool CZRRangeCommentDeleteDlg::OnInitDialog() {
  AttachRoot(root_.get());
  root_->Build();
  SetCaption(kRangeCommentDeleteTitle);
  ApplyUiFont();
  SetClientSize(kWindowSize.cx, kWindowSize.cy);
  return true;
}

// Needs room in `out` for every checked comment. With A, B, C and A unchecked, the array becomes
// B, C, C and the answer is 2. If `out` is the constructor's array, its rows no longer match the
// checks afterwards, so read them only once.
int CZRRangeCommentDeleteDlg::GetCheckedComments(CGRangeCommentData** out) const {
  if (!root_ || !out) return 0;
  const std::vector<CGRangeCommentData*> checked = root_->GetCheckedComments();
  for (size_t i = 0; i < checked.size(); ++i) out[i] = checked[i];
  return static_cast<int>(checked.size());
}

std::vector<CGRangeCommentData*> CRangeCommentDeleteChooser::Choose(HWND parent,
                                                                    std::span<CGRangeCommentData* const> comments,
                                                                    CGDataDoc& doc) {
  // A copy, because the dialog's answer is written over it; the caller's span stays as it was.
  // Declared before the dialog, it also outlives it.
  std::vector<CGRangeCommentData*> array(comments.begin(), comments.end());
  CZRRangeCommentDeleteDlg dialog(parent, static_cast<int>(array.size()), array.data(), &doc);
  if (dialog.DoModal() != IDOK) return {};
  // Cuts off the leftovers behind the packed entries; the count never exceeds the array's size, so
  // this only shrinks it.
  array.resize(static_cast<size_t>(dialog.GetCheckedComments(array.data())));
  return array;
}

}  // namespace ost
