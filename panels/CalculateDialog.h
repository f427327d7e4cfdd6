// CCalculateDialog: the statistics panel's window. The main frame makes it hidden with itself
// (Create) and keeps it for its whole life; the Statistics command shows it, Escape and the close
// box only hide it (the frame's statistics-shown flag cleared, the results kept). It hosts the
// panel's root, which paints through a back buffer of 1268 x 1536 made at the first paint.
//
// The window opens at the top-left corner of the screen with a client area of 634 x 247 (1284 x
// 480 in the Large mode), and again whenever the font-size mode changes; its client area stays
// within 634 x 233 and 1268 x 1536. Its Print button prints the table in the Normal sizes, the
// Large mode coming back after. The shown states of the value columns are read once as the window
// is made and stored once as it is destroyed.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/PrintableDialog.h"
#include "panels/CalculatePanel.h"
#include "panels/CalculateRoot.h"

namespace ost {

class CGDataDoc;

class CCalculateDialog : public CPrintableDialog {
 public:
  // `beforePress` runs before a press of the left button reaches the root (the frame hides the
  // list views' floating windows there); may be empty.
  explicit CCalculateDialog(HWND parent, std::function<void()> beforePress = {});
  ~CCalculateDialog() override;

  // Makes the window, hidden; true when it exists.
  bool Create();

  // The title, then the notification to the root (nothing but the title without a root).
  void NotifyRoot(int code, CGDataDoc* doc) { panel_.NotifyRoot(code, doc); }
  void CalculateAtCursors(CGDataDoc& doc) { panel_.CalculateAtCursors(doc); }
  void SetDocument(CGDataDoc& doc) { panel_.SetDocument(doc); }
  // Shown with SW_RESTORE.
  void Restore();
  bool IsShownFlag() const { return panel_.IsShown(); }
  void SetShownFlag(bool shown) { panel_.SetShown(shown); }

  CGCalculateRoot* GetCalculateRoot() const { return root_.get(); }
  // The window logic around the root: the convertor's port and the printouts' pages.
  CCalculatePanel& Panel() { return panel_; }

  // Escape and the close box: hidden, the shown flag cleared.
  void OnCancel() override;
  // The job in the Normal sizes; a Large window takes its Large layout again after it.
  void DoPrint() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  bool TakesKey(uint32_t virtualKey) const override;
  void OnDestroy() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

 private:
  void Show(bool shown);
  // To (0, 0) at the client size of the font-size mode in force, repainted.
  void ResizeHostWindow();

  std::unique_ptr<CGCalculateRoot> root_;
  CCalculatePanel panel_;
  std::function<void()> beforePress_;
  bool switchedMode_ = false;
};

}  // namespace ost
