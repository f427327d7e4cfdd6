// The image marks of one document view as the trend graph draws them: CGNgImageInfo, one entry
// per image mark with its picture, and CGNgImageInfoGroup, the entries with the lists and hooks
// that the image band, the image bar and the host use.
//
// Pictures come from recorder files: the bytes are copied into the entry and only their header
// is read when the entry is made (format and size, by the platform's image reader, which
// refuses damaged and oversized pictures). The picture itself is decoded when it is first asked
// for (drawn, printed or opened), so that a file of many large pictures costs nothing for the
// marks that are never shown. An entry whose bytes do not decode has a 0 x 0 picture and takes
// part in every list.
//
// The group's children are the live entries in front-to-back order (the first child is the
// topmost picture). Entries that are not part of the current view are parked (moved under a
// parking node) and keep their pictures, so that switching the shown group and back decodes
// nothing again. Entries are found by their key and index through an index of the group.
//
// The decoded pictures a group holds, live and parked, are capped (kNgImagePictureCap): when a
// decode takes the group past the cap, the pictures of entries that are not shown (parked ones,
// then closed ones) are given up first, oldest decode first, then those of other shown entries;
// an entry that gave up its picture keeps its bytes and decodes again when next asked.
//
// Listeners (the image-mark bands) are told through OnNotify(code, group): code 2 when the
// entries were rebuilt, 17 when states or order changed; a group that goes away sends 17 with a
// null group, after which the band must forget it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/PreciseTime.h"
#include "platform/WinTypes.h"
#include "ui/framework/Core.h"

namespace ost {

namespace gdi {
struct BitmapData;
}
class CGPrimitive;
class CGNgImageInfoGroup;
class IImageWindow;

inline constexpr int kNgImageClosed = 1;
inline constexpr int kNgImageShown = 2;
inline constexpr int kNgImageHighlighted = 3;
inline constexpr int kNgImageOpened = 4;

inline constexpr int kNgImageNotifyRebuilt = 2;
inline constexpr int kNgImageNotifyChanged = 17;

// The most bytes of decoded pictures one group keeps (4 bytes a pixel).
inline constexpr int64_t kNgImagePictureCap = int64_t{256} << 20;

class CGNgImageInfo : public CGCore {
  CG_CLASS(CGNgImageInfo, CGCore)

 public:
  // State 1; the ratio clamped to [0, 1]; start and end ordered; a copy of the bytes kept and
  // their header read when some are given (a size of 0 or less reads nothing).
  CGNgImageInfo(CGCore* group, int id, uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                const SPreciseTime& start, const SPreciseTime& end, double ratio);
  ~CGNgImageInfo() override;
  // Releases picture and bytes, resets every field, then parks the entry in the object stock.
  void Dispose() override;
  // Loads an entry taken back from the stock: the bytes copied and their header read, the rest
  // as the constructor sets it; the state stays as the disposal left it (1).
  void Load(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size, const SPreciseTime& start,
            const SPreciseTime& end, double ratio);

  // The picture, decoded on the first call (and again after the cap took it); null when the
  // bytes do not decode.
  const gdi::BitmapData* GetImage() const { return GetImagePixels().get(); }
  const std::shared_ptr<gdi::BitmapData>& GetImagePixels() const;
  // Whether the decoded picture is held now (nothing is decoded).
  bool HasPicture() const { return picture_ != nullptr; }
  // The size the header gives (the decoded picture's once decoded); 0 x 0 when it does not decode.
  uint32_t GetImageWidth() const { return width_; }
  uint32_t GetImageHeight() const { return height_; }
  uint64_t GetKey() const { return key_; }
  int GetIndex() const { return index_; }
  int GetTag() const { return tag_; }
  const SPreciseTime& GetStartTime() const { return start_; }
  const SPreciseTime& GetEndTime() const { return end_; }
  // Orders the two times.
  void SetSpan(const SPreciseTime& start, const SPreciseTime& end);
  int GetNumber() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  double GetTranslucency() const { return ratio_; }
  int GetState() const { return state_; }
  // The ratio becomes 0.25 in state 3, else 0.5; entering or leaving state 1 calls the group's
  // state hook.
  void SetState(int state);
  bool IsShown() const { return state_ == kNgImageShown || state_ == kNgImageHighlighted; }
  void SetViewRange(const SPreciseTime& from, const SPreciseTime& to);
  void GetViewRange(SPreciseTime& from, SPreciseTime& to) const {
    from = viewFrom_;
    to = viewTo_;
  }
  // Shown, highlighted or opened, and the span meets the view range.
  bool IsInViewRange() const;
  // Topmost (bottommost) in the group; whether the order changed.
  bool BringToFront();
  bool SendToBack();
  // Asks the group's listeners to lay out and redraw (code 17).
  void RequestRedraw();
  // Tells the entry's image manager (its group) that the entry changed: the group's state hook,
  // then its listeners (code 17). Nothing outside a group.
  void NotifyOwner();

  // The group this entry belongs to (live or parked), null outside one.
  CGNgImageInfoGroup* GetGroup() const { return group_; }
  // The bytes of the decoded picture (0 without one).
  int64_t GetPictureBytes() const;
  bool HasBytes() const { return !bytes_.empty(); }
  // Gives up the decoded picture, keeping the bytes (the sizes stay); the next ask decodes again.
  void DropPicture();

  // The number of pictures decoded in this process (tests reset it).
  static int64_t GetDecodeCount();
  static void ResetDecodeCount();

 private:
  friend class CGNgImageInfoGroup;
  // Re-keys the entry in its group's index.
  void SetIdentity(uint64_t key, int index, int tag);
  void ResetFields();
  void TakeBytes(const uint8_t* bytes, int64_t size);
  void ReadHeader();
  void Decode() const;
  // Leaves the group's index and picture count (disposal, destruction).
  void LeaveGroup();

  CGNgImageInfoGroup* group_ = nullptr;
  std::vector<uint8_t> bytes_;
  // Decoded on demand from a const entry (drawing and printing see entries as const).
  mutable std::shared_ptr<gdi::BitmapData> picture_;
  // The header was read and the bytes did not fail to decode yet.
  mutable bool decodable_ = false;
  // Where the entry stands in the group's list of held pictures, while it holds one.
  mutable std::list<const CGNgImageInfo*>::iterator held_{};
  mutable bool isHeld_ = false;
  mutable uint32_t width_ = 0;
  mutable uint32_t height_ = 0;
  int index_ = -1;
  uint64_t key_ = 0;
  int tag_ = 0;
  SPreciseTime start_;
  SPreciseTime end_;
  double ratio_ = 0.5;
  int state_ = kNgImageClosed;
  int number_ = 0;
  SPreciseTime viewFrom_;
  SPreciseTime viewTo_;
};

// The hooks of a group: opening an entry's picture in a window of its own (the picture's
// rectangle in screen coordinates), and an entry entering or leaving state 1.
using NgImageOpenHook = void (*)(CGNgImageInfo* entry, const RECT& screenRect);
using NgImageStateHook = void (*)(void* userData, int reserved, CGNgImageInfo* entry);

struct SNgImageId {
  uint64_t key = 0;
  int index = -1;
};

class CGNgImageInfoGroup : public CGCore {
  CG_CLASS(CGNgImageInfoGroup, CGCore)

 public:
  CGNgImageInfoGroup(CGCore* parent, int id);
  ~CGNgImageInfoGroup() override;

  // The entry of that image mark, brought back from the parking node or the stock, or made; null
  // when memory ran out. A found entry keeps its picture, state and ratio.
  CGNgImageInfo* AddImage(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                          const SPreciseTime& start, const SPreciseTime& end, double ratio);
  // Moves every live entry to the parking node.
  void ParkAll();
  // The entry, live or parked (parked set), with the key and index; null when none.
  CGNgImageInfo* FindEntry(uint64_t key, int index, bool* parked) const;
  int GetEntryCount() const { return GetChildCount(); }
  CGNgImageInfo* GetEntry(int i) const;
  int GetParkedCount() const { return parking_->GetChildCount(); }
  // Every entry's view range (the parked ones too, so that they return with it).
  void SetTimeRange(const SPreciseTime& from, const SPreciseTime& to);
  bool AnyInViewRange() const;
  // The identity and state of every live entry whose end time lies in [from, to], child order.
  void GetStates(const SPreciseTime& from, const SPreciseTime& to, std::vector<SNgImageId>& ids,
                 std::vector<int>& states) const;
  // Each pair's state to every entry (live or parked) with that key and index.
  void SetStates(const std::vector<SNgImageId>& ids, const std::vector<int>& states);
  int GetSizeMode() const { return sizeMode_; }
  // 0 normal, 1 small, 2 large; any other value gives 0.
  void SetSizeMode(int mode) { sizeMode_ = mode >= 0 && mode < 3 ? mode : 0; }
  void SetOpenHook(NgImageOpenHook hook) { openHook_ = hook; }
  // The window that shows an opened entry's picture (not owned); null: the open hook alone.
  void SetImageWindow(IImageWindow* window) { window_ = window; }
  IImageWindow* GetImageWindow() const { return window_; }
  NgImageOpenHook GetOpenHook() const { return openHook_; }
  void SetStateHook(NgImageStateHook hook, void* userData) {
    stateHook_ = hook;
    stateHookData_ = userData;
  }
  void NotifyStateHook(CGNgImageInfo* entry);
  // Each listener at most once; the group does not own them.
  void AddListener(CGPrimitive* band);
  void RemoveListener(CGPrimitive* band);
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
  void NotifyListeners(int code);
  // Whether the order changed.
  bool MoveToFront(CGNgImageInfo* entry);
  bool MoveToBack(CGNgImageInfo* entry);
  // The number-sorted list the image bar fills while it prints: only entries in their view
  // range, ascending by number, a new entry before the first listed one whose number is not
  // smaller.
  void InsertSorted(CGNgImageInfo* entry);
  void ClearSorted() { sorted_.clear(); }
  CGNgImageInfo* GetSorted(int i) const;
  int GetSortedCount() const { return static_cast<int>(sorted_.size()); }

  // The bytes of the decoded pictures the group holds, live and parked.
  int64_t GetPictureBytes() const { return pictureBytes_; }
  // The number of decoded pictures it holds.
  int GetPictureCount() const { return static_cast<int>(held_.size()); }
  // The cap on them; tests set a small one.
  void SetPictureCap(int64_t bytes) { pictureCap_ = bytes; }

 private:
  friend class CGNgImageInfo;
  struct SIdHash {
    size_t operator()(const std::pair<uint64_t, int>& id) const {
      return std::hash<uint64_t>()(id.first * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(id.second));
    }
  };
  // The index and the picture count as entries come and go.
  void IndexEntry(CGNgImageInfo* entry);
  void UnindexEntry(const CGNgImageInfo* entry, uint64_t key, int index);
  void PictureTaken(const CGNgImageInfo* entry);
  void PictureGiven(const CGNgImageInfo* entry);
  // After `fresh` was decoded: pictures are given up, those of entries not shown first, oldest
  // decode first, until the group is within its cap; `fresh` keeps its own.
  void EnforcePictureCap(const CGNgImageInfo* fresh);
  bool IsWanted(const CGNgImageInfo* entry) const;

  std::unordered_map<std::pair<uint64_t, int>, CGNgImageInfo*, SIdHash> index_;
  std::list<const CGNgImageInfo*> held_;
  int64_t pictureBytes_ = 0;
  std::unique_ptr<CGCore> parking_;
  std::vector<CGPrimitive*> listeners_;
  std::vector<CGNgImageInfo*> sorted_;
  int sizeMode_ = 0;
  NgImageOpenHook openHook_ = nullptr;
  IImageWindow* window_ = nullptr;
  NgImageStateHook stateHook_ = nullptr;
  void* stateHookData_ = nullptr;
  int64_t pictureCap_ = kNgImagePictureCap;
};

}  // namespace ost
