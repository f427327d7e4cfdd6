#include "tlog/KtTLogFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "foundation/RecorderText.h"
#include "foundation/RecorderTime.h"

namespace ost {
namespace {

constexpr uint32_t kPieceSize = 64 * 1024;  // read-ahead and CRC pieces
constexpr int kSettingSize = 8;
constexpr int kTagSize = 16;
constexpr int kRecordHead = 12;

struct SModel {
  int code;
  int stringId;
  std::u16string_view name;
};
constexpr SModel kModels[] = {
    {0x752000, 1252, u"KT100"},  {0x752001, 1253, u"KT200"},  {0x752110, 1254, u"RZ100"},
    {0x752111, 1255, u"RZ200"},  {0x753020, 1256, u"PL1000"}, {0x757020, 1256, u"PL1000"},
    {0x753021, 1257, u"PL2000"}, {0x757021, 1257, u"PL2000"}, {0x754030, 1258, u"KT100P"},
    {0x754031, 1259, u"KT200P"}, {0x755040, 1260, u"HB100"},  {0x783080, 1251, u"QW100"},
};
constexpr int kUnknownModelId = 2122;

constexpr COLORREF kPalette[16] = {
    RGB(255, 0, 0),     RGB(0, 128, 0),     RGB(0, 0, 255),   RGB(138, 43, 226),
    RGB(165, 42, 42),   RGB(255, 165, 0),   RGB(154, 205, 50), RGB(173, 216, 230),
    RGB(238, 130, 238), RGB(128, 128, 128), RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(0, 0, 139),     RGB(255, 255, 0),   RGB(192, 192, 192), RGB(128, 0, 128),
};

// The model byte pairs (byte 1, byte 5) of the TLOG-writing recorders.
bool KnownModelPair(uint8_t group, uint8_t model) {
  switch (group) {
    case 0x20: return model == 0x00 || model == 0x01;
    case 0x21: return model == 0x10 || model == 0x11;
    case 0x30: return model == 0x20 || model == 0x21 || model == 0x80;
    case 0x40: return model == 0x30 || model == 0x31;
    case 0x50: return model == 0x40;
    case 0x70: return model == 0x20 || model == 0x21;
    default: return false;
  }
}

// A text field of n bytes: recorder bytes rewritten, converted with the thread locale's code
// page, at most n units, "^" shown as the half-width semi-voiced mark.
std::u16string ConvertText(const uint8_t* source, size_t n) {
  uint8_t fixed[129];
  std::vector<uint8_t> large;
  uint8_t* buffer = fixed;
  if (n >= sizeof fixed) {
    large.resize(n + 1);
    buffer = large.data();
  }
  std::memcpy(buffer, source, n);
  buffer[n] = 0;
  ConvertRecorderText(buffer, static_cast<int>(n), kOlderRecorderTextOptions);
  std::u16string text = FieldToWide(CodePageOfLanguage(0), buffer, n);
  if (text.size() > n) text.resize(n);
  for (char16_t& c : text)
    if (c == u'^') c = 0xFF9F;
  return text;
}

// Year of the century: < 38 is 2000 + y, >= 80 is 1900 + y (signed: negative bytes give years
// before 2000), 38-79 names no year.
bool CenturyYear(int8_t y, int& year) {
  if (y < 38) {
    year = 2000 + y;
    return true;
  }
  if (y <= 79) return false;
  year = 1900 + y;
  return true;
}

bool FieldsInRange(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

#if defined(__SSE2__)
// Eight 16-bit values: their products, status 1 for a code of the special range (0 otherwise),
// and a mask with bit k set for special value k.
inline uint64_t Block16(const uint8_t* raw, const double* scale, double* value, uint8_t* status) {
  __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw));
  w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
  // Unsigned (w - 0x7E00) < 0x400, as a signed compare with the sign bits flipped.
  const __m128i flipped = _mm_xor_si128(_mm_sub_epi16(w, _mm_set1_epi16(0x7E00)), _mm_set1_epi16(static_cast<int16_t>(0x8000)));
  const __m128i mark = _mm_cmplt_epi16(flipped, _mm_set1_epi16(static_cast<int16_t>(0x400 ^ 0x8000)));
  const __m128i bytes = _mm_packs_epi16(mark, mark);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(status), _mm_and_si128(bytes, _mm_set1_epi8(1)));
  const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16);
  const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16);
  _mm_storeu_pd(value, _mm_mul_pd(_mm_cvtepi32_pd(lo), _mm_loadu_pd(scale)));
  _mm_storeu_pd(value + 2, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(lo, 0x0E)), _mm_loadu_pd(scale + 2)));
  _mm_storeu_pd(value + 4, _mm_mul_pd(_mm_cvtepi32_pd(hi), _mm_loadu_pd(scale + 4)));
  _mm_storeu_pd(value + 6, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(hi, 0x0E)), _mm_loadu_pd(scale + 6)));
  return static_cast<uint64_t>(_mm_movemask_epi8(bytes) & 0xFF);
}

// Four 32-bit values the same way; non-zero when one of them is special.
inline int Block32(const uint8_t* raw, const double* scale, double* value, uint8_t* status) {
  __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw));
  w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
  w = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0xB1), 0xB1);
  const __m128i flipped = _mm_xor_si128(_mm_sub_epi32(w, _mm_set1_epi32(0x7E000000)),
                                        _mm_set1_epi32(static_cast<int32_t>(0x80000000u)));
  const __m128i mark = _mm_cmplt_epi32(flipped, _mm_set1_epi32(static_cast<int32_t>(0x04000000u ^ 0x80000000u)));
  const __m128i bytes = _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(mark, mark), mark), _mm_set1_epi8(1));
  const int32_t four = _mm_cvtsi128_si32(bytes);
  std::memcpy(status, &four, 4);
  _mm_storeu_pd(value, _mm_mul_pd(_mm_cvtepi32_pd(w), _mm_loadu_pd(scale)));
  _mm_storeu_pd(value + 2, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(w, 0x0E)), _mm_loadu_pd(scale + 2)));
  return _mm_movemask_epi8(mark);
}
#endif

static_assert(kTLogMaxMeasurementChannels <= 64);

// The values of one record: raw x 10^-decimals and the status of each. The first pass marks
// the codes of the special range (status 1 for now); only a record with one of them takes the
// second pass, which names each. With SSE2 the first pass takes eight 16-bit or four 32-bit
// values at a time; the products are the same as the scalar loop's (each raw value converts to
// a double exactly and is multiplied by the same factor).
void DecodeValues16(const uint8_t* raw, const double* scale, int count, double* value, uint8_t* status) {
  // Bit i marks value i (a record has at most 30 measurement values).
  uint64_t special = 0;
  int i = 0;
#if defined(__SSE2__)
  if (count >= 8) {
    for (; i + 8 <= count; i += 8) special |= Block16(raw + 2 * i, scale + i, value + i, status + i) << i;
    // The last values of a count that is no multiple of eight: the last eight again, the
    // earlier of them giving the same results a second time.
    if (i < count) special |= Block16(raw + 2 * (count - 8), scale + count - 8, value + count - 8, status + count - 8) << (count - 8);
    i = count;
  }
#endif
  for (; i < count; ++i) {
    const uint16_t r = LoadBE16(raw + 2 * i);
    value[i] = static_cast<int16_t>(r) * scale[i];
    const uint8_t mark = static_cast<uint16_t>(r - 0x7E00u) < 0x400u;
    status[i] = mark;
    special |= static_cast<uint64_t>(mark) << i;
  }
  for (; special; special &= special - 1) {
    const int k = std::countr_zero(special);
    status[k] = TLogStatusOf16(LoadBE16(raw + 2 * k));
  }
}

void DecodeValues32(const uint8_t* raw, const double* scale, int count, double* value, uint8_t* status) {
  int special = 0;
  int j = 0;
#if defined(__SSE2__)
  if (count >= 4) {
    for (; j + 4 <= count; j += 4) special |= Block32(raw + 4 * j, scale + j, value + j, status + j);
    if (j < count) special |= Block32(raw + 4 * (count - 4), scale + count - 4, value + count - 4, status + count - 4);
    j = count;
  }
#endif
  for (; j < count; ++j) {
    const uint32_t r = LoadBE32(raw + 4 * j);
    value[j] = static_cast<int32_t>(r) * scale[j];
    const uint8_t mark = r - 0x7E000000u < 0x04000000u;
    status[j] = mark;
    special |= mark;
  }
  if (!special) return;
  for (j = 0; j < count; ++j)
    if (status[j]) status[j] = TLogStatusOf32(LoadBE32(raw + 4 * j));
}

}  // namespace

int TLogModelStringId(int deviceCode) {
  for (const SModel& m : kModels)
    if (m.code == deviceCode) return m.stringId;
  return kUnknownModelId;
}

std::u16string_view TLogModelName(int deviceCode) {
  for (const SModel& m : kModels)
    if (m.code == deviceCode) return m.name;
  return u"Unknown";
}

COLORREF TLogPaletteColour(int index) { return index >= 0 && index < 16 ? kPalette[index] : RGB(0, 0, 0); }

TLogValueStatus TLogStatusOf16(uint16_t raw) {
  if (static_cast<uint16_t>(raw - 0x7E00u) >= 0x400u) return kTLogNumber;
  switch (raw) {
    case 0x7FFF: return kTLogPlusOver;
    case 0x8001: return kTLogMinusOver;
    case 0x8002: return kTLogSkip;
    case 0x8003: return kTLogIllegal;
    case 0x8004: return kTLogLack;
    case 0x8005: return kTLogInvalid;
    case 0x7F7F: return kTLogBlackOut;
    case 0x7FFA: return kTLogBurnout;
    case 0x8006: return kTLogBurnoutLow;
    default: return kTLogUnknown;
  }
}

TLogValueStatus TLogStatusOf32(uint32_t raw) {
  if (raw - 0x7E000000u >= 0x04000000u) return kTLogNumber;
  switch (raw) {
    case 0x7FFF7FFF: return kTLogPlusOver;
    case 0x80018001: return kTLogMinusOver;
    case 0x80028002: return kTLogSkip;
    case 0x80038003: return kTLogIllegal;
    case 0x80048004: return kTLogLack;
    case 0x80058005: return kTLogInvalid;
    case 0x7F7F7F7F: return kTLogBlackOut;
    default: return kTLogUnknown;
  }
}

CKtTLogFile::~CKtTLogFile() { Close(); }

int CKtTLogFile::IsTLogHeader(std::span<const uint8_t> firstBytes) {
  uint8_t b[8] = {};
  std::memcpy(b, firstBytes.data(), std::min<size_t>(firstBytes.size(), 8));
  if (b[0] != 0x75 && b[0] != 0x78) return kTLogNotTLogFile;
  if (!KnownModelPair(b[1], b[5])) return kTLogNotTLogFile;
  if (b[2] != 'Q' || b[3] != 'K' || b[6] != 2) return kTLogNotTLogFile;
  return kTLogDone;
}

int CKtTLogFile::IsTLogFile(const char16_t* path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return kTLogCannotOpen;
  uint8_t first[8] = {};
  uint32_t got = 0;
  // Read until eight bytes or the end: a short file is judged with zeros for the rest.
  while (got < sizeof first) {
    const uint32_t n = file.Read(first + got, sizeof first - got);
    if (n == 0) {
      if (file.LastError() != 0) return kTLogReadFailed;
      break;
    }
    got += n;
  }
  return IsTLogHeader(std::span<const uint8_t>(first, got));
}

void CKtTLogFile::Close() {
  file_.Close();
  std::memset(header_, 0, sizeof header_);
  m_ = n_ = r_ = recordSize_ = 0;
  dataStart_ = 0;
  length_ = 0;
  settings_ = {};
  tags_ = {};
  scale_ = {};
  record_ = {};
  current_ = nullptr;
  kept_.reset();
  keptSize_ = 0;
  chunk_ = {};
  chunkStart_ = 0;
  chunkUsed_ = chunkFill_ = 0;
  buffered_ = kTLogNoRecord;
  hourKnown_ = false;
}

bool CKtTLogFile::ReadExact(void* out, uint32_t count) {
  auto* p = static_cast<uint8_t*>(out);
  while (count > 0) {
    ++activity_.reads;
    const uint32_t n = file_.Read(p, count);
    if (n == 0) return false;
    p += n;
    count -= n;
  }
  return true;
}

bool CKtTLogFile::SeekTo(int64_t offset) {
  ++activity_.seeks;
  chunkStart_ = offset;
  chunkUsed_ = chunkFill_ = 0;
  return file_.Seek(offset, CFile::begin) == offset;
}

int CKtTLogFile::Open(const char16_t* path) {
  Close();
  activity_ = {};
  if (!file_.Open(path, CFile::modeRead | CFile::shareDenyNone)) return kTLogCannotOpen;
  length_ = file_.GetLength();
  if (!ReadExact(header_, 8) || !ReadExact(header_ + 8, kTLogHeaderSize - 8)) {
    Close();
    return kTLogReadFailed;
  }
  const ByteReader h(header_, sizeof header_, Endian::kBig);
  const int m = h.i16At(72);
  const int n = h.i16At(74);
  const int r = h.i16At(78);
  // Counts are judged before anything is sized by them: M above 30 would put measurement
  // channels on the math channels' indexes; the tables and records must all be in the file.
  const int64_t recordSize = kRecordHead + 2 * int64_t{std::max(m, 0)} + 4 * int64_t{std::max(n, 0)};
  const int64_t tables = (kSettingSize + kTagSize) * (int64_t{std::max(m, 0)} + std::max(n, 0));
  if (m < 0 || n < 0 || r < 0 || m > kTLogMaxMeasurementChannels ||
      static_cast<uint64_t>(kTLogHeaderSize + tables + r * recordSize) > length_) {
    Close();
    return kTLogReadFailed;
  }
  m_ = m;
  n_ = n;
  r_ = r;
  recordSize_ = static_cast<int>(recordSize);
  settings_.resize(static_cast<size_t>(kSettingSize) * (m + n));
  tags_.resize(static_cast<size_t>(kTagSize) * (m + n));
  // Measurement and math settings, then measurement and math tags: both tables are laid out
  // in the file's own order.
  if ((!settings_.empty() && !ReadExact(settings_.data(), static_cast<uint32_t>(settings_.size()))) ||
      (!tags_.empty() && !ReadExact(tags_.data(), static_cast<uint32_t>(tags_.size())))) {
    Close();
    return kTLogReadFailed;
  }
  scale_.resize(static_cast<size_t>(m + n));
  for (int i = 0; i < m + n; ++i) {
    const int decimals = static_cast<int8_t>(settings_[static_cast<size_t>(i) * kSettingSize + 1]);
    scale_[i] = std::pow(10.0, -decimals);
  }
  // (A file without channels still has records: their times, timer bits and flags.)
  record_.assign(static_cast<size_t>(recordSize), 0);
  dataStart_ = kTLogHeaderSize + tables;
  chunkStart_ = dataStart_;
  buffered_ = kTLogNoRecord;
  return kTLogDone;
}

int CKtTLogFile::CheckCrc() {
  if (!IsOpen()) return kTLogNotOpen;
  buffered_ = kTLogNoRecord;
  current_ = nullptr;
  kept_.reset();  // bytes of an earlier check may be those of a file since changed
  keptSize_ = 0;
  ++activity_.seeks;
  const int64_t end = file_.Seek(0, CFile::end);
  if (end < 0 || !SeekTo(0)) return kTLogReadFailed;
  // Without a header and two CRC bytes behind it, the CRCs cannot both match.
  if (end < kTLogHeaderSize + 2) return kTLogDamaged;
  bool damaged = false;
  if (end <= keepLimit_) {
    // The whole file in one read, kept for the records read after the check.
    // (Not zeroed first: the read fills every byte or the bytes are dropped.)
    kept_.reset(new uint8_t[static_cast<size_t>(end)]);
    keptSize_ = static_cast<size_t>(end);
    if (!ReadExact(kept_.get(), static_cast<uint32_t>(end))) {
      kept_.reset();
      keptSize_ = 0;
      return kTLogReadFailed;
    }
    const uint8_t* head = kept_.get();
    const uint8_t* tail = head + end - 2;
    damaged = Crc16Update(kCrc16Start, 94, head) != static_cast<uint16_t>(head[94] | (head[95] << 8)) ||
              Crc16Update(kCrc16Start, static_cast<size_t>(end - kTLogHeaderSize - 2), head + kTLogHeaderSize) !=
                  static_cast<uint16_t>(tail[0] | (tail[1] << 8));
  } else {
    uint8_t head[kTLogHeaderSize];
    if (!ReadExact(head, sizeof head)) return kTLogReadFailed;
    damaged = Crc16Update(kCrc16Start, 94, head) != static_cast<uint16_t>(head[94] | (head[95] << 8));
    // The body runs to the last two bytes, which hold its CRC.
    std::vector<uint8_t> piece(kPieceSize);
    uint16_t crc = kCrc16Start;
    int64_t left = end - kTLogHeaderSize - 2;
    while (left > 0) {
      const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(left, kPieceSize));
      if (!ReadExact(piece.data(), n)) return kTLogReadFailed;
      crc = Crc16Update(crc, n, piece.data());
      left -= n;
    }
    uint8_t stored[2];
    if (!ReadExact(stored, 2)) return kTLogReadFailed;
    if (crc != static_cast<uint16_t>(stored[0] | (stored[1] << 8))) damaged = true;
  }
  // The file is now at its end: the next record read positions it again.
  chunkStart_ = end;
  chunkUsed_ = chunkFill_ = 0;
  return damaged ? kTLogDamaged : kTLogDone;
}

int CKtTLogFile::DecodeTime(const uint8_t b[8], int64_t& seconds) {
  int year = 0;
  if (!CenturyYear(static_cast<int8_t>(b[0]), year)) return kTLogBadTime;
  const int month = static_cast<int8_t>(b[1]), day = static_cast<int8_t>(b[2]), hour = static_cast<int8_t>(b[3]);
  const int minute = static_cast<int8_t>(b[4]), second = static_cast<int8_t>(b[5]);
  if (!FieldsInRange(year, month, day, hour, minute, second)) return kTLogBadTime;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = 0;  // standard time of the computer's zone, whatever the season
  seconds = LocalTimeToSeconds(fields);
  if (b[7] != 0) seconds -= 3600;
  return kTLogDone;
}

int CKtTLogFile::LoadHour(const uint8_t b[8]) {
  const uint8_t top[8] = {b[0], b[1], b[2], b[3], 0, 0, 0, 0};
  int64_t start = 0;
  if (const int rc = DecodeTime(top, start); rc != kTLogDone) return rc;
  hourKey_ = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  hourStart_ = start;
  hourKnown_ = true;
  return kTLogDone;
}

inline int CKtTLogFile::DecodeTimeCached(const uint8_t b[8], int64_t& seconds) {
  // Records follow one another within the hour: the hour's start is converted once and the
  // minutes and seconds added (both checked to 0-59, so they never leave the hour).
  const uint32_t key = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  if (!hourKnown_ || key != hourKey_) {
    if (const int rc = LoadHour(b); rc != kTLogDone) return rc;
  }
  const int minute = static_cast<int8_t>(b[4]), second = static_cast<int8_t>(b[5]);
  if (minute < 0 || minute > 59 || second < 0 || second > 59) return kTLogBadTime;
  seconds = hourStart_ + minute * 60 + second - (b[7] != 0 ? 3600 : 0);
  return kTLogDone;
}

int CKtTLogFile::GetHeader(STLogHeaderInfo& out) const {
  if (!IsOpen()) return kTLogNotOpen;
  const ByteReader h(header_, sizeof header_, Endian::kBig);
  out.deviceCode = (header_[0] << 16) | (header_[1] << 8) | header_[5];
  out.word8 = h.u16At(8);
  out.value10 = h.i16At(10);
  out.serial = ConvertText(header_ + 12, 16);
  out.message = ConvertText(header_ + 28, 32);
  out.measurementCount = m_;
  out.mathCount = n_;
  out.recordCount = r_;
  out.noTag = header_[88];
  int64_t start = 0;
  if (const int rc = DecodeTime(header_ + 80, start); rc != kTLogDone) return rc;
  out.startTime = start;
  out.startEighths = static_cast<int8_t>(header_[86]);
  return kTLogDone;
}

int CKtTLogFile::GetChannelSetting(int channel, STLogChannelInfo& out) const {
  if (!IsOpen()) return kTLogNotOpen;
  int row = -1;
  if (channel >= 0 && channel < m_) row = channel;
  else if (channel >= kTLogMathChannelBase && channel - kTLogMathChannelBase < n_) row = m_ + channel - kTLogMathChannelBase;
  if (row < 0) return kTLogBadArgument;
  const uint8_t* s = settings_.data() + static_cast<size_t>(row) * kSettingSize;
  const bool off = (s[0] & 0x80) != 0;
  out.offFlag = off ? 0x80 : 0;
  out.colour = off ? 0 : TLogPaletteColour(s[0] & 0x7F);
  out.decimals = static_cast<int8_t>(s[1]);
  out.unit = ConvertText(s + 2, 6);
  out.tag = header_[88] != 0 ? std::u16string() : ConvertText(tags_.data() + static_cast<size_t>(row) * kTagSize, kTagSize);
  return kTLogDone;
}

bool CKtTLogFile::FetchSequential(uint8_t* out, uint32_t count) {
  while (count > 0) {
    if (chunkUsed_ == chunkFill_) {
      // The file stands at the chunk's end: read on from there.
      chunkStart_ += static_cast<int64_t>(chunkFill_);
      chunkUsed_ = chunkFill_ = 0;
      if (chunk_.size() < kPieceSize) chunk_.resize(kPieceSize);
      ++activity_.reads;
      const uint32_t n = file_.Read(chunk_.data(), kPieceSize);
      if (n == 0) return false;
      chunkFill_ = n;
    }
    const size_t take = std::min<size_t>(count, chunkFill_ - chunkUsed_);
    std::memcpy(out, chunk_.data() + chunkUsed_, take);
    chunkUsed_ += take;
    out += take;
    count -= static_cast<uint32_t>(take);
  }
  return true;
}

int CKtTLogFile::ReadRecord(int index) {
  if (!IsOpen()) return kTLogNotOpen;
  if (index < 0 || index >= r_) return kTLogReadFailed;
  if (index == buffered_) return kTLogDone;
  const int64_t at = dataStart_ + static_cast<int64_t>(index) * recordSize_;
  const bool following = buffered_ != kTLogNoRecord && index == buffered_ + 1;
  buffered_ = kTLogNoRecord;
  current_ = nullptr;
  if (kept_) {
    // From the bytes the CRC check kept (Open made sure that every record lies in the file).
    if (static_cast<uint64_t>(at + recordSize_) > keptSize_) return kTLogReadFailed;
    if (!following) ++activity_.seeks;
    ++activity_.reads;
    current_ = kept_.get() + at;
  } else if (following && chunkStart_ + static_cast<int64_t>(chunkUsed_) == at) {
    if (!FetchSequential(record_.data(), static_cast<uint32_t>(recordSize_))) return kTLogReadFailed;
    current_ = record_.data();
  } else {
    // A record out of order is read alone; reading on from it fills the read-ahead.
    if (!SeekTo(at) || !ReadExact(record_.data(), static_cast<uint32_t>(recordSize_))) return kTLogReadFailed;
    chunkStart_ = at + recordSize_;
    current_ = record_.data();
  }
  buffered_ = index;
  return kTLogDone;
}

int CKtTLogFile::ReadScan(int index, STLogScanInfo& scan, std::span<double> values, std::span<uint8_t> status,
                          std::span<double> mathValues, std::span<uint8_t> mathStatus) {
  if (!IsOpen()) return kTLogNotOpen;
  if (values.size() < static_cast<size_t>(m_) || status.size() < static_cast<size_t>(m_) ||
      mathValues.size() < static_cast<size_t>(n_) || mathStatus.size() < static_cast<size_t>(n_))
    return kTLogBadArgument;
  if (const int rc = ReadRecord(index); rc != kTLogDone) return rc;
  const uint8_t* p = current_;
  int64_t time = 0;
  if (const int rc = DecodeTimeCached(p + 1, time); rc != kTLogDone) return rc;
  scan.timerBits = p[0];
  scan.time = time;
  scan.eighths = static_cast<int8_t>(p[7]);
  scan.timerFlags[0] = p[9];
  scan.timerFlags[1] = p[10];
  scan.timerFlags[2] = p[11];
  // The values' bytes are checked once; the loops below then stay inside them.
  const ByteReader record(current_, static_cast<size_t>(recordSize_), Endian::kBig);
  const std::span<const uint8_t> raw16 = record.spanAt(kRecordHead, 2 * static_cast<uint64_t>(m_));
  const std::span<const uint8_t> raw32 = record.spanAt(kRecordHead + 2 * static_cast<uint64_t>(m_), 4 * static_cast<uint64_t>(n_));
  if (!record.ok()) return kTLogReadFailed;
  DecodeValues16(raw16.data(), scale_.data(), m_, values.data(), status.data());
  DecodeValues32(raw32.data(), scale_.data() + m_, n_, mathValues.data(), mathStatus.data());
  return kTLogDone;
}

}  // namespace ost
