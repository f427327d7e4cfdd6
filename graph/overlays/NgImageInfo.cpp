/*
 * Keeps the encoded bytes, time span and display state of each image, and decodes a picture only
 * when its pixels are first asked for. The group finds entries by key and index, keeps their
 * front-to-back order as its child order, and parks entries it does not currently list so that
 * they can return with their state. Decoded pictures are counted against a byte cap, and the
 * oldest are dropped when it is exceeded. Entries report changes through the group, which passes
 * them to one state hook and a list of listeners.
 */
#include "graph/overlays/NgImageInfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
  // Must be set before Load, which enters the entry in the group's index only when group_ is
  // known.
  group_ = CGCast<CGNgImageInfoGroup>(group);
  Load(key, index, tag, bytes, size, start, end, ratio);
}

CGNgImageInfo::~CGNgImageInfo() { LeaveGroup(); }

void CGNgImageInfo::Dispose() {
  // Leaving comes first because the group needs the key, index and picture size that ResetFields
  // wipes. ResetFields also clears group_, so the destructor's own LeaveGroup then does nothing.
  LeaveGroup();
  ResetFields();
  CGCore::Dispose();
}

// Gives the picture's bytes back to the group's count and removes the index record. group_ itself
// stays set, so Load can leave under the old key and register again under the new one.
void CGNgImageInfo::LeaveGroup() {
  if (!group_) return;
  if (isHeld_) group_->PictureGiven(this);
  group_->UnindexEntry(this, key_, index_);
}

void CGNgImageInfo::ResetFields() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  picture_.reset();
  decodable_ = false;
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
  LeaveGroup();
  // Only after LeaveGroup: the group subtracts GetPictureBytes, which is 0 once the picture is
  // gone.
  picture_.reset();
  SetIdentity(key, index, tag);
  SetSpan(start, end);
  ratio_ = ClampRatio(ratio);
  TakeBytes(bytes, size);
  ReadHeader();
  if (group_) {
    try {
      group_->IndexEntry(this);
    } catch (const std::bad_alloc&) {
      // Not findable by its key: the group's AddImage gives it up.
    }
  }
}

void CGNgImageInfo::SetIdentity(uint64_t key, int index, int tag) {
  key_ = key;
  index_ = index;
  tag_ = tag;
}

void CGNgImageInfo::SetSpan(const SPreciseTime& start, const SPreciseTime& end) {
  // Times given in reverse are swapped, so start_ is never after end_ and a span's width never
  // comes out negative.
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

void CGNgImageInfo::ReadHeader() {
  width_ = height_ = 0;
  ImageInfo info;
  // Reads the header alone, which gives the size without the cost of decoding. Empty bytes or an
  // unreadable header leave the entry without a picture and with size 0 x 0.
  decodable_ = !bytes_.empty() && ReadImageInfo(std::span<const uint8_t>(bytes_.data(), bytes_.size()), &info);
  if (!decodable_) return;
  width_ = static_cast<uint32_t>(std::max(0, info.width));
  height_ = static_cast<uint32_t>(std::max(0, info.height));
}

// Answers a reference to the member itself, which becomes null when the cap drops the picture; a
// caller that needs the pixels longer has to copy the shared_ptr. Null also means that the bytes
// do not decode.
const std::shared_ptr<gdi::BitmapData>& CGNgImageInfo::GetImagePixels() const {
  if (!picture_ && decodable_) Decode();
  return picture_;
}

void CGNgImageInfo::Decode() const {
  ++g_decodes;
  try {
    picture_ = DecodeImage(std::span<const uint8_t>(bytes_.data(), bytes_.size()));
  } catch (const std::bad_alloc&) {
    picture_.reset();
  }
  if (!picture_) {
    // Damaged past its header: never tried again.
    decodable_ = false;
    width_ = height_ = 0;
    return;
  }
  // The decoded size replaces the header's before PictureTaken runs, because the group's byte
  // count is made from these two fields.
  width_ = static_cast<uint32_t>(std::max(0, picture_->Width()));
  height_ = static_cast<uint32_t>(std::max(0, picture_->Height()));
  if (group_) {
    group_->PictureTaken(this);
    // Passing this entry spares its picture, so the caller of GetImagePixels gets it even when it
    // alone exceeds the cap.
    group_->EnforcePictureCap(this);
  }
}

int64_t CGNgImageInfo::GetPictureBytes() const {
  // Four bytes per pixel: a 1920 x 1080 picture counts as 8,294,400 bytes.
  return picture_ ? int64_t{width_} * int64_t{height_} * 4 : 0;
}

void CGNgImageInfo::DropPicture() {
  if (!picture_) return;
  // Given back while picture_ is still set, so that the same number of bytes is subtracted as was
  // added. The encoded bytes stay, and the next request decodes them again.
  if (isHeld_ && group_) group_->PictureGiven(this);
  picture_.reset();
}

int64_t CGNgImageInfo::GetDecodeCount() { return g_decodes; }
void CGNgImageInfo::ResetDecodeCount() { g_decodes = 0; }

void CGNgImageInfo::SetState(int state) {
  // Each call sets the ratio from the state, even when the state stays the same, and so replaces
  // the ratio given to Load.
  ratio_ = state == kNgImageHighlighted ? 0.25 : 0.5;
  const int old = state_;
  state_ = state;
  if (old == state) return;
  // The hook hears only of changes into or out of the closed state, so a highlight coming and
  // going is silent. A parked entry has another parent and changes its state without a call.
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
  // Both ends are inclusive: an entry that ends exactly when the view begins is still in range.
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
  // The entries leave the index and the picture count one by one as they go; clearing both
  // first spares the walks.
  for (const CGNgImageInfo* e : held_) e->isHeld_ = false;
  held_.clear();
  pictureBytes_ = 0;
  index_.clear();
  while (CGCore* parked = parking_->GetFirstChild()) parked->Dispose();
  parking_.reset();
  DeleteChildren();
  std::vector<CGPrimitive*> listeners;
  // The list is emptied before the calls, so a listener that removes itself during OnNotify does
  // not disturb the walk. Null data in place of the group tells these calls from an ordinary
  // change.
  listeners.swap(listeners_);
  for (CGPrimitive* band : listeners) band->OnNotify(kNgImageNotifyChanged, nullptr);
  sorted_.clear();
}

CGNgImageInfo* CGNgImageInfoGroup::GetEntry(int i) const {
  return i >= 0 && i < GetChildCount() ? CGCast<CGNgImageInfo>(GetChild(i)) : nullptr;
}

// The index covers listed and parked entries alike; parked tells the two apart by their parent.
CGNgImageInfo* CGNgImageInfoGroup::FindEntry(uint64_t key, int index, bool* parked) const {
  if (parked) *parked = false;
  const auto it = index_.find({key, index});
  if (it == index_.end()) return nullptr;
  if (parked) *parked = it->second->GetParent() == parking_.get();
  return it->second;
}

// An existing record wins, so a second entry under the same key and index stays unindexed.
// UnindexEntry compares the pointer for this reason: the second one's leaving must not remove the
// first one's record.
void CGNgImageInfoGroup::IndexEntry(CGNgImageInfo* entry) { index_.try_emplace({entry->key_, entry->index_}, entry); }

void CGNgImageInfoGroup::UnindexEntry(const CGNgImageInfo* entry, uint64_t key, int index) {
  const auto it = index_.find({key, index});
  if (it != index_.end() && it->second == entry) index_.erase(it);
}

CGNgImageInfo* CGNgImageInfoGroup::AddImage(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                                            const SPreciseTime& start, const SPreciseTime& end, double ratio) {
  bool parked = false;
  if (CGNgImageInfo* found = FindEntry(key, index, &parked)) {
    // Key and index are equal already, so only the tag can change and the index record stays
    // valid. The bytes and ratio passed in are ignored for a known entry, which keeps its picture,
    // state and number.
    found->SetIdentity(key, index, tag);
    found->SetSpan(start, end);
    // Its picture, if it still has one, comes back with it; else it decodes when drawn.
    if (parked) found->AppendTo(this);
    return found;
  }
  CGNgImageInfo* entry = static_cast<CGNgImageInfo*>(CGTakeFromStock(&CGNgImageInfo::kClassDesc, this));
  if (entry) {
    // A disposed entry has lost its group, and Load would skip the index without it.
    entry->group_ = this;
    entry->Load(key, index, tag, bytes, size, start, end, ratio);
  } else {
    entry = CGNew<CGNgImageInfo>(this, 0, key, index, tag, bytes, size, start, end, ratio);
    if (!CGCheckAlloc(entry, u" (image marks)")) return nullptr;
  }
  // The entry must be the one the index finds. If it could not be recorded, it is given up here,
  // as no later call could reach it by key.
  if (FindEntry(key, index, nullptr) != entry) {
    entry->Dispose();
    return nullptr;
  }
  return entry;
}

// Parked entries keep their bytes, state and index record. Their pictures stay too, but no longer
// count as wanted and are among the first to be dropped.
void CGNgImageInfoGroup::ParkAll() {
  while (CGCore* c = GetFirstChild()) c->AppendTo(parking_.get());
  sorted_.clear();
}

void CGNgImageInfoGroup::SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* e = CGCast<CGNgImageInfo>(c)) e->SetViewRange(from, to);
  // Parked entries get the range as well, so IsInViewRange is right as soon as AddImage brings one
  // back.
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
  // Surplus items in the longer list are ignored, and so are ids the index does not know. Parked
  // entries are found too and take the state.
  const size_t n = std::min(ids.size(), states.size());
  for (size_t i = 0; i < n; ++i)
    if (CGNgImageInfo* e = FindEntry(ids[i].key, ids[i].index, nullptr)) e->SetState(states[i]);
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

// The first child is the front. False means that nothing moved, which lets the click handlers skip
// a new layout.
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
  // The list stays sorted: the first listed whose number is not smaller, by halving.
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), entry->GetNumber(),
                             [](const CGNgImageInfo* e, int number) { return e->GetNumber() < number; });
  // Among equal numbers the newcomer goes first: adding another 5 to 2, 5, 8 puts it at position
  // 1.
  sorted_.insert(at, entry);
}

CGNgImageInfo* CGNgImageInfoGroup::GetSorted(int i) const {
  return i >= 0 && i < GetSortedCount() ? sorted_[static_cast<size_t>(i)] : nullptr;
}

void CGNgImageInfoGroup::PictureTaken(const CGNgImageInfo* entry) {
  if (entry->isHeld_) PictureGiven(entry);
  held_.push_back(entry);
  // The entry remembers its own place in the list, so PictureGiven can erase it without a search.
  // Adding at the end keeps the list in order of decoding.
  entry->held_ = std::prev(held_.end());
  entry->isHeld_ = true;
  pictureBytes_ += entry->GetPictureBytes();
}

void CGNgImageInfoGroup::PictureGiven(const CGNgImageInfo* entry) {
  if (!entry->isHeld_) return;
  held_.erase(entry->held_);
  entry->isHeld_ = false;
  pictureBytes_ -= entry->GetPictureBytes();
}

bool CGNgImageInfoGroup::IsWanted(const CGNgImageInfo* entry) const {
  return entry->GetParent() == this && (entry->IsShown() || entry->GetState() == kNgImageOpened);
}

void CGNgImageInfoGroup::EnforcePictureCap(const CGNgImageInfo* fresh) {
  // Two passes over the held pictures, oldest decode first: first those of entries not shown,
  // then any but the fresh one. Only pictures are walked, never the entries without one.
  for (const bool wantedToo : {false, true}) {
    for (auto it = held_.begin(); it != held_.end() && pictureBytes_ > pictureCap_;) {
      // The iterator moves on before the drop, because DropPicture erases this very element from
      // held_. With a cap of 100 MB and three pictures of 40 MB, the third decode makes 120;
      // dropping the oldest unshown one gives 80 and ends both passes.
      const CGNgImageInfo* e = *it++;
      if (e == fresh || (!wantedToo && IsWanted(e))) continue;
      const_cast<CGNgImageInfo*>(e)->DropPicture();
    }
  }
}

}  // namespace ost
