// The cached texts of five screen modules, made again after a switch of the UI language.
//
// CZrLocalizedTexts exists only while a refresh runs (GetInstance, RefreshAll,
// ReleaseInstance). Each refresher loads its string ids in the current language, keeps them in
// its record (made on its first run and kept for the program's life; later runs assign each
// position anew) and hands the record to its module's receiver, which copies the texts into
// the module's own static texts. A module whose receiver is not installed keeps nothing but
// the record.
//
// A text from the language file is put in a record only when its conversion specifications are
// those of the built-in text of its id (several of them are formats: "Waveform%d", "Trip%d",
// "%dweek/rev."); otherwise the built-in text is used.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/CString.h"

namespace ost {

// The trend engine's texts: 3206, 3207, the number 0, then 3205, 3882, 57345, 2423, 2422,
// 3101-3108, 2431-2437, 32967, 61447-61456, 61458.
struct STrendTextRecord {
  CString drawing;
  CString all;
  int32_t reserved = 0;
  CString rest[32];
};

// The display-setting screen's texts: column titles, hint texts and choice lists, numbers
// between them as the screen reads them.
struct SDisplaySettingTextRecord {
  CString channel, tagNo, tagComment, yAxis, number, mode, type, title, form;
  int32_t zero1 = 0;
  CString scale;
  int32_t minId = 2605;
  CString min;
  int32_t maxId = 2606;
  CString max;
  CString zone, trip;
  int32_t zero2 = 0;
  int32_t valueId = 2607;
  CString value;
  CString grid;
  int32_t colorId = 2840;
  CString color;
  CString hints[21];  // entry 10 has no text and no refresh fills it
  int32_t waveFormatId = 1142;
  int32_t yFormatId = 1143;
  struct SChoice {
    int32_t id = 0;
    CString text;
  };
  SChoice choices[5] = {{2831, {}}, {2832, {}}, {2833, {}}, {2834, {}}, {2835, {}}};
  int32_t fTypeId = 2837;
  int32_t eTypeId = 2836;
  CString none;
};

struct SCircularTextRecord {
  CString texts[20];
};
struct SReportTextRecord {
  CString texts[18];
};
struct SDigitalViewTextRecord {
  CString texts[2];
};

// The string ids of each record, in record order (0: a position no text fills).
extern const unsigned kTrendTextIds[34];
extern const unsigned kCircularTextIds[20];
extern const unsigned kReportTextIds[18];
extern const unsigned kDigitalViewTextIds[2];

// The receivers of the modules. The trend engine's time-axis texts and the circular chart's
// time texts are installed from the start; the others wait for their modules. Each setter
// answers the receiver it replaced.
using TrendTextReceiver = std::function<void(const STrendTextRecord&)>;
using DisplaySettingTextReceiver = std::function<void(const SDisplaySettingTextRecord&)>;
using CircularTextReceiver = std::function<void(const SCircularTextRecord&)>;
using ReportTextReceiver = std::function<void(const SReportTextRecord&)>;
using DigitalViewTextReceiver = std::function<void(const SDigitalViewTextRecord&)>;
TrendTextReceiver SetTrendEngineTexts(TrendTextReceiver receiver);
DisplaySettingTextReceiver SetDisplaySettingTexts(DisplaySettingTextReceiver receiver);
CircularTextReceiver SetCircularChartTexts(CircularTextReceiver receiver);
ReportTextReceiver SetReportSheetTexts(ReportTextReceiver receiver);
DigitalViewTextReceiver SetDigitalViewTexts(DigitalViewTextReceiver receiver);

class CZrLocalizedTexts {
 public:
  static CZrLocalizedTexts* GetInstance();
  static void ReleaseInstance();

  // Trend, display-setting, circular, digital-view and report texts, in that order.
  void RefreshAll();
  void RefreshTrendTexts();
  void RefreshDisplaySettingTexts();
  void RefreshCircularTexts();
  void RefreshDigitalViewTexts();
  void RefreshReportTexts();

  // The records as the last refresh left them (null before the first).
  static const STrendTextRecord* TrendRecord();
  static const SDisplaySettingTextRecord* DisplaySettingRecord();
  static const SCircularTextRecord* CircularRecord();
  static const SReportTextRecord* ReportRecord();
  static const SDigitalViewTextRecord* DigitalViewRecord();

 private:
  CZrLocalizedTexts() = default;
};

// The text of a string id for a record: the current language's when its conversion
// specifications match the built-in text's, else the built-in text; empty for id 0 or an id
// without any text.
CString LoadRecordText(unsigned id);

}  // namespace ost
