// The cursor-value panel's root: the copy button above a container that holds the
// cursor-value table. It follows the top data document (caption "Control[file:group]"), the UI
// language and the font-size mode, copies on Ctrl+C and the copy button, and gives the graph's
// printout the table's printed size.
#pragma once

#include <cstdint>

#include "panels/CursorCtrl.h"
#include "platform/CString.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGDataDoc;

inline constexpr int kCursorCopyButtonId = 1025;
inline constexpr int kCursorContainerId = 1026;

// Client sizes: the first show (Normal, Large), the smallest, and the widest.
inline constexpr SIZE kCursorClientNormal{522, 326};
inline constexpr SIZE kCursorClientLarge{1060, 666};
inline constexpr SIZE kCursorMinClient{522, 312};
inline constexpr int kCursorMaxClientWidth = 1044;
inline constexpr int kCursorMaxClientHeight = 1536;
// The back buffer, made at the first paint at the largest client size whatever the window's: the
// Large mode opens 1060 wide, past the 1044 the window can be dragged to.
inline constexpr SIZE kCursorBackBufferSize{1060, 1536};

// "Control" alone without a text, "Control[text]" with a text only, "Control[text:group]" with
// both.
CString CursorCaption(const CString& text, const CString& group);

class CGCursorRoot : public CGMLLangRoot {
  CG_CLASS(CGCursorRoot, CGMLLangRoot)

 public:
  CGCursorRoot(CGCore* parent, HWND dialog);

  void Build() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void RegisterTexts() override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;
  void ScalePrintLayout(int scale) override;
  // The window's new client size: the root takes it and lays out again; the back buffer stays.
  void OnSize(UINT type, int cx, int cy) override;

  void GetPrintSize(int64_t& width, int64_t& height) const;
  void SetFirstPrintPage(int page);
  // The caption the window shows.
  const CString& GetCaption() const { return caption_; }
  CGCursorCtrl* GetTable() const { return table_; }
  CGPrimitive* GetCopyButton() const { return copy_; }

 protected:
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  static void OnCopyClicked(CGPrimitive* button, int code, void* data);

  int fontSize_;
  CString caption_;
  CGPrimitive* copy_ = nullptr;
  CGPrimitive* container_ = nullptr;
  CGCursorCtrl* table_ = nullptr;
};

}  // namespace ost
