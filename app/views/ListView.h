// CViewerListView: the view of a data document's list window. It hosts the list root (the
// document's alarm, mark, image-mark, event, control and operation-log lists) by the hosting
// contract of CZrView and carries the list window's own commands: Copy of the selected rows,
// the time display forms, and the states of Append Mark and Delete Mark.
#pragma once

#include <memory>

#include "app/views/ZrView.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGSkListRoot;

// The list window's template and menu.
inline constexpr unsigned kListViewTemplateId = 142;

// Menu 142: the display document's menu with the list's date and time forms under Time >
// Format, before the Window menu.
CMenu ListViewMenu();

// What a file family gives the list window: whether the operation log shows its detail lines,
// and which configuration program (0 none, 1 the KT-Adv. one, 2 the TQ one) compares settings.
struct SListViewKind {
  bool detailsShown;
  int programKind;
};
// 0x0A and 0x0B: details, program 1; 0x11-0x14 and 0x16: program 2, details unless the file is
// a wireless link (".TLK"); others: neither.
SListViewKind ListViewKindOf(uint32_t family, bool wirelessLink);

class CViewerListView : public CZrView {
 public:
  // A view without a window of its own (its root made by OnInitialUpdate).
  CViewerListView() = default;
  // A view whose window, a child of the main frame's `frame`, hosts the root of `document`.
  CViewerListView(CGCore* document, HWND frame) : document_(document), frame_(frame) {}
  ~CViewerListView() override;

  // The view's window over the child frame's content, made with the root the first time;
  // false when either is missing (error 0 has been shown when the root could not be made).
  bool Place(const RECT& content) override;
  // A click into the list hides the operation log's filter dialog before the root hears it.
  void OnLButtonDown(uint32_t flags, POINT point) override;

  CString GetWindowTitle() const override;
  // The list root for the data document (null for any other document, and when memory runs out).
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  CGSkListRoot* GetListRoot() const;

  // A list window drawn by the frame: the root's image from its back buffer when the root lies
  // in the view's window; without a window, the root laid out to the content rectangle and
  // painted there through a buffer of that size. Nothing without a root.
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  // The commands the list window answers while it is the active child: Copy, Print, Print
  // Preview, the time display forms, and the states of Append Mark and Delete Mark (which the
  // document carries out).
  static bool Handles(UINT id);
  // The list window's commands: true when the view handled the command (only with a root).
  bool OnCommand(UINT id);
  // The state of a list window command; untouched for another command or without a root.
  void OnUpdateCommand(CCmdUI& ui) const;

 private:
  CGCore* document_ = nullptr;
  HWND frame_ = nullptr;
};

}  // namespace ost
