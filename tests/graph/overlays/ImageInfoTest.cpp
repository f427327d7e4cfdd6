// Image-mark entries: decoding when first asked and keeping pictures while parked, the states
// across group switches, the lists, hooks and listeners, pictures that do not decode, and the
// picture cap over live and parked pictures.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "tests/support/screen/ImageBuilders.h"
#include "ui/framework/Primitive.h"

namespace ost {
namespace {

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

std::vector<uint8_t> Picture(int width, int height) {
  return test::PngImage(width, height, [](int x, int y) { return RGB(x * 10, y * 10, 128); });
}

// A PNG whose header claims another size (the header's check sum made right again).
std::vector<uint8_t> ClaimSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

struct Listener : CGPrimitive {
  Listener() : CGPrimitive(nullptr, 0, 3, 0, 0, 0, 0) {}
  void OnNotify(int code, void* data) override { calls.push_back({code, data}); }
  std::vector<std::pair<int, void*>> calls;
};

class ImageEntries : public ::testing::Test {
 protected:
  void SetUp() override { CGNgImageInfo::ResetDecodeCount(); }
  CGNgImageInfo* Add(CGNgImageInfoGroup& g, uint64_t key, int index, const std::vector<uint8_t>& bytes,
                     double start = 0, double end = 10) {
    return g.AddImage(key, index, 7, bytes.data(), static_cast<int64_t>(bytes.size()), T(start), T(end), 0.5);
  }
};

TEST_F(ImageEntries, ParkedEntriesReturnWithPictureAndStateWithoutDecodingAgain) {
  CGNgImageInfoGroup group(nullptr, 0);
  const auto png = Picture(30, 20);
  CGNgImageInfo* a = Add(group, 1, 0, png, 20, 10);  // reversed span: ordered
  ASSERT_NE(a, nullptr);
  // The size comes from the header; nothing is decoded until the picture is asked for.
  EXPECT_EQ(a->GetImageWidth(), 30u);
  EXPECT_EQ(a->GetImageHeight(), 20u);
  EXPECT_FALSE(a->HasPicture());
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 0);
  EXPECT_EQ(a->GetState(), kNgImageClosed);
  EXPECT_TRUE(PreciseTimeEqual(a->GetStartTime(), T(10)));
  a->SetState(kNgImageShown);
  ASSERT_NE(a->GetImage(), nullptr);
  EXPECT_EQ(a->GetImage(), a->GetImage());
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 1);
  EXPECT_EQ(group.GetPictureBytes(), 30 * 20 * 4);

  // The shown group changes: the first group's entries park, the other group's come in.
  group.ParkAll();
  EXPECT_EQ(group.GetEntryCount(), 0);
  CGNgImageInfo* b = Add(group, 2, 0, png);
  b->SetState(kNgImageOpened);
  std::vector<SNgImageId> ids;
  std::vector<int> states;
  group.GetStates(T(0), T(100), ids, states);
  ASSERT_EQ(states, std::vector<int>{kNgImageOpened});

  // And back: the same entry, its picture and state, no decode; b stays parked.
  group.ParkAll();
  bool parked = false;
  EXPECT_EQ(group.FindEntry(1, 0, &parked), a);
  EXPECT_TRUE(parked);
  EXPECT_EQ(Add(group, 1, 0, png, 30, 40), a);
  EXPECT_EQ(group.FindEntry(1, 0, &parked), a);
  EXPECT_FALSE(parked);
  EXPECT_EQ(a->GetState(), kNgImageShown);
  EXPECT_TRUE(a->HasPicture());
  EXPECT_NE(a->GetImage(), nullptr);
  EXPECT_TRUE(PreciseTimeEqual(a->GetStartTime(), T(30)));  // identity and span are refreshed
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 1);
  EXPECT_EQ(group.GetParkedCount(), 1);
  group.SetStates({{2, 0}}, {kNgImageClosed});  // parked entries take states too
  EXPECT_EQ(b->GetState(), kNgImageClosed);
  EXPECT_EQ(group.FindEntry(9, 9, &parked), nullptr);
  EXPECT_FALSE(parked);
}

TEST_F(ImageEntries, BytesThatDoNotDecodeGiveAnEmptyPictureThatStaysInTheLists) {
  CGNgImageInfoGroup group(nullptr, 0);
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const auto huge = ClaimSize(Picture(4, 4), 100000, 100000);
  const std::vector<uint8_t> none;
  for (const auto* bytes : {&junk, &huge, &none}) {
    CGNgImageInfo* e = Add(group, bytes->size(), 0, *bytes);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetImage(), nullptr);
    EXPECT_EQ(e->GetImageWidth(), 0u);
    EXPECT_EQ(e->GetImageHeight(), 0u);
    e->SetState(kNgImageShown);
  }
  EXPECT_EQ(group.GetEntryCount(), 3);
  group.SetTimeRange(T(0), T(100));
  EXPECT_TRUE(group.AnyInViewRange());
  for (int i = 0; i < 3; ++i) group.InsertSorted(group.GetEntry(i));
  EXPECT_EQ(group.GetSortedCount(), 3);
}

TEST_F(ImageEntries, ViewRangeSizeModeOrderAndSortedList) {
  CGNgImageInfoGroup group(nullptr, 0);
  const auto png = Picture(2, 2);
  struct Row {
    double start, end;
    int state;
    bool inRange;
  } rows[] = {
      {10, 20, kNgImageShown, true},   {-5, 0, kNgImageShown, true},    // touching the start
      {100, 120, kNgImageShown, true}, {-9, -1, kNgImageShown, false},  // wholly before
      {101, 150, kNgImageShown, false}, {10, 20, kNgImageClosed, false},
      {10, 20, kNgImageOpened, true},  {-50, 500, kNgImageHighlighted, true},
  };
  for (int i = 0; i < 8; ++i) {
    CGNgImageInfo* e = Add(group, 100 + i, i, png, rows[i].start, rows[i].end);
    e->SetViewRange(T(0), T(100));
    e->SetState(rows[i].state);
    EXPECT_EQ(e->IsInViewRange(), rows[i].inRange) << i;
  }
  for (int mode : {-1, 0, 1, 2, 3, 99}) {
    group.SetSizeMode(mode);
    EXPECT_EQ(group.GetSizeMode(), mode >= 0 && mode < 3 ? mode : 0) << mode;
  }
  CGNgImageInfo* first = group.GetEntry(0);
  CGNgImageInfo* last = group.GetEntry(7);
  EXPECT_FALSE(first->BringToFront());
  EXPECT_TRUE(last->BringToFront());
  EXPECT_EQ(group.GetEntry(0), last);
  EXPECT_TRUE(last->SendToBack());
  EXPECT_FALSE(last->SendToBack());

  // Numbers 3, 1, 2, 1 in that order: the list is 1, 1 (the later first), 2, 3; out of range none.
  const int numbers[] = {3, 1, 2, 1};
  CGNgImageInfo* inRange[] = {group.GetEntry(0), group.GetEntry(1), group.GetEntry(2), group.GetEntry(6)};
  for (int i = 0; i < 4; ++i) {
    inRange[i]->SetNumber(numbers[i]);
    group.InsertSorted(inRange[i]);
  }
  group.InsertSorted(group.GetEntry(3));
  ASSERT_EQ(group.GetSortedCount(), 4);
  EXPECT_EQ(group.GetSorted(0), inRange[3]);
  EXPECT_EQ(group.GetSorted(1), inRange[1]);
  EXPECT_EQ(group.GetSorted(3), inRange[0]);
  EXPECT_EQ(group.GetSorted(4), nullptr);
}

TEST_F(ImageEntries, HooksListenersAndRatio) {
  struct Seen {
    std::vector<CGNgImageInfo*> entries;
  } seen;
  Listener band;
  {
    CGNgImageInfoGroup group(nullptr, 0);
    group.SetStateHook([](void* data, int, CGNgImageInfo* e) { static_cast<Seen*>(data)->entries.push_back(e); },
                       &seen);
    group.AddListener(&band);
    group.AddListener(&band);
    EXPECT_EQ(group.GetListenerCount(), 1);
    CGNgImageInfo* e = Add(group, 1, 0, Picture(2, 2));
    e->SetState(kNgImageShown);        // leaves 1: hook
    e->SetState(kNgImageHighlighted);  // 2 to 3: no hook
    EXPECT_DOUBLE_EQ(e->GetTranslucency(), 0.25);
    e->SetState(kNgImageClosed);  // enters 1: hook
    EXPECT_DOUBLE_EQ(e->GetTranslucency(), 0.5);
    EXPECT_EQ(seen.entries.size(), 2u);
    e->RequestRedraw();
    ASSERT_EQ(band.calls.size(), 1u);
    EXPECT_EQ(band.calls[0], std::make_pair(kNgImageNotifyChanged, static_cast<void*>(&group)));
  }
  // The group going away tells its listener to forget it.
  ASSERT_EQ(band.calls.size(), 2u);
  EXPECT_EQ(band.calls[1], std::make_pair(kNgImageNotifyChanged, static_cast<void*>(nullptr)));
}

TEST_F(ImageEntries, TheCapCountsHeldPicturesAndTheNotShownGiveWayFirst) {
  CGNgImageInfoGroup group(nullptr, 0);
  const auto png = Picture(100, 100);  // 40,000 bytes decoded
  group.SetPictureCap(100000);
  CGNgImageInfo* e[5] = {};
  for (int i = 0; i < 5; ++i) e[i] = Add(group, static_cast<uint64_t>(i), 0, png);
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 0);
  EXPECT_EQ(group.GetPictureBytes(), 0);

  // A closed entry drawn (a thumbnail), then two shown ones: the closed one gives way.
  e[1]->SetState(kNgImageShown);
  e[2]->SetState(kNgImageOpened);
  ASSERT_NE(e[0]->GetImage(), nullptr);
  ASSERT_NE(e[1]->GetImage(), nullptr);
  ASSERT_NE(e[2]->GetImage(), nullptr);
  EXPECT_FALSE(e[0]->HasPicture());
  EXPECT_TRUE(e[0]->HasBytes());
  EXPECT_TRUE(e[1]->HasPicture());
  EXPECT_TRUE(e[2]->HasPicture());
  EXPECT_EQ(group.GetPictureBytes(), 80000);
  EXPECT_EQ(group.GetPictureCount(), 2);
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 3);

  // Parked entries count too and give way before shown live ones.
  group.ParkAll();
  CGNgImageInfo* back = Add(group, 3, 0, png);
  back->SetState(kNgImageShown);
  ASSERT_NE(back->GetImage(), nullptr);
  EXPECT_FALSE(e[1]->HasPicture());  // the oldest decode of the parked
  EXPECT_TRUE(e[2]->HasPicture());
  EXPECT_LE(group.GetPictureBytes(), 100000);

  // Shown pictures past the cap: the older give way to the one drawn now, which decode again
  // when next drawn; the bytes held never pass the cap.
  for (int i : {1, 2, 4}) {
    Add(group, static_cast<uint64_t>(i), 0, png)->SetState(kNgImageShown);
    ASSERT_NE(e[i]->GetImage(), nullptr);
    EXPECT_TRUE(e[i]->HasPicture());
    EXPECT_LE(group.GetPictureBytes(), 100000);
  }
  EXPECT_EQ(e[1]->GetImageWidth(), 100u);
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 7);  // each drawn once more

  // A decode that fails past a good header gives a 0 x 0 picture and is not tried again.
  auto cut = Picture(40, 40);
  cut.resize(cut.size() - 20);
  CGNgImageInfo* damaged = Add(group, 9, 0, cut);
  EXPECT_EQ(damaged->GetImageWidth(), 40u);
  EXPECT_EQ(damaged->GetImage(), nullptr);
  EXPECT_EQ(damaged->GetImage(), nullptr);
  EXPECT_EQ(damaged->GetImageWidth(), 0u);
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 8);
}

}  // namespace
}  // namespace ost
