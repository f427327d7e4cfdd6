#include "integration/data/SummationFileOprt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>
#include <ctime>
#include <string>

#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationData.h"
#include "reports/text/TSVFormatKinds.h"
#include "reports/text/TSVHandler.h"

namespace ost {

namespace {

constexpr int64_t kTwoDays = 172800;
constexpr int64_t kOneDay = 86400;

int ToInt(const CString& text) { return SummationTextToInt(text.view()); }

CString LocalDateText(int64_t time) {
  const time_t t = static_cast<time_t>(time);
  struct tm local {};
  if (!localtime_r(&t, &local)) return CString();
  return FormatSummationDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The name without its extension; false when it has none.
bool StripExtension(const CString& name, CString& base) {
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return false;
  base = name.Left(dot);
  return true;
}

// The leading decimal number of an ASCII text as strtod reads it in the C locale: blanks, a sign,
// digits with a point and an exponent, "inf" and "nan"; 0 when there is none.
double LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  std::string ascii;
  for (; i < text.size() && text[i] < 0x80; ++i) ascii += static_cast<char>(text[i]);
  const char* first = ascii.data();
  const char* last = ascii.data() + ascii.size();
  bool negative = false;
  if (first < last && (*first == '+' || *first == '-')) {
    negative = *first == '-';
    ++first;
  }
  double value = 0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  // Out of range (overflow or underflow) counts as no number: an infinite reading counts 0.
  if (result.ec != std::errc()) value = 0;
  return negative ? -value : value;
}

// The fields of a text split at blanks (runs of blanks count as one).
std::vector<CString> SplitAtBlanks(const CString& text) {
  std::vector<CString> parts;
  CString part;
  for (char16_t c : text.view()) {
    if (c == u' ') {
      if (!part.IsEmpty()) parts.push_back(part);
      part.Empty();
    } else {
      part += c;
    }
  }
  if (!part.IsEmpty()) parts.push_back(part);
  return parts;
}

}  // namespace

double ParseSummationValue(std::u16string_view field) {
  if (field.empty()) return 0.0;
  double value = 0;
  const size_t e = field.find(u'E');
  if (e != std::u16string_view::npos) {
    const double mantissa = LeadingNumber(field.substr(0, e));
    const int exponent = SummationTextToInt(field.substr(e + 1));
    value = mantissa * std::pow(10.0, exponent);
  } else {
    value = LeadingNumber(field);
  }
  if (!std::isfinite(value) || value < 0) return 0.0;
  return value;
}

// ---- Shared operations

CTSVSummationFileOprt::~CTSVSummationFileOprt() = default;

void CTSVSummationFileOprt::Close() { handler_.reset(); }

void CTSVSummationFileOprt::SetRange(bool on, int64_t start, int64_t end) {
  periodOn_ = on;
  periodStart_ = start;
  periodEnd_ = end;
  startDate_ = LocalDateText(start);
  endDate_ = LocalDateText(end);
}

bool CTSVSummationFileOprt::CheckFileName(const CString& name, int64_t* time, CString* stem, CString* code) {
  CString nameCode, nameStem, date, clock;
  if (!ParseFileName(name, &nameCode, &nameStem, &date, &clock)) return false;
  const int year = ToInt(date.Left(4));
  const int month = ToInt(date.Mid(4, 2));
  const int day = ToInt(date.Mid(6, 2));
  const int hour = ToInt(clock.Left(2));
  const int minute = ToInt(clock.Mid(2, 2));
  const int second = ToInt(clock.Mid(4, 2));
  if (month > 12 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
  // Not a calendar time the conversion could take: refused rather than thrown.
  if (year < 1970 || month < 1 || day < 1 || hour < 0 || minute < 0 || second < 0) return false;
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = 0;  // standard time
  const time_t t = mktime(&local);
  if (t == static_cast<time_t>(-1)) return false;
  if (time) *time = t;
  if (stem) *stem = nameStem;
  if (code) *code = nameCode;
  if (!periodOn_) return true;
  return periodStart_ - kTwoDays < t && t < periodEnd_ + kOneDay;
}

bool CTSVSummationFileOprt::IsDateInRange(const CString& date) const {
  return !(date < startDate_) && !(endDate_ < date);
}

int CTSVSummationFileOprt::DaysBetween(const CString& a, const CString& b) const {
  int ya, ma, da, yb, mb, db;
  SplitSummationDateChecked(a, ya, ma, da);
  SplitSummationDateChecked(b, yb, mb, db);
  return static_cast<int>(SummationDayNumber(ya, ma, da) - SummationDayNumber(yb, mb, db));
}

CString CTSVSummationFileOprt::NextDay(const CString& date) const {
  int y, m, d;
  SplitSummationDateChecked(date, y, m, d);
  SummationDateOfDayNumber(SummationDayNumber(y, m, d) + 1, y, m, d);
  return FormatSummationDate(y, m, d);
}

void CTSVSummationFileOprt::FillMissingDays(CGSummationData& data, const CString& newDate, const CString& lastDate) {
  const int gap = DaysBetween(newDate, lastDate);
  CString date = lastDate;
  for (int i = 1; i < gap; ++i) {
    date = NextDay(date);
    SSummationDayEntry entry(data.GetDayColumns());
    SetSummationDateText(entry.date, date);
    data.AddDay(std::move(entry));
  }
}

void CTSVSummationFileOprt::NormalizeHourStamp(CString& date, CString& time) const {
  int year, month, day;
  SplitSummationDate(date, year, month, day);
  int hour = ToInt(time.Left(2));
  const int minute = ToInt(time.Mid(3, 2));
  const int second = ToInt(time.Mid(6, 2));
  if (minute == 0 && second == 0) {
    if (--hour < 0) {
      hour = 23;
      if (--day < 1) {
        if (--month < 1) {
          month = 12;
          --year;
        }
        day = summation::DaysInMonth(year, month);
      }
    }
  }
  date = FormatSummationDate(year, month, day);
  time.Format(u"%02d:%02d:%02d", hour, minute, second);
}

const CTSVFormatData* CTSVSummationFileOprt::OpenData() const { return FormatData(); }

int CTSVSummationFileOprt::ReadChannelHeaderOf(CGSummationData& data) const {
  const CTSVFormatData* file = OpenData();
  if (!file) return 0;
  const CTSVTableHeader& table = file->GetTableHeader();
  const CTSVRecord ch(table.GetChRow()), id(table.GetChIdRow()), tag(table.GetTagRow()), unit(table.GetUnitRow());
  const int n = std::clamp(ch.GetFieldCount() - 1, 0, kSummationMaxChannels);
  for (int i = 1; i <= n; ++i) {
    data.AddChannelNumberText(ch.GetField(i));
    data.AddTagNumberText(id.GetField(i));
    data.AddTagCommentText(tag.GetField(i));
    data.AddUnitText(unit.GetField(i).Left(7));
  }
  return n;
}

void CTSVSummationFileOprt::ReadHourlyDataOf(CGSummationData& data) {
  const CTSVOperationBlockList* blocks = Blocks();
  if (!blocks) return;
  for (const auto& entry : *blocks) {
    const CTSVOperationBlock& block = *entry;
    if (CTSVRecord(block.GetDataType()).GetField(1) != u"Hourly") continue;
    const CTSVRecord timeRow(block.GetHeader().GetTimeRow());
    if (!block.GetHeader().IsClockTime() || timeRow.IsKey(u"Elapsed Time")) continue;
    const std::vector<CString> parts = SplitAtBlanks(timeRow.GetField(1));
    CString date = parts.size() > 0 ? parts[0] : CString();
    CString time = parts.size() > 1 ? parts[1] : CString();
    int year, month, day;
    SplitSummationDate(date, year, month, day);
    if (year < 1990 || month < 1 || month > 12 || day < 1 || day > 31) continue;
    date = FormatSummationDate(year, month, day);
    if (periodOn_ && !IsDateInRange(date)) continue;
    const int hour = ToInt(time.Left(2));
    const int minute = ToInt(time.Mid(3, 2));
    const int second = ToInt(time.Mid(6, 2));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
      continue;
    NormalizeHourStamp(date, time);

    SSummationDayEntry* last = data.GetLastDay();
    if (!last) {
      SSummationDayEntry fresh(data.GetDayColumns());
      StoreHourlyBlock(data, block, &fresh, date, time, true);
      continue;
    }
    const CString lastDate = SummationDateString(last->date);
    if (lastDate < date) {
      FillMissingDays(data, date, lastDate);
      SSummationDayEntry fresh(data.GetDayColumns());
      StoreHourlyBlock(data, block, &fresh, date, time, true);
    } else if (lastDate == date) {
      StoreHourlyBlock(data, block, last, date, time, false);
    }
    // An older day than the last one held is skipped: the days stay in date order.
  }
}

void CTSVSummationFileOprt::StoreHourlyBlockOf(CGSummationData& data, const CTSVOperationBlock& block,
                                              SSummationDayEntry* day, const CString& date, const CString& time,
                                              bool newDay) {
  const CTSVFormatData* file = OpenData();
  if (!file || !day) return;
  // Only the columns of the day entries: a file listing more channels than the newest one does
  // not write past them.
  const int n = std::min(CTSVRecord(file->GetTableHeader().GetChRow()).GetFieldCount() - 1, day->columns);
  const CTSVRecord* inst = nullptr;
  for (const auto& record : block.GetKindDataList().Nodes()) {
    if (record->IsKey(u"Inst")) {
      inst = record.get();
      break;
    }
  }
  if (!inst) return;
  const int hour = ToInt(time.Left(2));
  if (hour < 0 || hour > 23) return;
  for (int j = 1; j <= n; ++j) day->At(hour + 1, j - 1) = ParseSummationValue(TSVFieldView(inst->view(), j));
  if (newDay) {
    SetSummationDateText(day->date, date);
    data.AddDay(std::move(*day));
  }
}

// ---- Report files

CTSVSummationReportFileOprt::CTSVSummationReportFileOprt() : CTSVSummationFileOprt(kSummationReportKind) {}
CTSVSummationReportFileOprt::~CTSVSummationReportFileOprt() = default;

void CTSVSummationReportFileOprt::Close() {
  CTSVSummationFileOprt::Close();
  data_.reset();
}

int CTSVSummationReportFileOprt::Open(const CString& path) {
  Close();
  handler_ = std::make_unique<CTSVHandlerFile>(path);
  data_ = std::make_unique<CTSVFormatReportData>();
  const int code = data_->Read(*handler_);
  if (data_->GetFileKindCode() == kTSVKindReport && code == kTSVOk && IsHourlyReport()) {
    data_->ReadOperationBlocks();
    return kSummationOpenOk;
  }
  return kSummationOpenWrongKind;
}

bool CTSVSummationReportFileOprt::IsHourlyReport() const {
  if (!data_) return false;
  const CTSVRecord mathSet(data_->GetInfoHeader().GetMathSet());
  bool inst = false;
  const int fields = mathSet.GetFieldCount();
  for (int i = 0; i < fields && !inst; ++i) inst = mathSet.GetField(i).CompareNoCase(u"Inst") == 0;
  if (!inst) return false;
  const CTSVRecord fileData(data_->GetInfoHeader().GetFileData());
  const CTSVRecord items(fileData.GetField(1));
  const int count = items.GetFieldCount(u'+');
  for (int i = 0; i < count; ++i)
    if (items.GetField(i, u'+') == u"Hourly") return true;
  return false;
}

CString CTSVSummationReportFileOprt::GetSerialNo() const {
  return data_ ? CTSVRecord(data_->GetInfoHeader().GetSerialNo()).GetField(1) : CString();
}

CString CTSVSummationReportFileOprt::GetModel() const {
  return data_ ? CTSVRecord(data_->GetFormatHeader().GetModel()).GetField(1) : CString();
}

const CTSVFormatData* CTSVSummationReportFileOprt::FormatData() const { return data_.get(); }
const CTSVOperationBlockList* CTSVSummationReportFileOprt::Blocks() const {
  return data_ ? &data_->GetOperationBlockList() : nullptr;
}

bool CTSVSummationReportFileOprt::ParseFileName(const CString& name, CString* code, CString* stem, CString* date,
                                                CString* time) const {
  CString base;
  if (!StripExtension(name, base)) return false;
  const int last = base.ReverseFind(u'_');
  if (last <= 0) return false;
  const CString before = base.Left(last);
  const int first = before.Find(u'_');
  if (first < 0) return false;
  const CString nameCode = before.Left(first);
  const CString middle = before.Mid(first + 1);
  if (middle.GetLength() < 6) return false;
  const CString d6 = middle.Right(6);
  const CString nameStem = middle.Left(middle.GetLength() - 6);
  const CString yy = d6.Left(2);
  CString century;
  if (!(yy < CString(u"90")))
    century = u"19";
  else if (!(CString(u"37") < yy))
    century = u"20";
  else
    return false;
  if (nameCode.GetLength() != 6 || base.Right(2).CompareNoCase(u"HD") != 0) return false;
  if (code) *code = nameCode;
  if (stem) *stem = nameStem;
  if (date) *date = century + d6;
  if (time) *time = base.Mid(last + 1, 6);
  return true;
}

// ---- Integration report files

CTSVSummationTRIFileOprt::CTSVSummationTRIFileOprt() : CTSVSummationFileOprt(kSummationIntegrationKind) {}
CTSVSummationTRIFileOprt::~CTSVSummationTRIFileOprt() = default;

void CTSVSummationTRIFileOprt::Close() {
  CTSVSummationFileOprt::Close();
  data_.reset();
}

int CTSVSummationTRIFileOprt::Open(const CString& path) {
  Close();
  handler_ = std::make_unique<CTSVHandlerFile>(path);
  data_ = std::make_unique<CTSVFormatTRIData>();
  const int code = data_->Read(*handler_);
  if (code != kTSVOk) return code;
  if (data_->ReadDispGroups() == 0 && data_->GetFileKindCode() == kTSVKindIntegration) {
    data_->ReadOperationBlocks();
    return kSummationOpenOk;
  }
  return kSummationOpenWrongKind;
}

CString CTSVSummationTRIFileOprt::GetSerialNo() const {
  return data_ ? CTSVRecord(data_->GetInfoHeader().GetSerialNo()).GetField(1) : CString();
}

CString CTSVSummationTRIFileOprt::GetModel() const {
  return data_ ? CTSVRecord(data_->GetFormatHeader().GetModel()).GetField(1) : CString();
}

const CTSVFormatData* CTSVSummationTRIFileOprt::FormatData() const { return data_.get(); }
const CTSVOperationBlockList* CTSVSummationTRIFileOprt::Blocks() const {
  return data_ ? &data_->GetOperationBlockList() : nullptr;
}

bool CTSVSummationTRIFileOprt::ParseFileName(const CString& name, CString* code, CString* stem, CString* date,
                                             CString* time) const {
  CString base;
  if (!StripExtension(name, base)) return false;
  const int last = base.ReverseFind(u'_');
  if (last < 8) return false;
  const CString after = base.Mid(last + 1, 8);
  const CString mark = after.Mid(6, 2);
  const int hyphen = base.ReverseFind(u'-');
  const CString nameCode = hyphen >= 17 ? base.Mid(hyphen + 1) : CString();
  if (!(nameCode.IsEmpty() || nameCode.GetLength() == 6) || mark.CompareNoCase(u"HD") != 0) return false;
  if (code) *code = nameCode;
  if (stem) *stem = base.Left(last - 8);
  if (date) *date = base.Mid(last - 8, 8);
  if (time) *time = after.Left(6);
  return true;
}

void CTSVSummationTRIFileOprt::ReadGroups(CGSummationData& data) {
  if (!data_) return;
  const CString unit = CTSVRecord(data_->GetTableHeader().GetUnitRow()).GetField(1).Left(7);
  int channelCount = 0;
  const CString* names = data.ChannelNumberTexts(channelCount);
  for (const auto& entry : data_->GetDispGroupList()) {
    const CTSVDispGroupInfo& group = *entry;
    SSummationGroupRecord record;
    record.SetName(group.GetName());
    record.groupNumber = static_cast<int16_t>(std::clamp(ToInt(group.GetIndex()), -32768, 32767));
    record.SetUnit(unit);
    const int members = std::min(group.GetChannelCount(), kSummationMaxMembers);
    for (int i = 0; i < members; ++i) {
      const CString member = group.GetChannelId(i);
      int channel = -1;
      for (int c = 0; c < channelCount && channel < 0; ++c)
        if (names[c].CompareNoCase(member) == 0) channel = c;
      record.AddMember(channel, group.GetChannelColor(i));
    }
    if (record.memberCount > 0) data.AddGroup(record);
  }
}

}  // namespace ost
