// The image marks: order by end data number, overlaps, the group filter of the image bar (a
// recording fake), states of unknown keys, and the 16-bit sub number of the stored entry.
#include <gtest/gtest.h>

#include "model/blocks/FileBlock.h"
#include "model/document/DataDoc.h"
#include "model/document/ImageMarks.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

class CRecordingBar : public IImageMarkBar {
 public:
  void SetImageWindow(IImageWindow* w) override { window = w; }
  void SetChangeCallback(ImageChangeCallback c, void* context) override {
    callback = c;
    callbackContext = context;
  }
  void RemoveAll() override { entries.clear(); }
  int AddEntry(const SImageBarEntry& entry) override {
    entries.push_back(entry);
    return static_cast<int>(entries.size()) - 1;
  }
  void SetEntryIndex(int, int) override {}
  std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime&, const SPreciseTime&) const override {
    return {};
  }
  void SetState(const SImageKey& key, int32_t state) override { states[key] = state; }
  void SetGroupFilter(int32_t) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void Redraw() override { ++redraws; }
  std::vector<SImageBarEntry> entries;
  std::map<SImageKey, int32_t> states;
  int redraws = 0;
  IImageWindow* window = nullptr;
  ImageChangeCallback callback = nullptr;
  void* callbackContext = nullptr;
};

SImageMarkEntry Image(int64_t number, int32_t sub, int64_t start, int64_t end, int32_t group = -1) {
  SImageMarkEntry e;
  e.record.entryValue = number;
  e.record.entryInt = sub;
  e.record.groupNumber = group;
  e.startDataNumber = start;
  e.endDataNumber = end;
  e.pictureSize = 3;
  e.picture = {1, 2, 3};
  return e;
}

struct Fixture {
  Fixture() {
    auto owned = std::make_unique<CRecordingBar>();
    bar = owned.get();
    images = std::make_unique<CImageDataManager>(&doc, std::move(owned));
  }
  CGDataDoc doc;
  CRecordingBar* bar = nullptr;
  std::unique_ptr<CImageDataManager> images;
  CGFileBlock fileBlock;
  const CGFileBlock* block = &fileBlock;
};

TEST(ImageMarks, OrderOverlapsAndGroupFilter) {
  Fixture f;
  f.images->AddImage(f.block, Image(1, 0, 10, 20, 3));
  f.images->AddImage(f.block, Image(2, 0, 5, 20, -1));  // equal end: the later first
  f.images->AddImage(f.block, Image(3, 0, -4, 2, 2));
  SImageMarkEntry empty = Image(4, 0, 0, 1);
  empty.pictureSize = 0;
  f.images->AddImage(f.block, empty);  // no picture: not taken
  ASSERT_EQ(f.images->GetImageCount(), 3);
  EXPECT_EQ(f.images->GetImage(0)->key.imageNumber, 3);
  EXPECT_EQ(f.images->GetImage(1)->key.imageNumber, 2);
  EXPECT_EQ(f.images->GetImage(2)->key.imageNumber, 1);
  EXPECT_EQ(f.images->GetImage(3), nullptr);
  EXPECT_THROW(f.images->GetImage(-1), CGException);
  EXPECT_EQ(f.images->CountImagesInRange(0, 19), 1);

  EXPECT_TRUE(f.images->ImageOverlaps(2, 25, 15));
  EXPECT_FALSE(f.images->ImageOverlaps(2, 21, 30));
  EXPECT_TRUE(f.images->ImageOverlaps(2, 20, 20));  // touching
  EXPECT_TRUE(f.images->ImageOverlaps(0, 0, 0));    // a negative start counts as 0
  EXPECT_FALSE(f.images->ImageOverlaps(0, -3, -1));

  const struct {
    int32_t filter;
    std::vector<int64_t> shown;
  } filters[] = {{3, {2, 1}}, {-1, {3, 2, 1}}, {2, {3, 2}}, {7, {2}}};
  for (const auto& c : filters) {
    f.images->SetGroupFilter(c.filter);
    f.images->UpdateImageBar();
    std::vector<int64_t> shown;
    for (const SImageBarEntry& e : f.bar->entries) shown.push_back(e.key.imageNumber);
    EXPECT_EQ(shown, c.shown) << c.filter;
  }
}

TEST(ImageMarks, StatesAndTheStoredSubNumber) {
  Fixture f;
  f.images->AddImage(f.block, Image(7, 0x12345, 0, 10));
  f.images->AddImage(f.block, Image(8, -2, 0, 11));
  std::vector<SImageKey> keys;
  std::vector<int32_t> states;
  f.images->GetImageStatesInRange(0, 100, keys, states);
  EXPECT_EQ(states, (std::vector<int32_t>{kImageCompact, kImageCompact}));  // unknown keys
  f.images->SetStates({keys[1]}, {kImageNormal});
  EXPECT_EQ(f.bar->states[keys[1]], kImageNormal);

  const std::vector<SSettingImageMark> entries = f.images->SaveBlockEntries(f.block, 0, 100);
  ASSERT_EQ(entries.size(), 2u);
  std::array<uint8_t, kSettingImageMarkSize> bytes{};
  EncodeSettingImageMark(entries[0], bytes);
  const SSettingImageMark back = DecodeSettingImageMark(bytes);
  EXPECT_EQ(back.imageNumber, 7);
  EXPECT_EQ(back.subNumber, 0x2345);  // the low 16 bits only
  EXPECT_EQ(DecodeSettingImageMark([&] {
              EncodeSettingImageMark(entries[1], bytes);
              return bytes;
            }())
                .subNumber,
            -2);
  EXPECT_EQ(entries[1].kind, 2);

  f.images->SetAllNormal();
  EXPECT_EQ(f.bar->states[keys[0]], kImageNormal);
}

// ---- The document makes the manager and feeds it

// Hands out recording bars and a window of its own.
class CRecordingHost : public IImageMarkHost {
 public:
  CRecordingHost() { SetImageMarkHost(this); }
  ~CRecordingHost() override { SetImageMarkHost(nullptr); }
  std::unique_ptr<IImageMarkBar> MakeImageBar() override {
    auto made = std::make_unique<CRecordingBar>();
    bars.push_back(made.get());
    return made;
  }
  IImageWindow* GetImageWindow() override { return window; }
  std::vector<CRecordingBar*> bars;
  IImageWindow* window = reinterpret_cast<IImageWindow*>(&windowPlace);
  int windowPlace = 0;
};

class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return CString(); }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return true; }
  bool modified = false;
};

_SFAImageInfo FileImage(int64_t number, int32_t sub, int64_t first, int64_t second, int32_t group, int32_t size) {
  _SFAImageInfo r{};
  r.entryValue = number;
  r.entryInt = sub;
  r.firstDataPos = first;
  r.secondDataPos = second;
  r.groupNumber = group;
  r.secondPayloadSize = size;
  r.cause = 8;
  return r;
}

struct LoadedWithImages {
  explicit LoadedWithImages(bool withImages, int64_t firstSeconds = 1700000000, int32_t intervalMs = 1000,
                            std::vector<_SFAImageInfo> images = {}) {
    test::SScriptedFileShape shape;
    shape.dataCount = 100;
    shape.firstSeconds = firstSeconds;
    shape.intervalMs = intervalMs;
    test::ScriptDataFile(reader, shape);
    if (withImages && images.empty()) {
      reader.images.Set({FileImage(5, 1, 10, 20, 3, 4), FileImage(6, 2, 30, 40, -1, 2),
                         FileImage(7, 3, 50, 60, -1, 0)});  // the last has no picture
    } else if (withImages) {
      reader.images.Set(images);
    }
    test::CReaderOpenerScope opener(reader);
    doc.NewDocument();
    ok = doc.LoadDocument(u"/data/plant.nkt") == 1;
  }
  CRecordingHost host;
  CHost shell;
  CScriptedFileAccess reader;
  CGDataDoc doc{nullptr, 0, &shell};
  bool ok = false;
};

TEST(ImageMarks, TheDocumentMakesTheManagerAndFeedsTheBar) {
  LoadedWithImages d(true);
  ASSERT_TRUE(d.ok);
  ASSERT_TRUE(d.doc.HasImageMarkManager());
  CImageDataManager& images = *d.doc.GetImageDataManager();
  ASSERT_EQ(d.host.bars.size(), 1u);
  CRecordingBar& bar = *d.host.bars[0];
  EXPECT_EQ(images.GetImageBar(), &bar);
  EXPECT_EQ(bar.window, d.host.window);
  EXPECT_EQ(images.GetImageWindow(), d.host.window);
  // Pictures of size 0 stay out; the pictures are the file's bytes.
  ASSERT_EQ(images.GetImageCount(), 2);
  const CZRImageData* first = images.GetImage(0);
  EXPECT_EQ(first->key.imageNumber, 5);
  EXPECT_EQ(first->key.block, d.doc.GetCurrentBlock());
  EXPECT_EQ(first->picture, (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(first->startDataNumber, 10);
  EXPECT_EQ(first->endDataNumber, 20);
  // Group filter 0: only the image of every group is on the bar, at its data numbers' times.
  ASSERT_EQ(bar.entries.size(), 1u);
  EXPECT_EQ(bar.entries[0].key.imageNumber, 6);
  EXPECT_EQ(bar.entries[0].start.seconds, d.doc.GetTimeOfDataNo(30).seconds);
  EXPECT_EQ(bar.entries[0].end.seconds, d.doc.GetTimeOfDataNo(40).seconds);
  EXPECT_GE(bar.redraws, 1);
  images.SetGroupFilter(3);
  d.doc.RebuildImageBar();
  EXPECT_EQ(bar.entries.size(), 2u);

  // A change on the bar marks the image's block and the document changed.
  ASSERT_NE(bar.callback, nullptr);
  EXPECT_FALSE(d.doc.IsModified());
  bar.callback(bar.callbackContext, SImageKey{d.doc.GetCurrentBlock(), 99, 0});  // no such image
  EXPECT_FALSE(d.doc.IsModified());
  bar.callback(bar.callbackContext, first->key);
  EXPECT_TRUE(d.doc.IsModified());
  EXPECT_EQ(d.doc.GetCurrentBlock()->GetImageMarksChanged(), 1);

  // The images move with the data numbers, and the bar follows.
  d.doc.ShiftAllDataNumbers(100);
  EXPECT_EQ(images.GetImage(0)->startDataNumber, 110);
  EXPECT_EQ(images.GetImage(1)->endDataNumber, 140);
  EXPECT_EQ(bar.entries[1].end.seconds, d.doc.GetTimeOfDataNo(140).seconds);
}

// A file whose start lies 3.8 x 10^18 s from 1970 (past 64 bits in milliseconds), the longest
// interval, and images at the far ends of the data numbers: the start is held at the range a
// time in milliseconds holds, and the times of the images at the limits of int64, in checked
// arithmetic (the shape of a fuzz finding: signed overflow in an image mark's time).
TEST(ImageMarks, FarTimesAndDataNumbersGiveHeldTimesWithoutOverflow) {
  constexpr uint32_t kAbsoluteTimes = 0x1000, kRelativeTimes = 0x2000;  // the time texts' bases
  LoadedWithImages d(true, 3'800'000'000'000'000'000, INT32_MAX,
                     {FileImage(1, 0, INT64_MIN + 1, INT64_MAX, -1, 4), FileImage(2, 0, -5, 3, -1, 4)});
  ASSERT_TRUE(d.ok);
  int64_t seconds = 0;
  int ms = -1;
  d.doc.GetTimeOfDataNoParts(d.doc.GetFirstDataNumber(), seconds, ms);
  EXPECT_EQ(seconds, kMaxStartSeconds);
  EXPECT_EQ(ms, 0);
  const struct {
    int64_t n, seconds;
  } far[] = {{INT64_MAX, INT64_MAX}, {INT64_MIN, INT64_MIN}, {INT64_MAX / 2, INT64_MAX}};
  for (const auto& c : far) {
    d.doc.GetTimeOfDataNoParts(c.n, seconds, ms);
    EXPECT_EQ(seconds, c.seconds) << c.n;
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(d.doc.GetTimeOfDataNo(c.n < 0 ? 0 : c.n).seconds, c.n < 0 ? kMaxStartSeconds : c.seconds);
    for (const uint32_t mode : {kAbsoluteTimes, kRelativeTimes}) {
      CString text;
      d.doc.GetTimeTextOfDataNo(c.n, mode, 0, 0, text);
      EXPECT_FALSE(text.IsEmpty()) << mode;
    }
  }
  // The images' times on the bar, from the same arithmetic.
  CImageDataManager& images = *d.doc.GetImageDataManager();
  images.SetGroupFilter(-1);
  d.doc.RebuildImageBar();
  ASSERT_EQ(d.host.bars[0]->entries.size(), static_cast<size_t>(images.GetImageCount()));
  for (const SImageBarEntry& e : d.host.bars[0]->entries) {
    EXPECT_FALSE(PreciseTimeLess(e.end, e.start));
    EXPECT_GE(e.start.fraction, 0.0);
  }
}

TEST(ImageMarks, AFileWithoutImageMarksMakesNoManager) {
  LoadedWithImages d(false);
  ASSERT_TRUE(d.ok);
  EXPECT_FALSE(d.doc.HasImageMarkManager());
  EXPECT_EQ(d.doc.GetImageDataManager(), nullptr);
  EXPECT_TRUE(d.host.bars.empty());
  d.doc.RebuildImageBar();  // nothing to feed
  d.doc.ShiftAllDataNumbers(5);
}

// Without a graph layer the default bar keeps its entries' states.
TEST(ImageMarks, TheDefaultBarKeepsStates) {
  SetImageMarkHost(nullptr);
  std::unique_ptr<IImageMarkBar> bar = GetImageMarkHost().MakeImageBar();
  ASSERT_NE(bar, nullptr);
  CGFileBlock fileBlock;
  SImageBarEntry entry;
  entry.key = SImageKey{&fileBlock, 4, 0};
  entry.end = SPreciseTime{100, 0.0};
  bar->AddEntry(entry);
  bar->SetState(entry.key, kImageNormal);
  auto states = bar->GetStates(SPreciseTime{0, 0.0}, SPreciseTime{200, 0.0});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].second, kImageNormal);
  EXPECT_TRUE(bar->GetStates(SPreciseTime{101, 0.0}, SPreciseTime{200, 0.0}).empty());
}

}  // namespace
}  // namespace ost
