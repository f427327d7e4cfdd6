/*
 * Builds the copy as one growing UTF-16 string and hands it over when it is finished. The channels
 * are gathered from the current group as borrowed pointers; BuildCursorDataText then writes the
 * header lines and, for each data number, a time cell followed by value cells that each bring
 * their own leading TAB. The enabling test and the copy itself apply the same cursor limits, so a
 * change to one must be made in the other.
 */
#include "model/transfer/CursorDataCopy.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelSettings.h"
#include "model/data/KtChannel.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/Groups.h"
#include "model/params/AppSettings.h"
#include "model/transfer/TransferPorts.h"
#include "resources/ResourceIds.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr uint32_t kAbsoluteBase = 0x1000;
constexpr uint32_t kRelativeBase = 0x2000;

// The widths that size the text ahead (capacities, not limits).
constexpr size_t kValueCellWidth = 13;

// An estimate used for reserving room, so a wrong width costs a reallocation and cuts no text.
// Month style 1 is counted one character wider.
size_t TimeCellWidth(uint32_t timeBase) {
  if (timeBase == kAbsoluteBase) return CGGetMonthStyle() == 1 ? 24 : 23;
  return 16;
}

size_t TitleWidth(int nameMode) { return nameMode == 0 || nameMode == 1 ? 42 : nameMode == 2 ? 58 : 0; }

// The brackets appear only with a unit: label "Flow" and unit "l/min" give "Flow [l/min]", while
// an empty unit gives "Flow" alone.
void AppendChannelTitle(const CGKtChannel& channel, int nameMode, std::u16string& out) {
  CString label, unit;
  channel.GetLabel(nameMode, &label);
  channel.GetUnit(&unit);
  out += label.view();
  if (!unit.IsEmpty()) {
    out += u" [";
    out += unit.view();
    out += u"]";
  }
}

// The time cell of data number d (without its TAB).
void AppendTimeCell(const CGDataDoc& doc, uint32_t timeBase, int64_t d, std::u16string& out) {
  // Stays empty for a time base that is neither absolute nor relative; the row then begins with
  // the TAB of its first value cell.
  CString text;
  int64_t seconds = 0;
  int ms = 0;
  if (timeBase == kAbsoluteBase) {
    doc.GetTimeOfDataNoParts(d, seconds, ms);
    TIME_ZONE_INFORMATION zone;
    doc.GetTimeZoneInformation(zone);
    // The sheet's copy writes its dates year first, whatever the date-order setting says.
    doc.FormatTimeFull(0, CGGetMonthStyle(), UtcSecondsToLocalTime(zone, seconds), ms, text);
  } else if (timeBase == kRelativeBase) {
    int64_t startSeconds = 0;
    int startMs = 0;
    doc.GetTimeOfDataNoParts(d, seconds, ms);
    doc.GetTimeOfDataNoParts(0, startSeconds, startMs);
    // The millisecond difference may be negative and borrows from the seconds: start 10 s 900 ms
    // and data 12 s 100 ms give 2000 - 800 = 1200, written as 1 s 200 ms.
    int64_t span = (seconds - startSeconds) * 1000 + (ms - startMs);
    // The formatter is told the span is not negative, so the sign has to be removed before the
    // division and remainder below.
    if (span < 0) span = -span;
    doc.FormatDateTimeMs(span / 1000, static_cast<int>(span % 1000), false, text);
  }
  out += text.view();
}

}  // namespace

std::vector<const CGKtChannel*> GetShownChannels(const CGDataDoc& doc) {
  std::vector<const CGKtChannel*> shown;
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  // Without a group the list is empty, which also keeps the command disabled.
  if (!group) return shown;
  for (int place = 0; place < kGroupPlaces; ++place) {
    const CGKtChannelSetting* setting = group->GetChannelSetting(place);
    if (setting && setting->IsOn()) shown.push_back(setting);
  }
  return shown;
}

void CursorDataHeader(uint32_t timeBase, int nameMode, bool displayData,
                      const std::vector<const CGKtChannel*>& channels, std::u16string& out) {
  if (timeBase == kAbsoluteBase)
    out += LoadLangString(IDS_LIST_ABSOLUTE_TIME).view();
  else if (timeBase == kRelativeBase)
    out += LoadLangString(IDS_LIST_RELATIVE_TIME).view();
  // Written even when the time base has no title, so the channel titles stay above their value
  // columns.
  out += kCellSeparator;
  const size_t n = channels.size();
  for (size_t i = 0; i < n; ++i) {
    AppendChannelTitle(*channels[i], nameMode, out);
    // Display data: the title stands above the minimum column, nothing above the maximum.
    if (displayData) out += kCellSeparator;
    // With two display-data channels A and B this gives time, A, blank, B, blank: five columns,
    // matching the second line's blank, Min, Max, Min, Max.
    out += i + 1 < n ? kCellSeparator : kLineBreak;
  }
  if (n == 0) {
    // No channel: the line ends after the time title.
    out.pop_back();
    out += kLineBreak;
  }
  if (!displayData) return;
  const CString minText = LoadLangString(IDS_SHEET_MIN), maxText = LoadLangString(IDS_SHEET_MAX);
  out += kCellSeparator;
  for (size_t i = 0; i < n; ++i) {
    out += minText.view();
    out += kCellSeparator;
    out += maxText.view();
    out += i + 1 < n ? kCellSeparator : kLineBreak;
  }
  // Without channels the second line holds only its TAB, which is taken back, leaving an empty
  // line.
  if (n == 0) {
    out.pop_back();
    out += kLineBreak;
  }
}

void FormatCursorDataCell(const CGKtChannel& channel, int status, double value, const char16_t* format, bool labelMode,
                          int decimalStyle, std::u16string& out) {
  out += kCellSeparator;
  // The status decides first, so a value that comes with a nonzero status is never formatted.
  if (status != 0) {
    out += GetStatusTypeText(status).view();
    return;
  }
  if (channel.IsTwoState()) {
    // The value is truncated and only its low byte counts: 255.0 gives state 1, while 256.0 and
    // 0.9 both give state 0.
    const int state = (static_cast<int64_t>(value) & 0xFF) != 0 ? 1 : 0;
    if (labelMode) {
      CString text;
      if (state)
        channel.GetState1Text(&text);
      else
        channel.GetState0Text(&text);
      // An empty state text falls through to the digit, so label mode does not leave the cell
      // blank.
      if (!text.IsEmpty()) {
        out += text.view();
        return;
      }
    }
    out += state ? u"1" : u"0";
    return;
  }
  CString text;
  // The format is run as it stands and must take exactly one double, as those made in
  // BuildCursorDataText do.
  text.Format(format, value);
  CGConvertDecimalSeparator(decimalStyle, &text);
  if (channel.IsLogScale() == 1) ShortenExponentText(text);
  out += text.view();
}

bool BuildCursorDataText(const CGDataDoc& doc, const std::vector<const CGKtChannel*>& channels, int64_t from,
                         int64_t to, CString& text) {
  const uint32_t kind = doc.GetFileKindCode();
  // Bit 1 (display data: a minimum and a maximum per data number) is tested first.
  const bool displayData = (kind & 2) != 0;
  // A kind with both bits set, such as 3, passes as display data; a kind with neither leaves the
  // caller's text untouched.
  if (!displayData && (kind & 1) == 0) return false;
  if (from > to) std::swap(from, to);

  const CDisplayParamManager& display = doc.GetDisplayParams();
  const uint32_t timeBase = doc.GetTimeAxisParam().GetTimeBase();
  const int nameMode = doc.GetChannelNameMode();
  const bool labelMode = display.GetTwoValueMode() == 1;
  const int decimalStyle = GetDecimalPointType();
  const size_t n = channels.size();

  std::u16string out;
  // A copy holds at most 1000 rows; a wider range still grows its text as it goes.
  const size_t rows = static_cast<size_t>(std::min<int64_t>(to - from + 1, kMaxCursorDataRows));
  // The 2 is the CR LF. Four channels of event data on the relative base give 4 x 13 + 16 + 2 = 70
  // characters a row.
  const size_t rowWidth = n * kValueCellWidth * (displayData ? 2 : 1) + TimeCellWidth(timeBase) + 2;
  // Room for the usual row widths; a longer cell grows the text.
  out.reserve(rows * rowWidth + n * TitleWidth(nameMode) + 66 + (displayData ? 10 : 0));
  CursorDataHeader(timeBase, nameMode, displayData, channels, out);

  // The value format of each channel: "%.<decimals>E" for a logarithmic display, else fixed.
  std::vector<CString> formats(n);
  for (size_t i = 0; i < n; ++i) {
    formats[i].Format(channels[i]->IsLogScale() == 1 ? u"%%.%dE" : u"%%.%df", channels[i]->GetDecimals());
  }
  for (int64_t d = from; d <= to; ++d) {
    AppendTimeCell(doc, timeBase, d, out);
    for (size_t i = 0; i < n; ++i) {
      const CGKtChannel& channel = *channels[i];
      double value = 0.0;
      int status = 0;
      if (displayData) {
        channel.GetMinAtIndex(d, value, status);
        FormatCursorDataCell(channel, status, value, formats[i], labelMode, decimalStyle, out);
        // Cleared so that the maximum cannot show the minimum's value or status should the getter
        // leave its outputs alone.
        value = 0.0;
        status = 0;
        channel.GetMaxAtIndex(d, value, status);
      } else {
        channel.GetValueAtIndex(d, value, status);
      }
      // Writes the maximum for display data and the single recorded value otherwise.
      FormatCursorDataCell(channel, status, value, formats[i], labelMode, decimalStyle, out);
    }
    out += kLineBreak;
  }
  text = CString(std::move(out));
  DropFinalLineBreak(text);
  return true;
}

EClipboardCopy CopyCursorDataToClipboard(const CGDataDoc& doc, const std::vector<const CGKtChannel*>& channels) {
  const SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  // Read before the clipboard steps begin; the build step below works on these two numbers and
  // puts them in ascending order.
  const int64_t a = cursors.GetCursorA(), b = cursors.GetCursorB();
  return CopyTextToClipboard([&](CString& text) {
    // The command is disabled without both cursors or for a wider range; a copy run anyway
    // copies nothing rather than an unbounded range.
    if (a < 0 || b < 0 || std::llabs(a - b) >= kMaxCursorDataRows) return false;
    return BuildCursorDataText(doc, channels, std::min(a, b), std::max(a, b), text);
  });
}

EClipboardCopy CopyCursorDataToClipboard(const CGDataDoc& doc) {
  return CopyCursorDataToClipboard(doc, GetShownChannels(doc));
}

// The count must come from the same channel list that would be copied, since the cursors alone do
// not show whether there is a column to write.
bool IsCopyCursorDataEnabled(const CGDataDoc& doc, size_t shownChannels) {
  const SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  const int64_t a = cursors.GetCursorA(), b = cursors.GetCursorB();
  return shownChannels > 0 && a >= 0 && b >= 0 && std::llabs(a - b) < kMaxCursorDataRows;
}

void UpdateCopyCursorDataCommand(const CGDataDoc& doc, ICommandUi& command) {
  command.Enable(IsCopyCursorDataEnabled(doc, GetShownChannels(doc).size()));
}

}  // namespace ost
