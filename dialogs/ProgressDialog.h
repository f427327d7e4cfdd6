// The progress window: a small borderless, semi-transparent, always-on-top modal dialog that
// watches a long operation through its holder (foundation/Progress.h) and lets the user cancel it.
//
// The window polls the holder on a timer of the holder's interval and shows its title line (the
// message label), its message line (the detail label, shortened by the holder to the label's
// width) and its position on the bar. One poll after the position reached the maximum (to four
// decimals) it asks the holder whether it may close (OnProgressComplete); the close button, the
// Cancel button, Esc and Alt+F4 ask it to cancel (OnProgressCancel), and only while the holder
// lets it cancel (CanCancel). Enter does nothing. Each close stops the timer and marks the holder
// released, after which its owner may free it.
//
// RunProgressDialog is what the main frame's progress thread runs for a holder that
// ShowProgressDialog marked watched: the dialog never marks the holder watched again, so the
// holder is in use without a gap from the request to the close. The root is made with no parent
// (the UI thread edits the root master's tree meanwhile), and the images it draws were fetched by
// the UI thread when the style was applied (dialogs/AuxWindowStyles.h).
#pragma once

#include "foundation/Progress.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CProgressDlgEx;
class CGBitmapButton;
class CGLabel;
class CGSkProgressBar;

inline constexpr int DLG_PROGRESS = 242;

class CGProgressRoot : public CGSkRoot {
  CG_CLASS(CGProgressRoot, CGSkRoot)

 public:
  static constexpr int kMessageId = 1025;
  static constexpr int kDetailId = 1026;
  static constexpr int kBarId = 1027;
  static constexpr int kCloseId = 1028;
  static constexpr int kCancelId = 1029;
  static constexpr int kTimerId = 1025;

  // Hosted by the dialog's window once the dialog attaches it.
  CGProgressRoot(CGCore* parent, int id, uint32_t state, CProgressDlgEx* dialog);
  ~CGProgressRoot() override;

  // The five elements, their texts and fonts.
  void Build() override;
  // The frame image of the style over the whole root, corners kept, edges and centre stretched.
  void Draw(CDC* dc) override;
  // The table's positions and sizes in the font-size mode in force; the close button by its image.
  void Layout() override;

  virtual void SetPos(double position);
  void SetRange(double minimum, double maximum) override;
  virtual double GetPos() const;

  // Esc acts as a click of the close button; other keys do nothing.
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  // F4 (Alt+F4) acts as a click of the close button; answers whether the key was F4.
  virtual bool OnSysKeyDown(uint32_t key);
  // Timer 1025 polls the holder; every timer then goes to the framework.
  void OnTimer(int id) override;
  // HTCLIENT over the two buttons (each widened by 2 pixels), HTCAPTION elsewhere, so the window
  // is dragged by its body; the point is in screen coordinates.
  using CGSkRoot::HitTest;
  virtual LRESULT HitTest(POINT screen) const;

  // What the buttons do: the holder is asked to cancel; when it agrees the dialog ends.
  void OnCloseClicked();

  bool IsFinished() const { return finished_ != 0; }
  void SetFinished(bool finished) { finished_ = finished ? 1 : 0; }
  CGLabel* MessageLabel() const;
  CGLabel* DetailLabel() const;
  CGSkProgressBar* Bar() const;
  CGPrimitive* CloseButton() const;
  CGPrimitive* CancelButton() const;

 private:
  CProgressDlgEx* dialog_;
  int finished_ = 0;
};

class CProgressDlgEx : public CDialog {
 public:
  // Template 242, no parent, no holder, layered.
  CProgressDlgEx();
  ~CProgressDlgEx() override;

  void SetHolder(IProgressHolder* holder) { holder_ = holder; }
  IProgressHolder* GetHolder() const { return holder_; }
  void SetLayered(bool layered) { layered_ = layered; }
  bool IsLayered() const { return layered_; }
  CGProgressRoot* GetProgressRoot() const { return root_; }
  // Deletes the root (after the window is gone).
  void DeleteRoot();

  // The window size of the font-size mode in force: 400 x 120, 800 x 240 in the Large mode.
  static SIZE WindowSize();
  // The template's own size (252 x 58 dialog units on Arial 9), kept without a timer.
  static SIZE TemplateSize();

  // Closes with OK or Cancel: the timer stops and the holder is released.
  void CloseWith(int result);
  // Marks the holder released once (a later call does nothing).
  void ReleaseHolder();

 protected:
  bool OnInitDialog() override;
  // Enter and the dialog manager's Cancel never close the window by themselves: only the
  // holder's answers do (OnCloseClicked, the poll).
  void OnOK() override {}
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  IProgressHolder* holder_ = nullptr;
  CGProgressRoot* root_ = nullptr;
  bool layered_ = true;
  bool timerRunning_ = false;
  bool released_ = false;
};

// Runs the progress window for the holder modally on the calling thread until it closes.
void RunProgressDialog(IProgressHolder& holder);

}  // namespace ost
