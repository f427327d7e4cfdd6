// A floating tool bar's own small tool window, owned by the frame: a caption with the bar's
// title over the bar's buttons laid out in rows. A press on a button gives the button to the
// owner's handler; the caption drags the window, and where the drag ends the owner may dock the
// bar; a double-click on the caption docks it back.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "platform/frame/FrameLook.h"
#include "platform/frame/ToolBar.h"
#include "platform/gdi/DC.h"

namespace ost {

inline constexpr int kFloatingCaptionHeight = 16;
// The widest a floating window's rows run.
inline constexpr int kFloatingRowWidth = 280;

class CFloatingToolWindow {
 public:
  struct SHandlers {
    std::function<void(const SToolButton& button)> button;
    // The caption dragged to a point of the screen.
    std::function<void(POINT screen)> dropped;
    std::function<void()> dockBack;
    std::function<const SFrameLook&()> look;
    // The command of the button under the pointer, 0 off the buttons.
    std::function<void(UINT command)> hover;
  };
  CFloatingToolWindow(HWND owner, CToolBar* bar, const CString& title, SHandlers handlers);
  ~CFloatingToolWindow();
  CFloatingToolWindow(const CFloatingToolWindow&) = delete;
  CFloatingToolWindow& operator=(const CFloatingToolWindow&) = delete;

  // Made (hidden) with its top-left corner at a point of the screen; false without a window.
  bool Create(POINT screen);
  HWND Window() const { return hwnd_; }
  void SetTitle(const CString& title);
  void Show(bool shown);
  // The bar laid out again and the window sized to it, then repainted.
  void Refit();
  void Redraw() const;
  // The caption in the window's client coordinates.
  RECT CaptionRect() const;

 private:
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(CDC& dc);
  HWND owner_;
  CToolBar* bar_;
  CString title_;
  SHandlers handlers_;
  HWND hwnd_ = nullptr;
  CDC measure_;
  int width_ = 0;
  int height_ = 0;
  // A drag by the caption: the press relative to the window's corner.
  bool moving_ = false;
  bool moved_ = false;  // the caption went further than a click's wobble
  POINT grab_{};
};

}  // namespace ost
