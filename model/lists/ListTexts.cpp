#include "model/lists/ListTexts.h"

#include <cmath>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

int CompareOrdinal(const CString& a, const CString& b) { return a.Compare(b.c_str()); }

CString LangText(unsigned id) {
  CString text;
  LoadLangString(id, &text);
  return text;
}

int AlarmLevelNumber(int levelBit) {
  switch (levelBit) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: return 0;
  }
}

double TimeToSeconds(const SFATime& time) {
  return time.denominator == 0
             ? 0.0
             : static_cast<double>(time.seconds) + static_cast<double>(time.numerator) / time.denominator;
}

int GetTimeColumnWidth(const CGDataDoc& doc) {
  const STimeAxisParam& axis = doc.GetTimeAxisParam();
  const int half = CGGetBaseFontSize() / 2;
  int width = 10;
  if (!axis.IsDateHidden()) {
    if (axis.IsRelativeTime()) {
      width += axis.IsDateFormatDays() ? half * 4 : 0;
    } else if (axis.IsAbsoluteTime()) {
      width += axis.IsDateFormatYYMMDD() ? half * 11 : axis.IsDateFormatMMDD() ? half * 6 : 0;
    }
  }
  if (!axis.IsTimeHidden()) {
    width += axis.IsTimeFormatHHMMSSmmm() ? half * 13
             : axis.IsTimeFormatHHMMSS()  ? half * 9
             : axis.IsTimeFormatHHMM()    ? half * 6
                                          : 0;
  }
  if (axis.IsDataNoShown()) width += half * 11;
  const int heading = axis.IsAbsoluteTime()   ? doc.GetAbsoluteTimeHeadingWidth()
                      : axis.IsRelativeTime() ? doc.GetRelativeTimeHeadingWidth()
                                              : 0;
  return width > heading ? width : heading;
}

void FormatRowTime(const CGDataDoc& doc, const SFATime& time, bool forCopy, CString& text) {
  text.Empty();
  const STimeAxisParam& axis = doc.GetTimeAxisParam();
  if (axis.IsAbsoluteTime()) {
    TIME_ZONE_INFORMATION zone;
    doc.GetTimeZoneInformation(zone);
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, time.seconds);
    if (forCopy) {
      doc.FormatTimeFull(CGGetDateOrder(), CGGetMonthStyle(), local, time.numerator, text);
    } else {
      doc.FormatTimeByMode(CGGetDateOrder(), CGGetMonthStyle(), local, time.numerator, text);
    }
  } else if (axis.IsRelativeTime()) {
    const double difference = TimeToSeconds(time) - doc.GetTimeOfDataPosition(0);
    const bool negative = difference < 0;
    const double span = std::fabs(difference);
    if (!std::isfinite(span) || span >= 9.2e18) return;
    int64_t seconds = static_cast<int64_t>(span);
    int64_t ms = static_cast<int64_t>(std::floor((span - static_cast<double>(seconds)) * 1000.0 + 0.5));
    if (ms >= 1000) {
      ++seconds;
      ms -= 1000;
    }
    if (forCopy) {
      doc.FormatDateTimeMs(seconds, static_cast<int>(ms), negative, text);
    } else {
      doc.FormatTimeValueByMode(seconds, static_cast<int>(ms), negative, text);
    }
  }
}

}  // namespace ost
