// COpenFileDialog: the dialog of File > Open. Below the file list it shows a preview panel of
// the selected file: a group box whose caption tells the file kind and its damage state,
// seventeen label/value rows, and a small tab control whose pages show further details
// (additional information, file comments, batch information). The panel is filled on each
// change of the selected file by RefreshPreview (OpenFilePreview.h).
//
// The panel is a plain model of its controls (texts, visibility, the tab controls' items and
// selections) laid out as the dialog's child template gives them, in dialog units of its font
// (Arial 9 pt); the dialog draws it (Paint) as the platform dialog's panel, and tests read the
// model with no display. Rows 0-8 form the left column (the file's basic values), rows 9-16 the
// right column (the content of the selected tab page, inside the tab control's area); row -1
// stands for the group box caption in the row helpers.
//
// Tab controls: 19100 with "Additional Info." only, 19101 with "Additional Info." and "Batch
// Info.", 19102 with "Additional Info.", "File Comment" and "Batch Info." (the third removed
// while the file shown has no batch). Only one is visible at a time; each preview decides which.
//
// The page member (0-2) is the tab page shown; the caller sets it before the dialog runs and
// reads it afterwards. The layout says which pages the preview uses: 0 two pages with the
// text-field batch page, 1 two pages with the batch-state page, 2 three pages. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/FileDialogEx.h"
#include "platform/CString.h"
#include "platform/TimeZone.h"
#include "platform/WinTypes.h"

namespace ost {

class CDC;
class CFont;

// Control ids of the panel.
inline constexpr int IDC_OPEN_STANDARD_PLACE = 1119;
inline constexpr int IDC_OPEN_TAB_ADDITIONAL = 19100;
inline constexpr int IDC_OPEN_TAB_TWO = 19101;
inline constexpr int IDC_OPEN_TAB_THREE = 19102;
inline constexpr int IDC_OPEN_GROUP = 19103;
inline constexpr int IDC_OPEN_LABEL_FIRST = 19110;  // 19110 + row
inline constexpr int IDC_OPEN_VALUE_FIRST = 19130;  // 19130 + row
inline constexpr int IDC_OPEN_COMMENT_EDIT = 19150;
inline constexpr int kOpenPreviewRows = 17;
inline constexpr int kOpenFileComments = 8;
// The dialog's child template.
inline constexpr int DLG_OPEN_FILE_PANEL = 207;

// Layouts of the tab pages.
inline constexpr int kOpenLayoutTextFieldBatch = 0;
inline constexpr int kOpenLayoutBatchState = 1;
inline constexpr int kOpenLayoutThreePages = 2;

// One static, edit or group box of the panel.
struct SOpenPanelControl {
  int id = 0;
  RECT rect{};  // pixels in the panel
  CString text;
  bool visible = true;
};

// One tab control: its items (string ids of their texts), the selected item and visibility.
struct SOpenPanelTabs {
  int id = 0;
  RECT rect{};
  std::vector<unsigned> items;
  int current = -1;
  bool visible = false;

  // As TCM_SETCURSEL: an index the control does not have changes nothing; answers the previous
  // selection, -1 when nothing changed.
  int SetCurSel(int index);
  // The item's rectangle (fixed-width tabs along the top).
  RECT ItemRect(int index) const;
};

// The texts of the tab pages, kept between previews.
struct SOpenPreviewTexts {
  // Additional Info.
  CString timeCorrection, samplingInterval, triggerTime, triggerNumber, startCondition, stopCondition;
  // Text-field batch page.
  CString application, supervisor, manager, batchNumber, lotNumber, commentUser, commentTime, comment;
  // Batch-state page.
  CString stateBatchName, stateLotNumber, descriptionState, commentState;
  // File comments: titles as shown ("1. " and the title) and texts.
  std::array<CString, kOpenFileComments> commentTitles, commentTexts;
};

class COpenFileDialog : public CFileDialogEx, private IOpenFileDialogPanel {
 public:
  COpenFileDialog(bool openFileDialog, const CString& defaultExtension, const CString& fileName, uint32_t flags,
                  const CString& filter, HWND parent);
  ~COpenFileDialog() override;

  // The tab page shown (0-2): set before DoModal, read after.
  int m_page = 0;

  // ---- The dialog's life (called by the platform dialog; tests call them directly)
  // Empties the panel, inserts the tabs and selects the page member on 19102 and 19101.
  void OnInitDialog() override;
  // The selection became `path` (as GetPathName gives it): the same path again does nothing; a
  // missing file or a folder empties the selected path and the file-name box; then the preview
  // is refreshed. Answers true when the file-name box is to be emptied.
  bool OnFileNameChange(const CString& path);
  // TCN_SELCHANGE of 19101 or 19102 with the control's new selection.
  void OnTabSelChange(int controlId, int newSelection);
  // A left click on the panel: a click on a tab of the visible tab control selects it.
  void OnPanelClick(POINT point) override;

  // ---- Row helpers of the previews
  // Row -1: the caption (empty for none). Rows 0-15: the label from its id (0: empty) and the
  // value (none: empty). Row 16: a value goes into the comment edit, which shows; no value hides
  // the edit and empties the value control.
  void SetPreviewRow(int row, unsigned labelId, const CString* value);
  // Rows 0-15: the label from its id (0: empty), and the value control's text for the caller to
  // write the value into (its storage kept, so that a value takes no new allocation).
  CString& PreviewValue(int row, unsigned labelId);
  void SetPreviewRowById(int row, unsigned labelId, unsigned valueId);
  // Both controls from the texts (row -1: the caption from the value); the edit is hidden.
  void SetPreviewRowTexts(int row, const CString& label, const CString& value);
  // Empties the caption, the labels and values of rows 0-16, hides the edit and the tab controls.
  void ClearPreview();
  // When the text is wider than the control's client width in its font, cuts it with "..."
  // at the end, character by character before the "...", until it fits; a text of which not
  // even one character fits with "..." becomes empty.
  void FitTextToControl(int controlId, CString& text) const;
  void PaintTwoTabPage();
  void PaintThreeTabPage();
  // The language text of a string id, loaded once for each language: the texts kept, and those
  // made of them (FormatTemplate, MadeText), are made anew when the language texts change
  // (LangTextsGeneration).
  const CString& LangText(unsigned id) const;
  // The text an owner-drawn tab item shows.
  CString TabItemText(int controlId, int item) const;
  // The PC's time zone the previews show the times of files without a zone of their own in:
  // looked up once for the dialog, and again only when the TZ variable changes, so that a
  // selection change does not ask the zone file's status each time.
  const TIME_ZONE_INFORMATION& PcTimeZone() const;
  // A language format of the previews made once for each language by `make` (false when it
  // could not be made: null is answered then and every time after). The previews fill a format
  // they show on every selection into such a template instead of parsing it each time.
  const CString* FormatTemplate(unsigned id, bool (*make)(CString* text)) const;
  // A text the previews make from language texts alone (a bracketed word, a caption with its
  // state), made by `make` once for each language under the caller's key.
  const CString& MadeText(uint64_t key, CString (*make)(const COpenFileDialog& dialog, uint64_t key)) const;

  // ---- The model
  const CString& GetSelectedPath() const { return selectedPath_; }
  void SetSelectedPath(const CString& path) { selectedPath_ = path; }
  int GetLayout() const { return layout_; }
  void SetLayout(int layout) { layout_ = layout; }
  SOpenPreviewTexts& Texts() { return texts_; }
  const SOpenPreviewTexts& Texts() const { return texts_; }
  // A control by id (statics, edit, group box); null for another id. A label's text is set
  // through the row helpers only, which keep which language text it holds.
  SOpenPanelControl* Control(int id);
  const SOpenPanelControl* Control(int id) const;
  SOpenPanelTabs* Tabs(int id);
  const SOpenPanelTabs* Tabs(int id) const;
  const CString& Caption() const { return group_.text; }
  const CString& Label(int row) const { return labels_[static_cast<size_t>(row)].text; }
  const CString& Value(int row) const { return values_[static_cast<size_t>(row)].text; }
  const SOpenPanelControl& CommentEdit() const { return edit_; }
  // The visible tab control's id; 0 when none is.
  int VisibleTabs() const;
  // How many previews ran (the file reads of the selection changes).
  int RefreshCount() const { return refreshCount_; }

  // The panel's size in pixels and its drawing.
  SIZE GetPanelSize() override;
  void Paint(CDC& dc) const;
  void PaintPanel(cairo_surface_t* surface) override;

 protected:
  IOpenFileDialogPanel* GetPanel() override { return this; }

 private:
  void OnSelectionChanged(const CString& path, bool& emptyNameBox) override;
  // Rows 9-16 of a page.
  void ShowAdditionalInfoRows();
  void ShowFileCommentRows();
  void ShowBatchStateRows();
  void ShowTextFieldBatchRows();
  void EmptyRows(int first, int last);
  void Layout();
  // FitTextToControl's cut of a text for a client width, measured.
  void FitTextToWidth(int width, CString& text) const;
  // The label of a row from its id (0: empty); a label that holds the id's text already is left.
  void SetLabel(int row, unsigned labelId);
  // Drops the texts kept of another language's texts.
  void KeepTextsCurrent() const;

  CString selectedPath_;
  int layout_ = kOpenLayoutTextFieldBatch;
  SOpenPreviewTexts texts_;
  SOpenPanelControl group_;
  std::array<SOpenPanelControl, kOpenPreviewRows> labels_;
  std::array<SOpenPanelControl, kOpenPreviewRows> values_;
  SOpenPanelControl edit_;
  std::array<SOpenPanelTabs, 3> tabs_;
  SIZE size_{};
  std::unique_ptr<CFont> font_;
  // The context texts are measured on, made at the first measure.
  mutable std::unique_ptr<CDC> measure_;
  // The string id each label holds the text of (0: another text or none), under the language
  // texts' generation they were set in.
  std::array<unsigned, kOpenPreviewRows> labelIds_{};
  uint64_t labelsGeneration_ = 0;
  // The language texts' generation the kept texts below were made in.
  mutable uint64_t textsGeneration_ = 0;
  mutable std::unordered_map<unsigned, CString> langTexts_;
  struct SPcZone {
    bool valid = false;
    bool hadTz = false;  // the TZ variable the zone was looked up under
    std::string tz;
    TIME_ZONE_INFORMATION zone{};
  };
  mutable SPcZone pcZone_;
  mutable std::unordered_map<unsigned, std::pair<bool, CString>> formatTemplates_;
  mutable std::unordered_map<uint64_t, CString> madeTexts_;
  // The fittings of FitTextToControl by client width: the text given and the text fitted.
  static constexpr size_t kKeptFittings = 64;
  mutable std::unordered_map<int, std::unordered_map<std::u16string, CString>> fittings_;
  int refreshCount_ = 0;
};

}  // namespace ost
