// The image marks of one document view as the trend graph draws them: CGNgImageInfo, one entry
// per image mark with its decoded picture, and CGNgImageInfoGroup, the entries with the lists and
// hooks that the image band, the image bar and the host use.
//
// Pictures come from recorder files: the bytes are copied into the entry and decoded by the
// platform's image decoder, which refuses damaged and oversized pictures before allocating for
// them. An entry whose bytes do not decode has a 0 x 0 picture and takes part in every list.
//
// The group's children are the live entries in front-to-back order (the first child is the
// topmost picture). Entries that are not part of the current view are parked (moved under a
// parking node) and keep their pictures, so that switching the shown group and back decodes
// nothing again. The decoded pictures a group holds are capped (kNgImagePictureCap): past the
// cap, parked entries give up their pictures, keep their bytes and decode again on return.
//
// Listeners (the image-mark bands) are told through OnNotify(code, group): code 2 when the
// entries were rebuilt, 17 when states or order changed; a group that goes away sends 17 with a
// null group, after which the band must forget it.
#pragma once

#include <cstdint>
#include <memory>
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
  // State 1; the ratio clamped to [0, 1]; start and end ordered; the picture decoded from a copy
  // of the bytes when some are given (a size of 0 or less reads nothing).
  CGNgImageInfo(CGCore* group, int id, uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size,
                const SPreciseTime& start, const SPreciseTime& end, double ratio);
  ~CGNgImageInfo() override;
  // Releases picture and bytes, resets every field, then parks the entry in the object stock.
  void Dispose() override;
  // Loads an entry taken back from the stock: the bytes copied and decoded, the rest as the
  // constructor sets it; the state stays as the disposal left it (1).
  void Load(uint64_t key, int index, int tag, const uint8_t* bytes, int64_t size, const SPreciseTime& start,
            const SPreciseTime& end, double ratio);

  const gdi::BitmapData* GetImage() const { return picture_.get(); }
  const std::shared_ptr<gdi::BitmapData>& GetImagePixels() const { return picture_; }
  uint32_t GetImageWidth() const { return width_; }
  uint32_t GetImageHeight() const { return height_; }
  uint64_t GetKey() const { return key_; }
  int GetIndex() const { return index_; }
  int GetTag() const { return tag_; }
  void SetIdentity(uint64_t key, int index, int tag);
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
  // Gives up the decoded picture, keeping the bytes (the sizes stay).
  void DropPicture();
  // Decodes the kept bytes again when the picture was given up.
  void RestorePicture();

  // The number of pictures decoded in this process (tests reset it).
  static int64_t GetDecodeCount();
  static void ResetDecodeCount();

 private:
  friend class CGNgImageInfoGroup;
  void ResetFields();
  void TakeBytes(const uint8_t* bytes, int64_t size);
  void Decode();

  CGNgImageInfoGroup* group_ = nullptr;
  std::vector<uint8_t> bytes_;
  std::shared_ptr<gdi::BitmapData> picture_;
  bool pictureDropped_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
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
  // The first live entry with the key and index, else the first parked one (parked set).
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
  int64_t GetPictureBytes() const;
  // The cap on them; tests set a small one.
  void SetPictureCap(int64_t bytes) { pictureCap_ = bytes; }

 private:
  // Parked entries give up their pictures, oldest parked first, until the group is under its cap.
  void EnforcePictureCap();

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
