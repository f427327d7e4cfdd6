// The MDI client area of a main frame: its child frames, each showing one view of a document,
// cascaded, in z-order with the active child on top, drawn by this layer into the main frame's
// buffer (caption with the title, then the view's content through the owner's callback).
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

struct SChildFrame {
  CDocument* document = nullptr;
  CView* view = nullptr;
  CString title;
  RECT rect{};  // in the owner's client coordinates, caption included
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
  void Activate(size_t index);
  // The first child of a document, -1 when it has none.
  int FindDocument(const CDocument* document) const;
  // The children's indices from the active one down the z-order.
  std::vector<size_t> ZOrderFromTop() const { return std::vector<size_t>(z_.rbegin(), z_.rend()); }
  // Ctrl+F6: the bottom child comes to the top.
  void ActivateNext();

  // Cascades the children over the area (the frame's client area between its bars).
  void Layout(const RECT& area);
  const RECT& Area() const { return area_; }
  // The topmost child under a point, -1 for none.
  int HitTest(POINT p) const;
  // The area below a child's caption, where its view draws.
  static RECT ContentRect(const SChildFrame& child);

  using ContentPainter = std::function<void(CDC& dc, size_t index, const RECT& content)>;
  void Draw(CDC& dc, const SFrameLook& look, const ContentPainter& paintContent) const;

 private:
  std::vector<SChildFrame> children_;
  std::vector<size_t> z_;  // bottom to top
  RECT area_{};
};

}  // namespace ost
