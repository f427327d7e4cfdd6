#include "reports/documents/RBIReportReader.h"

#include <cmath>
#include <cstring>
#include <new>

#include "foundation/ByteView.h"
#include "foundation/RecorderText.h"
#include "platform/CodePage.h"
#include "platform/FileBytes.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

// Report kind codes of the file header.
constexpr uint16_t kKindHourly = 0x2001;
constexpr uint16_t kKindDaily = 0x2011;
constexpr uint16_t kKindMonthly = 0x2021;
constexpr uint16_t kKindWeekly = 0x2031;

// Math items by position, with their bits in variants 1 and 2.
enum Item { kInst, kMin, kMax, kAve, kSum, kTotal, kItemCount };
constexpr const char16_t* kItemNames[kItemCount] = {u"Inst", u"Min", u"Max", u"Ave", u"Sum", u"Total"};
constexpr uint8_t kItemBits[kItemCount] = {0x01, 0x08, 0x10, 0x02, 0x04, 0x20};

// Math kinds of a variant 0 channel.
constexpr uint8_t kMathInstant = 1;
constexpr uint8_t kMathMinMaxAve = 2;
constexpr uint8_t kMathSumTotal = 3;

constexpr uint32_t kMarkerOverPlus = 0x7FFF7FFF;
constexpr uint32_t kMarkerOverMinus = 0x80018001;
constexpr uint32_t kMarkerNoValue = 0x80028002;
constexpr uint32_t kMarkerError3 = 0x80038003;
constexpr uint32_t kMarkerError4 = 0x80048004;
constexpr uint32_t kMarkerError5 = 0x80058005;

bool IsMarker(int32_t mantissa) {
  switch (static_cast<uint32_t>(mantissa)) {
    case kMarkerOverPlus: case kMarkerOverMinus: case kMarkerNoValue:
    case kMarkerError3: case kMarkerError4: case kMarkerError5: return true;
    default: return false;
  }
}

bool IsDoubleItem(int item) { return item == kAve || item == kSum || item == kTotal; }

// Text options of the converted fields.
constexpr uint32_t kVariant0TextOptions = 0x21000067;
constexpr uint32_t kTypedTextOptions = 0x0100012F;

double Scaled(int32_t mantissa, int exponent) {
  if (exponent >= 0) return static_cast<double>(mantissa) * std::pow(10.0, exponent);
  return static_cast<double>(mantissa) / std::pow(10.0, -exponent);
}

}  // namespace

bool CRBIReportReader::ReadInto(CTSVFormatReportData& data) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path_, bytes) != ReadFileResult::ok) return false;
  return ReadBytesInto(bytes, data);
}

bool CRBIReportReader::ReadBytesInto(std::span<const uint8_t> bytes, CTSVFormatReportData& data) {
  lines_.clear();
  try {
    if (!Parse(bytes)) return false;
    BuildLines();
    CTSVRecordList& records = data.GetRecordList();
    for (const CString& line : lines_) records.AddTail(line);
  } catch (const std::bad_alloc&) {
    lines_.clear();
    return false;
  }
  data.ParseHeaders();
  data.ReadOperationBlocks();
  return true;
}

bool CRBIReportReader::Parse(std::span<const uint8_t> bytes) {
  ByteReader r(bytes, Endian::kLittle);
  // File header.
  uint8_t magic[6];
  if (!r.bytes(magic, 2)) return false;
  r.skip(2);
  if (!r.bytes(magic + 2, 2)) return false;
  variant_ = r.u16();
  kind_ = r.u16();
  version_ = r.u16();
  C_ = r.i16();
  const int infoCount = r.i16();
  if (!r.ok()) return false;
  const bool ks = magic[0] == 'K' && magic[1] == 'S';
  const bool ml = magic[0] == 'M' && magic[1] == 'L';
  if (magic[2] != 'R' || magic[3] != 'B') return false;
  const bool accepted = (variant_ == 0 && version_ == 0 && ks) ||
                        (variant_ == 1 && (version_ == 1 || version_ == 3) && ml) ||
                        (variant_ == 2 && version_ == 2 && ml);
  if (!accepted) return false;
  if (C_ < 0 || infoCount < 0 || infoCount < C_) return false;

  // Data header.
  r.skip(2);
  S_ = r.i16();
  r.bytes(rowTime_, 6);
  r.bytes(startTime_, 6);
  rowPowerFailure_ = r.i16();
  if (!r.ok() || S_ < 0) return false;
  if (variant_ != 0) S_ = 0;  // sub-rows are variant 0's alone

  // Channel attributes.
  if (!r.fits(static_cast<uint64_t>(C_), 4)) return false;
  attributes_.assign(C_, {});
  for (auto& a : attributes_) r.bytes(a.data(), 4);

  // Values.
  items_.clear();
  size_t storage = 3;
  if (variant_ != 0) {
    uint8_t bits = 0;
    for (const auto& a : attributes_) bits |= a[2];
    for (int i = 0; i < kItemCount; ++i)
      if (bits & kItemBits[i]) items_.push_back(i);
    storage = items_.size();
  }
  const uint64_t entrySize = variant_ == 2 ? 16 : 8;
  const uint64_t valueCount = static_cast<uint64_t>(C_) * storage;
  if (!r.fits(valueCount, entrySize)) return false;
  values_.assign(valueCount, {});
  for (Entry& e : values_) {
    ByteReader one = r.sub(entrySize);
    one.skip(1);
    e.present = one.u8();
    e.flags = one.u8();
    e.exponent = one.i8();
    if (variant_ == 2) {
      one.skip(4);
      e.mantissa = one.i32At(8);
      e.value = one.f64At(8);
    } else {
      e.mantissa = one.i32();
    }
  }

  // Sub-rows (variant 0).
  if (!r.fits(static_cast<uint64_t>(S_), 8)) return false;
  subTimes_.assign(S_, {});
  subPowerFailures_.assign(S_, 0);
  for (int s = 0; s < S_; ++s) {
    r.bytes(subTimes_[s].data(), 6);
    subPowerFailures_[s] = r.i16();
  }
  const uint64_t subCount = static_cast<uint64_t>(S_) * static_cast<uint64_t>(C_);
  if (!r.fits(subCount, 8)) return false;
  subValues_.assign(subCount, {});
  for (Entry& e : subValues_) {
    r.skip(1);
    e.present = r.u8();
    e.flags = r.u8();
    e.exponent = r.i8();
    e.mantissa = r.i32();
  }

  // Channel information: the records past the channel count are skipped.
  const uint64_t infoSize = (variant_ == 1 && version_ > 2) ? 36 : 32;
  if (!r.fits(static_cast<uint64_t>(infoCount), infoSize)) return false;
  info_.assign(C_, {});
  for (int j = 0; j < C_; ++j) {
    const uint8_t* p = r.cursor();
    ByteReader one = r.sub(infoSize);
    Info& info = info_[j];
    info.inUse = one.u8();
    info.decimals = one.i8();
    info.unit = p + 2;
    info.channelId = p + 8;
    info.tagNumber = one.u16At(8);
    info.tag = p + 16;
    info.exponentForm = infoSize == 36 ? one.i32At(32) : 0;
  }
  return r.ok();
}

CString CRBIReportReader::FileText(const uint8_t* bytes, int size, uint32_t options, bool convert) const {
  uint8_t buffer[32] = {};
  std::memcpy(buffer, bytes, size);
  if (convert) ConvertRecorderText(buffer, size, options);
  size_t n = 0;
  while (n < static_cast<size_t>(size) && buffer[n]) ++n;
  std::u16string text = MultiByteToWide(CodePageOfLanguage(0), std::string_view(reinterpret_cast<char*>(buffer), n));
  if (text.size() > 64) text.resize(64);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return CString(std::move(text));
}

CString CRBIReportReader::TimeText(const uint8_t* t) const {
  const int year = t[0] < 70 ? 2000 + t[0] : 1900 + t[0];
  return CString(FormatWide(u"%04d/%02d/%02d %02d:%02d:%02d", year, t[1], t[2], t[3], t[4], t[5]));
}

void CRBIReportReader::BuildLines() {
  AddSignatureLines();
  AddInfoHeaderLines();
  AddTableHeaderLines();
  if (variant_ == 0 && S_ > 0) AddSubRowBlocks();
  AddMainBlock();
}

void CRBIReportReader::AddSignatureLines() {
  lines_.push_back(u"QOMB");
  lines_.push_back(u"Report Data\tVersion xx.xx.xx");
  lines_.push_back(u"Model\tVQ");
}

void CRBIReportReader::AddInfoHeaderLines() {
  const bool subRows = variant_ == 0 && S_ > 0;
  switch (kind_) {
    case kKindHourly: lines_.push_back(u"File Data\tHourly"); break;
    case kKindDaily: lines_.push_back(subRows ? u"File Data\tDaily+Hourly" : u"File Data\tDaily"); break;
    case kKindMonthly: lines_.push_back(subRows ? u"File Data\tMonthly+Daily" : u"File Data\tMonthly"); break;
    case kKindWeekly: lines_.push_back(u"File Data\tWeekly"); break;
    default: lines_.push_back(CString());
  }
  if (variant_ == 0) {
    bool present[kItemCount] = {};
    for (int c = 0; c < C_; ++c) {
      if (!info_[c].inUse) continue;
      switch (attributes_[c][3]) {
        case kMathInstant: present[kInst] = true; break;
        case kMathMinMaxAve: present[kMin] = present[kMax] = present[kAve] = true; break;
        case kMathSumTotal:
          present[kSum] = true;
          if (kind_ != kKindMonthly) present[kTotal] = true;
          break;
        default: break;
      }
    }
    items_.clear();
    for (int i = 0; i < kItemCount; ++i)
      if (present[i]) items_.push_back(i);
  }
  CString mathSet = u"Math Set";
  for (int item : items_) mathSet += CString(u"\t") + kItemNames[item];
  lines_.push_back(mathSet);
  lines_.push_back(CString(u"Start Time\t") + TimeText(startTime_));
}

void CRBIReportReader::AddTableHeaderLines() {
  CString ch = u"Ch", id = u"Ch Id", tag = u"Tag", unit = u"Unit";
  for (int j = 0; j < C_; ++j) {
    const Info& info = info_[j];
    if (!info.inUse) continue;
    const auto& a = attributes_[j];
    if (variant_ == 0) {
      ch += a[1] == 0x80 ? CString(FormatWide(u"\tCHA%02d", a[2] + 1)) : CString(FormatWide(u"\tCH%03d", a[1] * 100 + a[2] + 1));
      id += u'\t';
      id += FileText(info.channelId, 8, kVariant0TextOptions, true);
      tag += u'\t';
      tag += FileText(info.tag, 16, kVariant0TextOptions, true);
      unit += u'\t';
      unit += FileText(info.unit, 6, kVariant0TextOptions, true);
    } else {
      const CString number(FormatWide(u"\tTAG%04d", info.tagNumber));
      ch += number;
      id += number;
      tag += u'\t';
      tag += FileText(info.tag, 16, 0, false);
      CString u = FileText(info.unit, 6, kTypedTextOptions, true);
      u.Replace(u'^', u'\u00B0');
      unit += u'\t';
      unit += u;
    }
  }
  lines_.push_back(ch);
  lines_.push_back(id);
  lines_.push_back(tag);
  lines_.push_back(unit);
}

void CRBIReportReader::AddItemLines(int subRow) {
  for (size_t m = 0; m < items_.size(); ++m) {
    CString line = kItemNames[items_[m]];
    for (int c = 0; c < C_; ++c) {
      if (!info_[c].inUse) continue;
      line += u'\t';
      line += FormatValue(c, static_cast<int>(m), subRow);
    }
    lines_.push_back(line);
  }
}

void CRBIReportReader::AddSubRowBlocks() {
  for (int r = 0; r < S_; ++r) {
    if (kind_ == kKindDaily)
      lines_.push_back(u"Data Type\tHourly");
    else if (kind_ == kKindMonthly)
      lines_.push_back(u"Data Type\tDaily");
    else
      lines_.push_back(CString());
    lines_.push_back(CString(u"Time\t") + TimeText(subTimes_[r].data()));
    CString status = u"Status";
    for (int c = 0; c < C_; ++c) {
      if (!info_[c].inUse) continue;
      status += u'\t';
      status += SubRowStatus(c, r);
    }
    lines_.push_back(status);
    AddItemLines(r);
  }
}

void CRBIReportReader::AddMainBlock() {
  switch (kind_) {
    case kKindHourly: lines_.push_back(u"Data Type\tHourly"); break;
    case kKindDaily: lines_.push_back(u"Data Type\tDaily"); break;
    case kKindWeekly: lines_.push_back(u"Data Type\tWeekly"); break;
    case kKindMonthly: lines_.push_back(u"Data Type\tMonthly"); break;
    default: lines_.push_back(CString());
  }
  lines_.push_back(CString(u"Time\t") + TimeText(rowTime_));
  CString status = u"Status";
  for (int c = 0; c < C_; ++c) {
    if (!info_[c].inUse) continue;
    status += u'\t';
    status += variant_ == 0 ? MainRowStatus(c) : ChannelStatus(c);
  }
  lines_.push_back(status);
  AddItemLines(-1);
}

uint32_t CRBIReportReader::ValueStatusBits(const Entry& e, int16_t powerFailure) {
  uint32_t bits = 0;
  if (powerFailure) bits |= 0x10000000;
  if (!e.present) bits |= 0x1000000;
  if (e.flags & 0x80) {
    if (e.mantissa < -999999999) bits |= 0x400000;
    if (e.mantissa > 999999999) bits |= 0x800000;
    if (e.exponent < -99) bits |= 0x1000;
    if (e.exponent >= 100) bits |= 0x2000;
  } else {
    if (e.flags & 0x04) bits |= 0x400;
    if (e.flags & 0x01) bits |= 0x100;
    if (e.flags & 0x02) bits |= 0x200;
  }
  switch (static_cast<uint32_t>(e.mantissa)) {
    case kMarkerOverPlus: bits |= 0x10000; break;
    case kMarkerOverMinus: bits |= 0x20000; break;
    case kMarkerNoValue: bits |= 0x40000; break;
    case kMarkerError3: bits |= 0x80000; break;
    case kMarkerError4: bits |= 0x100000; break;
    case kMarkerError5: bits |= 0x200000; break;
    default: break;
  }
  return bits;
}

CString CRBIReportReader::StatusText(uint32_t bits) {
  CString text;
  if (bits & 0xC33100) text += u"Ov";
  if (bits & 0x1380A00) text += u"Er";
  if (bits & 0x10000400) text += u"Pw";
  return text;
}

CString CRBIReportReader::MainRowStatus(int c) const {
  uint32_t bits = 0;
  for (int k = 0; k < 3; ++k) {
    const Entry& e = values_[static_cast<size_t>(k) * C_ + c];
    if (e.present) bits |= ValueStatusBits(e, rowPowerFailure_);
  }
  return StatusText(bits);
}

CString CRBIReportReader::SubRowStatus(int c, int r) const {
  const Entry& e = subValues_[static_cast<size_t>(r) * C_ + c];
  return e.present ? StatusText(ValueStatusBits(e, subPowerFailures_[r])) : CString();
}

CString CRBIReportReader::ChannelStatus(int c) const {
  const uint8_t flags = attributes_[c][3];
  CString text;
  if (flags & 0x01) text += u"Ov";
  if (flags & 0x04) text += u"Pw";
  if (!(flags & 0x82)) return text;
  for (size_t m = 0; m < items_.size(); ++m) {
    if (variant_ == 2 && IsDoubleItem(items_[m])) continue;
    const uint32_t mantissa = static_cast<uint32_t>(values_[m * C_ + c].mantissa);
    if ((mantissa == kMarkerOverPlus || mantissa == kMarkerOverMinus) && text.Find(u"Ov") < 0) text += u"Ov";
    if ((mantissa == kMarkerError3 || mantissa == kMarkerError4 || mantissa == kMarkerError5) && text.Find(u"Er") < 0)
      text += u"Er";
  }
  return text;
}

CString CRBIReportReader::FormatValue(int c, int listIndex, int subRow) const {
  const int item = items_[listIndex];
  if (variant_ == 0) return FormatScaledValue(c, item, subRow);
  if (!(attributes_[c][2] & kItemBits[item])) return CString();
  return FormatTypedValue(c, listIndex);
}

CString CRBIReportReader::FormatScaledValue(int c, int item, int subRow) const {
  const uint8_t math = attributes_[c][3];
  const size_t C = static_cast<size_t>(C_);
  const Entry* e = nullptr;
  const bool sub = subRow >= 0;
  const Entry* subEntry = sub ? &subValues_[static_cast<size_t>(subRow) * C + c] : nullptr;
  if (item == kInst && math == kMathInstant)
    e = sub ? subEntry : &values_[c];
  else if (item == kMin && math == kMathMinMaxAve && !sub)
    e = &values_[C + c];
  else if (item == kMax && math == kMathMinMaxAve && !sub)
    e = &values_[2 * C + c];
  else if (item == kAve && math == kMathMinMaxAve)
    e = sub ? subEntry : &values_[c];
  else if (item == kSum && math == kMathSumTotal)
    e = sub ? subEntry : &values_[c];
  else if (item == kTotal && math == kMathSumTotal && !sub)
    e = &values_[C + c];
  if (!e) return CString();
  if (ValueStatusBits(*e, sub ? subPowerFailures_[subRow] : rowPowerFailure_) != 0) return CString();
  const unsigned decimals = static_cast<uint8_t>(info_[c].decimals);
  const double value = Scaled(e->mantissa, e->exponent);
  CString text(FormatWide(u"%.*f", decimals <= 4 ? static_cast<int>(decimals) : 3, value));
  if (text.GetLength() > 15) text = CString(FormatWide(u"%.6e", value));
  text.Replace(u'e', u'E');
  return text;
}

CString CRBIReportReader::FormatTypedValue(int c, int listIndex) const {
  const int item = items_[listIndex];
  const Entry& e = values_[static_cast<size_t>(listIndex) * C_ + c];
  if (e.flags != kItemBits[item]) return CString();
  if (variant_ == 2 && IsDoubleItem(item)) return CString(FormatWide(u"%e", e.value));
  if (IsMarker(e.mantissa)) return CString();
  const double value = Scaled(e.mantissa, e.exponent);
  if (IsDoubleItem(item)) return CString(FormatWide(u"%e", value));
  if (info_[c].exponentForm) return CString(FormatWide(u"%.4e", value));
  if (info_[c].decimals < 0) return CString(FormatWide(u"%e", value));
  return CString(FormatWide(u"%.*f", static_cast<int>(info_[c].decimals), value));
}

}  // namespace ost
