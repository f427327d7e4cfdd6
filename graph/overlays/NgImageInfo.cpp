#include "graph/overlays/NgImageInfo.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "graph/sources/ImageWindow.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "ui/framework/Primitive.h"

namespace ost {

namespace {

int64_t g_decodes = 0;

double ClampRatio(double ratio) {
  if (!(ratio >= 0.0)) return 0.0;  // NaN too
  return std::min(ratio, 1.0);
}

}  // namespace

// ---- CGNgImageInfo

CGNgImageInfo::CGNgImageInfo(CGCore* group, int id, uint64_t key, int index, int tag, const uint8_t* bytes,
                             int64_t size, const SPreciseTime& start, const SPreciseTime& end, double ratio)
    : CGCore(group, id) {
  group_ = CGCast<CGNgImageInfoGroup>(group);
  Load(key, index, tag, bytes, size, start, end, ratio);
}

CGNgImageInfo::~CGNgImageInfo() = default;

void CGNgImageInfo::Dispose() {
  ResetFields();
  CGCore::Dispose();
}

void CGNgImageInfo::ResetFields() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  picture_.reset();
  pictureDropped_ = false;
  width_ = height_ = 0;
  index_ = -1;
  key_ = 0;
  tag_ = 0;
  start_ = end_ = SPreciseTime{};
  ratio_ = 0.5;
  state_ = kNgImageClosed;
  number_ = 0;
  viewFrom_ = viewTo_ = SPreciseTime{};
  group_ = nullptr;
}

void CGNgImageInfo::Load(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                         const SPreciseTime& start, const SPreciseTime& end, double ratio) {
  SetIdentity(key, index, tag);
  SetSpan(start, end);
  ratio_ = ClampRatio(ratio);
  TakeBytes(bytes, size);
  Decode();
}

void CGNgImageInfo::SetIdentity(uint64_t key, int index, int tag) {
  key_ = key;
  index_ = index;
  tag_ = tag;
}

void CGNgImageInfo::SetSpan(const SPreciseTime& start, const SPreciseTime& end) {
  if (PreciseTimeLess(end, start)) {
    start_ = end;
    end_ = start;
  } else {
    start_ = start;
    end_ = end;
  }
}

void CGNgImageInfo::TakeBytes(const uint8_t* bytes, int64_t size) {
  bytes_.clear();
  if (!bytes || size <= 0) return;
  try {
    bytes_.assign(bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    bytes_.clear();  // no copy: no picture, as for bytes that do not decode
  }
}

void CGNgImageInfo::Decode() {
  picture_.reset();
  pictureDropped_ = false;
  width_ = height_ = 0;
  if (bytes_.empty()) return;
  ++g_decodes;
  picture_ = DecodeImage(std::span<const uint8_t>(bytes_.data(), bytes_.size()));
  if (!picture_) return;
  width_ = static_cast<uint32_t>(std::max(0, picture_->Width()));
  height_ = static_cast<uint32_t>(std::max(0, picture_->Height()));
}

int64_t CGNgImageInfo::GetPictureBytes() const {
  return picture_ ? int64_t{width_} * int64_t{height_} * 4 : 0;
}

void CGNgImageInfo::DropPicture() {
  if (!picture_) return;
  picture_.reset();
  pictureDropped_ = true;
}

void CGNgImageInfo::RestorePicture() {
  if (pictureDropped_) Decode();
}

int64_t CGNgImageInfo::GetDecodeCount() { return g_decodes; }
void CGNgImageInfo::ResetDecodeCount() { g_decodes = 0; }

void CGNgImageInfo::SetState(int state) {
  ratio_ = state == kNgImageHighlighted ? 0.25 : 0.5;
  const int old = state_;
  state_ = state;
  if (old == state) return;
  if (group_ && GetParent() == group_ && ((old == kNgImageClosed) != (state == kNgImageClosed)))
    group_->NotifyStateHook(this);
}

void CGNgImageInfo::NotifyOwner() {
  if (!group_) return;
  group_->NotifyStateHook(this);
  group_->NotifyListeners(kNgImageNotifyChanged);
}

void CGNgImageInfo::SetViewRange(const SPreciseTime& from, const SPreciseTime& to) {
  viewFrom_ = from;
  viewTo_ = to;
}

bool CGNgImageInfo::IsInViewRange() const {
  if (state_ != kNgImageShown && state_ != kNgImageHighlighted && state_ != kNgImageOpened) return false;
  return !PreciseTimeGreater(start_, viewTo_) && !PreciseTimeLess(end_, viewFrom_);
}

bool CGNgImageInfo::BringToFront() { return group_ && group_->MoveToFront(this); }
bool CGNgImageInfo::SendToBack() { return group_ && group_->MoveToBack(this); }

void CGNgImageInfo::RequestRedraw() {
  if (group_) group_->NotifyListeners(kNgImageNotifyChanged);
}

// ---- CGNgImageInfoGroup

CGNgImageInfoGroup::CGNgImageInfoGroup(CGCore* parent, int id)
    : CGCore(parent, id), parking_(std::make_unique<CGCore>(nullptr, 0)) {}

CGNgImageInfoGroup::~CGNgImageInfoGroup() {
  // The window must not keep an entry of this group past it.
  if (window_) window_->HideIfShowing(this);
  while (CGCore* parked = parking_->GetFirstChild()) parked->Dispose();
  parking_.reset();
  DeleteChildren();
  std::vector<CGPrimitive*> listeners;
  listeners.swap(listeners_);
  for (CGPrimitive* band : listeners) band->OnNotify(kNgImageNotifyChanged, nullptr);
  sorted_.clear();
}

CGNgImageInfo* CGNgImageInfoGroup::GetEntry(int i) const {
  return i >= 0 && i < GetChildCount() ? CGCast<CGNgImageInfo>(GetChild(i)) : nullptr;
}

CGNgImageInfo* CGNgImageInfoGroup::FindEntry(uint64_t key, int index, bool* parked) const {
  if (parked) *parked = false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGNgImageInfo>(c);
    if (e && e->key_ == key && e->index_ == index) return e;
  }
  for (CGCore* c = parking_->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGNgImageInfo>(c);
    if (e && e->key_ == key && e->index_ == index) {
      if (parked) *parked = true;
      return e;
    }
  }
  return nullptr;
}

CGNgImageInfo* CGNgImageInfoGroup::AddImage(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                                            const SPreciseTime& start, const SPreciseTime& end, double ratio) {
  bool parked = false;
  if (CGNgImageInfo* found = FindEntry(key, index, &parked)) {
    found->SetIdentity(key, index, tag);
    found->SetSpan(start, end);
    if (parked) {
      found->AppendTo(this);
      found->RestorePicture();
      EnforcePictureCap();
    }
    return found;
  }
  CGNgImageInfo* entry = static_cast<CGNgImageInfo*>(CGTakeFromStock(&CGNgImageInfo::kClassDesc, this));
  if (entry) {
    entry->group_ = this;
    entry->Load(key, index, tag, bytes, size, start, end, ratio);
  } else {
    entry = CGNew<CGNgImageInfo>(this, 0, key, index, tag, bytes, size, start, end, ratio);
    if (!CGCheckAlloc(entry, u" (image marks)")) return nullptr;
  }
  EnforcePictureCap();
  return entry;
}

void CGNgImageInfoGroup::ParkAll() {
  while (CGCore* c = GetFirstChild()) c->AppendTo(parking_.get());
  sorted_.clear();
}

void CGNgImageInfoGroup::SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* e = CGCast<CGNgImageInfo>(c)) e->SetViewRange(from, to);
  for (CGCore* c = parking_->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* e = CGCast<CGNgImageInfo>(c)) e->SetViewRange(from, to);
}

bool CGNgImageInfoGroup::AnyInViewRange() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGNgImageInfo>(c);
    if (e && e->IsInViewRange()) return true;
  }
  return false;
}

void CGNgImageInfoGroup::GetStates(const SPreciseTime& from, const SPreciseTime& to, std::vector<SNgImageId>& ids,
                                   std::vector<int>& states) const {
  ids.clear();
  states.clear();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGNgImageInfo>(c);
    if (!e || PreciseTimeLess(e->end_, from) || PreciseTimeGreater(e->end_, to)) continue;
    ids.push_back({e->key_, e->index_});
    states.push_back(e->state_);
  }
}

void CGNgImageInfoGroup::SetStates(const std::vector<SNgImageId>& ids, const std::vector<int>& states) {
  const size_t n = std::min(ids.size(), states.size());
  for (size_t i = 0; i < n; ++i) {
    for (CGCore* list : {static_cast<CGCore*>(this), parking_.get()}) {
      for (CGCore* c = list->GetFirstChild(); c; c = c->GetNextSibling()) {
        auto* e = CGCast<CGNgImageInfo>(c);
        if (e && e->key_ == ids[i].key && e->index_ == ids[i].index) e->SetState(states[i]);
      }
    }
  }
}

void CGNgImageInfoGroup::NotifyStateHook(CGNgImageInfo* entry) {
  if (stateHook_) stateHook_(stateHookData_, 0, entry);
}

void CGNgImageInfoGroup::AddListener(CGPrimitive* band) {
  if (band && std::find(listeners_.begin(), listeners_.end(), band) == listeners_.end()) listeners_.push_back(band);
}

void CGNgImageInfoGroup::RemoveListener(CGPrimitive* band) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), band), listeners_.end());
}

void CGNgImageInfoGroup::NotifyListeners(int code) {
  // A listener may remove itself (or another) while it is told: walk a copy, skipping the gone.
  const std::vector<CGPrimitive*> listeners = listeners_;
  for (CGPrimitive* band : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), band) != listeners_.end()) band->OnNotify(code, this);
}

bool CGNgImageInfoGroup::MoveToFront(CGNgImageInfo* entry) {
  if (!entry || entry->GetParent() != this || GetFirstChild() == entry) return false;
  entry->PrependTo(this);
  return true;
}

bool CGNgImageInfoGroup::MoveToBack(CGNgImageInfo* entry) {
  if (!entry || entry->GetParent() != this || GetLastChild() == entry) return false;
  entry->AppendTo(this);
  return true;
}

void CGNgImageInfoGroup::InsertSorted(CGNgImageInfo* entry) {
  if (!entry || !entry->IsInViewRange()) return;
  auto at = std::find_if(sorted_.begin(), sorted_.end(),
                         [&](const CGNgImageInfo* e) { return e->GetNumber() >= entry->GetNumber(); });
  sorted_.insert(at, entry);
}

CGNgImageInfo* CGNgImageInfoGroup::GetSorted(int i) const {
  return i >= 0 && i < GetSortedCount() ? sorted_[static_cast<size_t>(i)] : nullptr;
}

int64_t CGNgImageInfoGroup::GetPictureBytes() const {
  int64_t total = 0;
  for (const CGCore* list : {static_cast<const CGCore*>(this), static_cast<const CGCore*>(parking_.get())})
    for (CGCore* c = list->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* e = CGCast<CGNgImageInfo>(c)) total += e->GetPictureBytes();
  return total;
}

void CGNgImageInfoGroup::EnforcePictureCap() {
  int64_t total = GetPictureBytes();
  for (CGCore* c = parking_->GetFirstChild(); c && total > pictureCap_; c = c->GetNextSibling()) {
    auto* e = CGCast<CGNgImageInfo>(c);
    if (!e || !e->GetImage()) continue;
    total -= e->GetPictureBytes();
    e->DropPicture();
  }
}

}  // namespace ost
