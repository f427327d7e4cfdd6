#include "integration/data/SummationFileOprt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
// digits with a point and an exponent, "inf" and "nan"; 0 when there is none. The text is copied
// to a buffer on the stack: a day of 100 channels reads 2,400 of these.
double LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  {
    // The common form, digits with an optional point, at most 15 significant digits: the digits
    // as an integer divided by an exact power of ten is the correctly rounded value.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t j = i;
    bool negative = false;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) negative = text[j++] == u'-';
    uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    bool any = false;
    for (; j < text.size(); ++j) {
      const char16_t c = text[j];
      if (c >= u'0' && c <= u'9') {
        any = true;
        if (digits == 0 && c == u'0') {
          if (point) ++fraction;
          continue;
        }
        if (++count > 15) break;
        digits = digits * 10 + (c - u'0');
        if (point) ++fraction;
      } else if (c == u'.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    const bool ends = j == text.size() || !(text[j] == u'e' || text[j] == u'E' || (text[j] >= u'0' && text[j] <= u'9') ||
                                             text[j] == u'n' || text[j] == u'N' || text[j] == u'i' || text[j] == u'I' ||
                                             text[j] == u'x' || text[j] == u'X');
    if (any && count <= 15 && fraction <= 22 && ends) {
      const double value = static_cast<double>(digits) / kPowers[fraction];
      return negative ? -value : value;
    }
  }
  char ascii[96];
  size_t n = 0;
  for (; i < text.size() && text[i] < 0x80 && n < sizeof ascii; ++i) ascii[n++] = static_cast<char>(text[i]);
  const char* first = ascii;
  const char* last = ascii + n;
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

// The first two words of a text split at blanks (runs of blanks count as one); empty where the
// text has fewer.
void FirstTwoWords(std::u16string_view text, std::u16string_view (&words)[2]) {
  size_t i = 0;
  for (std::u16string_view& word : words) {
    while (i < text.size() && text[i] == u' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != u' ') ++i;
    word = text.substr(start, i - start);
  }
}

// A piece of a text as CString::Mid cuts it: empty from past the end, cut at the end.
std::u16string_view MidView(std::u16string_view text, size_t first, size_t count) {
  return first >= text.size() ? std::u16string_view() : text.substr(first, count);
}

// SplitSummationDate on a view: the year from the first four characters, the month from the two
// after the separator, the day from the last two.
void SplitSummationDateView(std::u16string_view text, int& year, int& month, int& day) {
  year = SummationTextToInt(text.substr(0, 4));
  month = SummationTextToInt(MidView(text, 5, 2));
  day = SummationTextToInt(text.size() > 2 ? text.substr(text.size() - 2) : text);
}

// `text` into `out`, keeping its storage for the usual short texts.
void AssignView(CString& out, std::u16string_view text) {
  char16_t buffer[32];
  if (text.size() < std::size(buffer) && text.find(u'\0') == std::u16string_view::npos) {
    std::char_traits<char16_t>::copy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    out = buffer;
  } else {
    out = CString(text);
  }
}

std::u16string_view DateView(const SummationDateText& text) {
  return std::u16string_view(text.data(), std::char_traits<char16_t>::length(text.data()));
}

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common field, read in the one pass that finds its end: an optional sign, then only digits
// with at most one point, at most 15 digits in all, up to the next tab or the end. Such a number
// is its digits as an integer divided by an exact power of ten, the correctly rounded value
// strtod gives; `out` is the value the integration keeps (ParseSummationValue's). `p` is left
// at the tab or the end; false (and `p` anywhere in the field) for any other field, which the
// full reading then takes.
//
// `kTerminated`: the text is followed by a character that is neither a digit nor a point (a
// string's terminating zero), so the digit loops need not test for the end.
template <bool kTerminated>
inline bool ReadPlainDecimal(const char16_t*& p, const char16_t* end, double& out) {
  const auto more = [end](const char16_t* q) { return kTerminated || q < end; };
  bool negative = false;
  if (more(p) && (*p == u'-' || *p == u'+')) negative = *p++ == u'-';
  const char16_t* const first = p;
  uint64_t digits = 0;
  unsigned d = 0;
  while (more(p) && (d = static_cast<unsigned>(*p) - u'0') < 10) {
    digits = digits * 10 + d;
    ++p;
  }
  const ptrdiff_t whole = p - first;
  ptrdiff_t decimals = 0;
  if (more(p) && *p == u'.') {
    const char16_t* const fraction = ++p;
    while (more(p) && (d = static_cast<unsigned>(*p) - u'0') < 10) {
      digits = digits * 10 + d;
      ++p;
    }
    decimals = p - fraction;
  }
  if (p > end || (p < end && *p != u'\t')) return false;
  if (whole + decimals < 1 || whole + decimals > 15) return false;
  // A reading below zero counts 0 (minus zero stays what strtod makes of it); the sign decides
  // that without waiting for the division.
  out = negative ? (digits != 0 ? 0.0 : -0.0) : static_cast<double>(digits) / kExactPowers[decimals];
  return true;
}

}  // namespace

double ParseSummationValue(std::u16string_view field) {
  if (field.empty()) return 0.0;
  double value = 0;
  {
    const char16_t* p = field.data();
    if (ReadPlainDecimal<false>(p, field.data() + field.size(), value) && p == field.data() + field.size())
      return value;
  }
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

void ReadSummationInstFields(const std::u16string& line, int count, double* row) {
  // One pass over the line: field j + 1 is value j; fields the line does not have are 0. The
  // common number is read while its end is found; any other field goes to the full reading. The
  // record's text ends with its string's terminating zero.
  const char16_t* const begin = line.data();
  const char16_t* const last = begin + line.size();
  const char16_t* tab = std::char_traits<char16_t>::find(begin, line.size(), u'\t');
  int j = 0;
  while (j < count && tab) {
    const char16_t* const field = tab + 1;
    const char16_t* p = field;
    double value = 0;
    if (p == last || *p == u'\t') {
      value = 0.0;  // an empty field
    } else if (!ReadPlainDecimal<true>(p, last, value)) {
      p = std::char_traits<char16_t>::find(field, static_cast<size_t>(last - field), u'\t');
      if (!p) p = last;
      value = ParseSummationValue(std::u16string_view(field, static_cast<size_t>(p - field)));
    }
    row[j++] = value;
    tab = p < last ? p : nullptr;
  }
  for (; j < count; ++j) row[j] = 0.0;
}

int64_t CSummationLocalClock::ToTime(int year, int month, int day, int hour, int minute, int second) {
  const char* zone = std::getenv("TZ");
  if (zoneSet_ != (zone != nullptr) || (zone && zone_ != zone)) {
    zoneSet_ = zone != nullptr;
    zone_ = zone ? zone : "";
    months_.clear();
  }
  const bool inTable = year >= kFirstYear && year < kFirstYear + kYears && month >= 1 && month <= 12;
  if (!inTable || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return SummationStandardTime(year, month, day, hour, minute, second);
  if (months_.empty()) months_.resize(static_cast<size_t>(kYears) * 12);
  SMonth& m = months_[static_cast<size_t>(year - kFirstYear) * 12 + static_cast<size_t>(month - 1)];
  if (!m.known) {
    m.known = true;
    const int days = summation::DaysInMonth(year, month);
    m.start = SummationStandardTime(year, month, 1, 0, 0, 0);
    const int64_t next = month == 12 ? SummationStandardTime(year + 1, 1, 1, 0, 0, 0)
                                     : SummationStandardTime(year, month + 1, 1, 0, 0, 0);
    m.days = m.start != -1 && next != -1 && next - m.start == int64_t{days} * kOneDay ? days : 0;
  }
  if (m.days == 0 || day > m.days) return SummationStandardTime(year, month, day, hour, minute, second);
  return m.start + (day - 1) * kOneDay + hour * int64_t{3600} + minute * 60 + second;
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
  const int year = SummationTextToInt(MidView(date.view(), 0, 4));
  const int month = SummationTextToInt(MidView(date.view(), 4, 2));
  const int day = SummationTextToInt(MidView(date.view(), 6, 2));
  const int hour = SummationTextToInt(MidView(clock.view(), 0, 2));
  const int minute = SummationTextToInt(MidView(clock.view(), 2, 2));
  const int second = SummationTextToInt(MidView(clock.view(), 4, 2));
  if (month > 12 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
  // Not a calendar time the conversion could take: refused rather than thrown.
  if (year < 1970 || month < 1 || day < 1 || hour < 0 || minute < 0 || second < 0) return false;
  const int64_t t = clock_.ToTime(year, month, day, hour, minute, second);
  if (t == -1) return false;
  if (time) *time = t;
  if (stem) *stem = nameStem;
  if (code) *code = nameCode;
  return IsTimeInPeriod(t);
}

bool CTSVSummationFileOprt::IsTimeInPeriod(int64_t time) const {
  return !periodOn_ || (periodStart_ - kTwoDays < time && time < periodEnd_ + kOneDay);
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
    SSummationDayEntry entry(0);
    SetSummationDateText(entry.date, date);
    data.AddDay(std::move(entry));
  }
}

void CTSVSummationFileOprt::NormalizeHourStamp(CString& date, CString& time) const {
  int year, month, day;
  SplitSummationDateView(date.view(), year, month, day);
  int hour = SummationTextToInt(MidView(time.view(), 0, 2));
  const int minute = SummationTextToInt(MidView(time.view(), 3, 2));
  const int second = SummationTextToInt(MidView(time.view(), 6, 2));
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
  AssignSummationDate(date, year, month, day);
  AssignSummationClock(time, hour, minute, second);
}

const CTSVFormatData* CTSVSummationFileOprt::OpenData() const { return FormatData(); }

int CTSVSummationFileOprt::ReadChannelHeaderOf(CGSummationData& data) const {
  const CTSVFormatData* file = OpenData();
  if (!file) return 0;
  const CTSVTableHeader& table = file->GetTableHeader();
  const CTSVRecord ch(table.GetChRow()), id(table.GetChIdRow()), tag(table.GetTagRow()), unit(table.GetUnitRow());
  const int n = std::clamp(ch.GetFieldCount() - 1, 0, kSummationMaxChannels);
  const CTSVFields chFields(ch.view()), idFields(id.view()), tagFields(tag.view()), unitFields(unit.view());
  for (int i = 1; i <= n; ++i) {
    data.AddChannelNumberText(chFields.Get(i));
    data.AddTagNumberText(idFields.Get(i));
    data.AddTagCommentText(tagFields.Get(i));
    data.AddUnitText(unitFields.Get(i).Left(7));
  }
  return n;
}

void CTSVSummationFileOprt::ReadHourlyDataOf(CGSummationData& data) {
  const CTSVOperationBlockList* blocks = Blocks();
  if (!blocks) return;
  // The texts of each block's stamp are written into the same two strings: no block costs an
  // allocation for them.
  CString date, time;
  for (const auto& entry : *blocks) {
    const CTSVOperationBlock& block = *entry;
    if (TSVFieldView(block.DataTypeLine().view(), 1) != u"Hourly") continue;
    const std::u16string_view timeRow = block.GetHeader().TimeRowLine().view();
    if (!block.GetHeader().IsClockTime() || TSVEqualsNoCase(TSVFieldView(timeRow, 0), u"Elapsed Time")) continue;
    std::u16string_view words[2];
    FirstTwoWords(TSVFieldView(timeRow, 1), words);
    int year, month, day;
    SplitSummationDateView(words[0], year, month, day);
    if (year < 1990 || month < 1 || month > 12 || day < 1 || day > 31) continue;
    AssignSummationDate(date, year, month, day);
    if (periodOn_ && !IsDateInRange(date)) continue;
    AssignView(time, words[1]);
    const int hour = SummationTextToInt(MidView(words[1], 0, 2));
    const int minute = SummationTextToInt(MidView(words[1], 3, 2));
    const int second = SummationTextToInt(MidView(words[1], 6, 2));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
      continue;
    NormalizeHourStamp(date, time);

    SSummationDayEntry* last = data.GetLastDay();
    if (!last) {
      SSummationDayEntry fresh(data.GetDayColumns());
      StoreHourlyBlock(data, block, &fresh, date, time, true);
      continue;
    }
    const std::u16string_view lastDate = DateView(last->date);
    if (lastDate < date.view()) {
      int firstYear = 0, firstMonth = 0, firstDay = 0;
      data.GetFirstDate(firstYear, firstMonth, firstDay);
      SplitSummationDateView(date.view(), year, month, day);
      if (SummationDayNumber(year, month, day) - SummationDayNumber(firstYear, firstMonth, firstDay) >=
          kSummationMaxSpanDays) {
        spanRefused_ = true;
        return;
      }
      FillMissingDays(data, date, CString(lastDate));
      SSummationDayEntry fresh(data.GetDayColumns());
      StoreHourlyBlock(data, block, &fresh, date, time, true);
    } else if (lastDate == date.view()) {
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
  int n = std::min(chFields_ - 1, day->columns);
  const CTSVRecord* inst = nullptr;
  for (const auto& record : block.GetKindDataList().Nodes()) {
    if (record->IsKey(u"Inst")) {
      inst = record.get();
      break;
    }
  }
  if (!inst) return;
  const int hour = SummationTextToInt(MidView(time.view(), 0, 2));
  if (hour < 0 || hour > 23) return;
  if (day->values.empty() && data.GetDayColumns() > 0) {
    // A day of a gap (made without values) that a later block writes to after all: it gets its
    // rows now.
    const SummationDateText date = day->date;
    *day = SSummationDayEntry(data.GetDayColumns());
    day->date = date;
    n = std::min(chFields_ - 1, day->columns);
  }
  if (n > 0) ReadSummationInstFields(inst->str(), n, &day->At(hour + 1, 0));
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
  chFields_ = CTSVRecord(data_->GetTableHeader().GetChRow()).GetFieldCount();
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
  chFields_ = CTSVRecord(data_->GetTableHeader().GetChRow()).GetFieldCount();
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
    record.groupNumber = static_cast<int16_t>(std::clamp(SummationTextToInt(group.GetIndex().view()), -32768, 32767));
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
