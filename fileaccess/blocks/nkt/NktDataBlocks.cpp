#include "fileaccess/blocks/nkt/NktDataBlocks.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>

#include "foundation/Crc16.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ost {
namespace {

constexpr SNktField kDataInfoFields[] = {{4, ENktField::k32},    {8, ENktField::k32},    {12, ENktField::k32},
                                         {16, ENktField::kTime}, {32, ENktField::kTime}, {48, ENktField::k64},
                                         {56, ENktField::k64}};
constexpr SNktField kScanInfoHeaderFields[] = {{0, ENktField::k16}, {4, ENktField::k32}};
constexpr SNktField kScanEntryFields[] = {
    {0, ENktField::k16}, {2, ENktField::k16}, {4, ENktField::k32}, {8, ENktField::k32}, {12, ENktField::k32}};
constexpr SNktField kTimeChangeInfoFields[] = {{0, ENktField::k32}, {4, ENktField::k32}};
constexpr SNktField kTimeChangeRecordFields[] = {{0, ENktField::kTime}, {16, ENktField::kDataPos}};

SNKTDataScan DataScanAt(const ByteReader& r, uint64_t at) {
  SNKTDataScan e;
  e.kind = r.u16At(at);
  e.number = r.u16At(at + 2);
  e.format = r.u32At(at + 4);
  e.statusOffset = r.u32At(at + 8);
  e.valueOffset = r.u32At(at + 12);
  return e;
}

// A value that may not be negative: handed out either way, refused when negative.
template <class T>
int NonNegative(int read, T& out) {
  if (read != kBlockOk) return read;
  return out < 0 ? kBlockBadArgument : kBlockOk;
}

ENktField SwapKindOfWidth(uint32_t width) {
  return width == 2 ? ENktField::k16 : width == 4 ? ENktField::k32 : ENktField::k64;
}

}  // namespace

// --- data information ------------------------------------------------------------------------

std::span<const SNktField> CNKTDataInfoBlock::FixedFields() const { return kDataInfoFields; }

int CNKTDataInfoBlock::GetDataKind(int& kind) const {
  int8_t k = 0;
  const int r = Field(0, k);
  if (r == kBlockOk) kind = k;
  return r;
}

int CNKTDataInfoBlock::GetScanInterval(int32_t& milliseconds) const {
  return NonNegative(Field(8, milliseconds), milliseconds);
}

int CNKTDataInfoBlock::GetScanCount(int32_t& count) const { return NonNegative(Field(12, count), count); }

int CNKTDataInfoBlock::GetLastScanTime(SNKTTime& time) const {
  const int r = Field(32, time);
  return r != kBlockOk || time.seconds < 0 ? kBlockBadArgument : kBlockOk;
}

int CNKTDataInfoBlock::GetFirstDataNumber(int64_t& number) const { return NonNegative(Field(48, number), number); }

int CNKTDataInfoBlock::GetRefScanIndex(int32_t& index) const { return NonNegative(Field(56, index), index); }

int CNKTDataInfoBlock::GetDataInfoFlags(uint32_t& flags) const { return Field(4, flags); }

int CNKTDataInfoBlock::GetFirstTime(SNKTTime& time) const {
  const int r = Field(16, time);
  return r != kBlockOk || time.seconds < 0 ? kBlockBadArgument : kBlockOk;
}

// --- data scan information -------------------------------------------------------------------

namespace {
bool ScanKeyLess(const SNKTDataScan& a, const SNKTDataScan& b) { return NktChannelKeyLess(a.Key(), b.Key()); }
}  // namespace

void OrderDataScansByKeySorted(std::span<SNKTDataScan> entries) {
  // Each entry goes before those already placed with an equal key: a stable sort of the
  // reversed stored order.
  std::reverse(entries.begin(), entries.end());
  std::stable_sort(entries.begin(), entries.end(), ScanKeyLess);
}

void OrderDataScansByKey(std::span<SNKTDataScan> entries) {
  // A recorder's few channels, mostly stored in key order already, are placed one by one in
  // place (no sort buffer to allocate); each goes before the equal keys placed before it.
  if (entries.size() > kInsertionOrderedScans) return OrderDataScansByKeySorted(entries);
  for (size_t i = 1; i < entries.size(); ++i) {
    const SNKTDataScan e = entries[i];
    size_t j = i;
    for (; j > 0 && !ScanKeyLess(entries[j - 1], e); --j) entries[j] = entries[j - 1];
    entries[j] = e;
  }
}

uint32_t CNKTDataScanInfoBlock::HeldEntries(uint32_t stored) const {
  const size_t bytes = DataBytes();
  if (bytes < kFixedSize) return 0;
  return static_cast<uint32_t>(std::min<size_t>(stored, (bytes - kFixedSize) / SNKTDataScan::kSize));
}

void CNKTDataScanInfoBlock::SwapEntries(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    SwapNktFields(Body() + kFixedSize + static_cast<size_t>(i) * SNKTDataScan::kSize, SNKTDataScan::kSize,
                  kScanEntryFields);
}

void CNKTDataScanInfoBlock::ToHostOrder() {
  if (!Body() || DataBytes() < 2) return;
  // The count is read as stored, converted, and then used.
  const uint32_t n = HeldEntries(ByteReader(Data(), Endian::kBig).u16At(0));
  SwapFields(kScanInfoHeaderFields);
  SwapEntries(n);
}

void CNKTDataScanInfoBlock::ToFileOrder() {
  if (!Body() || DataBytes() < 2) return;
  // The mirror image: the count is read in host order before it is converted back.
  const uint32_t n = HeldEntries(Record().u16At(0));
  SwapEntries(n);
  SwapFields(kScanInfoHeaderFields);
}

void CNKTDataScanInfoBlock::OnView() {
  const ByteReader v = View();
  const uint32_t n = HeldEntries(v.u16At(0));
  byKey_.assign(n, SNKTDataScan{});
  for (uint32_t i = 0; i < n; ++i) byKey_[i] = DataScanAt(v, kFixedSize + static_cast<size_t>(i) * SNKTDataScan::kSize);
  // The body keeps the stored order, so it is written back as read.
  OrderDataScansByKey(byKey_);
  kindCounts_ = {};
  for (const SNKTDataScan& e : byKey_)
    if (e.kind >= 1 && e.kind <= 3) ++kindCounts_[e.kind - 1];
}

int CNKTDataScanInfoBlock::GetEntryCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  count = static_cast<int>(byKey_.size());
  return kBlockOk;
}

int CNKTDataScanInfoBlock::GetRecordSize(uint32_t& size) const { return Field(4, size); }

int CNKTDataScanInfoBlock::GetEntry(int index, SNKTDataScan& entry) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || static_cast<size_t>(index) >= byKey_.size()) return kBlockIndex;
  entry = byKey_[static_cast<size_t>(index)];
  return kBlockOk;
}

int CNKTDataScanInfoBlock::GetKindCounts(std::array<int, 3>& counts) const {
  if (!HasView()) return kBlockBadArgument;
  counts = kindCounts_;
  return kBlockOk;
}

// --- sample data -----------------------------------------------------------------------------

namespace {

// Copies `count` values of W bytes, M a record, from records `stride` bytes apart, each
// converted from big-endian to host order.
template <size_t W, size_t M>
void GatherSwapped(const uint8_t* p, size_t stride, int count, uint8_t* out) {
  for (int s = 0; s < count; ++s, p += stride, out += W * M)
    for (size_t t = 0; t < M; ++t) {
      if constexpr (W == 2)
        StoreLE16(out + 2 * t, __builtin_bswap16(LoadLE16(p + 2 * t)));
      else if constexpr (W == 4)
        StoreLE32(out + 4 * t, __builtin_bswap32(LoadLE32(p + 4 * t)));
      else
        StoreLE64(out + 8 * t, __builtin_bswap64(LoadLE64(p + 8 * t)));
    }
}

// Copies the M status words of each of `count` records `stride` bytes apart, in the body's
// byte order, into host words.
template <size_t M, bool Big>
void GatherStatus(const uint8_t* p, size_t stride, int count, uint16_t* out) {
  for (int s = 0; s < count; ++s, p += stride, out += M)
    for (size_t t = 0; t < M; ++t) {
      const uint16_t word = LoadLE16(p + 2 * t);
      out[t] = Big ? __builtin_bswap16(word) : word;
    }
}

// Copies the value bytes of a channel (m values of its entry's ValueBytes a record) out of each
// of `count` records `stride` bytes apart, each value converted from big-endian order when `big`
// and its width is 2, 4 or 8. The widths a scan's values take get copies of their fixed size:
// this loop runs once per value of a whole recording.
void GatherValues(const uint8_t* p, size_t stride, int count, uint8_t* out, const SNKTDataScan& e, uint32_t m,
                  bool big) {
  const uint32_t w = e.ValueWidth();
  const size_t valueBytes = static_cast<size_t>(e.ValueBytes()) * m;
  if (big && !e.HasByteValues() && (w == 2 || w == 4 || w == 8)) {
    switch (w * 4 + m) {
      case 2 * 4 + 1: GatherSwapped<2, 1>(p, stride, count, out); break;
      case 2 * 4 + 2: GatherSwapped<2, 2>(p, stride, count, out); break;
      case 4 * 4 + 1: GatherSwapped<4, 1>(p, stride, count, out); break;
      case 4 * 4 + 2: GatherSwapped<4, 2>(p, stride, count, out); break;
      case 8 * 4 + 1: GatherSwapped<8, 1>(p, stride, count, out); break;
      default: GatherSwapped<8, 2>(p, stride, count, out); break;
    }
    return;
  }
  const auto copy = [&](auto width) {
    for (int s = 0; s < count; ++s, p += stride, out += width) std::memcpy(out, p, width);
  };
  switch (valueBytes) {
    case 1: copy(std::integral_constant<size_t, 1>()); break;
    case 2: copy(std::integral_constant<size_t, 2>()); break;
    case 4: copy(std::integral_constant<size_t, 4>()); break;
    case 8: copy(std::integral_constant<size_t, 8>()); break;
    case 16: copy(std::integral_constant<size_t, 16>()); break;
    default:
      for (int s = 0; s < count; ++s, p += stride, out += valueBytes) std::memcpy(out, p, valueBytes);
      break;
  }
}

// The M status words of each of `count` records `stride` bytes apart, in the body's byte
// order, as codes (the table's code of bits 8-14 of each word) and as kinds (the low 4 bits of
// the word, or of the OR of the two words), in one pass; either output may be null.
template <size_t M, bool Big>
void GatherCodesAndKinds(const uint8_t* p, size_t stride, int count, const std::array<uint16_t, 128>& table,
                         uint16_t* codes, uint8_t* kinds) {
  const auto word = [](const uint8_t* at) {
    const uint16_t w = LoadLE16(at);
    return Big ? __builtin_bswap16(w) : w;
  };
  const auto n = static_cast<size_t>(count);
  if (codes && kinds) {
    for (size_t s = 0; s < n; ++s, p += stride) {
      uint16_t any = 0;
      for (size_t t = 0; t < M; ++t) {
        const uint16_t w = word(p + 2 * t);
        codes[s * M + t] = table[(w >> 8) & 0x7F];
        any = static_cast<uint16_t>(any | w);
      }
      kinds[s] = static_cast<uint8_t>(any & 0x0F);
    }
  } else if (codes) {
    for (size_t s = 0; s < n; ++s, p += stride)
      for (size_t t = 0; t < M; ++t) codes[s * M + t] = table[(word(p + 2 * t) >> 8) & 0x7F];
  } else if (kinds) {
    for (size_t s = 0; s < n; ++s, p += stride) {
      uint16_t any = 0;
      for (size_t t = 0; t < M; ++t) any = static_cast<uint16_t>(any | word(p + 2 * t));
      kinds[s] = static_cast<uint8_t>(any & 0x0F);
    }
  }
}

// The status words and values of a channel out of each of `count` records `stride` bytes
// apart in one pass, as GatherCodesAndKinds and GatherValues give them: M words and M values of
// W bytes a record (W 1 for byte values, never converted; W 2, 4 or 8 converted from big-endian
// order when Big); the kinds only when Kinds.
template <size_t M, bool Big, size_t W, bool Kinds>
void GatherScans(const uint8_t* words, const uint8_t* values, size_t stride, int count,
                 const std::array<uint16_t, 128>& table, uint16_t* codes, uint8_t* kinds, uint8_t* out) {
  const auto n = static_cast<size_t>(count);
  for (size_t s = 0; s < n; ++s, words += stride, values += stride) {
    uint16_t any = 0;
    for (size_t t = 0; t < M; ++t) {
      const uint16_t stored = LoadLE16(words + 2 * t);
      const uint16_t w = Big ? __builtin_bswap16(stored) : stored;
      codes[s * M + t] = table[(w >> 8) & 0x7F];
      any = static_cast<uint16_t>(any | w);
      uint8_t* to = out + (s * M + t) * W;
      const uint8_t* from = values + t * W;
      if constexpr (W == 1)
        *to = *from;
      else if constexpr (W == 2)
        StoreLE16(to, Big ? __builtin_bswap16(LoadLE16(from)) : LoadLE16(from));
      else if constexpr (W == 4)
        StoreLE32(to, Big ? __builtin_bswap32(LoadLE32(from)) : LoadLE32(from));
      else
        StoreLE64(to, Big ? __builtin_bswap64(LoadLE64(from)) : LoadLE64(from));
    }
    if constexpr (Kinds) kinds[s] = static_cast<uint8_t>(any & 0x0F);
  }
}

template <size_t M, bool Big, bool Kinds>
bool GatherScansOfWidth(size_t w, const uint8_t* words, const uint8_t* values, size_t stride, int count,
                        const std::array<uint16_t, 128>& table, uint16_t* codes, uint8_t* kinds, uint8_t* out) {
  switch (w) {
    case 1: GatherScans<M, Big, 1, Kinds>(words, values, stride, count, table, codes, kinds, out); return true;
    case 2: GatherScans<M, Big, 2, Kinds>(words, values, stride, count, table, codes, kinds, out); return true;
    case 4: GatherScans<M, Big, 4, Kinds>(words, values, stride, count, table, codes, kinds, out); return true;
    case 8: GatherScans<M, Big, 8, Kinds>(words, values, stride, count, table, codes, kinds, out); return true;
    default: return false;
  }
}

// The same in the form a document keeps them: a byte of codes a scan and value t of each scan
// into streams[t].
template <size_t M, bool Big, size_t W, bool Kinds>
void GatherScansSplit(const uint8_t* words, const uint8_t* values, size_t stride, int count,
                      const std::array<uint16_t, 128>& table, uint8_t* codeBytes, uint8_t* kinds,
                      uint8_t* const* streams) {
  const auto n = static_cast<size_t>(count);
  uint8_t* first = streams[0];
  uint8_t* second = M == 2 ? streams[1] : nullptr;
  const auto value = [](const uint8_t* from, uint8_t* to) {
    if constexpr (W == 1)
      *to = *from;
    else if constexpr (W == 2)
      StoreLE16(to, Big ? __builtin_bswap16(LoadLE16(from)) : LoadLE16(from));
    else if constexpr (W == 4)
      StoreLE32(to, Big ? __builtin_bswap32(LoadLE32(from)) : LoadLE32(from));
    else
      StoreLE64(to, Big ? __builtin_bswap64(LoadLE64(from)) : LoadLE64(from));
  };
  for (size_t s = 0; s < n; ++s, words += stride, values += stride) {
    const uint16_t stored0 = LoadLE16(words);
    const uint16_t w0 = Big ? __builtin_bswap16(stored0) : stored0;
    uint16_t any = w0;
    uint8_t code = static_cast<uint8_t>(table[(w0 >> 8) & 0x7F] & 0x0F);
    value(values, first + s * W);
    if constexpr (M == 2) {
      const uint16_t stored1 = LoadLE16(words + 2);
      const uint16_t w1 = Big ? __builtin_bswap16(stored1) : stored1;
      any = static_cast<uint16_t>(any | w1);
      code = static_cast<uint8_t>(code | ((table[(w1 >> 8) & 0x7F] & 0x0F) << 4));
      value(values + W, second + s * W);
    }
    codeBytes[s] = code;
    if constexpr (Kinds) kinds[s] = static_cast<uint8_t>(any & 0x0F);
  }
}

template <size_t M, bool Big, bool Kinds>
bool GatherScansSplitOfWidth(size_t w, const uint8_t* words, const uint8_t* values, size_t stride, int count,
                             const std::array<uint16_t, 128>& table, uint8_t* codeBytes, uint8_t* kinds,
                             uint8_t* const* streams) {
  switch (w) {
    case 1: GatherScansSplit<M, Big, 1, Kinds>(words, values, stride, count, table, codeBytes, kinds, streams); break;
    case 2: GatherScansSplit<M, Big, 2, Kinds>(words, values, stride, count, table, codeBytes, kinds, streams); break;
    case 4: GatherScansSplit<M, Big, 4, Kinds>(words, values, stride, count, table, codeBytes, kinds, streams); break;
    case 8: GatherScansSplit<M, Big, 8, Kinds>(words, values, stride, count, table, codeBytes, kinds, streams); break;
    default: return false;
  }
  return true;
}

#if defined(__x86_64__)
// The codes of GatherScansSplit by byte shuffles, for min/max data of 16-bit values that follow
// their two status words: a code table whose low 4 bits depend on the word's bits 8-12 alone
// except that bit 14, or else bit 13, sets one code of its own (the status tables do), as two
// tables of 16 indexed by bits 8-11 and those two codes.
struct SShuffledCodes {
  alignas(16) uint8_t low[16];   // bit 12 clear
  alignas(16) uint8_t high[16];  // bit 12 set
  uint8_t bit13 = 0, bit14 = 0;
  // False when the table's codes do not have that shape.
  bool Make(const std::array<uint16_t, 128>& table) {
    for (int n = 0; n < 16; ++n) {
      low[n] = static_cast<uint8_t>(table[static_cast<size_t>(n)] & 0x0F);
      high[n] = static_cast<uint8_t>(table[static_cast<size_t>(16 + n)] & 0x0F);
    }
    bit13 = static_cast<uint8_t>(table[0x20] & 0x0F);
    bit14 = static_cast<uint8_t>(table[0x40] & 0x0F);
    for (int b = 0; b < 128; ++b) {
      const uint8_t code = (b & 0x40) ? bit14 : (b & 0x20) ? bit13 : (b & 0x10) ? high[b & 0x0F] : low[b & 0x0F];
      if (code != (table[static_cast<size_t>(b)] & 0x0F)) return false;
    }
    return true;
  }
};

// Four scans at a time of GatherScansSplit<2, Big, 2, true> for a channel whose values follow
// its words (the 8 bytes of a scan at `words`); the scans past the last four are left to the
// caller. Returns the scans done.
template <bool Big>
__attribute__((target("ssse3"))) int GatherMinMax16Shuffled(const uint8_t* words, size_t stride, int count,
                                                            const SShuffledCodes& codes, uint8_t* codeBytes,
                                                            uint8_t* kinds, uint8_t* first, uint8_t* second) {
  // In each 8 bytes of a scan: the high byte of word t at Big ? 2t : 2t + 1, the low byte beside
  // it; value t at 4 + 2t, its bytes in the same order.
  constexpr int h = Big ? 0 : 1, l = 1 - h;
  const __m128i highBytes = _mm_setr_epi8(h, 2 + h, 8 + h, 10 + h, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i lowBytes = _mm_setr_epi8(l, 2 + l, 8 + l, 10 + l, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  // Values as little-endian words: first of both scans, then second of both scans.
  const __m128i valueBytes =
      _mm_setr_epi8(4 + l, 4 + h, 12 + l, 12 + h, 6 + l, 6 + h, 14 + l, 14 + h, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(codes.low));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(codes.high));
  const __m128i bit13 = _mm_set1_epi8(static_cast<char>(codes.bit13));
  const __m128i bit14 = _mm_set1_epi8(static_cast<char>(codes.bit14));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i m10 = _mm_set1_epi8(0x10), m20 = _mm_set1_epi8(0x20), m40 = _mm_set1_epi8(0x40);
  const auto pick = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  int s = 0;
  for (; s + 4 <= count; s += 4, words += 4 * stride) {
    const __m128i a = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + stride)));
    const __m128i b = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + 2 * stride)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + 3 * stride)));
    // Values: first of the four scans, then second of the four.
    const __m128i values = _mm_unpacklo_epi32(_mm_shuffle_epi8(a, valueBytes), _mm_shuffle_epi8(b, valueBytes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(first + 2 * s), values);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(second + 2 * s), _mm_unpackhi_epi64(values, values));
    // The high bytes of the words, word 0 and word 1 of each scan in turn, and their codes.
    const __m128i hi = _mm_unpacklo_epi32(_mm_shuffle_epi8(a, highBytes), _mm_shuffle_epi8(b, highBytes));
    const __m128i index = _mm_and_si128(hi, nibble);
    __m128i code =
        pick(_mm_cmpeq_epi8(_mm_and_si128(hi, m10), m10), _mm_shuffle_epi8(high, index), _mm_shuffle_epi8(low, index));
    code = pick(_mm_cmpeq_epi8(_mm_and_si128(hi, m20), m20), bit13, code);
    code = pick(_mm_cmpeq_epi8(_mm_and_si128(hi, m40), m40), bit14, code);
    // A scan's two codes in one byte: word 0's in the low nibble.
    const __m128i pairs = _mm_or_si128(_mm_and_si128(code, _mm_set1_epi16(0x000F)),
                                       _mm_and_si128(_mm_srli_epi16(code, 4), _mm_set1_epi16(0x00F0)));
    const int packedCodes = _mm_cvtsi128_si32(_mm_packus_epi16(pairs, pairs));
    std::memcpy(codeBytes + s, &packedCodes, 4);
    // The kinds: the low 4 bits of the OR of the two words' low bytes.
    const __m128i lo = _mm_unpacklo_epi32(_mm_shuffle_epi8(a, lowBytes), _mm_shuffle_epi8(b, lowBytes));
    const __m128i either = _mm_and_si128(_mm_or_si128(lo, _mm_srli_epi16(lo, 8)), _mm_set1_epi16(0x000F));
    const int packedKinds = _mm_cvtsi128_si32(_mm_packus_epi16(either, either));
    std::memcpy(kinds + s, &packedKinds, 4);
  }
  return s;
}
#endif

// Reads n bytes at `at` of the file; false when it did not give them all.
bool ReadAt(const CFile& file, uint64_t at, uint8_t* out, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t got = ::pread(file.Handle(), out + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The CRC of a large body that is passed over, read from its file in pieces by a few threads
// at once: each thread takes the next piece not yet taken, reads it a stretch at a time into a
// buffer of its own that stays in its core's cache and runs the CRC over each stretch as it
// lands; the pieces' CRCs (the first from the CRC's start, the others from 0) are joined in
// file order at the end. The read and the CRC then take about their single-thread time divided
// by the threads, and the body is never held.
class CParallelCrcPass {
 public:
  static constexpr uint64_t kPieceBytes = uint64_t{1} << 20;
  static constexpr uint32_t kStretch = 128u << 10;
  static constexpr int kThreads = 4;
  // The least checked bytes read so: below this the threads' start costs more than they save.
  static constexpr uint64_t kFromBytes = uint64_t{4} << 20;

  CParallelCrcPass(int fd, uint64_t offset, uint64_t covered) : fd_(fd), offset_(offset), covered_(covered) {}

  // The CRC of the covered bytes; false when the file did not give every byte, or when the
  // memory for the pass could not be had (`started` then false: nothing was read).
  bool Run(uint16_t& crc, bool& started) {
    started = false;
    const uint64_t pieces = (covered_ + kPieceBytes - 1) / kPieceBytes;
    static const int kProcessors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = static_cast<int>(std::min<uint64_t>({uint64_t(kThreads), uint64_t(kProcessors), pieces}));
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    try {
      crcs_.assign(static_cast<size_t>(pieces), 0);
      for (int i = 0; i < threads; ++i) buffers.push_back(std::make_unique_for_overwrite<uint8_t[]>(kStretch));
    } catch (const std::bad_alloc&) {
      return false;
    }
    started = true;
    std::vector<std::thread> workers;
    try {
      workers.reserve(buffers.size());
      for (size_t i = 1; i < buffers.size(); ++i) workers.emplace_back([this, b = buffers[i].get()] { Work(b); });
    } catch (const std::exception&) {
      // The threads that started and the calling one take every piece.
    }
    Work(buffers[0].get());
    for (std::thread& t : workers) t.join();
    if (failed_.load(std::memory_order_relaxed)) return false;
    crc = crcs_[0];
    for (uint64_t i = 1; i < pieces; ++i)
      crc = Crc16Combine(crc, crcs_[static_cast<size_t>(i)], std::min(kPieceBytes, covered_ - i * kPieceBytes));
    return true;
  }

 private:
  void Work(uint8_t* buffer) {
    for (;;) {
      const uint64_t i = next_.fetch_add(1, std::memory_order_relaxed);
      if (i * kPieceBytes >= covered_ || failed_.load(std::memory_order_relaxed)) return;
      const uint64_t begin = i * kPieceBytes, end = std::min(covered_, begin + kPieceBytes);
      uint16_t crc = i == 0 ? kCrc16Start : 0;
      for (uint64_t at = begin; at < end;) {
        const auto want = static_cast<size_t>(std::min<uint64_t>(kStretch, end - at));
        const ssize_t got = ::pread(fd_, buffer, want, static_cast<off_t>(offset_ + at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          failed_.store(true, std::memory_order_relaxed);
          return;
        }
        crc = Crc16Update(crc, static_cast<size_t>(got), buffer);
        at += static_cast<uint64_t>(got);
      }
      crcs_[static_cast<size_t>(i)] = crc;
    }
  }

  const int fd_;
  const uint64_t offset_;
  const uint64_t covered_;
  std::vector<uint16_t> crcs_;
  std::atomic<uint64_t> next_{0};
  std::atomic<bool> failed_{false};
};

}  // namespace

// The threads that read and decode the pieces of one ReadChannels call beside the calling
// thread. Each thread has a buffer of a window's size (the calling thread the first). A
// round's pieces are handed out through one ticket, the round's number and the next piece,
// taken by compare and swap: a thread takes a piece only while its round is the ticket's, so
// a worker that comes late takes nothing of a round that is over, and the calling thread
// takes whatever no worker took and waits only for pieces under way, never for a worker to
// start. A loader makes one call after another: a worker spins a short while for the next
// round before it sleeps, so back-to-back calls make no system call to hand out their work.
class CNKTSampleDataBlock::CPieceWorkers {
 public:
  using Job = std::function<void(size_t piece, uint8_t* buffer)>;

  // Empty (Threads() 0) when a buffer or a thread cannot be had.
  explicit CPieceWorkers(int threads) {
    try {
      for (int i = 0; i < threads; ++i) buffers_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kWindowBytes + 8));
      for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(buffers_[static_cast<size_t>(i)].get()); });
    } catch (const std::exception&) {
      Stop();
      buffers_.clear();
    }
  }
  ~CPieceWorkers() { Stop(); }
  CPieceWorkers(const CPieceWorkers&) = delete;
  CPieceWorkers& operator=(const CPieceWorkers&) = delete;

  int Threads() const { return buffers_.empty() ? 0 : static_cast<int>(workers_.size()) + 1; }

  // Runs job(piece, buffer) for every piece 0 .. pieces - 1 (fewer than 2^32) and returns
  // when all are done. One caller at a time.
  void Run(size_t pieces, const Job& job) {
    const uint32_t round = ++round_;
    // Two rounds' jobs alternate: the one a late worker may still read is the last round's,
    // and a round's job is only replaced two rounds on, once the ticket has left it.
    SRound& r = rounds_[round % 2];
    r.job.store(&job, std::memory_order_relaxed);
    r.pieces.store(pieces, std::memory_order_relaxed);
    finished_.store(0, std::memory_order_relaxed);
    ticket_.store(uint64_t{round} << 32, std::memory_order_release);
    bool sleeping = false;
    {
      std::lock_guard<std::mutex> lock(sleep_);
      sleeping = sleepers_ > 0;
    }
    if (sleeping) wake_.notify_all();
    Take(buffers_[0].get());
    // The pieces others took take a few microseconds more.
    for (unsigned k = 1; finished_.load(std::memory_order_acquire) != pieces; ++k)
      k % 1024 ? Pause() : std::this_thread::yield();
  }

 private:
  struct SRound {
    std::atomic<const Job*> job{nullptr};
    std::atomic<size_t> pieces{0};
  };
  static constexpr auto kSpin = std::chrono::microseconds(50);

  static void Pause() {
#if defined(__x86_64__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
  }
  // Takes pieces of the ticket's round while there are any; answers the round.
  uint32_t Take(uint8_t* buffer) {
    for (;;) {
      uint64_t t = ticket_.load(std::memory_order_acquire);
      const auto round = static_cast<uint32_t>(t >> 32);
      const auto piece = static_cast<uint32_t>(t);
      const SRound& r = rounds_[round % 2];
      const Job* job = r.job.load(std::memory_order_relaxed);
      if (!job || piece >= r.pieces.load(std::memory_order_relaxed)) return round;
      // Taken only if the ticket is still this round's at this piece: the job read is then
      // the round's, and the round is not over before this piece is.
      if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) continue;
      (*job)(piece, buffer);
      finished_.fetch_add(1, std::memory_order_release);
    }
  }
  uint32_t TicketRound() const { return static_cast<uint32_t>(ticket_.load(std::memory_order_acquire) >> 32); }
  void Work(uint8_t* buffer) {
    for (;;) {
      const uint32_t seen = Take(buffer);
      // A short spin for the next round, then a sleep.
      const auto until = std::chrono::steady_clock::now() + kSpin;
      for (unsigned k = 1; TicketRound() == seen && !stop_.load(std::memory_order_acquire); ++k) {
        Pause();
        if (k % 64 == 0 && std::chrono::steady_clock::now() > until) break;
      }
      if (TicketRound() == seen && !stop_.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(sleep_);
        ++sleepers_;
        wake_.wait(lock, [&] { return stop_.load(std::memory_order_acquire) || TicketRound() != seen; });
        --sleepers_;
      }
      if (stop_.load(std::memory_order_acquire)) return;
    }
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(sleep_);
      stop_.store(true, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  std::vector<std::unique_ptr<uint8_t[]>> buffers_;
  std::vector<std::thread> workers_;
  uint32_t round_ = 0;  // the calling thread's
  SRound rounds_[2];
  std::atomic<uint64_t> ticket_{0};
  std::atomic<size_t> finished_{0};
  std::atomic<bool> stop_{false};
  std::mutex sleep_;
  std::condition_variable wake_;
  int sleepers_ = 0;
};

void CNKTSampleDataBlock::SPieceWorkersDeleter::operator()(CPieceWorkers* workers) const { delete workers; }

void CNKTSampleDataBlock::SetReadThreads(int threads, size_t pieceBytes) {
  std::lock_guard<std::mutex> lock(windowLock_);
  readThreads_ = std::max(threads, 1);
  readPieceBytes_ = std::max<size_t>(pieceBytes, 1);
  workers_.reset();
}

void CNKTSampleDataBlock::Configure(int32_t scanCount, uint32_t recordSize, int dataKind) {
  pending_.scans = scanCount > 0 ? static_cast<uint32_t>(scanCount) : 0;
  pending_.recordSize = recordSize;
  pending_.perScan = dataKind == kNktMinMaxDataKind ? 2 : 1;
}

int CNKTSampleDataBlock::SetChannel(int index, const SNKTDataScan* entry) {
  if (index < 0 || index > 0xFFFF) return kBlockIndex;
  if (static_cast<size_t>(index) >= pending_.channels.size()) pending_.channels.resize(static_cast<size_t>(index) + 1);
  pending_.channels[static_cast<size_t>(index)] = entry ? std::optional<SNKTDataScan>(*entry) : std::nullopt;
  return kBlockOk;
}

void CNKTSampleDataBlock::FixLayout() {
  layout_ = pending_;
  fixed_ = true;
  const uint32_t r = layout_.recordSize;
  layout_.scans = r == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(layout_.scans, SampleBytes() / r));
  if (layout_.scans == 0) return;
  // A record now lies inside the body, so r is bounded by the body size. Each byte of the
  // record is converted at most once: a field that overlaps one already planned is left as it
  // lies, so a hostile layout costs no more than one pass over the body.
  std::vector<bool> taken(r, false);
  // The width of the conversion that starts at each byte, 0 where none starts.
  std::vector<uint8_t> starts(r, 0);
  const auto plan = [&](uint64_t offset, uint32_t width, ENktField kind) {
    if (offset + width > r) return;
    for (uint32_t i = 0; i < width; ++i)
      if (taken[offset + i]) return;
    for (uint32_t i = 0; i < width; ++i) taken[offset + i] = true;
    const auto at = static_cast<uint32_t>(offset);
    switch (kind) {
      case ENktField::k16: layout_.swap16.push_back(at), starts[at] = 2; break;
      case ENktField::k32: layout_.swap32.push_back(at), starts[at] = 4; break;
      case ENktField::k64: layout_.swap64.push_back(at), starts[at] = 8; break;
      case ENktField::kTime:
        layout_.swap64.push_back(at), starts[at] = 8;
        layout_.swap32.push_back(at + 8), starts[at + 8] = 4;
        layout_.swap32.push_back(at + 12), starts[at + 12] = 4;
        break;
      default: break;
    }
  };
  plan(0, kNktTimeSize, ENktField::kTime);
  const uint32_t m = static_cast<uint32_t>(layout_.perScan);
  for (const auto& e : layout_.channels)
    if (e && static_cast<uint64_t>(e->statusOffset) + 2 * m <= r)
      for (uint32_t t = 0; t < m; ++t) plan(static_cast<uint64_t>(e->statusOffset) + 2 * t, 2, ENktField::k16);
  for (const auto& e : layout_.channels) {
    if (!e || e->HasByteValues()) continue;
    const uint32_t w = e->ValueWidth();
    if (w != 2 && w != 4 && w != 8) continue;
    if (static_cast<uint64_t>(e->valueOffset) + static_cast<uint64_t>(w) * m > r) continue;
    for (uint32_t t = 0; t < m; ++t) plan(static_cast<uint64_t>(e->valueOffset) + w * t, w, SwapKindOfWidth(w));
  }
  if (!IsBigEndian()) return;
  // The reads convert when each field they can take is one whole planned conversion of the
  // width they read it as, or holds no converted byte (the time is planned first, so it always
  // is whole). Otherwise the body is converted in place, as it lies.
  std::vector<uint32_t> takenBefore(static_cast<size_t>(r) + 1, 0);
  for (uint32_t i = 0; i < r; ++i) takenBefore[i + 1] = takenBefore[i] + (taken[i] ? 1 : 0);
  const auto untouched = [&](uint64_t at, uint64_t n) { return takenBefore[at + n] == takenBefore[at]; };
  bool whole = true;
  for (const auto& e : layout_.channels) {
    if (!e) continue;
    if (static_cast<uint64_t>(e->statusOffset) + 2 * m <= r)
      for (uint32_t t = 0; t < m; ++t) whole = whole && starts[e->statusOffset + 2 * t] == 2;
    const uint64_t bytes = static_cast<uint64_t>(e->ValueBytes()) * m;
    if (static_cast<uint64_t>(e->valueOffset) + bytes > r || bytes == 0) continue;
    const uint32_t w = e->ValueWidth();
    if (!e->HasByteValues() && (w == 2 || w == 4 || w == 8))
      for (uint32_t t = 0; t < m; ++t) whole = whole && starts[e->valueOffset + w * t] == w;
    else
      whole = whole && untouched(e->valueOffset, bytes);
  }
  layout_.swapsOnRead = whole;
}

size_t CNKTSampleDataBlock::SampleBytes() const {
  if (!onDemand_.file) return DataBytes();
  return static_cast<size_t>(std::max<int32_t>(DataSize(), 0));
}

ByteReader CNKTSampleDataBlock::Samples() const {
  if (!HasView()) return ByteReader::Failed();
  return ByteReader(Data(), layout_.swapsOnRead ? Endian::kBig : Endian::kLittle);
}

int CNKTSampleDataBlock::Read(CBlockInput& input, CBlockFactory& factory) {
  SBodyPlace place;
  const int32_t size = GetBodySize();
  if (size < static_cast<int32_t>(kBlockTrailerSize) || !input.PlaceOfNextBody(size, place) || !place.file)
    return TNktBlock::Read(input, factory);
  if (static_cast<uint64_t>(size) > input.Remaining()) return kBlockReadFailure;
  // Only the body's place in the file is kept. A block whose header CRC failed has sizes that
  // cannot be trusted: its body is not checked.
  const bool checks = HasTrailer() && crcMismatch_ == 0 && input.ChecksCrc();
  const auto total = static_cast<uint32_t>(size);
  const uint32_t covered = total - 2;
  uint8_t last[2] = {};
  // A large body is read and checked by a few threads at once, straight from the file, and
  // the input passed on over it.
  if (checks && covered >= CParallelCrcPass::kFromBytes) {
    CParallelCrcPass pass(place.file->Handle(), place.offset, covered);
    bool started = false;
    uint16_t sum = 0;
    const bool whole = pass.Run(sum, started);
    if (started) {
      if (!whole || !ReadAt(*place.file, place.offset + covered, last, 2) || !input.Skip(total))
        return kBlockReadFailure;
      if (ByteReader(last, 2, EndianOf(IsBigEndian())).u16At(0) != sum) SetCrcMismatch(1);
      DropBody();
      onDemand_.file = std::move(place.file);
      onDemand_.offset = place.offset;
      return kBlockOk;
    }
  }
  // Otherwise the body passes through one buffer of a stretch that stays in the cache, each
  // stretch through the CRC right after it lands.
  constexpr uint32_t kStretch = 256u << 10;
  std::unique_ptr<uint8_t[]> stretch;
  try {
    stretch = std::make_unique_for_overwrite<uint8_t[]>(std::min<uint32_t>(kStretch, static_cast<uint32_t>(size)));
  } catch (const std::bad_alloc&) {
    return TNktBlock::Read(input, factory);
  }
  uint16_t crc = kCrc16Start;
  for (uint32_t done = 0; done < total;) {
    const uint32_t n = std::min(kStretch, total - done);
    if (input.Read(stretch.get(), n) != n) return kBlockReadFailure;
    if (checks && done < covered) crc = Crc16Update(crc, std::min(n, covered - done), stretch.get());
    // The stored CRC: the body's last two bytes.
    for (uint32_t i = std::max(done, covered); i < done + n; ++i) last[i - covered] = stretch[i - done];
    done += n;
  }
  if (checks && ByteReader(last, 2, EndianOf(IsBigEndian())).u16At(0) != crc) SetCrcMismatch(1);
  DropBody();
  onDemand_.file = std::move(place.file);
  onDemand_.offset = place.offset;
  return kBlockOk;
}

int CNKTSampleDataBlock::Decode(const uint8_t* key, int keyLength) {
  if (!fixed_) FixLayout();
  if (!onDemand_.file) return TNktBlock::Decode(key, keyLength);
  if (onDemand_.decoded) return kBlockOk;
  if (BodyIsScrambled()) {
    if (!key || keyLength != 4) return kBlockBadArgument;
    BlockScrambleTable(onDemand_.table, ByteReader(key, 4).u32At(0));
    onDemand_.scrambled = true;
  }
  bool windowed = layout_.recordSize <= kWindowBytes;
  if (windowed) {
    try {
      // Room for the word before the first record and after the last that the unscrambling
      // of whole words reads.
      window_ = std::make_unique_for_overwrite<uint8_t[]>(kWindowBytes + 8);
    } catch (const std::bad_alloc&) {
      windowed = false;
    }
  }
  if (windowed) {
    windowCount_ = 0;
    onDemand_.decoded = true;
    return kBlockOk;
  }
  // A record the window cannot hold: the body is read whole, and decoded as one read whole.
  const uint64_t at = onDemand_.offset;
  const std::shared_ptr<const CFile> file = std::move(onDemand_.file);
  onDemand_ = SOnDemand{};
  if (!MakeBody()) return kBlockNoObject;
  const auto n = static_cast<size_t>(GetBodySize());
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(file->Handle(), Body() + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return kBlockReadFailure;
    done += static_cast<size_t>(got);
  }
  return TNktBlock::Decode(key, keyLength);
}

bool CNKTSampleDataBlock::ReadData(uint64_t at, size_t n, uint8_t* out) const {
  const int fd = onDemand_.file->Handle();
  for (size_t done = 0; done < n;) {
    const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(onDemand_.offset + at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  if (onDemand_.scrambled) {
    // Decoding unscrambles the whole words of the record data from its start: `at` is at a
    // word, and the bytes after the last whole word stay as they lie.
    const uint64_t words = SampleBytes() / 4 * 4;
    if (at < words)
      BlockUnscrambleApply(onDemand_.table, static_cast<size_t>(at),
                           static_cast<size_t>(std::min<uint64_t>(at + n, words) - at), out, out);
  }
  return true;
}

bool CNKTSampleDataBlock::ReadRecordsInto(uint32_t first, uint32_t count, uint8_t* buffer, size_t& skip) const {
  const uint64_t r = layout_.recordSize;
  const uint64_t begin = first * r, end = begin + count * r;
  const uint64_t from = begin / 4 * 4;
  const uint64_t to = std::min<uint64_t>((end + 3) / 4 * 4, SampleBytes());
  if (!ReadData(from, static_cast<size_t>(to - from), buffer)) return false;
  skip = static_cast<size_t>(begin - from);
  if (IsBigEndian() && !layout_.swapsOnRead) SwapRecords(buffer + skip, count);
  return true;
}

bool CNKTSampleDataBlock::FillWindow(uint32_t first) const {
  const uint64_t r = layout_.recordSize;
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(layout_.scans - first, kWindowBytes / r));
  windowCount_ = 0;
  if (!ReadRecordsInto(first, count, window_.get(), windowSkip_)) return false;
  windowFirst_ = first;
  windowCount_ = count;
  return true;
}

ByteReader CNKTSampleDataBlock::Records(uint32_t first, uint32_t count, uint32_t& held) const {
  const Endian order = layout_.swapsOnRead ? Endian::kBig : Endian::kLittle;
  const uint64_t r = layout_.recordSize;
  if (!onDemand_.file) {
    held = count;
    return Samples().subAt(first * r, count * r);
  }
  if (first < windowFirst_ || first >= windowFirst_ + windowCount_) {
    if (!FillWindow(first)) {
      held = 0;
      return ByteReader::Failed();
    }
  }
  held = std::min(count, windowFirst_ + windowCount_ - first);
  return ByteReader(window_.get() + windowSkip_ + (first - windowFirst_) * r, held * r, order);
}

void CNKTSampleDataBlock::SwapRecords(uint8_t* p, uint32_t count) const {
  const size_t r = layout_.recordSize;
  // Every planned field lies inside a record.
  for (uint32_t i = 0; i < count; ++i, p += r) {
    for (uint32_t off : layout_.swap16) Swap16InPlace(p + off);
    for (uint32_t off : layout_.swap32) Swap32InPlace(p + off);
    for (uint32_t off : layout_.swap64) Swap64InPlace(p + off);
  }
}

void CNKTSampleDataBlock::SwapRecords() {
  uint8_t* p = Body();
  if (!p || layout_.swapsOnRead) return;
  // Every record lies inside the body.
  SwapRecords(p, layout_.scans);
}

bool CNKTSampleDataBlock::Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) {
  if (!onDemand_.file) return TNktBlock::Write(serializer, key, keyLength);
  // The body as the file holds it, unscrambled with the key it was read with and scrambled
  // with the key given, as a held body is written.
  const bool scrambled = BodyIsScrambled();
  if (scrambled && (!onDemand_.decoded || !key || keyLength != 4)) return false;
  std::vector<uint8_t> data;
  try {
    data.resize(SampleBytes());
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!ReadData(0, data.size(), data.data())) return false;
  if (scrambled) {
    BlockScrambleTableData table;
    BlockScrambleTable(table, ByteReader(key, 4).u32At(0));
    BlockScrambleApply(table, 0, data.size(), data.data(), data.data());
  }
  uint8_t header[24];
  WriteHeader(header);
  if (!serializer.WriteHeader(header)) return false;
  if (!serializer.WriteBody(static_cast<uint32_t>(data.size()), data.data())) return false;
  if (!HasTrailer()) return true;
  uint8_t trailer[8];
  MakeTrailer(data, IsBigEndian(), trailer);
  return serializer.WriteTrailer(trailer);
}

void CNKTSampleDataBlock::ToHostOrder() { SwapRecords(); }
void CNKTSampleDataBlock::ToFileOrder() { SwapRecords(); }

int CNKTSampleDataBlock::Range(int channel, int first, int& count, const SNKTDataScan*& entry) const {
  if (!Readable()) return kBlockBadArgument;
  if (channel < 0 || static_cast<size_t>(channel) >= layout_.channels.size()) return kBlockIndex;
  if (first < 0 || static_cast<uint32_t>(first) >= layout_.scans) return kBlockIndex;
  count = static_cast<int>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(layout_.scans) - first));
  const auto& e = layout_.channels[static_cast<size_t>(channel)];
  if (!e) return kBlockBadArgument;
  entry = &*e;
  return kBlockOk;
}

void CNKTSampleDataBlock::Prefetch(int first, int count) const {
  // Records read from the file land in the cache as they are read.
  if (!HasView() || first < 0 || count <= 0 || static_cast<uint32_t>(first) >= layout_.scans) return;
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(count), layout_.scans - static_cast<uint32_t>(first));
  const ByteReader records = Samples().subAt(static_cast<uint64_t>(first) * layout_.recordSize, n * layout_.recordSize);
  if (!records.ok()) return;
  constexpr size_t kLine = 64;
  for (size_t at = 0; at < records.size(); at += kLine) __builtin_prefetch(records.data() + at);
}

int CNKTSampleDataBlock::Hold(int first, int count) const {
  if (!Readable() || first < 0 || count <= 0 || static_cast<uint32_t>(first) >= layout_.scans) return 0;
  const auto n = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), layout_.scans - first));
  if (!onDemand_.file) return static_cast<int>(n);
  std::lock_guard<std::mutex> lock(windowLock_);
  uint32_t held = 0;
  return Records(static_cast<uint32_t>(first), n, held).ok() ? static_cast<int>(held) : 0;
}

int CNKTSampleDataBlock::ReadValues(int channel, int first, int count, std::span<uint16_t> status,
                                    std::span<uint8_t> values, int& read) const {
  const SNKTDataScan* e = nullptr;
  int n = count;
  const int r = Range(channel, first, n, e);
  if (r != kBlockOk) return r;
  const uint64_t rec = layout_.recordSize;
  const uint32_t m = static_cast<uint32_t>(layout_.perScan);
  const uint64_t valueBytes = static_cast<uint64_t>(e->ValueBytes()) * m;
  if (!status.empty() &&
      (static_cast<uint64_t>(e->statusOffset) + 2 * m > rec || status.size() < static_cast<uint64_t>(n) * m))
    return kBlockSizeMismatch;
  if (!values.empty() && (static_cast<uint64_t>(e->valueOffset) + valueBytes > rec ||
                          values.size() < static_cast<uint64_t>(n) * valueBytes))
    return kBlockSizeMismatch;
  const bool big = layout_.swapsOnRead;
  // The records of the scans asked for, a stretch at a time (all of them from a held body);
  // each field was checked against the record size above.
  std::unique_lock<std::mutex> lock(windowLock_, std::defer_lock);
  if (onDemand_.file) lock.lock();
  for (int done = 0; done < n;) {
    uint32_t held = 0;
    const ByteReader records = Records(static_cast<uint32_t>(first + done), static_cast<uint32_t>(n - done), held);
    if (!records.ok()) return onDemand_.file ? kBlockReadFailure : kBlockSizeMismatch;
    const int k = static_cast<int>(held);
    if (!status.empty()) {
      // Each record's words lie inside it (checked above): the loop runs once per value of a
      // whole recording, so its common shapes read straight from the records.
      const uint8_t* p = records.data() + e->statusOffset;
      uint16_t* out = status.data() + static_cast<size_t>(done) * m;
      if (m == 1)
        big ? GatherStatus<1, true>(p, rec, k, out) : GatherStatus<1, false>(p, rec, k, out);
      else if (m == 2)
        big ? GatherStatus<2, true>(p, rec, k, out) : GatherStatus<2, false>(p, rec, k, out);
      else {
        uint64_t at = e->statusOffset;
        for (int s = 0; s < k; ++s, at += rec)
          for (uint32_t t = 0; t < m; ++t) out[static_cast<size_t>(s) * m + t] = records.u16At(at + 2 * t);
      }
    }
    if (!values.empty() && valueBytes)
      GatherValues(records.data() + e->valueOffset, rec, k, values.data() + static_cast<size_t>(done) * valueBytes, *e,
                   m, big);
    done += k;
  }
  read = n;
  return kBlockOk;
}

int CNKTSampleDataBlock::ReadChannels(int first, int count, const std::array<uint16_t, 128>& codeOfBits,
                                      std::span<SChannelOut> out) const {
  for (SChannelOut& o : out) o.read = false;
  if (!Readable() || first < 0 || count <= 0 || static_cast<uint32_t>(first) >= layout_.scans ||
      static_cast<uint64_t>(count) > layout_.scans - static_cast<uint32_t>(first))
    return kBlockIndex;
  const uint64_t rec = layout_.recordSize;
  const uint32_t m = static_cast<uint32_t>(layout_.perScan);
  if (m != 1 && m != 2) return kBlockOk;
  // The channels read here, each with its entry: every field they take lies inside the record.
  struct SPlanned {
    SChannelOut* out;
    const SNKTDataScan* entry;
    size_t valueBytes;
  };
  std::vector<SPlanned> planned;
  try {
    planned.reserve(out.size());
  } catch (const std::bad_alloc&) {
    return kBlockOk;
  }
  for (SChannelOut& o : out) {
    if (o.channel < 0 || static_cast<size_t>(o.channel) >= layout_.channels.size()) continue;
    const auto& e = layout_.channels[static_cast<size_t>(o.channel)];
    if (!e) continue;
    const bool streams = o.streams[0] && (m == 1 || o.streams[1]);
    const bool split = o.codeBytes || o.streams[0];
    if (split && (o.codes || o.values || !o.codeBytes || !streams || o.streamBytes != e->ValueBytes())) continue;
    if ((o.codes || o.kinds || split) && static_cast<uint64_t>(e->statusOffset) + 2 * m > rec) continue;
    const uint32_t w = e->ValueWidth();
    const uint64_t valueBytes = static_cast<uint64_t>(e->ValueBytes()) * m;
    if ((o.values || split) && (!(e->HasByteValues() || w == 2 || w == 4 || w == 8) ||
                                static_cast<uint64_t>(e->valueOffset) + valueBytes > rec))
      continue;
    planned.push_back({&o, &*e, static_cast<size_t>(valueBytes)});
  }
  const bool big = layout_.swapsOnRead;
#if defined(__x86_64__)
  static const bool kShuffles = __builtin_cpu_supports("ssse3");
  SShuffledCodes shuffled;
  const bool shuffles = kShuffles && shuffled.Make(codeOfBits);
#endif
  // A stretch of records (at most 256 of them and 256 KB) stays in the second-level cache while
  // every channel is taken from it.
  constexpr uint64_t kStretchBytes = 256 << 10;
  const auto kStretch = static_cast<uint32_t>(std::clamp<uint64_t>(kStretchBytes / rec, 8, 256));
  // Records of scans `at` on, `held` of them: every channel taken from them, a stretch at a
  // time. Runs on several threads at once for different records: it writes only the scans
  // of its records.
  const auto gatherRecords = [&](const uint8_t* records, uint32_t held, size_t firstAt) {
    for (uint32_t from = 0; from < held; from += kStretch) {
      const auto k = static_cast<int>(std::min(kStretch, held - from));
      const uint8_t* stretch = records + static_cast<size_t>(from) * rec;
      const size_t at = firstAt + from;
      for (const SPlanned& p : planned) {
        const SChannelOut& o = *p.out;
        const uint8_t* words = stretch + p.entry->statusOffset;
        uint16_t* codes = o.codes ? o.codes + at * m : nullptr;
        uint8_t* kinds = o.kinds ? o.kinds + at : nullptr;
        // Code bytes and value streams: one pass over the records.
        if (o.codeBytes) {
          const uint8_t* values = stretch + p.entry->valueOffset;
          uint8_t* to[2] = {o.streams[0] + at * o.streamBytes, m == 2 ? o.streams[1] + at * o.streamBytes : nullptr};
          uint8_t* codeBytes = o.codeBytes + at;
#if defined(__x86_64__)
          // Min/max 16-bit values after their words, four scans a step by byte shuffles.
          if (shuffles && m == 2 && o.streamBytes == 2 && kinds && !p.entry->HasByteValues() &&
              p.entry->valueOffset == static_cast<uint64_t>(p.entry->statusOffset) + 4) {
            const int done4 =
                big ? GatherMinMax16Shuffled<true>(words, rec, k, shuffled, codeBytes, kinds, to[0], to[1])
                    : GatherMinMax16Shuffled<false>(words, rec, k, shuffled, codeBytes, kinds, to[0], to[1]);
            if (done4 == k) continue;
            words += static_cast<size_t>(done4) * rec;
            values += static_cast<size_t>(done4) * rec;
            codeBytes += done4;
            kinds += done4;
            to[0] += 2 * static_cast<size_t>(done4);
            to[1] += 2 * static_cast<size_t>(done4);
            big ? GatherScansSplit<2, true, 2, true>(words, values, rec, k - done4, codeOfBits, codeBytes, kinds, to)
                : GatherScansSplit<2, false, 2, true>(words, values, rec, k - done4, codeOfBits, codeBytes, kinds, to);
            continue;
          }
#endif
          const auto gather = [&](auto many, auto swapped, auto withKinds) {
            return GatherScansSplitOfWidth<decltype(many)::value, decltype(swapped)::value, decltype(withKinds)::value>(
                o.streamBytes, words, values, rec, k, codeOfBits, codeBytes, kinds, to);
          };
          const auto byKinds = [&](auto many, auto swapped) {
            return kinds ? gather(many, swapped, std::true_type()) : gather(many, swapped, std::false_type());
          };
          const auto byOrder = [&](auto many) {
            return big ? byKinds(many, std::true_type()) : byKinds(many, std::false_type());
          };
          if (m == 1)
            byOrder(std::integral_constant<size_t, 1>());
          else
            byOrder(std::integral_constant<size_t, 2>());
          continue;
        }
        // Codes and values asked: one pass over the records.
        if (codes && o.values && p.valueBytes) {
          const uint8_t* values = stretch + p.entry->valueOffset;
          uint8_t* to = o.values + at * p.valueBytes;
          const size_t width = p.valueBytes / m;
          const auto gather = [&](auto many, auto swapped, auto withKinds) {
            return GatherScansOfWidth<decltype(many)::value, decltype(swapped)::value, decltype(withKinds)::value>(
                width, words, values, rec, k, codeOfBits, codes, kinds, to);
          };
          const auto byKinds = [&](auto many, auto swapped) {
            return kinds ? gather(many, swapped, std::true_type()) : gather(many, swapped, std::false_type());
          };
          const auto byOrder = [&](auto many) {
            return big ? byKinds(many, std::true_type()) : byKinds(many, std::false_type());
          };
          if (m == 1 ? byOrder(std::integral_constant<size_t, 1>()) : byOrder(std::integral_constant<size_t, 2>()))
            continue;
        }
        if (m == 1)
          big ? GatherCodesAndKinds<1, true>(words, rec, k, codeOfBits, codes, kinds)
              : GatherCodesAndKinds<1, false>(words, rec, k, codeOfBits, codes, kinds);
        else
          big ? GatherCodesAndKinds<2, true>(words, rec, k, codeOfBits, codes, kinds)
              : GatherCodesAndKinds<2, false>(words, rec, k, codeOfBits, codes, kinds);
        if (o.values && p.valueBytes)
          GatherValues(stretch + p.entry->valueOffset, rec, k, o.values + at * p.valueBytes, *p.entry, m, big);
      }
    }
  };
  std::unique_lock<std::mutex> lock(windowLock_, std::defer_lock);
  if (onDemand_.file) lock.lock();
  const auto n = static_cast<uint32_t>(count);
  if (onDemand_.file) {
    const int pieces = ReadPieces(static_cast<uint32_t>(first), n, gatherRecords);
    if (pieces == kBlockReadFailure) return pieces;
    if (pieces == kBlockOk) {
      for (const SPlanned& p : planned) p.out->read = true;
      return kBlockOk;
    }
  }
  for (uint32_t done = 0; done < n;) {
    uint32_t held = 0;
    const ByteReader records = Records(static_cast<uint32_t>(first) + done, n - done, held);
    if (!records.ok()) return onDemand_.file ? kBlockReadFailure : kBlockSizeMismatch;
    gatherRecords(records.data(), held, done);
    done += held;
  }
  for (const SPlanned& p : planned) p.out->read = true;
  return kBlockOk;
}

int CNKTSampleDataBlock::ReadPieces(
    uint32_t first, uint32_t count,
    const std::function<void(const uint8_t* records, uint32_t held, size_t at)>& gather) const {
  static const int kProcessors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::min(readThreads_ > 0 ? readThreads_ : kReadThreads, kProcessors);
  if (threads < 2 || !window_ || (first >= windowFirst_ && first < windowFirst_ + windowCount_)) return -1;
  const uint64_t r = layout_.recordSize;
  // The records of a stretch the window holds; each stretch's part of the call is cut into
  // near-equal pieces of at least the least piece and about a thread's share of the call.
  const auto stretch = static_cast<uint32_t>(kWindowBytes / r);
  const uint64_t wanted = std::max<uint64_t>({(readPieceBytes_ + r - 1) / r, (count + threads - 1) / threads, 1});
  struct SPiece {
    uint32_t from, n;
    uint64_t end;  // of the piece's stretch in the record data, as the window reads it
  };
  std::vector<SPiece> pieces;
  try {
    for (uint32_t at = 0; at < count; at += stretch) {
      const uint32_t part = std::min(stretch, count - at);
      const uint64_t stretchEnd = static_cast<uint64_t>(first) + at + std::min(layout_.scans - (first + at), stretch);
      const uint64_t end = std::min<uint64_t>((stretchEnd * r + 3) / 4 * 4, SampleBytes());
      const auto q = static_cast<uint32_t>((part + wanted - 1) / wanted);
      for (uint32_t k = 0; k < q; ++k) {
        const uint32_t from = static_cast<uint32_t>(uint64_t{part} * k / q),
                       to = static_cast<uint32_t>(uint64_t{part} * (k + 1) / q);
        pieces.push_back({at + from, to - from, end});
      }
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (pieces.size() < 2) return -1;
  if (!workers_ || workers_->Threads() != threads) {
    workers_.reset();
    workers_.reset(new (std::nothrow) CPieceWorkers(threads));
    if (!workers_ || workers_->Threads() == 0) {
      workers_.reset();
      return -1;
    }
  }
  windowCount_ = 0;
  std::atomic<bool> failed{false};
  const uint64_t bodyBytes = SampleBytes();
  const int fd = onDemand_.file->Handle();
  workers_->Run(pieces.size(), [&](size_t i, uint8_t* buffer) {
    const SPiece& p = pieces[i];
    // The read of the piece's stretch needs every byte up to its end, which may lie past the
    // piece and past the call.
    const uint64_t pieceEnd =
        std::min<uint64_t>(((static_cast<uint64_t>(first) + p.from + p.n) * r + 3) / 4 * 4, bodyBytes);
    if (pieceEnd < p.end) {
      uint8_t last = 0;
      ssize_t got;
      while ((got = ::pread(fd, &last, 1, static_cast<off_t>(onDemand_.offset + p.end - 1))) < 0 && errno == EINTR) {
      }
      if (got != 1) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
    size_t skip = 0;
    if (!ReadRecordsInto(first + p.from, p.n, buffer, skip)) {
      failed.store(true, std::memory_order_relaxed);
      return;
    }
    gather(buffer + skip, p.n, p.from);
  });
  return failed.load(std::memory_order_relaxed) ? kBlockReadFailure : kBlockOk;
}

int CNKTSampleDataBlock::ReadStatusKinds(int channel, int first, int count, std::span<uint8_t> kinds, int& read) const {
  const SNKTDataScan* e = nullptr;
  int n = count;
  int r = Range(channel, first, n, e);
  if (r != kBlockOk) return r;
  if (kinds.size() < static_cast<size_t>(n)) return kBlockSizeMismatch;
  const size_t m = static_cast<size_t>(layout_.perScan);
  std::unique_ptr<uint16_t[]> words;
  try {
    words = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(n) * m + 1);
  } catch (const std::bad_alloc&) {
    return kBlockNoObject;
  }
  int got = 0;
  r = ReadValues(channel, first, n, std::span<uint16_t>(words.get(), static_cast<size_t>(n) * m + 1), {}, got);
  if (r != kBlockOk) return r;
  for (int s = 0; s < got; ++s) {
    uint16_t w = words[static_cast<size_t>(s) * m];
    if (m == 2) w |= words[static_cast<size_t>(s) * m + 1];
    kinds[static_cast<size_t>(s)] = static_cast<uint8_t>(w & 0x0F);
  }
  read = got;
  return kBlockOk;
}

int CNKTSampleDataBlock::ReadScanTimes(int first, int count, std::span<SNKTTime> times, int& read) const {
  if (!Readable()) return kBlockBadArgument;
  if (first < 0 || static_cast<uint32_t>(first) >= layout_.scans) return kBlockIndex;
  const int n = static_cast<int>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(layout_.scans) - first));
  if (layout_.recordSize < kNktTimeSize || times.size() < static_cast<size_t>(n)) return kBlockSizeMismatch;
  std::unique_lock<std::mutex> lock(windowLock_, std::defer_lock);
  if (onDemand_.file) lock.lock();
  for (int done = 0; done < n;) {
    uint32_t held = 0;
    const ByteReader v = Records(static_cast<uint32_t>(first + done), static_cast<uint32_t>(n - done), held);
    if (!v.ok()) return kBlockReadFailure;
    for (uint32_t s = 0; s < held; ++s)
      times[static_cast<size_t>(done) + s] = NktTimeAt(v, static_cast<uint64_t>(s) * layout_.recordSize);
    done += static_cast<int>(held);
  }
  read = n;
  return kBlockOk;
}

// --- time changes ----------------------------------------------------------------------------

std::span<const SNktField> CNKTTimeChangeInfoBlock::FixedFields() const { return kTimeChangeInfoFields; }

int CNKTTimeChangeInfoBlock::GetTimeChangeCount(int32_t& count) const { return NonNegative(Field(0, count), count); }

int CNKTTimeChangeInfoBlock::GetTimeChangedFlag(int32_t& flag) const { return NonNegative(Field(4, flag), flag); }

void CNKTTimeChangeDataBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p) return;
  for (size_t off = 0; off + kRecordSize <= DataBytes(); off += kRecordSize)
    SwapNktFields(p + off, kRecordSize, kTimeChangeRecordFields);
}

int CNKTTimeChangeDataBlock::GetRecordCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  count = static_cast<int>(DataBytes() / kRecordSize);
  return kBlockOk;
}

int CNKTTimeChangeDataBlock::GetRecord(int index, SNKTTimeChange& change) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || static_cast<size_t>(index) >= DataBytes() / kRecordSize) return kBlockIndex;
  const ByteReader rec = View().subAt(static_cast<size_t>(index) * kRecordSize, kRecordSize);
  const SNKTTimeChange read{NktTimeAt(rec, 0), NktDataPosAt(rec, 16)};
  if (!rec.ok()) return kBlockBadArgument;
  change = read;
  return kBlockOk;
}

int CNKTTimeChangeBlock::GetTimeChangedFlag(int32_t& flag) const {
  return Forward(kNktTimeChangeInfoBlockId, &CNKTTimeChangeInfoBlock::GetTimeChangedFlag, flag);
}

int CNKTTimeChangeBlock::GetTimeChangeCount(int32_t& count) const {
  return Forward(kNktTimeChangeInfoBlockId, &CNKTTimeChangeInfoBlock::GetTimeChangeCount, count);
}

int CNKTTimeChangeBlock::GetTimeChange(int index, SNKTTimeChange& change) const {
  return Forward(kNktTimeChangeDataBlockId, &CNKTTimeChangeDataBlock::GetRecord, index, change);
}

// --- data ------------------------------------------------------------------------------------

int CNKTDataBlock::Decode(const uint8_t* key, int keyLength) {
  for (const auto& child : Children()) {
    if (auto* sample = BlockAs<CNKTSampleDataBlock>(child.get())) {
      sample_ = sample;
      // Only children decoded before this one answer; the others count as absent.
      const auto* scanInfo = Child<CNKTDataScanInfoBlock>(kNktDataScanInfoBlockId);
      const auto* info = Child<CNKTDataInfoBlock>(kNktDataInfoBlockId);
      int entries = 0;
      if (!scanInfo || scanInfo->GetEntryCount(entries) != kBlockOk) entries = 0;
      for (int j = 0; j < entries; ++j) {
        SNKTDataScan e;
        sample->SetChannel(j, scanInfo->GetEntry(j, e) == kBlockOk ? &e : nullptr);
      }
      int32_t scans = 0;
      uint32_t recordSize = 0;
      int kind = 0;
      if (!info || info->GetScanCount(scans) != kBlockOk) scans = 0;
      if (!scanInfo || scanInfo->GetRecordSize(recordSize) != kBlockOk) recordSize = 0;
      if (!info || info->GetDataKind(kind) != kBlockOk) kind = 0;
      sample->Configure(scans, recordSize, kind);
    }
    const int r = child->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

namespace {
constexpr uint32_t kInfo = kNktDataInfoBlockId;
using Info = CNKTDataInfoBlock;
}  // namespace

int CNKTDataBlock::GetDataKind(int& v) const { return Forward(kInfo, &Info::GetDataKind, v); }
int CNKTDataBlock::GetScanInterval(int32_t& v) const { return Forward(kInfo, &Info::GetScanInterval, v); }
int CNKTDataBlock::GetScanCount(int32_t& v) const { return Forward(kInfo, &Info::GetScanCount, v); }
int CNKTDataBlock::GetLastScanTime(SNKTTime& v) const { return Forward(kInfo, &Info::GetLastScanTime, v); }
int CNKTDataBlock::GetFirstDataNumber(int64_t& v) const { return Forward(kInfo, &Info::GetFirstDataNumber, v); }
int CNKTDataBlock::GetRefScanIndex(int32_t& v) const { return Forward(kInfo, &Info::GetRefScanIndex, v); }

int CNKTDataBlock::GetKindCounts(std::array<int, 3>& counts) const {
  return Forward(kNktDataScanInfoBlockId, &CNKTDataScanInfoBlock::GetKindCounts, counts);
}

int CNKTDataBlock::GetEntry(int channel, SNKTDataScan& entry) const {
  return Forward(kNktDataScanInfoBlockId, &CNKTDataScanInfoBlock::GetEntry, channel, entry);
}

int CNKTDataBlock::GetTimeChangedFlag(int32_t& flag) const {
  return Forward(kNktTimeChangeBlockId, &CNKTTimeChangeBlock::GetTimeChangedFlag, flag);
}

int CNKTDataBlock::ReadValues(int channel, int first, int count, std::span<uint16_t> status, std::span<uint8_t> values,
                              int& read) const {
  return sample_ ? sample_->ReadValues(channel, first, count, status, values, read) : kBlockBadArgument;
}

int CNKTDataBlock::ReadStatusKinds(int channel, int first, int count, std::span<uint8_t> kinds, int& read) const {
  return sample_ ? sample_->ReadStatusKinds(channel, first, count, kinds, read) : kBlockBadArgument;
}

int CNKTDataBlock::ReadScanTimes(int first, int count, std::span<SNKTTime> times, int& read) const {
  return sample_ ? sample_->ReadScanTimes(first, count, times, read) : kBlockBadArgument;
}

int CNKTDataBlock::GetTimeOfScan(int64_t k, SNKTTime& time) const {
  int32_t scans = 0, interval = 0;
  SNKTTime last;
  int r = GetScanCount(scans);
  if (r == kBlockOk) r = GetLastScanTime(last);
  if (r == kBlockOk) r = GetScanInterval(interval);
  if (r != kBlockOk) return r;
  // (scans - 1 - k) in wrapping arithmetic: no real index comes near the limits.
  const int64_t steps = static_cast<int64_t>(static_cast<uint64_t>(scans) - 1u - static_cast<uint64_t>(k));
  const SNKTTime step{interval / 1000, interval % 1000, 0};
  const SNKTTime t = SubNktTime(last, MulNktTime(step, steps));
  if (t.seconds < 0) return kBlockBadArgument;
  time = t;
  return kBlockOk;
}

}  // namespace ost
