// The Select Channel dialog behind the channel pickers' port (ui/dialog/ChannelSelect.h): a
// scrolling two-column list of channel buttons (labels, or the numbers as "%05d" without them)
// under an optional "None" button; a click chooses and closes with IDOK (-1 for "None"),
// closing the window answers IDCANCEL. A press released outside its button puts the mark back
// on the current selection. The window is 413 wide (826 in the Large mode) and resizes in height
// only, from 198 (396) to 768 (1536). The list's root is parked in the root master's stock when
// the dialog goes and taken back by the next one.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGSelectScrollMgr;

inline constexpr int kChSelectWidth = 413;
inline constexpr int kChSelectMinHeight = 198;
inline constexpr int kChSelectMaxHeight = 768;
inline constexpr COLORREF kChSelectBackColor = 0x025E5E5E;

class CGChSelectRoot : public CGSkRoot {
  CG_CLASS(CGChSelectRoot, CGSkRoot)

 public:
  explicit CGChSelectRoot(CGCore* parent);
  void Draw(CDC* dc) override;
  void Layout() override;
  void OnSize(UINT type, int cx, int cy) override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }
  CGSelectScrollMgr* GetScrollManager() const;
  // The height the list wants: the none button (when shown) and every row of buttons.
  int GetContentHeight() const;

 private:
  int fontSize_;
};

// The dialog window of one request.
class CChannelSelectWindow : public CDialog {
 public:
  CChannelSelectWindow(SChannelSelectRequest& request);
  ~CChannelSelectWindow() override;

  SChannelSelectRequest& Request() { return request_; }
  CGChSelectRoot* GetSelectRoot() const { return root_; }
  // The list's choices: a click on a channel button (its number) or on the none button (-1).
  void Choose(int number);
  // A press that ended outside its button.
  void RestoreMark(int pressedNumber);

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  SChannelSelectRequest& request_;
  CGChSelectRoot* root_ = nullptr;
};

// The port's implementation: each request runs one CChannelSelectWindow.
class CChannelSelectPort : public IChannelSelectDialog {
 public:
  int Run(SChannelSelectRequest& request) override;
};

// Installs the dialog as the process's Select Channel port (once; the previous one is
// replaced).
void InstallChannelSelectDialog();

}  // namespace ost
