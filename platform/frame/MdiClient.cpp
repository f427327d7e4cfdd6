#include "platform/frame/MdiClient.h"

#include <algorithm>

#include "platform/gdi/DC.h"

namespace ost {
namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

size_t CMDIClient::AddChild(CDocument* document, CView* view, const CString& title) {
  children_.push_back(SChildFrame{document, view, title, {}});
  z_.push_back(children_.size() - 1);
  Layout(area_);
  return children_.size() - 1;
}

void CMDIClient::RemoveDocument(CDocument* document) {
  for (size_t i = children_.size(); i-- > 0;) {
    if (children_[i].document != document) continue;
    children_.erase(children_.begin() + std::ptrdiff_t(i));
    z_.erase(std::remove(z_.begin(), z_.end(), i), z_.end());
    for (size_t& z : z_)
      if (z > i) --z;
  }
  Layout(area_);
}

void CMDIClient::RemoveChild(size_t index) {
  if (index >= children_.size()) return;
  children_.erase(children_.begin() + std::ptrdiff_t(index));
  z_.erase(std::remove(z_.begin(), z_.end(), index), z_.end());
  for (size_t& z : z_)
    if (z > index) --z;
  Layout(area_);
}

void CMDIClient::SetTitle(size_t index, const CString& title) {
  if (index < children_.size()) children_[index].title = title;
}

CDocument* CMDIClient::ActiveDocument() const {
  const int active = ActiveIndex();
  return active < 0 ? nullptr : children_[size_t(active)].document;
}

void CMDIClient::Activate(size_t index) {
  if (index >= children_.size()) return;
  z_.erase(std::remove(z_.begin(), z_.end(), index), z_.end());
  z_.push_back(index);
}

int CMDIClient::FindDocument(const CDocument* document) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].document == document) return int(i);
  return -1;
}

void CMDIClient::ActivateNext() {
  if (z_.size() < 2) return;
  const size_t bottom = z_.front();
  z_.erase(z_.begin());
  z_.push_back(bottom);
}

void CMDIClient::Layout(const RECT& area) {
  area_ = area;
  // Cascaded in the order they were made, each one step right of and below the one before;
  // past the room for another step the cascade starts again at the corner.
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int childWidth = std::max(80, width * 3 / 4), childHeight = std::max(60, height * 3 / 4);
  const int roomX = std::max(0, width - childWidth), roomY = std::max(0, height - childHeight);
  const int steps = std::max(1, std::min(roomX, roomY) / kChildCascadeStep + 1);
  for (size_t i = 0; i < children_.size(); ++i) {
    const int offset = int(i % size_t(steps)) * kChildCascadeStep;
    const int left = area.left + offset, top = area.top + offset;
    children_[i].rect = RECT{left, top, left + childWidth, top + childHeight};
  }
}

int CMDIClient::HitTest(POINT p) const {
  for (auto it = z_.rbegin(); it != z_.rend(); ++it)
    if (Inside(children_[*it].rect, p)) return int(*it);
  return -1;
}

RECT CMDIClient::ContentRect(const SChildFrame& child) {
  const RECT& r = child.rect;
  return RECT{r.left + 1, r.top + kChildCaptionHeight, r.right - 1, r.bottom - 1};
}

void CMDIClient::Draw(CDC& dc, const SFrameLook& look, const ContentPainter& paintContent) const {
  dc.FillSolidRect(area_, look.workspace);
  const int active = ActiveIndex();
  for (size_t index : z_) {
    const SChildFrame& child = children_[index];
    const RECT& r = child.rect;
    const bool isActive = int(index) == active;
    dc.FillSolidRect(r, look.line);
    dc.FillSolidRect(RECT{r.left + 1, r.top + 1, r.right - 1, r.top + kChildCaptionHeight},
                     isActive ? look.activeCaption : look.caption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.captionText);
    dc.TextOut(r.left + 6, r.top + 3, child.title);
    const RECT content = ContentRect(child);
    dc.FillSolidRect(content, look.pane);
    if (paintContent) {
      dc.SaveDC();
      dc.IntersectClipRect(content.left, content.top, content.right, content.bottom);
      paintContent(dc, index, content);
      dc.RestoreDC(-1);
    }
  }
}

}  // namespace ost
