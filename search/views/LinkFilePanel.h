// The File Configuration panel: a modeless window of the main frame that shows how the top data
// document is made of files (their folder, the files before its link, those it joined and those
// after it, each with its start and stop time) with four buttons that move the link back or on
// ("Prev", "Next"), search it again ("Make") and join every file ("All").
//
// CLinkFileDialog is the window (made hidden with the frame, shown by command 30508, hidden again
// by Esc or its close box); CGLinkFileRoot the screen inside it. The view follows the top data
// document: the frame tells it of changes with the document they concern, and a document that is
// not the top one leaves the panel empty.
#pragma once

#include <functional>

#include "platform/window/Window.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGDataDoc;
class CGLinkFileInfo;
class CGPushButton;
class CGSheet;
class CGSkFilePathLabel;
class CGSkSBoolLabelLine;
class CGSkSLabelsEx;
class CGLabel;

inline constexpr int DLG_LINK_FILE = 217;
inline constexpr UINT kCmdFileConfigurationPanel = 30508;

// Ids of the panel's elements.
enum ELinkPanelId : int {
  kLinkPanelGroup = 1094,
  kLinkPanelPrev = 1095,
  kLinkPanelNext = 1096,
  kLinkPanelMake = 1097,
  kLinkPanelAll = 1098,
  kLinkPanelFolderLabel = 1099,
  kLinkPanelSheet = 1088,
  kLinkPanelFileName = 1089,
  kLinkPanelStartTime = 1090,
  kLinkPanelStopTime = 1091,
};

// The change codes the view answers: a refresh with the document (also the frame's command), the
// document's link and file changes, the language, and the two font sizes.
inline constexpr int kLinkPanelRefresh = 4;
inline constexpr int kLinkPanelLinkChanged = 280;
inline constexpr int kLinkPanelFilesChanged = 297;
inline constexpr int kLinkPanelLanguage = 295;
inline constexpr int kLinkPanelFontNormal = 326;
inline constexpr int kLinkPanelFontLarge = 327;

// The string of a gap in the link ("LACK") and the panel's caption ("File Configuration").
inline constexpr unsigned kLinkGapStringId = 2930;
inline constexpr unsigned kLinkPanelCaptionId = 1431;

// The panel's window size in the Normal font size mode (the Large mode doubles it, 1182 x 454),
// its container's width, and the limits of its client area.
inline constexpr SIZE kLinkPanelWindow{583, 234};
inline constexpr SIZE kLinkPanelWindowLarge{1182, 454};
inline constexpr int kLinkPanelMinWidth = 583;
inline constexpr int kLinkPanelMinHeight = 220;
inline constexpr int kLinkPanelMaxWidth = 1166;
inline constexpr int kLinkPanelMaxHeight = 1536;

// The look of a file's row: several files in its entry (1), an entry marked as standing alone
// (4), else 0; a joined file the link marks as current shows 2 more in its name.
int LinkRowState(int filesInEntry, bool oneFileMark);

class CGLinkFileRoot : public CGMLLangRoot {
  CG_CLASS(CGLinkFileRoot, CGMLLangRoot)

 public:
  CGLinkFileRoot(CGCore* parent, int id, HWND host);
  // The view built on the host (Normal sizes), its sheet empty; the host's client area takes the
  // container's size. Null when it cannot be made.
  static CGLinkFileRoot* Create(CGCore* parent, HWND host);

  void Layout() override;
  // `data` is the document the change concerns (a CGCore), or null.
  void OnNotify(int code, void* data) override;

  void Refresh(CGDataDoc* doc);
  void FillFileList(CGDataDoc* doc);
  void BuildTextTable();
  void ApplyTexts();
  void ApplyFonts();

  CGDataDoc* GetDocument() const { return doc_; }
  // 1 after a move back, 0 after a move on: the list shows its selection's start or end.
  int GetDirection() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction; }
  int GetBaseFontSize() const { return baseFontSize_; }
  void SetBaseFontSize(int size) { baseFontSize_ = size; }
  // What the panel window does on a change of the caption or of the font size mode.
  void SetWindowHooks(std::function<void()> retitle, std::function<void()> resize) {
    retitle_ = std::move(retitle);
    resize_ = std::move(resize);
  }

  CGSheet* GetSheet() const { return sheet_; }
  CGSkSBoolLabelLine* GetNameColumn() const { return names_; }
  CGSkSLabelsEx* GetStartColumn() const { return starts_; }
  CGSkSLabelsEx* GetStopColumn() const { return stops_; }
  CGSkFilePathLabel* GetPathLabel() const { return path_; }
  CGPrimitive* GetButton(int id) const;

 private:
  static void OnButton(CGPrimitive* element, int code, void* data);
  void Build() override;
  void AddEntryRows(const CGLinkFileInfo& entry, bool own, int64_t& row);

  CGDataDoc* doc_ = nullptr;
  int direction_ = 0;
  int baseFontSize_ = 12;
  CGPrimitive* container_ = nullptr;
  CGPrimitive* group_ = nullptr;
  CGLabel* folder_ = nullptr;
  CGSkFilePathLabel* path_ = nullptr;
  CGSheet* sheet_ = nullptr;
  CGSkSBoolLabelLine* names_ = nullptr;
  CGSkSLabelsEx* starts_ = nullptr;
  CGSkSLabelsEx* stops_ = nullptr;
  std::function<void()> retitle_;
  std::function<void()> resize_;
};

class CLinkFileDialog {
 public:
  explicit CLinkFileDialog(HWND parent) : parent_(parent) {}
  ~CLinkFileDialog();
  CLinkFileDialog(const CLinkFileDialog&) = delete;
  CLinkFileDialog& operator=(const CLinkFileDialog&) = delete;

  // Makes the window, hidden, with its view; false when the window cannot be made (a window
  // without a view stays empty).
  bool Create();
  HWND GetSafeHwnd() const { return hwnd_; }
  CGLinkFileRoot* GetView() const { return view_; }
  // Called when Esc or the close box hides the panel (the frame clears its shown flag).
  void SetOnHidden(std::function<void()> hidden) { onHidden_ = std::move(hidden); }
  // The frame hides its list views' floating windows before a press in the panel.
  void SetBeforePress(std::function<void()> beforePress) { beforePress_ = std::move(beforePress); }
  // Shows the panel (SW_RESTORE) after a refresh with the document.
  void ShowFor(CGDataDoc* doc);
  void OnCancel();
  // The window resized to the panel's size of the font size mode, at its place.
  void ApplyWindowSize();

 private:
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();

  HWND parent_;
  HWND hwnd_ = nullptr;
  CGLinkFileRoot* view_ = nullptr;
  std::function<void()> onHidden_;
  std::function<void()> beforePress_;
};

}  // namespace ost
