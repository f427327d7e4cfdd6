// The MDI client area of a main frame: its child frames, each showing one view of a document,
// in z-order with the active child on top, drawn by this layer into the main frame's buffer
// (caption with the title and the minimise, maximise/restore and close buttons, then the view's
// content through the owner's callback).
//
// The children behave as MDI children do: a new one opens one cascade step below and right of
// the one before and keeps its place and size until it is moved or sized (by its caption and its
// edges) or the children are arranged (Cascade, Tile, Arrange Icons). A maximised child fills the
// area without a caption of its own (the owner shows its buttons at the end of the menu bar);
// while the active child is maximised, each child that becomes active is maximised in its place
// and the one before goes back to its own place. A minimised child is a caption-only icon along
// the bottom of the area.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "platform/frame/FrameLook.h"

namespace ost {

class CDC;
class CDocument;
class CView;

inline constexpr int kChildCaptionHeight = 20;
inline constexpr int kChildCascadeStep = 24;
// The band that sizes a child when dragged: its outline and the pixels just outside it; near a
// corner (within kChildCornerReach) the band sizes both ways.
inline constexpr int kChildSizingBorder = 4;
inline constexpr int kChildCornerReach = 12;
// A caption button's size and the room between two buttons.
inline constexpr int kChildButtonWidth = 16;
inline constexpr int kChildButtonHeight = 14;
inline constexpr int kChildButtonGap = 2;
// A minimised child's width, and the smallest size a child is dragged down to.
inline constexpr int kChildIconWidth = 160;
inline constexpr int kChildMinWidth = 120;
inline constexpr int kChildMinHeight = kChildCaptionHeight + 20;

enum class EChildState { kNormal, kMinimized, kMaximized };

// The part of a child frame under a point.
enum class EChildHit {
  kNone,
  kContent,
  kCaption,
  kMinimize,  // the minimise button; an icon's restore button
  kMaximize,  // the maximise button; the restore button of a maximised child (in the menu bar)
  kClose,
  kLeft,
  kRight,
  kTop,
  kBottom,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
};

struct SChildFrame {
  CDocument* document = nullptr;
  CView* view = nullptr;
  CString title;
  RECT rect{};  // where it shows now, in the owner's client coordinates, caption included
  EChildState state = EChildState::kNormal;
  RECT normal{};        // its place as a normal child (kept while it is maximised or minimised)
  bool placed = false;  // false until its first place in a laid-out area is given
};

struct SChildHit {
  int index = -1;
  EChildHit part = EChildHit::kNone;
};

class CMDIClient {
 public:
  // A new child on top, made the active one; answers its index.
  size_t AddChild(CDocument* document, CView* view, const CString& title);
  // Removes every child of the document; the child below the removed active one becomes active.
  void RemoveDocument(CDocument* document);
  // Removes one child, as RemoveDocument does.
  void RemoveChild(size_t index);
  size_t GetCount() const { return children_.size(); }
  const SChildFrame& Child(size_t index) const { return children_[index]; }
  void SetTitle(size_t index, const CString& title);
  // The active child's index, -1 when there is none.
  int ActiveIndex() const { return z_.empty() ? -1 : int(z_.back()); }
  CDocument* ActiveDocument() const;
  // Brings a child to the top. While the active child is maximised the new one is maximised in
  // its place (a minimised one too) and the one before goes back to its own place.
  void Activate(size_t index);
  // The first child of a document, -1 when it has none.
  int FindDocument(const CDocument* document) const;
  // The children's indices from the active one down the z-order.
  std::vector<size_t> ZOrderFromTop() const { return std::vector<size_t>(z_.rbegin(), z_.rend()); }
  // Ctrl+F6: the bottom child comes to the top.
  void ActivateNext();

  // ---- Each child's state and place
  void Maximize(size_t index);
  void Minimize(size_t index);
  // A maximised or minimised child back at its own place.
  void Restore(size_t index);
  // Maximised when normal or minimised, restored when maximised (a caption double-click).
  void ToggleMaximize(size_t index);
  // Whether the active child is maximised (the owner then shows its buttons in the menu bar).
  bool IsActiveMaximized() const;
  // A normal child's new place (moved by its caption or sized by an edge); the size is kept at
  // least kChildMinWidth by kChildMinHeight. Nothing for a maximised or minimised child.
  void SetChildRect(size_t index, const RECT& rect);
  // Window > Cascade: every normal and maximised child (maximised ones restored) cascaded over
  // the area in z-order, the active one last and on top; minimised ones stay icons.
  void Cascade();
  // Window > Tile: the children not minimised side by side in a grid filling the area above the
  // icons, in z-order from the active one, maximised ones restored.
  void Tile();
  // Window > Arrange Icons: the minimised children in a row along the bottom of the area.
  void ArrangeIcons();

  // The area the children lie in (the frame's client area between its bars). Maximised
  // children fill it and icons line its bottom; normal children keep their places in it (moving
  // with its top-left corner), and ones not placed yet take their cascade places.
  void Layout(const RECT& area);
  const RECT& Area() const { return area_; }
  // The topmost child under a point, -1 for none.
  int HitTest(POINT p) const;
  // The topmost child under a point and the part of it there (the sizing band just outside a
  // normal child's outline included).
  SChildHit HitTestPart(POINT p) const;
  // The area below a child's caption, where its view draws (the whole child when maximised,
  // empty when minimised).
  static RECT ContentRect(const SChildFrame& child);
  // The rectangle of a caption button (kMinimize, kMaximize or kClose) of a child that shows its
  // caption.
  static RECT CaptionButtonRect(const SChildFrame& child, EChildHit button);
  // The three buttons drawn at the right end of `band` (a caption, or the menu bar of a frame
  // whose active child is maximised): minimise, maximise or restore, close.
  static RECT ButtonRectIn(const RECT& band, EChildHit button);
  static void DrawButton(CDC& dc, const SFrameLook& look, const RECT& r, EChildHit button, bool restore);

  using ContentPainter = std::function<void(CDC& dc, size_t index, const RECT& content)>;
  void Draw(CDC& dc, const SFrameLook& look, const ContentPainter& paintContent) const;

 private:
  void Erase(size_t index);
  // The cascade place of the n-th child over the area.
  RECT CascadeRect(size_t n) const;
  // Where the n-th icon lies along the bottom of the area.
  RECT IconRect(size_t n) const;
  void PlaceIcons();
  void RestoreMaximized();

  std::vector<SChildFrame> children_;
  std::vector<size_t> z_;  // bottom to top
  RECT area_{};
  // The next child's cascade step.
  size_t nextCascade_ = 0;
};

}  // namespace ost
