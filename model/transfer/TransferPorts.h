// What the clipboard copies and the program starts of a data document ask of the screens and
// the shell around them, each behind an interface that the real screens implement and tests
// replace:
// - IListWindowCopy: the list window's root as the copies read it (the page on display, the
//   mark list screen's range, the operation-log selection, the image-mark screen's range). The
//   list window's root class implements it; the copies find the root among the document's
//   children (GetViewRoot(EViewRoot::kList)) and use it when it implements the interface.
// - ITransferSources: the image marks of a document, until the document keeps them itself, and
//   the clipboard's owner window.
// - ICommandUi: the enable operation of a menu or toolbar command.
#pragma once

#include <cstdint>

#include "platform/window/WindowMessages.h"

namespace ost {

class CGDataDoc;
class CImageDataManager;

// The ids of the list window's pages.
inline constexpr int kListPageAlarm = 1824;
inline constexpr int kListPageMark = 1856;
inline constexpr int kListPageImageMark = 2560;
inline constexpr int kListPageOperationLog = 1872;
inline constexpr int kListPageEvent = 1888;
inline constexpr int kListPageCtrlMode = 1904;
inline constexpr int kListPageCtrlAlarm = 3072;
inline constexpr int kListPageCtrlAction = 3079;

class IListWindowCopy {
 public:
  virtual ~IListWindowCopy() = default;
  // The id of the page node on display; -1 without a page.
  virtual int GetCurrentPageId() const = 0;
  // The two data numbers of the mark list screen's range in the order held (-1 when unset);
  // false without a mark list screen.
  virtual bool GetMarkScreenRange(int64_t& first, int64_t& second) const = 0;
  // The first and last selected row of the operation-log list (-1 when none); false without
  // that screen.
  virtual bool GetOperationLogSelection(int& first, int& last) const = 0;
  // The range of the image-mark list screen; false without that screen.
  virtual bool GetImageMarkScreenRange(int64_t& first, int64_t& second) const = 0;
};

// The list root of a document as the copies read it; null without one.
IListWindowCopy* FindListWindowCopy(const CGDataDoc& doc);

class ITransferSources {
 public:
  virtual ~ITransferSources() = default;
  // The document's image marks (by default its own manager); null when it has none.
  virtual const CImageDataManager* GetImageMarks(const CGDataDoc& doc) const;
  // The owner of the clipboard while a copy holds it open: the main window.
  virtual HWND GetClipboardOwner() const { return nullptr; }
};

ITransferSources& GetTransferSources();
// Null returns to the default; the object must outlive its use.
void SetTransferSources(ITransferSources* sources);

class ICommandUi {
 public:
  virtual ~ICommandUi() = default;
  virtual void Enable(bool enable) = 0;
};

}  // namespace ost
