// The cached texts of the screen modules, made again after a language switch.
#include "app/startup/UiTexts.h"

#include <memory>
#include <optional>
#include <utility>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/engine/NgTAxis.h"

namespace ost {

// Keeps one stored record of language texts per screen module and hands it to that module's
// receiver after each refresh. A refresh loads the strings by id through LoadRecordText, fills the
// record in place and then calls the receiver, if one is set. The trend and circular receivers
// start out feeding the axis classes, while the other three stay empty until a Set function
// installs one. Records and receivers are function-local statics, so they do not depend on the
// life of the CZrLocalizedTexts object.
const unsigned kTrendTextIds[34] = {3206,  3207,  3205,  3882,  57345, 2423,  2422,  3101,  3102,  3103, 3104,  3105,
                                    3106,  3107,  3108,  2431,  2432,  2433,  2434,  2435,  2436,  2437, 32967, 61447,
                                    61448, 61449, 61450, 61451, 61452, 61453, 61454, 61455, 61456, 61458};
// The order is the record's layout: entry i fills texts[i], so ids cannot be sorted or moved
// without changing which text the receiver finds at an index.
const unsigned kCircularTextIds[20] = {2423,  2422,  32967, 61447, 61448, 61449, 61450, 61451, 61452, 61453,
                                       61454, 61459, 61460, 61461, 61462, 61463, 61464, 61465, 61466, 61467};
// The 0 at index 5 leaves that text empty, because LoadRecordText answers an empty text for id 0.
const unsigned kReportTextIds[18] = {1551, 2404, 2533, 2532, 3579, 0,    3547, 3681, 3682,
                                     3683, 3684, 3685, 3203, 3670, 3671, 3672, 3673, 3674};
const unsigned kDigitalViewTextIds[2] = {2423, 2422};

namespace {

// The display-setting hint texts; 0 marks the entry no refresh fills.
constexpr unsigned kDisplaySettingHintIds[21] = {3545, 3547, 3549, 3550, 3566, 3548, 3548, 3568, 3548, 3546, 0,
                                                 3549, 3549, 3548, 3548, 3567, 3549, 3549, 3567, 3548, 3549};

// The time axis of the trend engine takes the last thirty texts of the trend record.
constexpr int kTrendAxisFirst = 4;
// 34 ids less the first 4 leave 30. A change to the table size or the axis count stops the build
// here instead of letting the copy below run past the record.
static_assert(34 - kTrendAxisFirst == kNgTAxisTextCount);
static_assert(20 == CG_CIRCLE_TEXT_COUNT);

struct SReceivers {
  TrendTextReceiver trend = [](const STrendTextRecord& record) {
    CString texts[kNgTAxisTextCount];
    // The record's rest begins at table index 2, so table index 4 is rest[2]: i = 0 copies rest[2]
    // and i = 29 copies rest[31], the last one.
    for (int i = 0; i < kNgTAxisTextCount; ++i) texts[i] = record.rest[kTrendAxisFirst - 2 + i];
    CGNgTAxis::SetTexts(texts);
  };
  DisplaySettingTextReceiver displaySetting;
  CircularTextReceiver circular = [](const SCircularTextRecord& record) {
    CString texts[CG_CIRCLE_TEXT_COUNT];
    for (int i = 0; i < CG_CIRCLE_TEXT_COUNT; ++i) texts[i] = record.texts[i];
    CGCircleTrendAxis::SetTexts(texts);
  };
  ReportTextReceiver report;
  DigitalViewTextReceiver digitalView;
};

// Made on first use, so a Set function called during another file's static initialization still
// finds the default receivers in place.
SReceivers& Receivers() {
  static SReceivers receivers;
  return receivers;
}

// Each record type gets its own static, so the type alone picks the storage that Refresh fills and
// the record accessors read.
template <typename Record>
std::optional<Record>& Stored() {
  static std::optional<Record> record;
  return record;
}

// The record is made only once and then overwritten, so its address stays the same over later
// refreshes and fields the fill does not touch keep their values.
template <typename Record, typename Fill>
const Record& Refresh(Fill&& fill) {
  std::optional<Record>& record = Stored<Record>();
  if (!record) record.emplace();
  fill(*record);
  return *record;
}

// With an empty receiver the stored record is still up to date; only the call is left out.
template <typename Receiver, typename Record>
void Hand(const Receiver& receiver, const Record& record) {
  if (receiver) receiver(record);
}

std::unique_ptr<CZrLocalizedTexts>& Instance() {
  static std::unique_ptr<CZrLocalizedTexts> instance;
  return instance;
}

}  // namespace

CString LoadRecordText(unsigned id) {
  if (id == 0) return {};
  const char16_t* builtIn = FindModuleString(id);
  CString text;
  // A failed load gives an empty text; the built-in string serves only the format check below and
  // as the replacement when that check fails.
  if (!LoadLangString(id, &text)) return {};
  // Without a built-in string the text is checked against an empty one, and a text that fails then
  // comes back empty.
  if (CheckFormatSpecs(text.c_str(), builtIn ? builtIn : u"")) return text;
  return builtIn ? CString(builtIn) : CString();
}

// Answers the receiver it replaces, so the caller can put it back later. The new one is not called
// here: it gets its first record at the next refresh. The other Set functions work the same way.
TrendTextReceiver SetTrendEngineTexts(TrendTextReceiver receiver) {
  return std::exchange(Receivers().trend, std::move(receiver));
}
DisplaySettingTextReceiver SetDisplaySettingTexts(DisplaySettingTextReceiver receiver) {
  return std::exchange(Receivers().displaySetting, std::move(receiver));
}
CircularTextReceiver SetCircularChartTexts(CircularTextReceiver receiver) {
  return std::exchange(Receivers().circular, std::move(receiver));
}
ReportTextReceiver SetReportSheetTexts(ReportTextReceiver receiver) {
  return std::exchange(Receivers().report, std::move(receiver));
}
DigitalViewTextReceiver SetDigitalViewTexts(DigitalViewTextReceiver receiver) {
  return std::exchange(Receivers().digitalView, std::move(receiver));
}

CZrLocalizedTexts* CZrLocalizedTexts::GetInstance() {
  if (!Instance()) Instance().reset(new CZrLocalizedTexts);
  return Instance().get();
}

// Pointers from an earlier GetInstance end here, and the next call makes a new object. The stored
// records and the receivers stay as they are.
void CZrLocalizedTexts::ReleaseInstance() { Instance().reset(); }

// No refresh reads another's record, so each can also be run alone; the order here only sets which
// receiver is told first.
void CZrLocalizedTexts::RefreshAll() {
  RefreshTrendTexts();
  RefreshDisplaySettingTexts();
  RefreshCircularTexts();
  RefreshDigitalViewTexts();
  RefreshReportTexts();
}

void CZrLocalizedTexts::RefreshTrendTexts() {
  const auto& record = Refresh<STrendTextRecord>([](STrendTextRecord& r) {
    r.drawing = LoadRecordText(kTrendTextIds[0]);
    r.all = LoadRecordText(kTrendTextIds[1]);
    // rest[0] takes table index 2 and rest[31] takes index 33, the last of the 34 ids.
    for (int i = 0; i < 32; ++i) r.rest[i] = LoadRecordText(kTrendTextIds[2 + i]);
  });
  Hand(Receivers().trend, record);
}

void CZrLocalizedTexts::RefreshDisplaySettingTexts() {
  const auto& record = Refresh<SDisplaySettingTextRecord>([](SDisplaySettingTextRecord& r) {
    r.channel = LoadRecordText(2404);
    r.tagNo = LoadRecordText(2532);
    r.tagComment = LoadRecordText(2533);
    r.yAxis = LoadRecordText(2807);
    r.number = LoadRecordText(3204);
    r.mode = LoadRecordText(2809);
    r.type = LoadRecordText(2810);
    r.title = LoadRecordText(2808);
    r.form = LoadRecordText(3201);
    r.scale = LoadRecordText(2838);
    r.min = LoadRecordText(2605);
    r.max = LoadRecordText(2606);
    r.zone = LoadRecordText(2839);
    r.trip = LoadRecordText(1141);
    r.value = LoadRecordText(2607);
    r.grid = LoadRecordText(3208);
    r.color = LoadRecordText(2840);
    // Index 10 has id 0 and is skipped, so hints[10] keeps what it held; loading it would
    // overwrite it with an empty text.
    for (int i = 0; i < 21; ++i)
      if (kDisplaySettingHintIds[i]) r.hints[i] = LoadRecordText(kDisplaySettingHintIds[i]);
    // The string ids come from the record's own choices, so only their texts change and the ids
    // must already be set when the record is made.
    for (auto& choice : r.choices) choice.text = LoadRecordText(unsigned(choice.id));
    r.none = LoadRecordText(3203);
  });
  Hand(Receivers().displaySetting, record);
}

void CZrLocalizedTexts::RefreshCircularTexts() {
  const auto& record = Refresh<SCircularTextRecord>([](SCircularTextRecord& r) {
    for (int i = 0; i < 20; ++i) r.texts[i] = LoadRecordText(kCircularTextIds[i]);
  });
  Hand(Receivers().circular, record);
}

void CZrLocalizedTexts::RefreshDigitalViewTexts() {
  const auto& record = Refresh<SDigitalViewTextRecord>([](SDigitalViewTextRecord& r) {
    // These two ids also open the circular table; they are loaded again here so that this record
    // does not depend on the circular refresh.
    for (int i = 0; i < 2; ++i) r.texts[i] = LoadRecordText(kDigitalViewTextIds[i]);
  });
  Hand(Receivers().digitalView, record);
}

void CZrLocalizedTexts::RefreshReportTexts() {
  const auto& record = Refresh<SReportTextRecord>([](SReportTextRecord& r) {
    for (int i = 0; i < 18; ++i) r.texts[i] = LoadRecordText(kReportTextIds[i]);
  });
  Hand(Receivers().report, record);
}

// Null until the first refresh of this record. After that the pointer stays valid, but the next
// refresh changes the texts behind it, so a caller that needs the old ones must copy them. The
// other accessors behave alike.
const STrendTextRecord* CZrLocalizedTexts::TrendRecord() {
  return Stored<STrendTextRecord>() ? &*Stored<STrendTextRecord>() : nullptr;
}
const SDisplaySettingTextRecord* CZrLocalizedTexts::DisplaySettingRecord() {
  return Stored<SDisplaySettingTextRecord>() ? &*Stored<SDisplaySettingTextRecord>() : nullptr;
}
const SCircularTextRecord* CZrLocalizedTexts::CircularRecord() {
  return Stored<SCircularTextRecord>() ? &*Stored<SCircularTextRecord>() : nullptr;
}
const SReportTextRecord* CZrLocalizedTexts::ReportRecord() {
  return Stored<SReportTextRecord>() ? &*Stored<SReportTextRecord>() : nullptr;
}
const SDigitalViewTextRecord* CZrLocalizedTexts::DigitalViewRecord() {
  return Stored<SDigitalViewTextRecord>() ? &*Stored<SDigitalViewTextRecord>() : nullptr;
}

}  // namespace ost
