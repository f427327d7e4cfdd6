#include "tests/support/DataServerMessageGen.h"

#include <cstring>
#include <set>

#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"

namespace ost::test {
namespace {

constexpr size_t kMargin = 64 * 1024;  // room for counted arrays behind the fixed fields
constexpr size_t kSlot = 128 * 1024;   // room for one followed record
constexpr size_t kMaxSlots = 16;

class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  void Fill(std::vector<uint8_t>& v) {
    size_t i = 0;
    for (; i + 8 <= v.size(); i += 8) StoreLE64(v.data() + i, Next());
    for (; i < v.size(); ++i) v[i] = static_cast<uint8_t>(Next());
  }

 private:
  uint64_t s_;
};

// Followed offsets in a record and everything it calls.
size_t CountFollowedOffsets(int record, std::set<int>& seen) {
  if (record < 0 || !seen.insert(record).second) return 0;
  const LayoutRecord& r = kMessageLayouts.records[record];
  size_t n = 0;
  for (uint32_t i = r.begin; i < r.end; ++i) {
    const LayoutOp& op = kMessageLayouts.ops[i];
    if (op.code == LayoutOpCode::kAt) ++n;
    if (op.record >= 0) n += CountFollowedOffsets(op.record, seen);
  }
  return n;
}

class Steering : public LayoutProbe {
 public:
  Steering(uint64_t seed, size_t freeFrom, size_t size) : rng_(seed ^ 0xA5A5), next_(freeFrom), size_(size) {}

  int64_t Steer(const LayoutSteer& s) override {
    // A field steered once keeps its value: a size read by a chain and again by its record.
    if (!steered_.insert(s.fieldOffset).second) return s.current;
    switch (s.hint) {
      case LayoutHint::kCount: return static_cast<int64_t>(rng_.Next() % 4);
      case LayoutHint::kKind: {
        const size_t n = s.candidates.size();
        const size_t pick = rng_.Next() % (n + 1);
        return pick < n ? s.candidates[pick] : 0x3C;  // a kind no layout names
      }
      case LayoutHint::kSize:
        // Three elements of one level fit in one element of the level around them, and three
        // of the outermost level in the room behind the fixed fields or in one slot.
        return s.depth <= 1 ? 16384 : s.depth == 2 ? 4096 : 512;
      case LayoutHint::kOffset: {
        if (rng_.Next() % 5 == 0 || next_ + kSlot > size_) return 0;
        const size_t at = next_;
        next_ += kSlot;
        return static_cast<int64_t>(at - s.recordOffset);
      }
      case LayoutHint::kPlain: break;
    }
    return s.current;
  }

 private:
  Random rng_;
  size_t next_;
  size_t size_;
  std::set<size_t> steered_;
};

GeneratedImage Generate(int record, std::vector<uint8_t> image, uint64_t seed, std::span<const int64_t> args) {
  GeneratedImage g;
  const size_t freeFrom = ((LayoutRecordExtent(record) + 4095) / 4096) * 4096 + kMargin;
  g.network = std::move(image);
  Steering steering(seed, freeFrom, g.network.size());
  if (ConvertLayout(record, ConvertDirection::kToNetwork, g.network.data(), g.network.size(), args, &steering) !=
      ConvertResult::kConverted)
    return g;
  g.host = g.network;
  g.ok =
      ConvertLayout(record, ConvertDirection::kToHost, g.host.data(), g.host.size(), args) == ConvertResult::kConverted;
  return g;
}

}  // namespace

size_t GeneratedImageSize(int record) {
  std::set<int> seen;
  const size_t slots = std::min(CountFollowedOffsets(record, seen), kMaxSlots);
  return ((LayoutRecordExtent(record) + 4095) / 4096) * 4096 + kMargin + slots * kSlot;
}

GeneratedImage GenerateRowMessage(const SDSConvertEntry& row, bool response, uint64_t seed) {
  std::vector<uint8_t> image(GeneratedImageSize(row.layout));
  Random rng(seed);
  rng.Fill(image);
  if (response) {
    SReplyHeader h;
    h.length = image.size();
    h.version = row.minimumVersion;
    h.sequence = static_cast<uint32_t>(seed);
    h.replyId = row.messageId;
    h.result = 0;
    PutReplyHeader(image, h);
  } else {
    SRequestHeader h;
    h.length = image.size();
    h.version = row.minimumVersion;
    h.sequence = static_cast<uint32_t>(seed);
    h.command = row.messageId;
    PutRequestHeader(image, h);
  }
  return Generate(row.layout, std::move(image), seed, {});
}

GeneratedImage GenerateRecordImage(int record, uint64_t seed, std::vector<int64_t>* argsOut) {
  std::vector<uint8_t> image(GeneratedImageSize(record));
  Random rng(seed);
  rng.Fill(image);
  std::vector<int64_t> args;
  const LayoutRecord& r = kMessageLayouts.records[record];
  // A parameter is an item kind in every record that takes one: one that carries the mask,
  // the kind 1, or another.
  for (uint8_t i = 0; i < r.params; ++i) {
    static constexpr int64_t kKinds[] = {0x110A00, 0x1110A01, 1, 5};
    args.push_back(kKinds[rng.Next() % 4]);
  }
  if (argsOut) *argsOut = args;
  return Generate(record, std::move(image), seed, args);
}

}  // namespace ost::test
