/*
 * Lets the user pick one of the model files of a folder, or none, and holds the status texts of an
 * analysis label column. The dialog lists the folder when it opens and gives the names to a root
 * that may be taken from the stock, where an earlier dialog left it. Each button carries its index
 * in models_; a click finds the dialog through the button's host window and ends in Choose, which
 * stores the name and closes with IDOK. The label column is independent of this: it keeps a number
 * for each row and shows the text its table pairs with it.
 */
#include "panels/MdSelectDialog.h"

#include <dirent.h>

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/analysis/AnalysisFiles.h"
#include "platform/TextCodec.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SelectScreen.h"

namespace ost {

namespace {

constexpr int kScrollManagerId = 1025;
constexpr const char16_t* kMdSelectTitle = u"AI Model";
constexpr SIZE kOpenSize{413, 212};

int Scaled(int normal) { return CGFontSizeType::IsLarge() ? normal * 2 : normal; }

// The dialog is looked up at the time of the event because the root, with its handlers, can
// outlive the dialog that built it. The result is null when the window belongs to another kind of
// dialog.
CMdSelectDialog* DialogOf(CGPrimitive* element) {
  return element ? dynamic_cast<CMdSelectDialog*>(CDialog::FromHandle(element->GetHostWindow())) : nullptr;
}

void OnModelClicked(CGPrimitive* element, int, void*) {
  auto* button = CGCast<CGSkSelectButton>(element);
  if (CMdSelectDialog* dialog = DialogOf(element); dialog && button) dialog->Choose(button->GetSelectNumber());
}

void OnModelPressed(CGPrimitive* element, int, void*) {
  auto* button = CGCast<CGSkSelectButton>(element);
  if (CMdSelectDialog* dialog = DialogOf(element); dialog && button) dialog->RestoreMark(button->GetSelectNumber());
}

void OnNoneModelClicked(CGPrimitive* element, int, void*) {
  if (CMdSelectDialog* dialog = DialogOf(element)) dialog->Choose(-1);
}

// Compares without regard to ASCII case, so "a.ADMF" passes. A name that is nothing but the
// extension is refused, as no model name would remain.
bool EndsWithModelExtension(const std::u16string& name) {
  static constexpr std::u16string_view kExtension = u".admf";
  if (name.size() <= kExtension.size()) return false;
  for (size_t i = 0; i < kExtension.size(); ++i) {
    char16_t c = name[name.size() - kExtension.size() + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<CString> ListModelFiles(const std::string& folder, int capacity) {
  std::vector<CString> names;
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!dir) return names;
  std::vector<std::u16string> found;
  while (const dirent* entry = ::readdir(dir)) {
    // Some file systems report DT_UNKNOWN for every entry, so that is let through. Links are taken
    // as they are, without looking at their target.
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) continue;
    const std::u16string name = Utf8ToUtf16(entry->d_name);
    if (name.size() > static_cast<size_t>(kModelFileNameLimit) || !EndsWithModelExtension(name)) continue;
    // 5 is the length of ".admf"; the length limit above was applied with the extension included.
    const std::u16string model = name.substr(0, name.size() - 5);
    if (!IsSafeModelName(model)) continue;
    found.push_back(model);
  }
  ::closedir(dir);
  // Sorted before the cut to capacity, so which names are kept does not depend on the order
  // readdir delivers them. The order is by UTF-16 code unit: "B" comes before "a".
  std::sort(found.begin(), found.end());
  for (const std::u16string& model : found) {
    if (static_cast<int>(names.size()) >= capacity) break;
    names.emplace_back(model);
  }
  return names;
}

// ---- The root

CGMdSelectRoot::CGMdSelectRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, 1, kMdSelectBackColor, nullptr, 0) {}

void CGMdSelectRoot::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, kMdSelectBackColor, kMdSelectBackColor, kMdSelectBackColor);
}

CGSelectScrollMgr* CGMdSelectRoot::GetScrollManager() const {
  return CGCast<CGSelectScrollMgr>(const_cast<CGMdSelectRoot*>(this)->FindById(kScrollManagerId));
}

// The scroll manager fills the whole root, so the root's size must be set before a layout.
void CGMdSelectRoot::Layout() {
  if (CGSelectScrollMgr* manager = GetScrollManager()) {
    manager->SetBarThickness(Scaled(16));
    manager->SetPosSize(0, 0, GetWidth(), GetHeight());
  }
  CGSkRoot::Layout();
}

void CGMdSelectRoot::OnSize(UINT type, int cx, int cy) {
  SetPosSize(0, 0, cx, cy);
  LayoutAll();
  Redraw();
  CGSkRoot::OnSize(type, cx, cy);
}

// The requested size is ignored: the buffer covers the largest size that OnMessage allows.
bool CGMdSelectRoot::CreateBackBuffer(CDC* paintDC, SIZE) {
  // The whole client area at its largest: 826 x 1536 in the Large mode.
  return CGSkRoot::CreateBackBuffer(paintDC, SIZE{Scaled(kMdSelectWidth) + Scaled(8), Scaled(kMdSelectMaxHeight)});
}

// The numbers given to the buttons are the positions in names, and Choose uses them as indexes
// into models_, so both must come from the same list. The handlers are installed only when the
// manager is first created; a root from the stock already has them and just gets the new names.
void CGMdSelectRoot::SetModels(const std::vector<CString>& names) {
  count_ = static_cast<int>(names.size());
  std::vector<int> numbers(names.size());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i);
  const int* n = numbers.empty() ? nullptr : numbers.data();
  const CString* t = names.empty() ? nullptr : names.data();
  CGSelectScrollMgr* manager = GetScrollManager();
  if (!manager) {
    manager = new CGSelectScrollMgr(this, kScrollManagerId, CG_STATE_ACTIVE, 0, 0, Scaled(kMdSelectWidth),
                                    kMdSelectMinHeight, 0, 16, 1, kMdSelectBackColor);
    manager->SetNoneHandler(&OnNoneModelClicked);
    manager->Build(2, 0, count_, n, t, &OnModelClicked, &OnModelPressed);
  } else if (CGSelectScreen* screen = manager->GetScreen()) {
    screen->Update(2, 0, count_, n, t);
  }
}

CGSkSelectButton* CGMdSelectRoot::GetNoneItem() const {
  CGSelectScrollMgr* manager = GetScrollManager();
  return manager ? manager->GetNoneButton() : nullptr;
}

// Goes by the button's number, not its place among the children, and passes over buttons that are
// not visible.
CGSkSelectButton* CGMdSelectRoot::GetModelItem(int index) const {
  CGSelectScrollMgr* manager = GetScrollManager();
  CGSelectScreen* screen = manager ? manager->GetScreen() : nullptr;
  if (!screen || index < 0 || index >= count_) return nullptr;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* button = CGCast<CGSkSelectButton>(c);
        button && (button->GetState() & CG_STATE_VISIBLE) && button->GetSelectNumber() == index)
      return button;
  return nullptr;
}

// An empty name marks the none button. A name that is not listed marks nothing at all, the none
// button included. Each item is set either way, which clears marks left from earlier use, and only
// the first of equal texts is marked.
void CGMdSelectRoot::SelectModel(const CString& name) {
  if (CGSkSelectButton* none = GetNoneItem()) none->SetSelected(name.IsEmpty());
  bool marked = false;
  for (int i = 0; i < count_; ++i)
    if (CGSkSelectButton* item = GetModelItem(i)) {
      CString text;
      item->GetText(&text);
      const bool mark = !marked && !name.IsEmpty() && text == name;
      item->SetSelected(mark);
      marked = marked || mark;
    }
}

void CGMdSelectRoot::SetNoneText(const CString& text) {
  if (CGSkSelectButton* none = GetNoneItem()) {
    none->SetFontSize(CGGetBaseFontSize());
    none->SetText(text);
  }
}

// ---- The dialog

CMdSelectDialog::CMdSelectDialog(HWND parent, std::string modelFolder, const CString& current)
    : CDialog(kMdSelectTemplateId, parent), folder_(std::move(modelFolder)), selection_(current) {}

CMdSelectDialog::~CMdSelectDialog() {
  // The list waits in the stock for the next dialog.
  if (root_) root_->Dispose();
}

int CMdSelectDialog::FindModel(const CString& name) const {
  for (size_t i = 0; i < models_.size(); ++i)
    if (models_[i] == name) return static_cast<int>(i);
  return -1;
}

void CMdSelectDialog::ResizeAndCenter() {
  // The Large height is set by itself: 410, not the 424 that doubling 212 would give, while the
  // width doubles to 826.
  SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, Scaled(kOpenSize.cx), CGFontSizeType::IsLarge() ? 410 : kOpenSize.cy,
               SWP_NOZORDER);
  CenterWindow();
}

bool CMdSelectDialog::OnInitDialog() {
  SetCaption(CString(kMdSelectTitle));
  CGRootMaster* master = CGRootMaster::GetInstance();
  // Set before the root is prepared, because SetNoneText reads the base font size for its button.
  CGSetBaseFontSize(ApplyBaseFontSize(nullptr));
  root_ = master ? CGCast<CGMdSelectRoot>(master->TakeFromStock(&CGMdSelectRoot::kClassDesc, master)) : nullptr;
  if (!root_) root_ = new CGMdSelectRoot(master);
  models_ = ListModelFiles(folder_, kMdSelectMaxModels);
  // Must come before SetNoneText and SelectModel: on a new root the buttons they look for do not
  // exist until now.
  root_->SetModels(models_);
  AttachRoot(root_);
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE);
  root_->SetNoneText(noneText_);
  ApplyBaseFontSize(root_);
  ResizeAndCenter();
  RECT client{};
  GetClientRect(GetSafeHwnd(), &client);
  // The client area is read after ResizeAndCenter, so the root gets the final size before
  // LayoutAll.
  root_->SetPosSize(0, 0, client.right, client.bottom);
  root_->SelectModel(selection_);
  root_->LayoutAll();
  ApplyUiFont();
  return true;
}

// Equal smallest and largest widths leave only the height free to be dragged.
bool CMdSelectDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_GETMINMAXINFO || !lParam) return false;
  auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
  const int width = Scaled(kMdSelectWidth);
  limits->ptMinTrackSize = POINT{width, Scaled(kMdSelectMinHeight)};
  limits->ptMaxTrackSize = POINT{width, Scaled(kMdSelectMaxHeight)};
  *result = 0;
  return true;
}

// Any index outside the list, such as the -1 of the none button, gives an empty selection. It is
// stored before the dialog ends, so it is there when the caller goes on.
void CMdSelectDialog::Choose(int index) {
  selection_ = index >= 0 && index < static_cast<int>(models_.size()) ? models_[static_cast<size_t>(index)] : CString();
  EndDialog(IDOK);
}

// A press is not yet a choice: selection_ stays, and the mark is put back on it. If the selected
// model is no longer listed, an empty name is passed so that the none button gets the mark.
// Pressing the selected model itself needs no change.
void CMdSelectDialog::RestoreMark(int pressedIndex) {
  if (!root_) return;
  if (pressedIndex >= 0 && pressedIndex < static_cast<int>(models_.size()) &&
      models_[static_cast<size_t>(pressedIndex)] == selection_)
    return;
  const bool listed = FindModel(selection_) >= 0;
  root_->SelectModel(listed ? selection_ : CString());
  root_->Redraw();
}

// ---- The status column

CGSAnaLabelValues::CGSAnaLabelValues(CGCore* sheet, int fontSize, unsigned titleId)
    : CGSkSLabels(sheet, 2006, CG_STATE_ACTIVE, 1, 350, 1, CG_ALIGN_LEFT, fontSize, titleId) {
  values_.assign(static_cast<size_t>(std::max<int64_t>(GetRowCount(), 0)), 0);
}

// The value is kept even when the table has no text for it; the row then shows an empty text. The
// text is looked up at this moment, so a later change of table_ does not alter rows already set.
void CGSAnaLabelValues::SetRowValue(int64_t row, int value) {
  if (row < 0 || row >= GetRowCount() || row >= static_cast<int64_t>(values_.size())) return;
  values_[static_cast<size_t>(row)] = value;
  unsigned id = 0;
  for (const auto& [v, text] : table_)
    if (v == value) {
      id = text;
      break;
    }
  SetRowText(row, id ? LoadLangString(id) : CString());
}

// A row out of range leaves *out untouched, so the caller should give it a starting value.
void CGSAnaLabelValues::GetRowValue(int64_t row, int* out) const {
  if (out && row >= 0 && row < static_cast<int64_t>(values_.size()) && row < GetRowCount())
    *out = values_[static_cast<size_t>(row)];
}

// Growing beyond the stored size sets all values back to 0, those of earlier rows included.
// Shrinking leaves the vector as it is, which is why the row functions also check GetRowCount.
void CGSAnaLabelValues::SetRowCount(int64_t count) {
  if (count > static_cast<int64_t>(values_.size())) values_.assign(static_cast<size_t>(count), 0);
  CGSkSLabels::SetRowCount(count);
}

// Pairs of status value and string id. The values jump from 4 to 100, so they are searched for and
// cannot serve as an index: 3 gives 33050, 100 gives 32993.
std::vector<std::pair<int, unsigned>> AnalysisStatusTexts() {
  return {{0, 32990}, {1, 32991}, {2, 32992}, {3, 33050}, {4, 33051}, {100, 32993}, {101, 32994}};
}

}  // namespace ost
