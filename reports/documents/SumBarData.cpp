/*
 * Stores the sums, status marks and times behind the column bars of one report kind and turns them
 * into labels and a maximum. A channel keeps cells only for bars that have something to say,
 * sorted by bar; a bar without a cell reads as value 0 and status 0. Loading has a fixed order:
 * create the channels, set the bar count, which is passed on to the channels that exist by then,
 * fill times, statuses and values, then update the maximum. Line fields are matched to channels by
 * their order among the children.
 */
#include "reports/documents/SumBarData.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/WideFormat.h"
#include "platform/WideNumber.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The length must stay equal to the 24 used as modulus in SumChannelColor.
constexpr COLORREF kChannelColors[24] = {
    0x0000FF, 0x008000, 0xFF0000, 0xE22B8A, 0x2A2AA5, 0x00A5FF, 0x32CD9A, 0xE6D8AD,
    0xEE82EE, 0x808080, 0x00FF00, 0xFFFF00, 0x8B0000, 0x00FFFF, 0xC0C0C0, 0x800080,
    0x000000, 0x9314FF, 0x8F8FBC, 0x98FB98, 0x505050, 0x008080, 0x8B8B00, 0x7FFF00,
};

// How a bar's label is made: the first two from its stored seconds, kFromText from its time text,
// kNoLabel leaves it empty.
enum LabelForm { kHourMinute, kDayOfMonth, kNoLabel, kFromText };

}  // namespace

COLORREF SumChannelColor(int channel) {
  // Channels count from 1 and the colors repeat: channel 25 gets the first again. Adding 24 keeps
  // the index in range for a channel below 1, where % gives a negative result: channel 0 gives -1,
  // then 23.
  const int i = channel - 1;
  return kChannelColors[((i % 24) + 24) % 24];
}

// ---- Channel

void CGSumChannel::SetSampleCount(int n) {
  sampleCount_ = n < 0 ? 0 : n;
  // Old cells must go: they could lie past the new count, and SetStatus would add its flags to
  // theirs.
  cells_.clear();
}

// Null for a bar without a cell. The pointer goes into the vector, so it holds only until a cell
// is added or the cells are cleared.
const CGSumChannel::SCell* CGSumChannel::Find(int index) const {
  // The cells are filled in bar order: the last is the usual answer while loading.
  if (!cells_.empty() && cells_.back().bar == index) return &cells_.back();
  const auto it = std::lower_bound(cells_.begin(), cells_.end(), index,
                                   [](const SCell& cell, int bar) { return cell.bar < bar; });
  return it != cells_.end() && it->bar == index ? &*it : nullptr;
}

// Returns the bar's cell, making an empty one if needed. Rising bars are appended cheaply; an
// earlier one is inserted in its place, as bar 3 between 2 and 5, because Find needs the order.
// The caller has checked the range, and the reference ends with the next insertion.
CGSumChannel::SCell& CGSumChannel::Take(int index) {
  if (cells_.empty() || cells_.back().bar < index) return cells_.emplace_back(SCell{index, 0, 0.0});
  const auto it = std::lower_bound(cells_.begin(), cells_.end(), index,
                                   [](const SCell& cell, int bar) { return cell.bar < bar; });
  if (it != cells_.end() && it->bar == index) return *it;
  return *cells_.insert(it, SCell{index, 0, 0.0});
}

void CGSumChannel::GetSample(int64_t index, double* value, int* status) const {
  // Outside the range the outputs stay untouched, unlike a bar without a cell, which writes zeros.
  // The check on the 64-bit index comes before the narrowing below.
  if (index < 0 || index >= sampleCount_) return;
  const SCell* cell = Find(static_cast<int>(index));
  if (value) *value = cell ? cell->value : 0.0;
  if (status) *status = cell ? cell->status : 0;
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
  if (index < 0 || index >= sampleCount_) return;
  // A bar without a cell reads +0.0 already: none is made for it.
  if (value == 0.0 && !std::signbit(value) && !Find(index)) return;
  // A zero does reach this line when the bar has a cell, from a status or an earlier value, since
  // the old value must be overwritten.
  Take(index).value = value;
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
  int flags = 0;
  for (const auto& m : kMarks) {
    const size_t at = text.find(m.first);
    if (at != std::u16string_view::npos && at + 1 < text.size() && text[at + 1] == m.second) flags |= m.flag;
  }
  // Flags add up over calls: "ErPw" sets two, and a later text without marks clears none. No cell
  // is made when nothing was found.
  if (flags) Take(index).status |= flags;
}

void CGSumChannel::GetStatusMarks(int index, CString* text) const {
  if (!text) return;
  text->Empty();
  // Only two of the five flags have a text here, and both together give "PwCg"; the others are
  // seen through GetStatusWord.
  const int status = GetStatusWord(index);
  if (status & kBarStatusPw) *text += u"Pw";
  if (status & kBarStatusCg) *text += u"Cg";
}

int CGSumChannel::GetStatusWord(int index) const {
  if (index < 0 || index >= sampleCount_) return 0;
  const SCell* cell = Find(index);
  return cell ? cell->status : 0;
}

double CGSumChannel::GetValue(int index) const {
  if (index < 0 || index >= sampleCount_) return 0.0;
  const SCell* cell = Find(index);
  return cell ? cell->value : 0.0;
}

// ---- Bar data

void CGSumBarData::CreateChannels(int count, const CTSVRecord& chRow, const CTSVRecord& tagNoRow,
                                  const CTSVRecord& tagRow, const CTSVRecord& unitRow, const CTSVRecord& sumUnitRow) {
  channelCount_ = count < 0 ? 0 : count;
  // The sum units replace the unit row as a whole: a channel with an empty field there gets an
  // empty unit, not the one of the ordinary row.
  const bool sumUnits = !sumUnitRow.IsEmpty();
  // Each row split once: the rows of a file of many channels are walked once, not per channel.
  const CTSVFields names(chRow.view()), tags(tagRow.view()), tagNos(tagNoRow.view()),
      units(sumUnits ? sumUnitRow.view() : unitRow.view());
  for (int i = 1; i <= channelCount_; ++i) {
    // Every channel has id 0, so it cannot be told apart by id; its place among the children is
    // what ties it to field i of the lines.
    auto* channel = new CGSumChannel(this, 0);
    channel->SetName(names.Get(i));
    channel->SetComment(tags.Get(i));
    channel->SetTagNo(tagNos.Get(i));
    channel->SetUnit(units.Get(i));
    channel->SetColor(SumChannelColor(i));
  }
}

void CGSumBarData::SetBarCount(int n) {
  barCount_ = n < 0 ? 0 : n;
  if (barTimes_.empty() && barCount_ > 0) {
    barTimes_.assign(barCount_, 0);
    barTimeTexts_.assign(barCount_, CString());
    clockTimes_.assign(barCount_, 0);
    barValueFields_.assign(barCount_, 0);
  }
  // Passes the count on and drops the channels' cells. A channel created later misses this, and
  // SetValue and SetStatus ignore bars outside the channel's count.
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) channel->SetSampleCount(barCount_);
  // The cells are gone, so no bar has values left for SetBarValues to reset.
  std::fill(barValueFields_.begin(), barValueFields_.end(), 0);
}

// An estimate from counts alone, so it can be made before anything is allocated. It leaves out the
// characters of the time texts and spare vector capacity.
uint64_t CGSumBarData::MemoryFor(uint64_t channels, uint64_t bars, uint64_t cells) {
  return channels * sizeof(CGSumChannel) + bars * (sizeof(int64_t) + sizeof(CString) + 2 * sizeof(int)) +
         cells * sizeof(CGSumChannel::SCell);
}

double CGSumBarData::ReadSumValue(std::u16string_view field) {
  // An empty field and the two extreme texts count as 0, so they neither raise a bar nor the
  // maximum.
  if (field.empty() || TSVEqualsNoCase(field, u"9.999999E+99") || TSVEqualsNoCase(field, u"-9.999999E+99")) return 0.0;
  std::u16string text(field);
  for (char16_t& c : text)
    if (c == u',') c = u'.';
  return ReadLeadingDecimal(text);
}

// Seconds since the epoch for a local time, 0 when fewer than six numbers are found. "2024/03/05
// 14:30:00_123" gives 2024, 3, 5, 14, 30 and 0; the loop stops at six, so the part after "_" is
// not read. Empty pieces between separators are skipped.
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
  // Lets the library decide whether daylight saving applies; a fixed 0 would shift summer times
  // where it does.
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  return t == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

void CGSumBarData::SetBarTime(int bar, const CString& text, int clockTime) {
  if (!InBar(bar)) return;
  clockTimes_[bar] = clockTime;
  barTimeTexts_[bar] = text;
  // Needs the date format to be set before. For another format or a bar without clock time the
  // seconds stay as they were, and the text kept above still serves the labels made from text.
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
  // True also for a last empty field: a key followed by one tab has one field, a key alone has
  // none.
  bool More() const { return pos_ != std::u16string_view::npos; }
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

// The channels past a line's last field get no mark (statuses) or 0 (values): only as many
// channels are visited as the line has fields, so a short line costs little whatever the count.
void CGSumBarData::SetBarStatuses(int bar, const CTSVRecord& statusLine) {
  if (!InBar(bar)) return;
  FieldWalker fields(statusLine.view());
  // A field is taken only for a child that is a channel, so other children do not shift the
  // assignment.
  for (CGCore* c = GetFirstChild(); c && fields.More(); c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) channel->SetStatus(bar, fields.Next());
}

void CGSumBarData::SetBarValues(int bar, const CTSVRecord& sumLine) {
  if (!InBar(bar)) return;
  FieldWalker fields(sumLine.view());
  // A second line of the same bar also resets the channels the one before it set.
  const int before = bar < static_cast<int>(barValueFields_.size()) ? barValueFields_[bar] : channelCount_;
  int visited = 0;
  for (CGCore* c = GetFirstChild(); c && (fields.More() || visited < before); c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) {
      // Past the line's end Next gives an empty field, which reads as 0. If a first line set five
      // channels and a second has three fields, the last two are set back to 0.
      channel->SetValue(bar, ReadSumValue(fields.Next()));
      ++visited;
    }
  // Remembers how far this line reached, which bounds the reset done by the next line of the same
  // bar.
  if (bar < static_cast<int>(barValueFields_.size())) barValueFields_[bar] = visited;
}

// The highest stack of any bar, at least 0. SetBarValues does not keep it current, so it has to be
// called after the values are in.
void CGSumBarData::UpdateMaximum() {
  maximum_ = 0.0;
  CString firstUnit;
  bool haveFirst = false;
  for (CGCore* c = GetFirstChild(); c && !haveFirst; c = c->GetNextSibling())
    if (auto* channel = CGCast<CGSumChannel>(c)) {
      channel->GetUnit(&firstUnit);
      haveFirst = true;
    }
  // Each bar's stack summed channel by channel, in channel order, from the cells alone: a bar
  // without a cell adds 0 and needs no visit.
  std::vector<double> sums(static_cast<size_t>(barCount_), 0.0);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* channel = CGCast<CGSumChannel>(c);
    if (!channel) continue;
    CString unit;
    channel->GetUnit(&unit);
    // Only channels with the first channel's unit, ignoring case, are added up: with units kWh,
    // kWh and C and values 3, 4 and 100 the stack is 7.
    if (unit.CompareNoCase(firstUnit) != 0) continue;
    for (const CGSumChannel::SCell& cell : channel->Cells()) {
      // Negative values are left out rather than subtracted: 3, -1 and 4 make 7. The bar checks
      // keep the index inside sums.
      if (cell.bar < 0 || cell.bar >= barCount_ || cell.bar >= channel->GetSampleCount() || cell.value < 0) continue;
      sums[static_cast<size_t>(cell.bar)] += cell.value;
    }
  }
  for (double sum : sums)
    if (sum > maximum_) maximum_ = sum;
}

// The kind of the next bar data among the siblings, going round from the last to the first. A lone
// one finds itself and so gets its own kind.
int CGSumBarData::NextKind() const {
  CGCore* next = GetNextSibling();
  while (next && !CGIsKindOf(next, &kClassDesc)) next = next->GetNextSibling();
  if (!next && GetParent()) {
    next = GetParent()->GetFirstChild();
    while (next && !CGIsKindOf(next, &kClassDesc)) next = next->GetNextSibling();
  }
  return next ? next->GetId() : GetKind();
}

// Reads clockTimes_ without a check, so callers test the bar with InBar first.
int CGSumBarData::LabelForm(int bar) const {
  switch (GetKind()) {
    case kReportKindHourly: return kHourMinute;
    case kReportKindDaily: {
      // Daily bars depend on what follows them: alone, they find themselves and show the day; in a
      // file of Hourly then Daily the search wraps round to Hourly and they show hour and minute.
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
    // The time is the text's last 8 characters, or 12 with a "_nnn" tail; its first five are hour
    // and minute: "2024/03/05 14:30:00_123" gives "14:30:00_123", then "14:30".
    const CString tail = t.Right(t.Find(u'_') >= 0 ? 12 : 8);
    *text = tail.Left(5);
    return;
  }
  if (form == kNoLabel) return;
  const time_t seconds = static_cast<time_t>(barTimes_[bar]);
  std::tm tm{};
  // Fails when the year does not fit the structure; the label then stays empty.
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
  // A date that cannot be formatted must not stop the drawing of the other labels, so the
  // exception ends here and any partly written text is cleared.
  try {
    CGFormatDate(form == kHourMinute ? 0 : 1, static_cast<time_t>(barTimes_[bar]), text);
  } catch (const CGException&) {
    text->Empty();
  }
}

}  // namespace ost
