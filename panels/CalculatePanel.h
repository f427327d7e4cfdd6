// What the statistics window does around its root, apart from the window itself: the title it
// shows, the notifications it hands the root, the frame's statistics-shown flag, and the
// convertor's statistics port (caption, section, headings and cells of the shown columns).
//
// The window (or a test) gives the panel its root and a hook that shows or hides the window;
// without a root every operation does nothing but keep the title.
#pragma once

#include <functional>

#include "export/convert/ConvertPorts.h"
#include "panels/CalculateRoot.h"
#include "platform/CString.h"
#include "screens/SheetRoot.h"

namespace ost {

class CGDataDoc;

class CCalculatePanel : public IStatisticsPanelPort, public IStatisticsPanelPages {
 public:
  // `show` (true: shown, false: hidden) moves the window; may be empty.
  explicit CCalculatePanel(CGCalculateRoot* root, std::function<void(bool)> show = {});
  // The window's root once it is made (null: none), and who shows each new title.
  void SetRoot(CGCalculateRoot* root) { root_ = root; }
  void SetShowHook(std::function<void(bool)> show) { show_ = std::move(show); }
  void SetTitleHook(std::function<void(const CString&)> retitle) { retitle_ = std::move(retitle); }

  // The title from the document, then the notification to the root.
  void NotifyRoot(int code, CGDataDoc* doc);
  // The section between the cursors; the document's statistics group becomes its current one.
  void CalculateAtCursors(CGDataDoc& doc);
  // Close or Escape: hidden, the shown flag cleared; the results stay.
  void OnCancel();
  // The frame's statistics-shown flag (set by the Statistics command and by print code that
  // wants the statistics printed without the window).
  bool IsShown() const override { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  const CString& GetTitle() const { return title_; }
  CGCalculateRoot* GetRoot() const { return root_; }

  // ---- IStatisticsPanelPort
  CString GetCaption() const override { return title_; }
  CString GetConditionText() const override;
  int GetHeadings(CString* headings, int maximum) const override;
  int GetRowCount() const override;
  CString GetCellText(int row, int column) const override;
  // The statistics over the document's print range.
  void SetDocument(CGDataDoc& doc) override;
  void Hide() override;
  void SetStatisticsFlag() override { shown_ = true; }

  // ---- IStatisticsPanelPages: the graph and sheet printouts' pages of the shown panel
  void SetDocument(CGDataDoc* doc) override;
  void ScalePrintLayout(int scale) override;
  int GetPrintPageCount(CDC* dc, int scale) override;
  void SetPrintRect(const CGRect64& rect) override;
  void PreparePrintPage() override;
  void PrintPage(CDC* dc, CPrintInfo* info) override;
  // Shown for printing while the window stays hidden.
  void ShowHidden() override { shown_ = true; }

 private:
  CGCalculateRoot* root_;
  std::function<void(bool)> show_;
  std::function<void(const CString&)> retitle_;
  CString title_;
  bool shown_ = false;
};

}  // namespace ost
