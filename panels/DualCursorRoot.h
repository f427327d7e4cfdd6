// The superimposed display's cursor panel: a modeless window (CDualCursorDialog) made hidden with
// the main frame, with a root (CGDualCursorRoot) that holds a copy button above the two cursor
// information groups, one per source. Every superimposed document relays its notifications to
// the root, so the panel follows the document that notified last (its caption names that
// document's sources). Ctrl+C and the copy button copy both groups. While shown, the panel is
// printed above the superimposed graph (the display's port, superimposed/DualCursorPanel.h).
#pragma once

#include <cstdint>
#include <memory>

#include "panels/DualCursorGroup.h"
#include "platform/CString.h"
#include "superimposed/DualCursorPanel.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CDualCursorDialog;
class CGDualDoc;

inline constexpr int kDualCursorCopyButtonId = 1025;
// The client width, fixed (Normal, Large), and the tracking heights: the smallest client
// height and the largest window height.
inline constexpr int kDualCursorClientWidth = 522;
inline constexpr int kDualCursorClientWidthLarge = 1044;
inline constexpr int kDualCursorMinClientHeight = 290;
inline constexpr int kDualCursorMinClientHeightLarge = 580;
inline constexpr int kDualCursorMaxHeight = 768;
inline constexpr int kDualCursorMaxHeightLarge = 1080;

// "Control" alone without a text, else "Control[text]".
CString DualCursorCaption(const CString& text);

class CGDualCursorRoot : public CGMLLangRoot {
  CG_CLASS(CGDualCursorRoot, CGMLLangRoot)

 public:
  CGDualCursorRoot(CGCore* parent, HWND dialog, CDualCursorDialog* owner = nullptr);

  void Build() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnSize(UINT type, int cx, int cy) override;
  void RegisterTexts() override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;
  void ScalePrintLayout(int scale) override;
  virtual void ApplyTextsAndNotify(int code, void* document);

  // The client size the window takes: the group's width, the copy button's height, two
  // information groups and 10.
  SIZE GetHostClientSize() const;
  void ResizeHostWindow(bool repaint);

  // The print job's page of each information group's first page.
  void SetFirstPrintPage(int page);
  void GetPrintSizes(int64_t& w1, int64_t& h1, int64_t& w2, int64_t& h2) const;
  // Every information group updates for its source of the document, in print form or not.
  void UpdateGroups(bool printing, CGDualDoc* document);

  const CString& GetCaption() const { return caption_; }
  CGDualCursorGroup* GetGroup() const { return group_; }
  CGPrimitive* GetCopyButton() const { return copy_; }
  int GetPanelFontSize() const { return fontSize_; }

 private:
  static void OnCopyClicked(CGPrimitive* button, int code, void* data);
  void SetCaption(const CString& text);

  CDualCursorDialog* owner_;
  int fontSize_;
  CString caption_;
  CGPrimitive* copy_ = nullptr;
  CGDualCursorGroup* group_ = nullptr;
};

class CDualCursorDialog : public CDialog, public IDualCursorPanel {
 public:
  explicit CDualCursorDialog(HWND parent);
  ~CDualCursorDialog() override;

  // Makes the window hidden; true when it exists.
  bool Create();
  // The window text: "Control", with "[text]" when the text is not empty.
  void SetCaption(const CString& text);
  // The frame's command: shown flag set, the window restored; nothing when already shown.
  void ShowPanel();

  CGDualCursorRoot* GetDualRoot() const { return root_.get(); }
  void SetShown(bool shown) { shown_ = shown; }
  // Escape and the close box: hidden, the shown flag cleared.
  void OnCancel() override;

  // The display's port.
  bool IsShown() const override { return shown_; }
  CGRoot* GetRelayOwner() override { return root_.get(); }
  void PrepareForPrint(int flag, CGDualDoc* document) override;
  SIZE GetGroupPrintSize(int source, int scale) override;
  void PlaceForPrint(const RECT& rect, int scale) override;
  void PrintPage(CDC* dc, int page) override;
  const RECT& GetPrintRect() const { return printRect_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Every key but Return and Escape goes to the root (Ctrl+C copies there).
  bool TakesKey(uint32_t virtualKey) const override;

 private:
  std::unique_ptr<CGDualCursorRoot> root_;
  bool shown_ = false;
  RECT printRect_{};
};

}  // namespace ost
