#include "search/engine/SearchConditions.h"

#include <string_view>
#include <utility>

#include "foundation/ZoneTime.h"
#include "platform/CString.h"
#include "platform/CaseMapping.h"
#include "platform/TimeZone.h"

namespace ost {

namespace {

// A pattern of a condition record: the text up to its terminating zero within the buffer.
template <size_t N>
std::u16string_view Pattern(const char16_t (&buffer)[N]) {
  return std::u16string_view(buffer, WideLength(buffer, N));
}

bool Contains(const CString& text, std::u16string_view pattern) { return ContainsIgnoringCase(text.view(), pattern); }

// A bound of the period: the local fields in the zone as whole UTC seconds, the hour at which
// daylight time begins taken one hour later (that local hour does not exist), and the fraction
// of the record's time. False for fields that are no date and time.
bool Bound(const TIME_ZONE_INFORMATION& zone, const uint16_t (&fields)[8], const SFATime& fraction, SFATime& bound) {
  DateFields date{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  if (IsDaylightStartHour(zone, date)) ++date.hour;
  const int64_t seconds = LocalTimeToUtcSeconds(zone, date);
  if (seconds == kNoSeconds) return false;
  bound = SFATime{seconds, fraction.numerator, fraction.denominator};
  return true;
}

}  // namespace

int CGCompondCond::Matches(const IFileInfo* file) const {
  const CGCore* child = GetFirstChild();
  for (int i = 0; i < GetChildCount(); ++i, child = child->GetNext()) {
    const auto* cond = CGCast<CGCondCore>(child);
    if (cond && !cond->Matches(file)) return 0;
  }
  return 1;
}

int CGTimeCond::Matches(const IFileInfo* file) const {
  if (!file) return 0;
  SFATime start = file->GetStartTime();
  SFATime stop = file->GetStopTime();
  SFATime from = cond_.from;
  SFATime to = cond_.to;
  if (from.denominator == 0 || to.denominator == 0 || from > to) return 0;

  TIME_ZONE_INFORMATION zone{};
  if (cond_.zoneMode == 1) {
    _SFATimeZone record{};
    file->GetTimeZoneRecord(0, &record);
    zone = TimeZoneFromRecord(record);
  } else {
    GetTimeZoneInformation(&zone);
  }
  SFATime lower{}, upper{};
  if (!Bound(zone, cond_.fromFields, cond_.from, lower) || !Bound(zone, cond_.toFields, cond_.to, upper)) return 0;
  // Bounds given the wrong way round are used the right way round; the fractions stay.
  if (lower.seconds > upper.seconds) std::swap(lower.seconds, upper.seconds);
  if (cond_.excludeBounds) {
    // One unit of the fraction inside each bound: from+0.001 s to to-0.001 s.
    lower.numerator = 1;
    upper.seconds -= 1;
  } else {
    // The whole minute of the upper bound: from:00.000 to to:59.999.
    lower.numerator = 0;
    upper.seconds += 59;
  }
  upper.numerator = 999;

  // The two spans overlap, ends included, when their midpoints lie no further apart than half
  // their lengths together: |(S + E) - (F + T)| <= |E - S| + |T - F|.
  SFATime fileSum = start + stop;
  SFATime periodSum = lower + upper;
  SFATime distance = fileSum - periodSum;
  SFATime fileLength = stop - start;
  SFATime periodLength = upper - lower;
  SFATime apart = Abs(distance);
  SFATime fileSpan = Abs(fileLength);
  SFATime periodSpan = Abs(periodLength);
  SFATime reach = fileSpan + periodSpan;
  return apart <= reach ? 1 : 0;
}

int CGChannelCond::Matches(const IFileInfo* file) const {
  if (!file) return 0;
  const std::u16string_view pattern = Pattern(cond_.pattern);
  const int count = file->GetChannelCount();
  for (int i = 0; i < count; ++i) {
    SFoundChannel channel{};
    file->GetChannel(i, &channel);
    const char16_t* text = nullptr;
    switch (cond_.textChoice) {
      case 0: text = channel.name; break;
      case 1: text = channel.tag; break;
      case 2: text = channel.comment; break;
      default: continue;
    }
    if (pattern.empty() || Contains(CString(text, static_cast<int>(WideLength(text, 80))), pattern)) return 1;
  }
  return 0;
}

int CGBatchCond::Matches(const IFileInfo* file) const {
  if (!file) return 0;
  int used = 0;
  file->GetBatchInfo(&used, nullptr, nullptr, nullptr, nullptr);
  if (!used) return 0;
  switch (cond_.kind) {
    case kCondBatchName: return NameAndLotMatch(*file) ? 1 : 0;
    case kCondBatchComment: return CommentMatches(*file) ? 1 : 0;
    case kCondBatchBoth: return NameAndLotMatch(*file) && CommentMatches(*file) ? 1 : 0;
    default: return 0;
  }
}

bool CGBatchCond::NameAndLotMatch(const IFileInfo& file) const {
  if (cond_.lotNumber == kInvalidLot) return false;
  CString name;
  int lot = 0, digits = 0;
  file.GetBatchInfo(nullptr, nullptr, &name, &lot, &digits);
  const std::u16string_view pattern = Pattern(cond_.namePattern);
  const bool nameMatches = pattern.empty() || Contains(name, pattern);
  if (cond_.lotNumber == kAnyLot) return nameMatches;
  if (cond_.lotNumber < 0) return false;
  // A lot number matches only files that use lot numbers.
  return lot == cond_.lotNumber && lot >= 0 && digits > 0 && nameMatches;
}

bool CGBatchCond::CommentMatches(const IFileInfo& file) const {
  const std::u16string_view pattern = Pattern(cond_.commentPattern);
  if (pattern.empty()) return true;
  CString comments[3];
  file.GetBatchComments(&comments[0], &comments[1], &comments[2]);
  for (const CString& comment : comments) {
    if (Contains(comment, pattern)) return true;
  }
  return false;
}

int CGSigninCond::Matches(const IFileInfo* file) const {
  if (!file || file->GetSignatureCount() != 3) return 0;
  bool unsignedLevel[3];
  for (int i = 0; i < 3; ++i) {
    SFoundSignature entry{};
    entry.result = -1;
    file->GetSignature(i, &entry);
    unsignedLevel[i] = entry.result == -1;
  }
  switch (cond_.mode) {
    case kSigninLevel1Unsigned:
    case kSigninLevel2Unsigned:
    case kSigninLevel3Unsigned: return unsignedLevel[cond_.mode] ? 1 : 0;
    case kSigninAnyUnsigned: return unsignedLevel[0] || unsignedLevel[1] || unsignedLevel[2] ? 1 : 0;
    case kSigninAnySigned: return !unsignedLevel[0] || !unsignedLevel[1] || !unsignedLevel[2] ? 1 : 0;
    case kSigninAllSigned: return !unsignedLevel[0] && !unsignedLevel[1] && !unsignedLevel[2] ? 1 : 0;
    default: return 0;
  }
}

int CGBatchTextCond::Matches(const IFileInfo* file) const {
  if (!file) return 0;
  int used = 0;
  file->GetBatchInfo(&used, nullptr, nullptr, nullptr, nullptr);
  if (!used) return 0;
  const std::u16string_view titlePattern = Pattern(cond_.titlePattern);
  const std::u16string_view textPattern = Pattern(cond_.textPattern);
  bool titleFound = titlePattern.empty();
  bool textFound = textPattern.empty();
  const int count = file->GetTextFieldCount();
  for (int i = 0; i < count && !(titleFound && textFound); ++i) {
    CString title, text;
    file->GetTextField(i, &title, &text);
    titleFound = titleFound || Contains(title, titlePattern);
    textFound = textFound || Contains(text, textPattern);
  }
  return titleFound && textFound ? 1 : 0;
}

int CGMessageCond::Matches(const IFileInfo* file) const {
  if (!file) return 0;
  const std::u16string_view pattern = Pattern(cond_.pattern);
  if (pattern.empty()) return 1;
  const int count = file->GetMessageCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    file->GetMessage(i, &text);
    if (Contains(text, pattern)) return 1;
  }
  return 0;
}

}  // namespace ost
