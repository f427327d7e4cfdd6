// The "AI Model" dialog (dialog 259): the learning models of a model folder as a scrolling
// two-column list under a "None" item; one click chooses (IDOK, "" for None) and closes,
// closing the window answers IDCANCEL. A press released outside its item puts the mark back on
// the current choice. The window is 413 wide (826 in the Large mode) and resizes in height only,
// from a client height of 198 (396) up to a window height of 768 (1536); the back buffer covers
// the whole client area at its largest. The list's root is parked in the root master's stock
// when the dialog goes and taken back by the next one.
//
// CGSAnaLabelValues is the analysis screen's status column: an int a row, shown as the text of
// the first (value, string id) pair of its table with that value (no text for another value).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost {

class CGSelectScrollMgr;
class CGSkSelectButton;

inline constexpr int kMdSelectTemplateId = 259;
inline constexpr int kMdSelectWidth = 413;
inline constexpr int kMdSelectMinHeight = 198;
inline constexpr int kMdSelectMaxHeight = 768;
inline constexpr int kMdSelectMaxModels = 200;
// A model file's name with its extension is at most this long (32 + ".admf").
inline constexpr int kModelFileNameLimit = 37;
inline constexpr COLORREF kMdSelectBackColor = 0x025E5E5E;

// The model names of a folder: the files whose names end in ".admf" (any case) and are at most
// 37 characters long, without the extension, in name order, at most `capacity`. Names that
// could not name a model file of the folder are left out. A missing folder lists nothing.
std::vector<CString> ListModelFiles(const std::string& folder, int capacity = kMdSelectMaxModels);

class CGMdSelectRoot : public CGSkRoot {
  CG_CLASS(CGMdSelectRoot, CGSkRoot)

 public:
  explicit CGMdSelectRoot(CGCore* parent);

  void Draw(CDC* dc) override;
  void Layout() override;
  void OnSize(UINT type, int cx, int cy) override;

  // The list built (the first time) or refilled with the names.
  void SetModels(const std::vector<CString>& names);
  // The None item marked for "", else the first item of exactly that name; nothing for a name
  // not listed.
  void SelectModel(const CString& name);
  CGSkSelectButton* GetModelItem(int index) const;
  CGSkSelectButton* GetNoneItem() const;
  void SetNoneText(const CString& text);
  int GetModelCount() const { return count_; }
  CGSelectScrollMgr* GetScrollManager() const;

 protected:
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  int count_ = 0;
};

class CMdSelectDialog : public CDialog {
 public:
  CMdSelectDialog(HWND parent, std::string modelFolder, const CString& current);
  ~CMdSelectDialog() override;

  void SetSelection(const char16_t* text) { selection_ = CString(text ? text : u""); }
  const CString& GetSelection() const { return selection_; }
  void SetNoneText(const CString& text) { noneText_ = text; }
  // The index of a name among the listed models, -1 when absent.
  int FindModel(const CString& name) const;
  CGMdSelectRoot* GetSelectRoot() const { return root_; }
  const std::vector<CString>& GetModels() const { return models_; }

  // The choices: a model item (its index) or None (-1).
  void Choose(int index);
  // A press that ended outside its item: the mark back on the current choice.
  void RestoreMark(int pressedIndex);
  // The sizing step of opening: 413 x 212 (826 x 410) centred on the owner.
  void ResizeAndCenter();

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::string folder_;
  CString selection_;
  CString noneText_{u"None"};
  std::vector<CString> models_;
  CGMdSelectRoot* root_ = nullptr;
};

class CGSAnaLabelValues : public CGSkSLabels {
  CG_CLASS(CGSAnaLabelValues, CGSkSLabels)

 public:
  // Id 2006, width 350, a 1-pixel cell frame, per-row states.
  CGSAnaLabelValues(CGCore* sheet, int fontSize, unsigned titleId);

  void SetValueTexts(std::vector<std::pair<int, unsigned>> table) { table_ = std::move(table); }
  // Ignored outside the rows.
  void SetRowValue(int64_t row, int value);
  // The stored value; `out` left alone outside the rows.
  void GetRowValue(int64_t row, int* out) const;
  void SetRowInt(int64_t row, int value) override { SetRowValue(row, value); }
  void GetRowInt(int64_t row, int* out) const override { GetRowValue(row, out); }
  void SetRowCount(int64_t count) override;

 private:
  std::vector<int> values_;
  std::vector<std::pair<int, unsigned>> table_;
};

// The status texts of the analysis screen.
std::vector<std::pair<int, unsigned>> AnalysisStatusTexts();

}  // namespace ost
