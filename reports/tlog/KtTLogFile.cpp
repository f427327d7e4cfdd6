/*
 * Reads a recorder's log file: a header, one setting row and one tag row per channel, records of
 * one fixed size and a closing two-byte CRC. Open checks the counts against the file length and
 * loads both tables; the other instance methods need it to have succeeded. ReadScan takes a record
 * through ReadRecord, which serves the following index from a read-ahead chunk and seeks for
 * others, then decodes the time, scales the values and classifies the raw codes. All reads share
 * one file position, so a method that moves it must also reset the chunk and the buffered record
 * number.
 */
#include "reports/tlog/KtTLogFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "foundation/RecorderText.h"
#include "foundation/RecorderTime.h"

namespace ost {
namespace {

constexpr uint32_t kPieceSize = 64 * 1024;  // read-ahead and CRC pieces
// Byte 0 holds the off flag and colour index, byte 1 the decimals and bytes 2 to 7 the unit text.
constexpr int kSettingSize = 8;
constexpr int kTagSize = 16;
// Byte 0 holds the timer bits, bytes 1 to 8 the time and bytes 9 to 11 the timer flags; the
// channel values follow.
constexpr int kRecordHead = 12;

struct SModel {
  int code;
  int stringId;
  std::u16string_view name;
};
// The code joins header bytes 0, 1 and 5, as GetHeader does: 0x75, 0x21 and 0x10 give 0x752110,
// RZ100. Two codes may share a name and string id, as both PL1000 rows do.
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
  // Only bytes 1 and 5 are judged here; IsTLogHeader tests byte 0 on its own.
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
  // 128 bytes of text and the closing zero fit without a heap allocation; n of 129 or more goes to
  // the vector.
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
  // 24 gives 2024 and 99 gives 1999. The byte is signed, so 0xFF is -1 and also gives 1999.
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
  // One unsigned comparison covers both ends of the signed range: only 0x7E00 to 0x81FF reach the
  // switch. A smaller raw value wraps round and counts as a number: 1000 - 0x7E00 is far above
  // 0x400.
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
  // The same test for 0x7E000000 to 0x81FFFFFF. The codes are the 16-bit ones repeated in both
  // halves; the two burnout codes have no case here and give kTLogUnknown.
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

// Missing bytes count as zero, so fewer than seven bytes always fail: b[6] must be 2.
int CKtTLogFile::IsTLogHeader(std::span<const uint8_t> firstBytes) {
  uint8_t b[8] = {};
  std::memcpy(b, firstBytes.data(), std::min<size_t>(firstBytes.size(), 8));
  if (b[0] != 0x75 && b[0] != 0x78) return kTLogNotTLogFile;
  if (!KnownModelPair(b[1], b[5])) return kTLogNotTLogFile;
  if (b[2] != 'Q' || b[3] != 'K' || b[6] != 2) return kTLogNotTLogFile;
  return kTLogDone;
}

// Works on a file object of its own, so the position and tables of an open log are not touched.
int CKtTLogFile::IsTLogFile(const char16_t* path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return kTLogCannotOpen;
  uint8_t first[8] = {};
  uint32_t got = 0;
  // Read until eight bytes or the end: a short file is judged with zeros for the rest.
  while (got < sizeof first) {
    const uint32_t n = file.Read(first + got, sizeof first - got);
    if (n == 0) {
      // Read gives 0 both at the end and on an error; only LastError tells them apart.
      if (file.LastError() != 0) return kTLogReadFailed;
      break;
    }
    got += n;
  }
  return IsTLogHeader(std::span<const uint8_t>(first, got));
}

// Also run at the start of Open and on its failures, so a failed Open leaves no counts or tables
// behind. The activity counters stay readable after closing; Open resets them.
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
  chunk_ = {};
  chunkStart_ = 0;
  chunkUsed_ = chunkFill_ = 0;
  buffered_ = kTLogNoRecord;
  hourKnown_ = false;
}

// Read may deliver less than asked, so it is repeated until the count is reached. False means the
// end or an error, and part of the buffer may then be overwritten.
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

// The read-ahead is dropped because its bytes belong to the old position; keeping it would let
// FetchSequential hand out the wrong part of the file.
bool CKtTLogFile::SeekTo(int64_t offset) {
  ++activity_.seeks;
  chunkStart_ = offset;
  chunkUsed_ = chunkFill_ = 0;
  return file_.Seek(offset, CFile::begin) == offset;
}

// Judges the counts only: the signature is left to IsTLogHeader and the checksums to CheckCrc. The
// members are set after the counts pass.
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
  // With m = 2 and n = 1 a record has 12 + 4 + 4 = 20 bytes and the tables 24 * 3 = 72, so record
  // i starts 72 + 20 * i bytes behind the header.
  const int64_t tables = (kSettingSize + kTagSize) * (int64_t{std::max(m, 0)} + std::max(n, 0));
  // Negative counts were taken as 0 in the sums above and are refused here, before any size is
  // cast to unsigned.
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
    // The signed byte gives the power of ten: 2 scales by 0.01, -1 by 10.
    const int decimals = static_cast<int8_t>(settings_[static_cast<size_t>(i) * kSettingSize + 1]);
    scale_[i] = std::pow(10.0, -decimals);
  }
  // Without channels record_ stays empty, and ReadRecord then refuses every index.
  if (m + n > 0) record_.assign(static_cast<size_t>(recordSize), 0);
  dataStart_ = kTLogHeaderSize + tables;
  chunkStart_ = dataStart_;
  buffered_ = kTLogNoRecord;
  return kTLogDone;
}

// Checks the header's CRC and the body's; a wrong header does not stop the body check, so a read
// error there is still reported as such.
int CKtTLogFile::CheckCrc() {
  if (!IsOpen()) return kTLogNotOpen;
  // The file position is about to move, so the next ReadRecord must seek instead of reading on.
  buffered_ = kTLogNoRecord;
  ++activity_.seeks;
  const int64_t end = file_.Seek(0, CFile::end);
  if (end < 0 || !SeekTo(0)) return kTLogReadFailed;
  // Without a header and two CRC bytes behind it, the CRCs cannot both match.
  if (end < kTLogHeaderSize + 2) return kTLogDamaged;
  uint8_t head[kTLogHeaderSize];
  if (!ReadExact(head, sizeof head)) return kTLogReadFailed;
  // The CRCs are stored low byte first, unlike the big-endian fields: bytes 34 12 mean 0x1234.
  bool damaged = Crc16Update(kCrc16Start, 94, head) != static_cast<uint16_t>(head[94] | (head[95] << 8));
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
  // The file is now at its end: the next record read positions it again.
  chunkStart_ = end;
  chunkUsed_ = chunkFill_ = 0;
  return damaged ? kTLogDamaged : kTLogDone;
}

// b[0] to b[5] are year, month, day, hour, minute and second. b[6] is not used here; callers take
// it as the eighths. On failure seconds is left unchanged.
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
  // The fields were converted as standard time, so a set b[7] takes one hour off: 14:00 becomes
  // 13:00.
  if (b[7] != 0) seconds -= 3600;
  return kTLogDone;
}

int CKtTLogFile::DecodeTimeCached(const uint8_t b[8], int64_t& seconds) {
  // Records follow one another within the hour: the hour's start is converted once and the
  // minutes and seconds added (both checked to 0-59, so they never leave the hour).
  const uint32_t key = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  // b[7] is not part of the key, so two records of the same hour that differ in it share one
  // hourStart_.
  if (!hourKnown_ || key != hourKey_) {
    // Byte 7 is zeroed here because the hour it stands for is subtracted below; passing it on
    // would subtract it twice.
    uint8_t top[8] = {b[0], b[1], b[2], b[3], 0, 0, 0, 0};
    int64_t start = 0;
    if (const int rc = DecodeTime(top, start); rc != kTLogDone) return rc;
    // Stored only after a successful conversion, so an invalid hour is never remembered.
    hourKey_ = key;
    hourStart_ = start;
    hourKnown_ = true;
  }
  const int minute = static_cast<int8_t>(b[4]), second = static_cast<int8_t>(b[5]);
  if (minute < 0 || minute > 59 || second < 0 || second > 59) return kTLogBadTime;
  // With 5 minutes and 30 seconds this adds 330 to the hour's start, less 3600 when b[7] is set.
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
  // The time comes last: with kTLogBadTime the fields above are already filled, while startTime
  // and startEighths are not.
  if (const int rc = DecodeTime(header_ + 80, start); rc != kTLogDone) return rc;
  out.startTime = start;
  out.startEighths = static_cast<int8_t>(header_[86]);
  return kTLogDone;
}

// Measurement channels run from 0 and math channels from kTLogMathChannelBase; the rows put math
// behind measurement. With four measurement channels the first math channel is row 4.
int CKtTLogFile::GetChannelSetting(int channel, STLogChannelInfo& out) const {
  if (!IsOpen()) return kTLogNotOpen;
  int row = -1;
  if (channel >= 0 && channel < m_) row = channel;
  else if (channel >= kTLogMathChannelBase && channel - kTLogMathChannelBase < n_) row = m_ + channel - kTLogMathChannelBase;
  if (row < 0) return kTLogBadArgument;
  const uint8_t* s = settings_.data() + static_cast<size_t>(row) * kSettingSize;
  // The top bit switches the channel off and the low seven bits pick the colour: 0x03 is palette
  // entry 3, 0x83 is off with colour 0.
  const bool off = (s[0] & 0x80) != 0;
  out.offFlag = off ? 0x80 : 0;
  out.colour = off ? 0 : TLogPaletteColour(s[0] & 0x7F);
  out.decimals = static_cast<int8_t>(s[1]);
  out.unit = ConvertText(s + 2, 6);
  // A nonzero header byte 88 leaves the tag empty, although the table was read.
  out.tag = header_[88] != 0 ? std::u16string() : ConvertText(tags_.data() + static_cast<size_t>(row) * kTagSize, kTagSize);
  return kTLogDone;
}

// A record may straddle two chunks, so the copy goes on over as many as it needs.
bool CKtTLogFile::FetchSequential(uint8_t* out, uint32_t count) {
  while (count > 0) {
    if (chunkUsed_ == chunkFill_) {
      // The file stands at the chunk's end: read on from there.
      chunkStart_ += static_cast<int64_t>(chunkFill_);
      chunkUsed_ = chunkFill_ = 0;
      if (chunk_.size() < kPieceSize) chunk_.resize(kPieceSize);
      ++activity_.reads;
      // A short chunk near the end of the file is fine; only an empty read fails.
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

// Leaves the record in record_. Asking again for the buffered index costs no read.
int CKtTLogFile::ReadRecord(int index) {
  if (!IsOpen()) return kTLogNotOpen;
  if (index < 0 || index >= r_ || record_.empty()) return kTLogReadFailed;
  if (index == buffered_) return kTLogDone;
  const int64_t at = dataStart_ + static_cast<int64_t>(index) * recordSize_;
  // The number alone is not enough: the read-ahead must also stand exactly at this record's
  // offset.
  const bool next = buffered_ != kTLogNoRecord && index == buffered_ + 1 &&
                    chunkStart_ + static_cast<int64_t>(chunkUsed_) == at;
  // Cleared before reading, so a failed read cannot leave a half-overwritten record marked as
  // present.
  buffered_ = kTLogNoRecord;
  if (next) {
    if (!FetchSequential(record_.data(), static_cast<uint32_t>(recordSize_))) return kTLogReadFailed;
  } else {
    // A record out of order is read alone; reading on from it fills the read-ahead.
    if (!SeekTo(at) || !ReadExact(record_.data(), static_cast<uint32_t>(recordSize_))) return kTLogReadFailed;
    // The file now stands behind this record with an empty chunk, so the next index passes the
    // test above without a seek.
    chunkStart_ = at + recordSize_;
  }
  buffered_ = index;
  return kTLogDone;
}

// Sizes, record and time are checked before anything is written, so on failure the outputs keep
// their contents. Spans may be longer than the channel counts; the rest is not touched.
int CKtTLogFile::ReadScan(int index, STLogScanInfo& scan, std::span<double> values, std::span<uint8_t> status,
                          std::span<double> mathValues, std::span<uint8_t> mathStatus) {
  if (!IsOpen()) return kTLogNotOpen;
  if (values.size() < static_cast<size_t>(m_) || status.size() < static_cast<size_t>(m_) ||
      mathValues.size() < static_cast<size_t>(n_) || mathStatus.size() < static_cast<size_t>(n_))
    return kTLogBadArgument;
  if (const int rc = ReadRecord(index); rc != kTLogDone) return rc;
  const uint8_t* p = record_.data();
  int64_t time = 0;
  if (const int rc = DecodeTimeCached(p + 1, time); rc != kTLogDone) return rc;
  scan.timerBits = p[0];
  scan.time = time;
  scan.eighths = static_cast<int8_t>(p[7]);
  scan.timerFlags[0] = p[9];
  scan.timerFlags[1] = p[10];
  scan.timerFlags[2] = p[11];
  const ByteReader record(record_.data(), record_.size(), Endian::kBig);
  for (int i = 0; i < m_; ++i) {
    const uint16_t raw = record.u16At(kRecordHead + 2 * i);
    // The raw value is scaled even when it is a status code: with two decimals 1234 gives 12.34,
    // and 0x7FFF gives 327.67 with kTLogPlusOver. Callers must look at the status first.
    values[i] = static_cast<int16_t>(raw) * scale_[i];
    status[i] = TLogStatusOf16(raw);
  }
  const int mathStart = kRecordHead + 2 * m_;
  for (int j = 0; j < n_; ++j) {
    const uint32_t raw = record.u32At(mathStart + 4 * j);
    mathValues[j] = static_cast<int32_t>(raw) * scale_[m_ + j];
    mathStatus[j] = TLogStatusOf32(raw);
  }
  return kTLogDone;
}

}  // namespace ost
