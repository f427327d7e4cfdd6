/*
 * Holds the contents of one TLOG document in memory and answers the questions of its views: which
 * records a timer has, which channels are hidden, and how values, dates and times read as text.
 * SetHeaderValues and AdoptRecords fill it. AdoptRecords takes over the records, then groups them
 * by timer, hides skipped channels and selects the timers that have data. The timers keep pointers
 * into the record vector and each record points to the document's channel settings, so these must
 * stay in place together. Display modes persist through the profile, and scroll positions are kept
 * per timer.
 */
#include "tlog/TLogDoc.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"
#include "ui/framework/FrameworkText.h"
#include "ui/sheet/Sheet.h"

namespace ost {

namespace {

// These strings are the keys of stored settings. After a rename, values saved under the old key
// are no longer found.
constexpr const char16_t* kSection = u"Parameter KtTLogDoc";
constexpr const char16_t* kNameModeEntry = u"Channel Name Mode";
constexpr const char16_t* kDateModeEntry = u"Date Mode";
constexpr const char16_t* kTimeModeEntry = u"Time Mode";
constexpr const char16_t* kDigitsEntry = u"Show Data No";
constexpr const char16_t* kIconModeEntry = u"Display Icon Mode";

// Indexed by the status code, so the order matters and the ids are not consecutive: status 4 reads
// text 2010, status 5 text 2005.
constexpr unsigned kStatusTextIds[] = {2001, 2002, 2003, 2004, 2010, 2005, 2012, 2007, 2006, 2013, 2014};
constexpr unsigned kChannelLabelFormat = 1114;
constexpr unsigned kTimeWithMsFormat = 1102;
constexpr unsigned kTimeWithSecondsFormat = 1103;
constexpr unsigned kTimeFormat = 1104;
// One mask per timer. The low bits belong to a single timer, the high four bits to all of them: a
// hidden value of 0x02 hides the channel in timer 1 only, 0x10 hides it in every timer.
constexpr uint8_t kHideMasks[kTLogTimerCount] = {0xF1, 0xF2, 0xF4};

std::tm LocalTm(time_t t) {
  std::tm tm{};
  // A time that cannot be converted gives a zeroed structure, so its clock text reads as midnight
  // instead of uninitialised numbers.
  if (!localtime_r(&t, &tm)) tm = std::tm{};
  return tm;
}

// The pattern's %H, %M, %S and %% expanded from the time; other characters stay as they are (a
// pattern from the language file is never handed to a formatter).
CString ExpandTime(const CString& pattern, const std::tm& tm) {
  CString out;
  const int n = pattern.GetLength();
  for (int i = 0; i < n; ++i) {
    const char16_t c = pattern[i];
    // A lone % at the end of the pattern is copied as it is, which also keeps the read of the next
    // character within the string.
    if (c != u'%' || i + 1 >= n) {
      out += c;
      continue;
    }
    const char16_t k = pattern[++i];
    if (k == u'H')
      out.AppendFormat(u"%02d", tm.tm_hour);
    else if (k == u'M')
      out.AppendFormat(u"%02d", tm.tm_min);
    else if (k == u'S')
      out.AppendFormat(u"%02d", tm.tm_sec);
    else if (k == u'%')
      out += u'%';
    else {
      // Unknown sequences pass through whole. GetTimeText depends on this: %03d must survive here
      // so that the milliseconds can be put in its place.
      out += c;
      out += k;
    }
  }
  return out;
}

// The room counts a terminating unit, as a character buffer would: a room of 9 holds the 8 units
// of 12:34:56, a room of 8 cuts the last one.
void FitRoom(CString* text, int room) {
  if (room <= 0)
    text->Empty();
  else if (text->GetLength() > room - 1)
    *text = text->Left(room - 1);
}

}  // namespace

// ---- CKtTLogChannelSetting

void CKtTLogChannelSetting::Reset(int m, int n) {
  // Existing settings are dropped, hidden bits and tags included. Negative counts become 0.
  meas_.assign(static_cast<size_t>(std::max(0, m)), SChannel{});
  math_.assign(static_cast<size_t>(std::max(0, n)), SChannel{});
}

// Channel numbers below the math base index the measurement list, the others the math list after
// the base is subtracted. With a base of 30 and 10 measurement channels, 31 is the second math
// channel and 12 is null. A returned pointer is good until the next Reset.
CKtTLogChannelSetting::SChannel* CKtTLogChannelSetting::Find(int channel) {
  if (channel >= 0 && channel < kTLogMathChannelBase)
    return channel < GetMeasCount() ? &meas_[static_cast<size_t>(channel)] : nullptr;
  const int j = channel - kTLogMathChannelBase;
  return j >= 0 && j < GetMathCount() ? &math_[static_cast<size_t>(j)] : nullptr;
}

const CKtTLogChannelSetting::SChannel* CKtTLogChannelSetting::Find(int channel) const {
  return const_cast<CKtTLogChannelSetting*>(this)->Find(channel);
}

// ---- CKtTLogScanData

void CKtTLogScanData::Reset(int m, int n, const CKtTLogChannelSetting* channelSettings) {
  // Values and states are sized together, since a channel uses the same index in both. The
  // settings pointer is borrowed, not owned.
  measValues.assign(static_cast<size_t>(std::max(0, m)), 0.0);
  measStatus.assign(static_cast<size_t>(std::max(0, m)), 0);
  mathValues.assign(static_cast<size_t>(std::max(0, n)), 0.0);
  mathStatus.assign(static_cast<size_t>(std::max(0, n)), 0);
  settings = channelSettings;
}

// A channel the record does not have yields 0 rather than an error. Code that must tell the two
// apart has to ask the channel settings.
uint8_t CKtTLogScanData::GetStatus(int channel) const {
  if (channel >= 0 && channel < kTLogMathChannelBase)
    return static_cast<size_t>(channel) < measStatus.size() ? measStatus[static_cast<size_t>(channel)] : 0;
  const int j = channel - kTLogMathChannelBase;
  return j >= 0 && static_cast<size_t>(j) < mathStatus.size() ? mathStatus[static_cast<size_t>(j)] : 0;
}

double CKtTLogScanData::GetValue(int channel) const {
  if (channel >= 0 && channel < kTLogMathChannelBase)
    return static_cast<size_t>(channel) < measValues.size() ? measValues[static_cast<size_t>(channel)] : 0.0;
  const int j = channel - kTLogMathChannelBase;
  return j >= 0 && static_cast<size_t>(j) < mathValues.size() ? mathValues[static_cast<size_t>(j)] : 0.0;
}

CString CKtTLogScanData::GetStatusText(int status) {
  // Codes outside the table, below 0 or above 10, give an empty text.
  if (status < 0 || status >= static_cast<int>(std::size(kStatusTextIds))) return CString();
  return LoadLangString(kStatusTextIds[status]);
}

CString CKtTLogScanData::GetValueText(int channel, bool useStatusText) const {
  const uint8_t status = GetStatus(channel);
  // Without useStatusText the stored value is printed whatever the status says.
  if (useStatusText && status != kTLogNumber) return GetStatusText(status);
  const CKtTLogChannelSetting::SChannel* setting = settings ? settings->Find(channel) : nullptr;
  // Negative decimal places print with none.
  const int decimals = setting ? std::max(setting->decimals, 0) : 0;
  CString format;
  CGMakeFixedFormat(decimals, &format);
  CString text;
  text.Format(format.c_str(), GetValue(channel));
  // The separator is exchanged last, on the finished text, because the number is formatted first
  // with the format made for its decimal places.
  CGApplyDecimalSeparator(&text);
  return text;
}

// Modes 5, 10 and 15 each select a date format; any other mode leaves the text empty. A formatting
// exception also ends in an empty text, so nothing half written is returned.
void CKtTLogScanData::GetDateText(CString* text, int room, int mode) const {
  if (!text) return;
  text->Empty();
  try {
    if (mode == 5)
      CGFormatDate(2, time, text);
    else if (mode == 10)
      CGFormatDate(0, time, text);
    else if (mode == 15)
      CGFormatDate(0, 0, 0, time, text);
  } catch (const CGException&) {
    text->Empty();
  }
  FitRoom(text, room);
}

void CKtTLogScanData::GetTimeText(CString* text, int room, int mode) const {
  if (!text) return;
  text->Empty();
  const std::tm tm = LocalTm(time);
  // An eighth of a second is 125 ms, so 7 eighths give 875 and mode 1 prints 0.875.
  const int ms = eighths * 125;
  switch (mode) {
    case 1: text->Format(u"0.%03d", ms); break;
    case 5: *text = ExpandTime(LoadLangString(kTimeFormat), tm); break;
    case 8: *text = ExpandTime(LoadLangString(kTimeWithSecondsFormat), tm); break;
    case 12: {
      *text = ExpandTime(LoadLangString(kTimeWithMsFormat), tm);
      // ExpandTime has left %03d in the text; its four units are replaced by the three digits. A
      // pattern without it simply shows no milliseconds.
      const int at = text->Find(u"%03d");
      if (at >= 0) {
        CString digits;
        digits.Format(u"%03d", ms);
        *text = text->Left(at) + digits + text->Mid(at + 4);
      }
      break;
    }
    default: break;
  }
  FitRoom(text, room);
}

// ---- CGKtTLogDoc

CGKtTLogDoc::CGKtTLogDoc(CGCore* parent, int id, IHostDocument* host, int docNumber, const char16_t* hostName)
    : CGCommonDoc(parent, id, host, docNumber, hostName) {}

CGKtTLogDoc::~CGKtTLogDoc() = default;

void CGKtTLogDoc::CheckDamaged() {
  // Only 0 means damaged. An unknown state, which is any value but 0 and 1, raises no message.
  if (damage_ == 0) GetDataDocApplication().ShowErrorMessage(kErrorFileStatusAbnormal);
}

void CGKtTLogDoc::ReadProfile() {
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  // Kept in a local until the end: stored in nameMode_ directly, it would look unchanged to
  // SetChannelNameMode, which would then return without notifying. Current values serve as
  // defaults, so a missing entry changes nothing.
  const int name = static_cast<int>(profile->GetProfileInt(kSection, kNameModeEntry, nameMode_));
  dateMode_ = static_cast<int>(profile->GetProfileInt(kSection, kDateModeEntry, dateMode_));
  timeMode_ = static_cast<int>(profile->GetProfileInt(kSection, kTimeModeEntry, timeMode_));
  digits_ = static_cast<int>(profile->GetProfileInt(kSection, kDigitsEntry, digits_));
  iconMode_ = static_cast<int>(profile->GetProfileInt(kSection, kIconModeEntry, iconMode_));
  // Called last so that whoever is notified already sees the other modes as read.
  SetChannelNameMode(name);
}

void CGKtTLogDoc::WriteProfile() {
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  profile->WriteProfileInt(kSection, kNameModeEntry, nameMode_);
  profile->WriteProfileInt(kSection, kDateModeEntry, dateMode_);
  profile->WriteProfileInt(kSection, kTimeModeEntry, timeMode_);
  profile->WriteProfileInt(kSection, kDigitsEntry, digits_);
  profile->WriteProfileInt(kSection, kIconModeEntry, iconMode_);
}

void CGKtTLogDoc::Notify(int code, void* data) {
  // The sheet is brought to the current timer before the base class handles the notification.
  if (code == kTLogNotifyShowTimer) ShowTimer();
  CGCommonDoc::Notify(code, data);
}

void CGKtTLogDoc::ShowTimer() {
  auto* sheet = CGCast<CGSheet>(FindById(kTLogSheetId));
  if (!sheet) return;
  // Row count and layout come before the scroll position, so the saved position is applied to a
  // sheet that already has this timer's rows.
  sheet->SetRowCount(timers_[currentTimer_].GetCount());
  sheet->LayoutAll();
  sheet->SetScrollPos(scrollX_[currentTimer_], scrollY_[currentTimer_]);
}

// A real change sends all timers back to the origin, as the label width differs between the modes
// (12 or 16 in GetChannelLabel). Mode 0 notifies as channel names, any other value as tags.
void CGKtTLogDoc::SetChannelNameMode(int mode) {
  if (mode == nameMode_) return;
  nameMode_ = mode;
  for (int t = 0; t < kTLogTimerCount; ++t) scrollX_[t] = scrollY_[t] = 0;
  Notify(mode == 0 ? kTLogNotifyNameChannel : kTLogNotifyNameTag, this);
}

// Sets the modes silently: unlike SetChannelNameMode, it neither notifies nor resets scroll
// positions.
void CGKtTLogDoc::SetDisplayModes(int nameMode, int iconMode, int dateMode, int timeMode, int digits) {
  nameMode_ = nameMode;
  iconMode_ = iconMode;
  dateMode_ = dateMode;
  timeMode_ = timeMode;
  digits_ = digits;
}

// Returns the matching bits, not 0 or 1, so test it against zero. A negative timer means the
// current one; a timer that is too large or an unknown channel counts as not hidden.
int CGKtTLogDoc::IsChannelHidden(int timer, int channel) const {
  if (timer < 0) timer = currentTimer_;
  if (timer >= kTLogTimerCount) return 0;
  const CKtTLogChannelSetting::SChannel* c = channels_.Find(channel);
  return c ? (c->hidden & kHideMasks[timer]) : 0;
}

// A negative timer works here too, through IsChannelHidden. Either result pointer may be null.
void CGKtTLogDoc::CountValidChannels(int timer, int* meas, int* math) const {
  int a = 0, b = 0;
  for (int i = 0; i < channels_.GetMeasCount(); ++i) a += IsChannelHidden(timer, i) ? 0 : 1;
  for (int j = 0; j < channels_.GetMathCount(); ++j) b += IsChannelHidden(timer, kTLogMathChannelBase + j) ? 0 : 1;
  if (meas) *meas = a;
  if (math) *math = b;
}

// The result tells whether the channel exists, not whether a text was made: an existing channel
// with a mode other than 0 or 1 gives true, an empty text and width 0. Numbers are shown from 1,
// so channel 30 is labelled with 31.
bool CGKtTLogDoc::GetChannelLabel(int channel, CString* text, int* width, int mode) const {
  if (mode < 0) mode = nameMode_;
  const CKtTLogChannelSetting::SChannel* c = channels_.Find(channel);
  CString out;
  int w = 0;
  if (c && mode == 0) {
    FormatLangString(&out, kChannelLabelFormat, channel + 1);
    w = 12;
  } else if (c && mode == 1) {
    out = c->tag;
    w = 16;
  }
  if (text) *text = out;
  if (width) *width = w;
  return c != nullptr;
}

const CKtTLogTimer& CGKtTLogDoc::GetTimer(int timer) const {
  // Any out-of-range index falls back to the current timer, so the reference returned is valid as
  // long as currentTimer_ is in range.
  if (timer < 0 || timer >= kTLogTimerCount) timer = currentTimer_;
  return timers_[timer];
}

// The pointer leads into the document's records and does not outlive the next AdoptRecords.
const CKtTLogScanData* CGKtTLogDoc::GetScan(int record, int timer) const { return GetTimer(timer).Get(record); }

int CGKtTLogDoc::GetFlags(int record, int timer) const {
  // Resolved before the lookup because the same index also picks the record's flag byte below.
  if (timer < 0 || timer >= kTLogTimerCount) timer = currentTimer_;
  const CKtTLogScanData* s = timers_[timer].Get(record);
  if (!s) return 0;
  const uint8_t f = s->timerFlags[timer];
  // B and C come from the flag byte of this timer, S from the top bit of timerBits, which the
  // timers share. Flags 0x03 with timerBits 0x81 give all three.
  return ((f & 0x02) ? kTLogFlagB : 0) | ((f & 0x01) ? kTLogFlagC : 0) | ((s->timerBits & 0x80) ? kTLogFlagS : 0);
}

int CGKtTLogDoc::GetMaxScanCount() const {
  int most = -1;
  for (const CKtTLogTimer& t : timers_) most = std::max(most, t.GetCount());
  return most;
}

// Positions for an unknown timer are ignored here and read back as 0 by GetScrollPos.
void CGKtTLogDoc::SaveScrollPos(int timer, int64_t x, int64_t y) {
  if (timer < 0 || timer >= kTLogTimerCount) return;
  scrollX_[timer] = x;
  scrollY_[timer] = y;
}

void CGKtTLogDoc::GetScrollPos(int timer, int64_t* x, int64_t* y) const {
  const bool in = timer >= 0 && timer < kTLogTimerCount;
  if (x) *x = in ? scrollX_[timer] : 0;
  if (y) *y = in ? scrollY_[timer] : 0;
}

bool CGKtTLogDoc::IsTimerSelected(int timer) const {
  return timer >= 0 && timer < kTLogTimerCount && selected_[timer] != 0;
}

void CGKtTLogDoc::SetTimerSelected(int timer, bool selected) {
  if (timer >= 0 && timer < kTLogTimerCount) selected_[timer] = selected ? 1 : 0;
}

int CGKtTLogDoc::GetPrintFlag(int item) const {
  return item >= 0 && item < kTLogPrintFlagCount ? printFlags_[item] : 0;
}

void CGKtTLogDoc::SetPrintFlag(int item, int flag) {
  if (item >= 0 && item < kTLogPrintFlagCount) printFlags_[item] = flag;
}

void CGKtTLogDoc::SetHeaderValues(int damage, int deviceCode, const CString& serial, const CString& message,
                                  time_t start, int eighths, uint8_t noTag) {
  damage_ = damage;
  deviceCode_ = deviceCode;
  // The text is looked up once, when the header is set, and kept beside the code.
  deviceType_ = LoadLangString(static_cast<unsigned>(TLogModelStringId(deviceCode)));
  serialNo_ = serial;
  fileMessage_ = message;
  startTime_ = start;
  startEighths_ = eighths;
  noTag_ = noTag;
}

bool CGKtTLogDoc::AdoptRecords(int m, int n, std::vector<CKtTLogScanData> records) {
  // Refused before anything is touched, so the document keeps its former records.
  if (records.empty()) return false;
  m_ = std::max(0, m);
  n_ = std::max(0, n);
  // With unchanged counts the settings survive, so tags, units and hidden bits filled in
  // beforehand are kept; otherwise they start from defaults.
  if (channels_.GetMeasCount() != m_ || channels_.GetMathCount() != n_) channels_.Reset(m_, n_);
  records_ = std::move(records);
  // Each record is pointed at this document's settings, whatever it referred to before;
  // GetValueText takes the decimal places from there.
  for (CKtTLogScanData& s : records_) s.settings = &channels_;
  r_ = static_cast<int>(records_.size());
  // The order matters: the next two steps read the timers filled here. From now on records_ must
  // not grow or be reordered, since the timers hold addresses of its elements.
  GroupTimers();
  MarkSkippedChannels();
  SelectTimersWithRecords();
  return true;
}

// Bits 0 to 2 of timerBits say which timers a record belongs to: 0x05 puts it in timers 0 and 2,
// 0x80 in none. A first pass counts so that each timer can reserve its space once.
void CGKtTLogDoc::GroupTimers() {
  size_t counts[kTLogTimerCount] = {};
  for (const CKtTLogScanData& s : records_)
    for (int t = 0; t < kTLogTimerCount; ++t) counts[t] += (s.timerBits >> t) & 1;
  for (int t = 0; t < kTLogTimerCount; ++t) {
    timers_[t].Clear();
    timers_[t].Reserve(counts[t]);
  }
  // Iterates by reference because the address of the stored element is kept, not that of a copy.
  // Records keep their order within each timer.
  for (CKtTLogScanData& s : records_)
    for (int t = 0; t < kTLogTimerCount; ++t)
      if ((s.timerBits >> t) & 1) timers_[t].Add(&s);
}

// A single SKIP reading hides the channel for the whole timer, so the search stops at the first
// one. Bits are only added; a channel already hidden stays hidden.
void CGKtTLogDoc::MarkSkippedChannels() {
  for (int t = 0; t < kTLogTimerCount; ++t) {
    const uint8_t bit = static_cast<uint8_t>(1u << t);
    const CKtTLogTimer& timer = timers_[t];
    for (int i = 0; i < channels_.GetMeasCount() + channels_.GetMathCount(); ++i) {
      // Maps a running index to a channel number: with 10 measurement channels and a base of 30,
      // index 12 becomes channel 32.
      const int channel = i < channels_.GetMeasCount() ? i : kTLogMathChannelBase + (i - channels_.GetMeasCount());
      CKtTLogChannelSetting::SChannel* c = channels_.Find(channel);
      for (int r = 0; c && r < timer.GetCount(); ++r) {
        if (timer.Get(r)->GetStatus(channel) == kTLogSkip) {
          c->hidden |= bit;
          break;
        }
      }
    }
  }
}

// Only switches timers on. A timer without records keeps the selection it had, and a document
// without channels selects nothing.
void CGKtTLogDoc::SelectTimersWithRecords() {
  if (m_ + n_ <= 0) return;
  for (int t = 0; t < kTLogTimerCount; ++t)
    if (timers_[t].GetCount() > 0) selected_[t] = 1;
}

}  // namespace ost
