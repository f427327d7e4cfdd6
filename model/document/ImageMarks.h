// The image marks of a data document: a document-wide copy of the image marks of its files in
// ascending end data number, with their pictures, a display state per image (1 compact,
// 2 normal), and the trend graph's image bar that they feed.
//
// An image is known by its file block, its image number and its sub number: two files of one
// link can carry the same numbers.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/PreciseTime.h"
#include "graph/sources/ImageWindow.h"
#include "platform/TimeZone.h"
#include "settings/SettingLists.h"

namespace ost {

class CGDataDoc;
class CGFileBlock;
struct SImageMarkEntry;

inline constexpr int32_t kImageCompact = 1;
inline constexpr int32_t kImageNormal = 2;

struct SImageKey {
  const CGFileBlock* block = nullptr;
  int64_t imageNumber = 0;
  int32_t subNumber = 0;
  friend auto operator<=>(const SImageKey&, const SImageKey&) = default;
};

struct CZRImageData {
  SImageKey key;
  int32_t messageKind = 0;  // 8: taken by a user
  std::vector<uint8_t> picture;
  int64_t startDataNumber = 0;
  int64_t endDataNumber = 0;
  int32_t group = -1;  // -1 every group
  SFATime time{};
  char16_t user[32] = {};
};

struct SImageBarEntry {
  SImageKey key;
  int32_t messageKind = 0;
  const std::vector<uint8_t>* picture = nullptr;
  SPreciseTime start;
  SPreciseTime end;
  double verticalPosition = 0.5;
};


// Called by the image bar when the user changed an entry (its display state).
using ImageChangeCallback = void (*)(void* context, const SImageKey& key);

// The trend graph's image-mark entries, as the image marks drive them (the graph root adapts its
// image group to this).
class IImageMarkBar {
 public:
  virtual ~IImageMarkBar() = default;
  virtual void SetImageWindow(IImageWindow* window) {}
  virtual void SetChangeCallback(ImageChangeCallback callback, void* context) {}
  virtual void RemoveAll() = 0;
  // The position of the new entry, the handle SetEntryIndex takes (a bar may number its
  // entries by the order of adding since RemoveAll).
  virtual int AddEntry(const SImageBarEntry& entry) = 0;
  virtual void SetEntryIndex(int position, int index) = 0;
  // The keys and states of the entries between the two times.
  virtual std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime& from,
                                                               const SPreciseTime& to) const = 0;
  virtual void SetState(const SImageKey& key, int32_t state) = 0;
  virtual void SetGroupFilter(int32_t group) = 0;
  virtual void SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) = 0;
  virtual void Redraw() = 0;
};

// What the image marks ask of the graph layer and the main frame: a new image bar for a
// document and the image window. The default bar keeps its entries and their states and draws
// nothing; the default has no window.
class IImageMarkHost {
 public:
  virtual ~IImageMarkHost() = default;
  virtual std::unique_ptr<IImageMarkBar> MakeImageBar();
  virtual IImageWindow* GetImageWindow() { return nullptr; }
};

IImageMarkHost& GetImageMarkHost();
// The pointer must outlive its use; null returns to the default.
void SetImageMarkHost(IImageMarkHost* host);

class CImageDataManager {
 public:
  // The bar is owned; the document is not.
  CImageDataManager(CGDataDoc* document, std::unique_ptr<IImageMarkBar> bar);

  // Inserted before the first image whose end is not below its own: of equal ends the later
  // comes first. A picture of size 0 is not taken. The data numbers are the file's plus the
  // offset of the block in the document.
  void AddImage(const CGFileBlock* block, const SImageMarkEntry& entry, int64_t offset = 0);
  // The images of a block at once, in one sort: the same order as adding them one by one.
  void AddImages(const CGFileBlock* block, std::span<const SImageMarkEntry* const> entries, int64_t offset = 0);
  // The images of a block that goes away (a file whose load failed).
  void RemoveImagesOfBlock(const CGFileBlock* block);
  const CZRImageData* GetImage(int index) const;
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  int CountImagesInRange(int64_t from, int64_t to) const;
  // Whether the image's range and [x, y] (either order) touch or overlap; a negative start
  // counts as 0. False outside the array.
  bool ImageOverlaps(int index, int64_t x, int64_t y) const;
  SPreciseTime TimeOfDataNumber(int64_t n) const;
  const CGFileBlock* FindBlock(const SImageKey& key) const;

  void UpdateImageBar();
  void SetGroupFilter(int32_t group);
  int32_t GetGroupFilter() const { return groupFilter_; }
  void SetImageWindow(IImageWindow* window);
  IImageWindow* GetImageWindow() const { return window_; }
  void SetChangeCallback(ImageChangeCallback callback, void* context);
  // The time-zone information of the time texts (a copy of the document's).
  void SetZoneRecord(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  const TIME_ZONE_INFORMATION& GetZoneRecord() const { return zone_; }
  void SetTimeRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetAllCompact() { SetAll(kImageCompact); }
  void SetAllNormal() { SetAll(kImageNormal); }
  void PullStates();
  void PushStates();
  // Keys and states of the images whose end lies in [from, to]; an unknown key is compact.
  void GetImageStatesInRange(int64_t from, int64_t to, std::vector<SImageKey>& keys, std::vector<int32_t>& states);
  void SetStates(const std::vector<SImageKey>& keys, const std::vector<int32_t>& states);

  void ShiftFrom(int64_t from, int64_t delta, bool update);
  void ShiftAll(int64_t delta, bool update);
  void ShiftByKeys(const std::vector<SImageKey>& keys, int64_t delta, bool update);

  // The stored entries of a block's images ([first, last] by end data number) and their states
  // taken back in at the block's start.
  std::vector<SSettingImageMark> SaveBlockEntries(const CGFileBlock* block, int64_t first, int64_t last);
  void LoadBlockEntries(const CGFileBlock* block, const std::vector<SSettingImageMark>& entries, int64_t blockStart);

  IImageMarkBar* GetImageBar() const { return bar_.get(); }

 private:
  void SetAll(int32_t state);

  std::unique_ptr<IImageMarkBar> bar_;
  CGDataDoc* document_;
  std::map<SImageKey, const CGFileBlock*> blocks_;
  std::vector<CZRImageData> images_;
  std::map<SImageKey, int32_t> states_;
  IImageWindow* window_ = nullptr;
  int32_t groupFilter_ = 0;
  TIME_ZONE_INFORMATION zone_{};
};

}  // namespace ost
