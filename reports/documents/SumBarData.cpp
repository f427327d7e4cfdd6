#include "reports/documents/SumBarData.h"

#include <ctime>

#include "platform/WideFormat.h"
#include "platform/WideNumber.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

constexpr COLORREF kChannelColors[24] = {
    0x0000FF, 0x008000, 0xFF0000, 0xE22B8A, 0x2A2AA5, 0x00A5FF, 0x32CD9A, 0xE6D8AD,
    0xEE82EE, 0x808080, 0x00FF00, 0xFFFF00, 0x8B0000, 0x00FFFF, 0xC0C0C0, 0x800080,
    0x000000, 0x9314FF, 0x8F8FBC, 0x98FB98, 0x505050, 0x008080, 0x8B8B00, 0x7FFF00,
};

enum LabelForm { kHourMinute, kDayOfMonth, kNoLabel, kFromText };

}  // namespace

COLORREF SumChannelColor(int channel) {
  const int i = channel - 1;
  return kChannelColors[((i % 24) + 24) % 24];
}

// ---- Channel

void CGSumChannel::SetSampleCount(int n) {
  sampleCount_ = n < 0 ? 0 : n;
  values_.assign(sampleCount_, 0.0);
  statuses_.assign(sampleCount_, 0);
}

void CGSumChannel::GetSample(int64_t index, double* value, int* status) const {
  if (index < 0 || index >= sampleCount_) return;
  if (value) *value = values_[index];
  if (status) *status = statuses_[index];
}

void CGSumChannel::GetLabel(int mode, CString* text) const {
  if (!text) return;
  switch (mode) {
    case CG_LABEL_NAME: *text = name_; break;
    case CG_LABEL_TAG_NO: *text = tagNo_; break;
    case CG_LABEL_COMMENT: *text = tag_; break;
    default: text->Empty();
  }
}

void CGSumChannel::GetUnit(CString* text) const {
  if (text) *text = unit_;
}

void CGSumChannel::SetValue(int index, double value) {
  if (index >= 0 && index < sampleCount_) values_[index] = value;
}

void CGSumChannel::SetStatus(int index, std::u16string_view text) {
  if (index < 0 || index >= sampleCount_) return;
  static constexpr struct {
    char16_t first, second;
    int flag;
  } kMarks[] = {{u'B', u'o', kBarStatusBo},
                {u'E', u'r', kBarStatusEr},
                {u'O', u'v', kBarStatusOv},
                {u'P', u'w', kBarStatusPw},
                {u'C', u'g', kBarStatusCg}};
  for (const auto& m : kMarks) {
    const size_t at = text.find(m.first);
    if (at != std::u16string_view::npos && at + 1 < text.size() && text[at + 1] == m.second)
      statuses_[index] |= m.flag;
  }
}

void CGSumChannel::GetStatusMarks(int index, CString* text) const {
  if (!text) return;
  text->Empty();
  if (index < 0 || index >= sampleCount_) return;
  if (statuses_[index] & kBarStatusPw) *text += u"Pw";
  if (statuses_[index] & kBarStatusCg) *text += u"Cg";
}

int CGSumChannel::GetStatusWord(int index) const {
  return index >= 0 && index < sampleCount_ ? statuses_[index] : 0;
}

double CGSumChannel::GetValue(int index) const {
  return index >= 0 && index < sampleCount_ ? values_[index] : 0.0;
}

// ---- Bar data

void CGSumBarData::CreateChannels(int count, const CTSVRecord& chRow, const CTSVRecord& tagNoRow,
                                  const CTSVRecord& tagRow, const CTSVRecord& unitRow, const CTSVRecord& sumUnitRow) {
  channelCount_ = count < 0 ? 0 : count;
  const bool sumUnits = !sumUnitRow.IsEmpty();
  for (int i = 1; i <= channelCount_; ++i) {
    auto* channel = new CGSumChannel(this, 0);
    channel->SetName(chRow.GetField(i));
    channel->SetComment(tagRow.GetField(i));
    channel->SetTagNo(tagNoRow.GetField(i));
    channel->SetUnit(sumUnits ? sumUnitRow.GetField(i) : unitRow.GetField(i));
    channel->SetColor(SumChannelColor(i));
  }
}

void CGSumBarData::SetBarCount(int n) {
  barCount_ = n < 0 ? 0 : n;
  if (barTimes_.empty() && barCount_ > 0) {
    barTimes_.assign(barCount_, 0);
    barTimeTexts_.assign(barCount_, CString());
    clockTimes_.assign(barCount_, 0);
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) channel->SetSampleCount(barCount_);
}

double CGSumBarData::ReadSumValue(std::u16string_view field) {
  if (field.empty() || TSVEqualsNoCase(field, u"9.999999E+99") || TSVEqualsNoCase(field, u"-9.999999E+99")) return 0.0;
  std::u16string text(field);
  for (char16_t& c : text)
    if (c == u',') c = u'.';
  return ReadLeadingDecimal(text);
}

int64_t CGSumBarData::ReadLocalTime(std::u16string_view text) {
  int64_t numbers[6];
  int n = 0;
  size_t pos = 0;
  while (n < 6 && pos < text.size()) {
    const size_t end = text.find_first_of(u"/ _:", pos);
    const std::u16string_view token = text.substr(pos, end == std::u16string_view::npos ? std::u16string_view::npos : end - pos);
    if (!token.empty()) numbers[n++] = ReadLeadingInteger(token, -100000, 100000);
    if (end == std::u16string_view::npos) break;
    pos = end + 1;
  }
  if (n < 6) return 0;
  std::tm tm{};
  tm.tm_year = static_cast<int>(numbers[0]) - 1900;
  tm.tm_mon = static_cast<int>(numbers[1]) - 1;
  tm.tm_mday = static_cast<int>(numbers[2]);
  tm.tm_hour = static_cast<int>(numbers[3]);
  tm.tm_min = static_cast<int>(numbers[4]);
  tm.tm_sec = static_cast<int>(numbers[5]);
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  return t == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

void CGSumBarData::SetBarTime(int bar, const CString& text, int clockTime) {
  if (!InBar(bar)) return;
  clockTimes_[bar] = clockTime;
  barTimeTexts_[bar] = text;
  if (clockTime && dateFormat_.CompareNoCase(u"YYYY/MM/DD hh:mm:ss_nnn") == 0) barTimes_[bar] = ReadLocalTime(text.view());
}

namespace {

// The fields of a line after its key, one by one (empty once the line has no more).
class FieldWalker {
 public:
  explicit FieldWalker(std::u16string_view line) : line_(line) {
    const size_t tab = line_.find(u'\t');
    pos_ = tab == std::u16string_view::npos ? std::u16string_view::npos : tab + 1;
  }
  std::u16string_view Next() {
    if (pos_ == std::u16string_view::npos) return {};
    const size_t tab = line_.find(u'\t', pos_);
    const std::u16string_view field =
        line_.substr(pos_, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - pos_);
    pos_ = tab == std::u16string_view::npos ? std::u16string_view::npos : tab + 1;
    return field;
  }

 private:
  std::u16string_view line_;
  size_t pos_;
};

}  // namespace

void CGSumBarData::SetBarStatuses(int bar, const CTSVRecord& statusLine) {
  if (!InBar(bar)) return;
  FieldWalker fields(statusLine.view());
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) channel->SetStatus(bar, fields.Next());
}

void CGSumBarData::SetBarValues(int bar, const CTSVRecord& sumLine) {
  if (!InBar(bar)) return;
  FieldWalker fields(sumLine.view());
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) channel->SetValue(bar, ReadSumValue(fields.Next()));
}

void CGSumBarData::UpdateMaximum() {
  maximum_ = 0.0;
  CString firstUnit;
  bool haveFirst = false;
  for (CGCore* c = GetFirstChild(); c && !haveFirst; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) {
      channel->GetUnit(&firstUnit);
      haveFirst = true;
    }
  for (int bar = 0; bar < barCount_; ++bar) {
    double sum = 0.0;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* channel = CGCast<CGSumChannel>(c);
      if (!channel) continue;
      CString unit;
      channel->GetUnit(&unit);
      const double v = channel->GetValue(bar);
      if (v < 0 || unit.CompareNoCase(firstUnit) != 0) continue;
      sum += v;
    }
    if (sum > maximum_) maximum_ = sum;
  }
}

int CGSumBarData::NextKind() const {
  CGCore* next = GetNextSibling();
  while (next && !CGIsKindOf(next, &kClassDesc)) next = next->GetNextSibling();
  if (!next && GetParent()) {
    next = GetParent()->GetFirstChild();
    while (next && !CGIsKindOf(next, &kClassDesc)) next = next->GetNextSibling();
  }
  return next ? next->GetId() : GetKind();
}

int CGSumBarData::LabelForm(int bar) const {
  switch (GetKind()) {
    case kReportKindHourly: return kHourMinute;
    case kReportKindDaily: {
      const int next = NextKind();
      if (next == kReportKindDaily || next == kReportKindWeekly || next == kReportKindMonthly) return kDayOfMonth;
      if (next == kReportKindHourly) return kHourMinute;
      return kNoLabel;
    }
    case kReportKindWeekly:
    case kReportKindMonthly:
    case kReportKindDailyCustom: return kDayOfMonth;
    case kReportKindFree: return clockTimes_[bar] ? kDayOfMonth : kFromText;
    case kReportKindBatch: return kFromText;
    default: return kNoLabel;
  }
}

void CGSumBarData::GetTimeLabel(int bar, CString* text) const {
  if (!text) return;
  text->Empty();
  if (!InBar(bar)) return;
  const int form = LabelForm(bar);
  if (form == kFromText) {
    const CString& t = barTimeTexts_[bar];
    const CString tail = t.Right(t.Find(u'_') >= 0 ? 12 : 8);
    *text = tail.Left(5);
    return;
  }
  if (form == kNoLabel) return;
  const time_t seconds = static_cast<time_t>(barTimes_[bar]);
  std::tm tm{};
  if (!localtime_r(&seconds, &tm)) return;
  *text = form == kHourMinute ? CString(FormatWide(u"%02d:%02d", tm.tm_hour, tm.tm_min))
                              : CString(FormatWide(u"%02d", tm.tm_mday));
}

void CGSumBarData::GetDateLabel(int bar, CString* text) const {
  if (!text) return;
  text->Empty();
  if (!InBar(bar)) return;
  const int form = LabelForm(bar);
  if (form == kFromText) {
    *text = barTimeTexts_[bar].Left(4);
    return;
  }
  if (form == kNoLabel) return;
  try {
    CGFormatDate(form == kHourMinute ? 0 : 1, static_cast<time_t>(barTimes_[bar]), text);
  } catch (const CGException&) {
    text->Empty();
  }
}

}  // namespace ost
