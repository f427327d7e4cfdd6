/*
 * Puts a block and everything nested under it through the accessors of the NKT record classes and
 * folds the answers into one 64-bit number. Walk hands each block to six helpers in turn; a helper
 * tests the block's class with dynamic_cast and leaves classes it does not know alone, and Walk
 * then goes down into the children of a compound block. One Sum travels by reference through the
 * whole walk, so the result depends on the order of the calls as well as on the answers.
 */
#include "tests/support/NktRecordExercise.h"

#include <array>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "fileaccess/blocks/nkt/NktZepBlocks.h"

namespace ost::test {
namespace {

// Neighbours such as 23, 24 and 49, 50 can fall on both sides of a limit. 70000 does not fit
// sixteen bits: code that narrowed it to uint16_t would see 4464 and could take it for a valid
// index.
constexpr int kIndexes[] = {-1, 0, 1, 2, 3, 23, 24, 49, 50, 255, 70000};

struct Sum {
  uint64_t v = 0;
  // Unsigned arithmetic, so overflow wraps and a negative x is well defined. The factor makes
  // order count: adding 1 then 2 gives 33, adding 2 then 1 gives 63.
  void Add(int64_t x) { v = v * 31 + static_cast<uint64_t>(x); }
  // Reading the last character touches the far end of the view, so a view reaching past its buffer
  // is really read there. back() on an empty view is undefined, hence the test.
  void Add(std::string_view s) { Add(static_cast<int64_t>(s.size()) + (s.empty() ? 0 : s.back())); }
  void Add(const SNKTTime& t) { Add(t.seconds + t.milliseconds + t.microseconds); }
};

void FileLevel(const CFileBlock& b, Sum& s) {
  std::string_view t;
  SNKTGuid g;
  if (auto* f = dynamic_cast<const CNKTCommonFileFmtBlock*>(&b)) {
    uint32_t v = 0;
    const uint8_t* body = nullptr;
    s.Add(f->GetFormatValue1(v) + v + f->GetBody(body) + (body ? body[15] : 0));
  } else if (auto* f = dynamic_cast<const CNKTFileInfoBlock*>(&b)) {
    s.Add(f->GetFileGuid(g) + g.data1);
    // The accessors share one signature, which lets a braced list of member pointers drive the
    // loop; one with another signature has to be called on its own.
    for (auto op : {&CNKTFileInfoBlock::GetModelName, &CNKTFileInfoBlock::GetText2, &CNKTFileInfoBlock::GetText3}) {
      s.Add((f->*op)(t));
      s.Add(t);
    }
  } else if (auto* z = dynamic_cast<const CNKTTimeZoneInfoBlock*>(&b)) {
    SNKTTimeZone zone;
    s.Add(z->GetTimeZone(zone) + zone.bias + zone.UsesDaylightSaving());
  } else if (auto* a = dynamic_cast<const CNKTFileAttributeBlock*>(&b)) {
    s.Add(a->IsSecured());
  } else if (auto* ss = dynamic_cast<const CNKTStartStopInfoBlock*>(&b)) {
    int64_t v = 0;
    uint16_t m = 0;
    int c = 0;
    s.Add(ss->GetRecordingGuid(g) + ss->GetTimesValue1(v) + ss->GetTimesValue2(v) + ss->GetRecordingValue(v) + v);
    s.Add(ss->GetStartMode(m) + ss->GetStopMode(m) + ss->GetStartCause(c) + ss->GetStopCause(c) + m + c);
    for (auto op :
         {&CNKTStartStopInfoBlock::GetText1, &CNKTStartStopInfoBlock::GetText2, &CNKTStartStopInfoBlock::GetDeviceText,
          &CNKTStartStopInfoBlock::GetStartUser, &CNKTStartStopInfoBlock::GetStopUser}) {
      s.Add((ss->*op)(t));
      s.Add(t);
    }
  } else if (auto* e = dynamic_cast<const CNKTEncryptionInfoBlock*>(&b)) {
    uint32_t k = 0;
    s.Add(e->GetKey(k) + k);
  } else if (auto* bi = dynamic_cast<const CNKTBatchInfoBlock*>(&b)) {
    uint32_t v = 0;
    s.Add(bi->GetBatchKind(v) + bi->GetLotNumber(v) + v + bi->GetBatchName(t));
    s.Add(t);
    SNKTBatchTextField f;
    SNKTBatchComment c;
    for (int i : kIndexes) {
      s.Add(bi->GetTextField(i, f) + bi->GetBatchComment(i, c));
      s.Add(f.text);
      s.Add(c.time);
    }
  }
}

void Channels(const CFileBlock& b, Sum& s) {
  auto* ch = dynamic_cast<const CNKTChannelsBlock*>(&b);
  if (!ch) return;
  int count = 0, v = 0, index = 0;
  s.Add(ch->GetChannelCount(count));
  for (int i : kIndexes) {
    // The outputs declared here start from zero for each index, while v and index above the loop
    // carry over from one index to the next.
    SNKTChannelKey k{};
    uint8_t byte = 0;
    uint16_t w = 0, z1 = 0, z2 = 0;
    uint32_t c = 0;
    double d = 0;
    std::string_view t;
    s.Add(ch->GetKey(i, k) + ch->GetLogSpanForm(i, v) + ch->GetDecimalPlaces(i, byte) + ch->GetColor(i, c));
    s.Add(ch->GetSpanValue1(i, d) + ch->GetSpanValue2(i, d) + ch->IsLogDisplay(i, v) + ch->GetGroupFlag(i, v));
    s.Add(ch->GetChannelByte(i, byte) + ch->GetDisplayFlag(i, w) + ch->GetZone(i, z1, z2) + z1 + z2 + c + byte);
    for (auto op : {&CNKTChannelsBlock::GetUnit, &CNKTChannelsBlock::GetTagComment, &CNKTChannelsBlock::GetTagNumber,
                    &CNKTChannelsBlock::GetDisplayText1, &CNKTChannelsBlock::GetDisplayText2}) {
      s.Add((ch->*op)(i, t));
      s.Add(t);
    }
    // Looks up the key GetKey has just given for i, so a channel that exists is searched by its
    // own key. k is value-initialised, so the search gets a defined key even where GetKey wrote
    // nothing.
    s.Add(ch->FindChannelByKey(k, index) + index);
    double placed = 0;
    // Feeds the placing function numbers taken straight from the block, so the zone ends may be
    // equal or reversed. From 2^53 upward d + 1 can round back to d, which makes the last two
    // doubles equal as well.
    s.Add(PlaceNktTripLine(d, z1, z2, d, d + 1, v != 0, placed));
  }
}

void Groups(const CFileBlock& b, Sum& s) {
  if (auto* d = dynamic_cast<const CNKTDispInfoBlock*>(&b)) {
    int code = 0;
    s.Add(d->GetDisplayValue(code) + code);
  }
  auto* g = dynamic_cast<const CNKTGroupsBlock*>(&b);
  if (!g) return;
  int count = 0;
  s.Add(g->GetGroupCount(count));
  for (int i : kIndexes) {
    int n = 0;
    uint32_t number = 0;
    std::string_view name;
    std::array<int, kNktTripLines> on{};
    std::array<uint32_t, kNktTripLines> colors{};
    std::array<double, kNktTripLines> positions{};
    s.Add(g->GetPlaceCount(i, n) + g->GetGroupNumber(i, number) + g->GetGroupName(i, name) + number);
    s.Add(g->GetTripLineOn(i, on) + g->GetTripLineColors(i, colors) + g->GetTripLinePositions(i, positions));
    s.Add(name);
    // Pairs each group index with each place index, 121 pairs, so a valid place is also asked of a
    // group that does not exist and the other way round.
    for (int p : kIndexes) {
      SNKTChannelKey k{};
      s.Add(g->GetPlace(i, p, k) + k.number);
    }
  }
}

void Data(const CFileBlock& b, Sum& s) {
  auto* d = dynamic_cast<const CNKTDataBlock*>(&b);
  if (!d) return;
  int kind = 0;
  int32_t v = 0;
  int64_t n = 0;
  SNKTTime t;
  std::array<int, 3> counts{};
  s.Add(d->GetDataKind(kind) + d->GetScanInterval(v) + d->GetScanCount(v) + d->GetLastScanTime(t));
  s.Add(d->GetFirstDataNumber(n) + d->GetRefScanIndex(v) + d->GetKindCounts(counts) + d->GetTimeChangedFlag(v));
  for (int k : kIndexes) s.Add(d->GetTimeOfScan(k, t));
  constexpr int kRun = 8;
  std::vector<uint16_t> status(2 * kRun);
  // Room for two values per scan, as min/max data has, each up to 255 bytes, the most the low byte
  // of a format can state as width: 2 * 255 * 8 = 4080 bytes. Raising kRun enlarges all the
  // buffers with it.
  std::vector<uint8_t> values(2 * 255 * kRun), kinds(kRun);
  std::vector<SNKTTime> times(kRun);
  for (int ch : kIndexes) {
    SNKTDataScan e;
    s.Add(d->GetEntry(ch, e) + e.format);
    for (int first : kIndexes) {
      int read = 0;
      s.Add(d->ReadValues(ch, first, kRun, status, values, read) + read + status[0] + values[0]);
      // The same run with an empty span for the values, which takes ReadValues through the case of
      // a caller who wants the statuses alone.
      s.Add(d->ReadValues(ch, first, kRun, status, {}, read));
      s.Add(d->ReadStatusKinds(ch, first, kRun, kinds, read) + kinds[0]);
      s.Add(d->ReadScanTimes(first, kRun, times, read));
      s.Add(times[0]);
    }
  }
  // None of the helpers asks a CNKTTimeChangeBlock when Walk reaches it by itself, so its
  // accessors are exercised from here, through the data block that holds it.
  for (const auto& child : d->Children())
    if (auto* tc = dynamic_cast<const CNKTTimeChangeBlock*>(child.get())) {
      SNKTTimeChange c;
      s.Add(tc->GetTimeChangeCount(v));
      for (int i : kIndexes) s.Add(tc->GetTimeChange(i, c) + c.position.dataNumber);
    }
}

void Events(const CFileBlock& b, Sum& s) {
  NktAlarmRecord alarm;
  NktMessageRecord message;
  NktImageRecord image;
  std::array<uint8_t, 64> payload{};
  if (auto* a = dynamic_cast<const CNKTAlarmBlock*>(&b)) {
    int count = 0;
    s.Add(a->GetAlarmCount(count));
    for (int i : kIndexes) s.Add(a->GetAlarm(i, alarm) + alarm[56]);
  } else if (auto* m = dynamic_cast<const CNKTMarksBlock*>(&b)) {
    s.Add(m->GetMessageCount() + m->GetImageCount());
    for (int i : kIndexes) {
      s.Add(m->GetMessage(i, message) + message[167] + m->GetImage(i, image) + image[175]);
      // The span carries its own length, so the accessor is offered no room, one byte, four bytes
      // and the whole array. A size above 64 would break the precondition of first().
      for (size_t n : {0u, 1u, 4u, 64u})
        s.Add(m->ReadImageData(i, std::span(payload).first(n)) + m->ReadImageDataEx(i, std::span(payload).first(n)));
    }
  } else if (auto* msg = dynamic_cast<const CNKTMessageBlock*>(&b)) {
    s.Add(msg->GetMessage(message) + message[0]);
  } else if (auto* img = dynamic_cast<const CNKTImageBlock*>(&b)) {
    s.Add(img->GetImage(image) + image[0]);
    for (size_t n : {0u, 1u, 4u, 64u})
      s.Add(img->ReadImageData(std::span(payload).first(n)) + img->ReadImageDataEx(std::span(payload).first(n)) +
            payload[0]);
  }
}

void Zep(const CFileBlock& b, Sum& s) {
  if (auto* z = dynamic_cast<const CNKTZEPSystemInfoBlock*>(&b)) {
    std::string_view t;
    uint64_t packed = 0;
    // 65535 is the largest sixteen-bit code and 70000 lies beyond it, so a code cut to sixteen
    // bits would be looked up as 4464.
    for (uint32_t c : {0u, 1u, 10u, 20u, 65535u, 70000u}) s.Add(z->GetUnitText(c, t) + z->GetUnitFields(c, packed));
    s.Add(z->GetSingleUnitText(t) + z->GetSingleUnitFields(packed) + static_cast<int64_t>(packed));
    s.Add(t);
  } else if (auto* r = dynamic_cast<const CNKTRebootInfoBlock*>(&b)) {
    int64_t v = 0;
    s.Add(r->GetValueCount());
    for (int i : kIndexes) s.Add(r->GetValue(i, v) + v);
  }
}

void Walk(const CFileBlock& b, Sum& s) {
  FileLevel(b, s);
  Channels(b, s);
  Groups(b, s);
  Data(b, s);
  Events(b, s);
  Zep(b, s);
  // Runs after the helpers, so a parent enters the sum before its children. The recursion goes as
  // deep as the blocks are nested, and the children must not be null.
  if (auto* c = dynamic_cast<const CCompoundBlock*>(&b))
    for (const auto& child : c->Children()) Walk(*child, s);
}

}  // namespace

uint64_t ExerciseNktRecordBlocks(const CFileBlock& block) {
  Sum s;
  Walk(block, s);
  return s.v;
}

}  // namespace ost::test
