/*
 * Models the preview panel under the Open dialog's file list and draws it with GDI-style calls.
 * Layout places the controls once; a changed selection then goes through OnFileNameChange to
 * RefreshPreview, which gets the dialog itself to fill. Page texts wait in texts_, and the two
 * Paint...TabPage methods copy those of the current page into rows 9-16, so a tab click rewrites
 * rows without another refresh. m_page, layout_ and the tab controls' visibility together decide
 * which page that is. Language texts, made texts, text fittings and the time zone are cached, the
 * language-based ones being dropped when LangTextsGeneration moves.
 */
#include "dialogs/OpenFileDialog.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "dialogs/OpenFilePreview.h"
#include "dialogs/OpenFileStrings.h"
#include "foundation/lang/LangStrings.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/dialog/DialogTemplate.h"

namespace ost {
namespace {

// The panel is the child template below the place of the standard controls: its own origin
// lies this many dialog units down the template.
constexpr int kPanelTopUnits = 125;
constexpr int kPanelWidthUnits = 401;
// 305 - 125 leaves 180 units. The lowest control, the group box, ends at template unit 130 + 170 =
// 300, so 5 units stay free below it.
constexpr int kPanelHeightUnits = 305 - kPanelTopUnits;
constexpr const char16_t* kPanelFontFace = u"Arial";
constexpr int kPanelPointSize = 9;
// Owner-drawn fixed-width tabs along the top of a tab control.
constexpr int kTabItemWidth = 100;
// ItemRect and Paint both build on this height: the page frame starts where the tabs end.
constexpr int kTabItemHeight = 18;
constexpr const char16_t* kEllipsis = u"...";

// A COLORREF holds its bytes as 0x00BBGGRR. These five are greys, black or white, so the order
// does not show here, but it matters for a coloured value.
constexpr COLORREF kPanelBack = 0x00F0F0F0;
constexpr COLORREF kFrameColor = 0x00A0A0A0;
constexpr COLORREF kTextColor = 0x00000000;
constexpr COLORREF kEditBack = 0x00FFFFFF;
constexpr COLORREF kSelectedTabBack = 0x00FFFFFF;

// Face and size are constants, so the units are measured on the first call and kept for the whole
// process.
SIZE BaseUnits() {
  static const SIZE units = GetDialogBaseUnits(kPanelFontFace, kPanelPointSize);
  return units;
}

// A rectangle of the template (dialog units from its top-left) in panel pixels.
RECT UnitsRect(int x, int y, int cx, int cy) {
  // Both corners are converted, not the corner and the size, so controls that share an edge in
  // dialog units get the same pixel for it despite rounding. Template y 130 becomes panel unit 5
  // before the conversion.
  const SIZE base = BaseUnits();
  const SIZE topLeft = DialogUnitsToPixels(SIZE{x, y - kPanelTopUnits}, base);
  const SIZE bottomRight = DialogUnitsToPixels(SIZE{x + cx, y - kPanelTopUnits + cy}, base);
  return RECT{topLeft.cx, topLeft.cy, bottomRight.cx, bottomRight.cy};
}

// True when the path names something that exists, a folder included; the caller has to look at
// folder as well. On false, folder is left as it was, so it must be initialised before the call.
bool IsRegularFileOrOther(const CString& path, bool& folder) {
  std::string utf8;
  struct stat st {};
  if (path.IsEmpty() || !PathToUtf8(path.view(), utf8) || stat(utf8.c_str(), &st) != 0) return false;
  folder = S_ISDIR(st.st_mode);
  return true;
}

}  // namespace

// A control without items refuses every index. -1 is also the answer to a first successful
// selection, because current starts at -1.
int SOpenPanelTabs::SetCurSel(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return -1;
  const int previous = current;
  current = index;
  return previous;
}

// The index is not checked. Tab 1 runs from rect.left + 102 to rect.left + 202, directly beside
// tab 0, so a click on the shared edge belongs to the right-hand tab.
RECT SOpenPanelTabs::ItemRect(int index) const {
  const int left = rect.left + 2 + index * kTabItemWidth;
  return RECT{left, rect.top + 2, left + kTabItemWidth, rect.top + 2 + kTabItemHeight};
}

COpenFileDialog::COpenFileDialog(bool openFileDialog, const CString& defaultExtension, const CString& fileName,
                                 uint32_t flags, const CString& filter, HWND parent)
    : CFileDialogEx(openFileDialog, defaultExtension, fileName, flags, filter, parent),
      font_(std::make_unique<CFont>()) {
  // The template's font: 9 points at 96 pixels an inch.
  font_->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kPanelFontFace);
  Layout();
}

COpenFileDialog::~COpenFileDialog() {
  // The context lets go of the font before the font goes.
  if (measure_) measure_->DeleteDC();
}

// Needs no window, so it can run in the constructor; after that the rectangles stay fixed and only
// texts and visibility change.
void COpenFileDialog::Layout() {
  const SIZE base = BaseUnits();
  const SIZE size = DialogUnitsToPixels(SIZE{kPanelWidthUnits, kPanelHeightUnits}, base);
  size_ = size;
  group_ = {IDC_OPEN_GROUP, UnitsRect(5, 130, 390, 170), CString(), true};
  for (int row = 0; row < kOpenPreviewRows; ++row) {
    SOpenPanelControl& label = labels_[static_cast<size_t>(row)];
    SOpenPanelControl& value = values_[static_cast<size_t>(row)];
    label.id = IDC_OPEN_LABEL_FIRST + row;
    value.id = IDC_OPEN_VALUE_FIRST + row;
    // Rows 0-8 go down the left from unit 145 and rows 9-16 down the right from unit 160. Row 8
    // (145 + 120) and row 16 (160 + 105) both end up at 265.
    if (row < 9) {
      label.rect = UnitsRect(15, 145 + 15 * row, 80, 10);
      value.rect = UnitsRect(95, 145 + 15 * row, 95, 10);
    } else {
      label.rect = UnitsRect(195, 160 + 15 * (row - 9), 90, 10);
      value.rect = UnitsRect(285, 160 + 15 * (row - 9), 100, 10);
    }
  }
  // Same top-left corner as the value of row 16, which the edit stands in for when a comment is
  // shown.
  edit_ = {IDC_OPEN_COMMENT_EDIT, UnitsRect(285, 265, 100, 25), CString(), false};
  const int ids[3] = {IDC_OPEN_TAB_ADDITIONAL, IDC_OPEN_TAB_TWO, IDC_OPEN_TAB_THREE};
  // All three tab controls share one rectangle, so they can only be told apart by visibility.
  for (size_t i = 0; i < 3; ++i) {
    tabs_[i].id = ids[i];
    tabs_[i].rect = UnitsRect(190, 141, 200, 154);
    tabs_[i].visible = false;
  }
}

SOpenPanelControl* COpenFileDialog::Control(int id) {
  return const_cast<SOpenPanelControl*>(static_cast<const COpenFileDialog*>(this)->Control(id));
}

// Tab controls are not found here; Tabs looks them up.
const SOpenPanelControl* COpenFileDialog::Control(int id) const {
  if (id == IDC_OPEN_GROUP) return &group_;
  if (id == IDC_OPEN_COMMENT_EDIT) return &edit_;
  if (id >= IDC_OPEN_LABEL_FIRST && id < IDC_OPEN_LABEL_FIRST + kOpenPreviewRows)
    return &labels_[static_cast<size_t>(id - IDC_OPEN_LABEL_FIRST)];
  if (id >= IDC_OPEN_VALUE_FIRST && id < IDC_OPEN_VALUE_FIRST + kOpenPreviewRows)
    return &values_[static_cast<size_t>(id - IDC_OPEN_VALUE_FIRST)];
  return nullptr;
}

SOpenPanelTabs* COpenFileDialog::Tabs(int id) {
  return const_cast<SOpenPanelTabs*>(static_cast<const COpenFileDialog*>(this)->Tabs(id));
}

const SOpenPanelTabs* COpenFileDialog::Tabs(int id) const {
  for (const SOpenPanelTabs& t : tabs_)
    if (t.id == id) return &t;
  return nullptr;
}

int COpenFileDialog::VisibleTabs() const {
  // 19102 lies on top of the other two.
  for (int id : {IDC_OPEN_TAB_THREE, IDC_OPEN_TAB_TWO, IDC_OPEN_TAB_ADDITIONAL})
    if (Tabs(id)->visible) return id;
  return 0;
}

// ---- The dialog's life

void COpenFileDialog::OnInitDialog() {
  ClearPreview();
  tabs_[0].items = {kStrAdditionalInfoTab};
  tabs_[1].items = {kStrAdditionalInfoTab, kStrBatchInfoTab};
  tabs_[2].items = {kStrAdditionalInfoTab, kStrFileCommentTab, kStrBatchInfoTab};
  // Starting from 0 matters when SetCurSel refuses m_page below: page 2 fits the three items of
  // 19102, but 19101 has two and stays on its first tab.
  for (SOpenPanelTabs& t : tabs_) t.current = 0;
  Tabs(IDC_OPEN_TAB_THREE)->SetCurSel(m_page);
  Tabs(IDC_OPEN_TAB_TWO)->SetCurSel(m_page);
  // An empty remembered path lets the first real selection pass the same-path test in
  // OnFileNameChange.
  selectedPath_.Empty();
}

bool COpenFileDialog::OnFileNameChange(const CString& path) {
  if (path == selectedPath_) return false;
  bool folder = false;
  bool emptyNameBox = false;
  // The order of the test counts: folder is meaningful only once the first call has succeeded. A
  // folder or missing file is not remembered, so choosing it again runs the refresh again.
  if (!IsRegularFileOrOther(path, folder) || folder) {
    selectedPath_.Empty();
    emptyNameBox = true;
  } else {
    selectedPath_ = path;
  }
  ++refreshCount_;
  RefreshPreview(*this);
  return emptyNameBox;
}

void COpenFileDialog::OnSelectionChanged(const CString& path, bool& emptyNameBox) {
  emptyNameBox = OnFileNameChange(path);
}

void COpenFileDialog::OnTabSelChange(int controlId, int newSelection) {
  if (controlId != IDC_OPEN_TAB_TWO && controlId != IDC_OPEN_TAB_THREE) return;
  SOpenPanelTabs* tabs = Tabs(controlId);
  tabs->SetCurSel(newSelection);
  // Read back from the control, not taken from the argument, so an index that SetCurSel refused
  // cannot reach m_page.
  const int selection = tabs->current;
  if (selection == m_page) return;
  m_page = selection;
  if (layout_ < kOpenLayoutThreePages)
    PaintTwoTabPage();
  else
    PaintThreeTabPage();
}

void COpenFileDialog::OnPanelClick(POINT point) {
  const int id = VisibleTabs();
  if (id == 0) return;
  const SOpenPanelTabs* tabs = Tabs(id);
  for (int i = 0; i < static_cast<int>(tabs->items.size()); ++i) {
    const RECT r = tabs->ItemRect(i);
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      if (i != tabs->current) {
        // Moving the selection first does not suppress the repaint, since OnTabSelChange compares
        // with m_page and not with the control's earlier tab.
        Tabs(id)->SetCurSel(i);
        OnTabSelChange(id, i);
      }
      return;
    }
  }
}

// ---- Row helpers

void COpenFileDialog::SetPreviewRow(int row, unsigned labelId, const CString* value) {
  // Each text is copied into the control's own, so that a row of the same length as before
  // takes no new allocation.
  const auto assign = [](CString& to, const CString* from) {
    if (from)
      to = *from;
    else
      to.Empty();
  };
  if (row == -1) {
    assign(group_.text, value);
    return;
  }
  if (row < 0 || row >= kOpenPreviewRows) return;
  SetLabel(row, labelId);
  if (row < 16) {
    assign(values_[static_cast<size_t>(row)].text, value);
    return;
  }
  // The pointer decides, not the text: an empty string still shows the edit, while null hides it.
  if (value) {
    edit_.text = *value;
    edit_.visible = true;
  } else {
    edit_.visible = false;
    values_[16].text.Empty();
  }
}

CString& COpenFileDialog::PreviewValue(int row, unsigned labelId) {
  // An out-of-range row is clamped, so the reference is valid for any argument; row 16 gives row
  // 15. The reference points into the dialog's own array and may be written in place.
  row = row < 0 ? 0 : row > 15 ? 15 : row;
  SetLabel(row, labelId);
  return values_[static_cast<size_t>(row)].text;
}

void COpenFileDialog::SetLabel(int row, unsigned labelId) {
  // The labels change with the page and the preview, most often to the text they hold: the
  // text of an id is copied in only when the label holds another.
  const uint64_t generation = LangTextsGeneration();
  // After a language change the same id stands for a different text, so all the remembered ids are
  // forgotten.
  if (generation != labelsGeneration_) {
    labelIds_.fill(0);
    labelsGeneration_ = generation;
  }
  unsigned& held = labelIds_[static_cast<size_t>(row)];
  // Id 0 does not take this shortcut: it also marks a label whose text was set directly, and that
  // text still has to be emptied.
  if (labelId != 0 && held == labelId) return;
  CString& label = labels_[static_cast<size_t>(row)].text;
  if (labelId)
    label = LangText(labelId);
  else
    label.Empty();
  held = labelId;
}

void COpenFileDialog::SetPreviewRowById(int row, unsigned labelId, unsigned valueId) {
  // A copy, because setting the label may reload the language texts and drop the cached one. Id 0
  // gives an empty value rather than none, so on row 16 the edit shows empty.
  const CString value = valueId ? LangText(valueId) : CString();
  SetPreviewRow(row, labelId, &value);
}

void COpenFileDialog::SetPreviewRowTexts(int row, const CString& label, const CString& value) {
  if (row == -1) {
    group_.text = value;
  } else if (row >= 0 && row < kOpenPreviewRows) {
    labels_[static_cast<size_t>(row)].text = label;
    // The text did not come from an id. If the old id stayed, a later SetLabel with it would take
    // the label as already right and leave this text standing.
    labelIds_[static_cast<size_t>(row)] = 0;
    values_[static_cast<size_t>(row)].text = value;
  }
  edit_.visible = false;
}

void COpenFileDialog::ClearPreview() {
  group_.text.Empty();
  for (int row = 0; row < kOpenPreviewRows; ++row) {
    labels_[static_cast<size_t>(row)].text.Empty();
    values_[static_cast<size_t>(row)].text.Empty();
  }
  // Must go together with emptying the labels, or SetLabel would skip refilling them.
  labelIds_.fill(0);
  edit_.visible = false;
  for (SOpenPanelTabs& t : tabs_) t.visible = false;
}

void COpenFileDialog::FitTextToControl(int controlId, CString& text) const {
  const SOpenPanelControl* control = Control(controlId);
  if (!control) return;
  if (text.IsEmpty()) return;
  // The same text fits the same width the same way for the dialog's life (its font stays): a
  // fitting already measured is taken again. The texts of the files are many, so the kept
  // fittings of a width are dropped when they grow many.
  const int width = control->rect.right - control->rect.left;
  // One map for each width, as the same text may be cut differently in a label and a value. Each
  // holds at most 64 fittings: the 65th text clears its map and is then the only entry.
  auto& kept = fittings_[width];
  if (const auto found = kept.find(text.str()); found != kept.end()) {
    text = found->second;
    return;
  }
  if (kept.size() >= kKeptFittings) kept.clear();
  // FitTextToWidth overwrites text, so the key has to be saved first.
  const std::u16string given = text.str();
  FitTextToWidth(width, text);
  kept.emplace(given, text);
}

void COpenFileDialog::FitTextToWidth(int width, CString& text) const {
  if (!measure_) {
    measure_ = std::make_unique<CDC>();
    measure_->CreateCompatibleDC(nullptr);
    measure_->SelectObject(font_.get());
  }
  CDC& dc = *measure_;
  // A text exactly as wide as the control counts as fitting and stays uncut.
  auto wide = [&](const CString& t) { return dc.GetTextExtentPoint32(t.c_str(), t.GetLength()).cx > width; };
  if (wide(text)) {
    std::u16string cut(text.view());
    cut += kEllipsis;
    const size_t ellipsis = 3;
    while (wide(CString(cut))) {
      if (cut.size() <= ellipsis) {
        cut.clear();
        break;
      }
      // Removes the character just before the dots: "Sample..." has size 9, so index 5 goes and
      // "Sampl..." is measured next.
      cut.erase(cut.size() - ellipsis - 1, 1);
      if (cut.size() <= ellipsis) {
        cut.clear();
        break;
      }
    }
    text = CString(cut);
  }
}

// ---- Pages

void COpenFileDialog::EmptyRows(int first, int last) {
  // A range that includes row 16 also hides the comment edit, through SetPreviewRow.
  for (int row = first; row <= last; ++row) SetPreviewRow(row, 0, nullptr);
}

void COpenFileDialog::ShowAdditionalInfoRows() {
  SetPreviewRow(9, kStrTimeCorrectLabel, &texts_.timeCorrection);
  SetPreviewRow(10, kStrSamplingIntLabel, &texts_.samplingInterval);
  SetPreviewRow(11, kStrTriggerTimeLabel, &texts_.triggerTime);
  SetPreviewRow(12, kStrTriggerNoLabel, &texts_.triggerNumber);
  SetPreviewRow(13, kStrStartingCondLabel, &texts_.startCondition);
  SetPreviewRow(14, kStrDividingCondLabel, &texts_.stopCondition);
  // Clears what a longer page may have left in the last two rows.
  EmptyRows(15, 16);
}

// The page texts are copied into the controls' own and fitted there.
void COpenFileDialog::ShowFileCommentRows() {
  // Eight comments fill rows 9-16 exactly. The last one uses the value control of row 16 itself,
  // which is why the edit is hidden afterwards.
  for (int i = 0; i < kOpenFileComments; ++i) {
    const size_t row = static_cast<size_t>(9 + i);
    CString& title = labels_[row].text;
    CString& text = values_[row].text;
    title = texts_.commentTitles[static_cast<size_t>(i)];
    text = texts_.commentTexts[static_cast<size_t>(i)];
    // Comment titles are not language texts, so the label must not be taken to hold an id's text.
    labelIds_[row] = 0;
    FitTextToControl(labels_[row].id, title);
    FitTextToControl(values_[row].id, text);
  }
  edit_.visible = false;
}

void COpenFileDialog::ShowBatchStateRows() {
  CString& name = PreviewValue(9, kStrBatchNoLabel);
  name = texts_.stateBatchName;
  FitTextToControl(IDC_OPEN_VALUE_FIRST + 9, name);
  SetPreviewRow(10, kStrLotNoLabel, &texts_.stateLotNumber);
  SetPreviewRow(11, kStrDescriptionLabel, &texts_.descriptionState);
  SetPreviewRow(12, kStrCommentLabel, &texts_.commentState);
  EmptyRows(13, 16);
}

void COpenFileDialog::ShowTextFieldBatchRows() {
  const struct {
    int row;
    unsigned label;
    const CString* text;
  } fitted[] = {{9, kStrApplicationLabel, &texts_.application},
                {10, kStrSupervisorLabel, &texts_.supervisor},
                {11, kStrManagerLabel, &texts_.manager},
                {12, kStrBatchNoLabel, &texts_.batchNumber}};
  for (const auto& f : fitted) {
    CString& text = PreviewValue(f.row, f.label);
    text = *f.text;
    FitTextToControl(IDC_OPEN_VALUE_FIRST + f.row, text);
  }
  SetPreviewRow(13, kStrLotNoLabel, &texts_.lotNumber);
  SetPreviewRow(14, kStrCommentUserLabel, &texts_.commentUser);
  SetPreviewRow(15, kStrCommentTimeLabel, &texts_.commentTime);
  // The pointer is not null, so this page shows the edit even when the comment is empty.
  SetPreviewRow(16, kStrCommentLabel, &texts_.comment);
}

void COpenFileDialog::PaintThreeTabPage() {
  Tabs(IDC_OPEN_TAB_THREE)->SetCurSel(m_page);
  // With only 19100 visible the additional information is shown whatever m_page says, and m_page
  // is kept, so a later file with more tabs can return to the chosen page.
  if (Tabs(IDC_OPEN_TAB_THREE)->visible || Tabs(IDC_OPEN_TAB_TWO)->visible) {
    switch (m_page) {
      case 0: ShowAdditionalInfoRows(); break;
      case 1: ShowFileCommentRows(); break;
      case 2: ShowBatchStateRows(); break;
      default: EmptyRows(9, 16); break;
    }
  } else if (Tabs(IDC_OPEN_TAB_ADDITIONAL)->visible) {
    ShowAdditionalInfoRows();
  } else {
    EmptyRows(9, 16);
  }
}

void COpenFileDialog::PaintTwoTabPage() {
  Tabs(IDC_OPEN_TAB_TWO)->SetCurSel(m_page);
  if (Tabs(IDC_OPEN_TAB_TWO)->visible) {
    switch (m_page) {
      case 0: ShowAdditionalInfoRows(); break;
      case 1:
        // 19101 serves both two-page layouts under the same tab captions; layout_ alone tells
        // which kind of batch page is behind the second tab.
        if (layout_ == kOpenLayoutBatchState)
          ShowBatchStateRows();
        else
          ShowTextFieldBatchRows();
        break;
      default: EmptyRows(9, 15); break;
    }
  } else if (Tabs(IDC_OPEN_TAB_ADDITIONAL)->visible) {
    ShowAdditionalInfoRows();
  } else {
    EmptyRows(9, 15);
  }
}

// The text follows from the control and the position, not from the items list, so the order here
// must match the one OnInitDialog inserts. Another position gives an empty text.
CString COpenFileDialog::TabItemText(int controlId, int item) const {
  unsigned id = 0;
  if (item == 0)
    id = kStrAdditionalInfoTab;
  else if (controlId == IDC_OPEN_TAB_TWO)
    id = kStrBatchInfoTab;
  else if (controlId == IDC_OPEN_TAB_THREE && item == 1)
    id = kStrFileCommentTab;
  else if (controlId == IDC_OPEN_TAB_THREE && item == 2)
    id = kStrBatchInfoTab;
  return id ? LangText(id) : CString();
}

// Called before each lookup in the three maps. Clearing them ends the life of references handed
// out earlier, so a caller should not hold one across a language change.
void COpenFileDialog::KeepTextsCurrent() const {
  const uint64_t generation = LangTextsGeneration();
  if (generation == textsGeneration_) return;
  langTexts_.clear();
  formatTemplates_.clear();
  madeTexts_.clear();
  textsGeneration_ = generation;
}

const CString& COpenFileDialog::LangText(unsigned id) const {
  KeepTextsCurrent();
  auto found = langTexts_.find(id);
  if (found == langTexts_.end()) found = langTexts_.emplace(id, LoadLangString(id)).first;
  // Adding further texts does not move this one, since unordered_map keeps its elements in place;
  // the reference lasts until the map is cleared.
  return found->second;
}

const TIME_ZONE_INFORMATION& COpenFileDialog::PcTimeZone() const {
  const char* tz = std::getenv("TZ");
  // Presence is compared as well as value, because an unset TZ is stored as "" too: going from
  // unset to set-but-empty still causes a new lookup.
  if (!pcZone_.valid || pcZone_.hadTz != (tz != nullptr) || (tz && pcZone_.tz != tz)) {
    pcZone_.zone = TIME_ZONE_INFORMATION{};
    GetTimeZoneInformation(&pcZone_.zone);
    pcZone_.hadTz = tz != nullptr;
    pcZone_.tz = tz ? tz : "";
    pcZone_.valid = true;
  }
  return pcZone_.zone;
}

const CString* COpenFileDialog::FormatTemplate(unsigned id, bool (*make)(CString* text)) const {
  KeepTextsCurrent();
  auto found = formatTemplates_.find(id);
  if (found == formatTemplates_.end()) {
    // The result is stored with its success flag, so a failed make is not tried again until the
    // language texts change. The id alone is the key: a different make under the same id gets the
    // first one's result.
    std::pair<bool, CString> made;
    made.first = make(&made.second);
    found = formatTemplates_.emplace(id, std::move(made)).first;
  }
  return found->second.first ? &found->second.second : nullptr;
}

const CString& COpenFileDialog::MadeText(uint64_t key,
                                         CString (*make)(const COpenFileDialog& dialog, uint64_t key)) const {
  KeepTextsCurrent();
  auto found = madeTexts_.find(key);
  // make runs before the insertion and may itself ask the dialog for texts; found is then taken
  // from emplace, so entries added meanwhile do no harm. Keys must be distinct among all callers.
  if (found == madeTexts_.end()) found = madeTexts_.emplace(key, make(*this, key)).first;
  return found->second;
}

// ---- Drawing

SIZE COpenFileDialog::GetPanelSize() { return size_; }

void COpenFileDialog::Paint(CDC& dc) const {
  dc.FillSolidRect(RECT{0, 0, size_.cx, size_.cy}, kPanelBack);
  CFont* old = dc.SelectObject(font_.get());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTextColor);
  CBrush frame;
  frame.CreateSolidBrush(kFrameColor);
  // The group box: a frame below the caption's middle, the caption over it.
  RECT box = group_.rect;
  // An empty caption is measured as "M", so the top of the frame stays at the same height with or
  // without a caption.
  const SIZE caption = dc.GetTextExtent(group_.text.IsEmpty() ? CString(u"M") : group_.text);
  box.top += caption.cy / 2;
  dc.FrameRect(box, &frame);
  if (!group_.text.IsEmpty()) {
    RECT r{group_.rect.left + 8, group_.rect.top, group_.rect.left + 8 + caption.cx, group_.rect.top + caption.cy};
    // Wipes the piece of frame line that runs behind the caption.
    dc.FillSolidRect(r, kPanelBack);
    dc.DrawText(group_.text, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (const int id = VisibleTabs()) {
    const SOpenPanelTabs* tabs = Tabs(id);
    RECT page = tabs->rect;
    // 2 + 18 pixels down is the bottom edge of the tabs as ItemRect gives it.
    page.top += 2 + kTabItemHeight;
    dc.FrameRect(page, &frame);
    for (int i = 0; i < static_cast<int>(tabs->items.size()); ++i) {
      RECT item = tabs->ItemRect(i);
      if (i == tabs->current) dc.FillSolidRect(item, kSelectedTabBack);
      dc.FrameRect(item, &frame);
      // The owner-drawn text, centred in the item with its bottom 2 pixels lower.
      item.bottom += 2;
      dc.DrawText(TabItemText(id, i), &item, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // Drawn after the tab control, because rows 9-16 lie inside its page area.
  for (int row = 0; row < kOpenPreviewRows; ++row) {
    for (const SOpenPanelControl* c : {&labels_[static_cast<size_t>(row)], &values_[static_cast<size_t>(row)]}) {
      if (!c->visible || c->text.IsEmpty()) continue;
      RECT r = c->rect;
      dc.DrawText(c->text, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // Comes last so that its background covers the row 16 value beneath. Without DT_SINGLELINE the
  // comment may take several lines.
  if (edit_.visible) {
    dc.FillSolidRect(edit_.rect, kEditBack);
    dc.FrameRect(edit_.rect, &frame);
    RECT r = edit_.rect;
    r.left += 3, r.right -= 3, r.top += 1;
    dc.DrawText(edit_.text, &r, DT_LEFT | DT_NOPREFIX);
  }
  // The font belongs to the dialog and the context to the caller, so the context must not be left
  // holding it.
  dc.SelectObject(old);
}

void COpenFileDialog::PaintPanel(cairo_surface_t* surface) {
  CDC dc;
  // When the surface cannot be attached nothing is drawn, and FinishDrawing is not called.
  if (!dc.AttachSurface(surface)) return;
  Paint(dc);
  dc.FinishDrawing();
}

}  // namespace ost
