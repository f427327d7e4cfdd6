#include "model/opelog/TqDetailRules.h"

#include <initializer_list>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "model/opelog/OpeLogText.h"
#include "model/opelog/SubLogErrorTable.h"
#include "platform/Locale.h"
#include "resources/ResourceIds.h"

namespace ost {

namespace {

struct SName {
  int number;
  unsigned id;
};
using Names = std::initializer_list<SName>;

int Number(const CString& text) { return ReadValueNumber(text.view()); }

// A listed number becomes its text (loaded into the value itself, so a missing text leaves the
// value as read); any other number stays as read.
void NameCode(CString& value, int n, Names names) {
  for (const SName& e : names)
    if (e.number == n) {
      LoadLangString(e.id, &value);
      return;
    }
}

// The text of a listed number, from a fresh text: empty when unlisted or without a text.
CString NameOf(int n, Names names) {
  CString out;
  for (const SName& e : names)
    if (e.number == n) {
      LoadLangString(e.id, &out);
      break;
    }
  return out;
}

void NameChange(CString& value, Names names) {
  CString before, after, separator;
  SplitChangePair(value, before, after, separator);
  value = NameOf(Number(before), names) + separator + NameOf(Number(after), names);
}

void NameChange(CString& value, void (*text)(CString&, int)) {
  CString before, after, separator, b, a;
  SplitChangePair(value, before, after, separator);
  text(b, Number(before));
  text(a, Number(after));
  value = b + separator + a;
}

struct SBit {
  uint32_t bit;
  unsigned id;
};

// The texts of the set bits, in list order, joined by `separator`.
CString JoinBits(uint32_t mask, std::initializer_list<SBit> bits, const char16_t* separator) {
  CString out;
  bool first = true;
  for (const SBit& b : bits) {
    if (!(mask & b.bit)) continue;
    if (!first) out += separator;
    out += LoadLangString(b.id);
    first = false;
  }
  return out;
}

// The exceptions of a load or an initialisation: "(%s Off)" around the slash-joined list, the
// format always the built-in one; empty when no listed bit is set.
CString ExceptionsText(uint32_t mask, std::initializer_list<SBit> bits) {
  const CString list = JoinBits(mask & 0xFFFF, bits, u"/");
  if (list.IsEmpty()) return CString();
  const char16_t* format = FindModuleString(IDS_NKT_OPEDETAIL_EXCEPTFORMAT);
  CString out;
  out.Format(format ? format : u"(%s)", list.c_str());
  return out;
}

// The groups and exceptions masks "groups/exceptions": all groups (0xFFFF) as one text, else the
// kinds joined by a line feed and a TAB, the exceptions right after the kind `exceptAfter`.
void GroupKinds(CString& value, unsigned allId, std::initializer_list<SBit> kinds, uint32_t exceptAfter,
                std::initializer_list<SBit> exceptions) {
  CString groupsText, exceptText;
  SplitAtChar(value, groupsText, exceptText, u'/');
  const int groups = Number(groupsText);
  if (groups == 0xFFFF) {
    value = LoadLangString(allId);
    return;
  }
  const uint32_t mask = static_cast<uint32_t>(groups) & 0xFFFF;
  CString out;
  bool first = true;
  for (const SBit& k : kinds) {
    if (!(mask & k.bit)) continue;
    if (!first) out += u"\n\t";
    out += LoadLangString(k.id);
    if (k.bit == exceptAfter) out += ExceptionsText(static_cast<uint32_t>(Number(exceptText)), exceptions);
    first = false;
  }
  value = out;
}

void UtcToDocumentTime(const ITqDetailDocument& doc, int64_t seconds, int milliseconds, CString& out) {
  TIME_ZONE_INFORMATION zone{};
  doc.GetTimeZoneInformation(zone);
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
  out.Empty();
  doc.FormatTimeFull(doc.GetDateOrder(), doc.GetMonthStyle(), local, milliseconds, out);
  out.Trim();
}

}  // namespace

// --- code names -------------------------------------------------------------------------------

void TqDetailModeKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_MODE_RUN}, {2, IDS_NKT_OPEDETAIL_MODE_ADCALIB}, {7, IDS_NKT_OPEDETAIL_MODE_UPDATE}});
}
void TqDetailAllLevels(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_LEVEL_ALL}});
}
void TqDetailMessageAddKind(STqDetailText&, CString& value) {
  LoadLangString(Number(value) == 0 ? IDS_NKT_OPEDETAIL_MSG_ADDKNEW : IDS_NKT_OPEDETAIL_MSG_APPEND, &value);
}
void TqDetailMessageKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_MSGKIND_NORMAL},
            {1, IDS_NKT_OPEDETAIL_MSGKIND_FREE},
            {2, IDS_NKT_OPEDETAIL_MSGKIND_HANDWRITE}});
}
void TqDetailRecoverKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_RECOVER_CLIENT}, {1, IDS_NKT_OPEDETAIL_RECOVER_MASTER}});
}
void TqDetailManualSaveKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_DATA_ALLSAVE},
            {1, IDS_NKT_OPEDETAIL_DATA_RECORD},
            {2, IDS_NKT_OPEDETAIL_DATA_REPORT},
            {3, IDS_NKT_OPEDETAIL_DATA_MANUAL},
            {4, IDS_NKT_OPEDETAIL_DATA_ALARMSUM},
            {5, IDS_NKT_OPEDETAIL_DATA_INTERRUPT},
            {6, IDS_NKT_OPEDETAIL_WDR},
            {7, IDS_STR_HEALTH_MONITOR}});
}
void TqDetailAllTimers(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_TIMERNO_ALL}});
}
void TqDetailWriteKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_WRITE_INTERNAL}, {1, IDS_NKT_OPEDETAIL_WRITE_EXTERNAL}});
}
void TqDetailSaveKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_SAVE_ALL},
            {1, IDS_NKT_OPEDETAIL_SAVE_SETTING},
            {2, IDS_NKT_OPEDETAIL_SAVE_SCALEBMP},
            {3, IDS_NKT_OPEDETAIL_SAVE_TEMPLATE},
            {4, IDS_NKT_OPEDETAIL_SAVE_CUSTOMIZE},
            {5, IDS_NKT_OPEDETAIL_SAVE_CERTIFICATE}});
}
void TqDetailReportKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_REPORT_HOUR},
            {1, IDS_NKT_OPEDETAIL_REPORT_DAY},
            {2, IDS_NKT_OPEDETAIL_REPORT_WEEK},
            {3, IDS_NKT_OPEDETAIL_REPORT_MONTH},
            {4, IDS_NKT_OPEDETAIL_REPORT_HD},
            {5, IDS_NKT_OPEDETAIL_REPORT_DW},
            {6, IDS_NKT_OPEDETAIL_REPORT_DM},
            {7, IDS_NKT_OPEDETAIL_REPORT_BATCH},
            {8, IDS_NKT_OPEDETAIL_REPORT_CUSTOM}});
}
void TqDetailTemplateKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_TEMPLATE_EXCEL}, {1, IDS_NKT_OPEDETAIL_TEMPLATE_PDF}});
}
void TqDetailAllScreens(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_CUSTOMDISP_ALL}});
}
void TqDetailKeyOperation(STqDetailText&, CString& value) {
  NameCode(value, Number(value),
           {{0, IDS_NKT_OPEDETAIL_KEY_FINISH}, {1, IDS_NKT_OPEDETAIL_KEY_CANCEL}, {2, IDS_NKT_OPEDETAIL_KEY_BEGIN}});
}
void TqDetailCertKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_CERTIFICATE_MAIN}, {1, IDS_NKT_OPEDETAIL_CERTIFICATE_MIDDLE}});
}
void TqDetailCertPurpose(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_CERTIFICATE_SSL}, {1, IDS_NKT_OPEDETAIL_CERTIFICATE_PDF}});
}
void TqDetailUpdateKind(STqDetailText&, CString& value) {
  NameCode(value, Number(value), {{0, IDS_NKT_OPEDETAIL_UPDATE_WEB}});
}
void TqDetailOperateType(STqDetailText&, CString& value) {
  NameCode(value, Number(value) & 0xFF,
           {{0, IDS_NKT_OPEDETAIL_AOTRANS_TYPE_ALL}, {1, IDS_NKT_OPEDETAIL_AOTRANS_TYPE_SINGLE}});
}

// --- the word "All" ---------------------------------------------------------------------------

void TqDetailAllChannels(STqDetailText&, CString& value) {
  if (value == u"All") LoadLangString(IDS_NKT_OPEDETAIL_CH_ALL, &value);
}
void TqDetailAllGroups(STqDetailText&, CString& value) {
  if (value == u"All") LoadLangString(IDS_STR_PRT_GROUP_ALL, &value);
}

// --- changes of state -------------------------------------------------------------------------

void SplitChangePair(const CString& value, CString& before, CString& after, CString& separator) {
  const int p = value.Find(u'>');
  before = p < 0 ? CString() : value.Left(p);
  after = p < 0 ? value : value.Mid(p + 1);
  before.Remove(u'\t');
  after.Remove(u'\t');
  separator = u"\t>\t";
}

void TqDetailCycleText(CString& out, int n) {
  out = NameOf(n, {{0, IDS_NKT_OPEDETAIL_CYCLE_10MIN},
                   {1, IDS_NKT_OPEDETAIL_CYCLE_30MIN},
                   {2, IDS_NKT_OPEDETAIL_CYCLE_1HOUR},
                   {3, IDS_NKT_OPEDETAIL_CYCLE_8HOUR},
                   {4, IDS_NKT_OPEDETAIL_CYCLE_24HOUR}});
}

void TqDetailReminderText(CString& out, int n) {
  out.Empty();
  if (n >= 0 && n <= 9) LoadLangString(IDS_NKT_OPEDETAIL_REMINDER_1DAYSBEFORE + static_cast<unsigned>(n), &out);
}

void TqDetailOnOffChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_ALARM_OFF}, {1, IDS_NKT_OPEDETAIL_ALARM_ON}});
}
void TqDetailAlarmDetectChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_ALARMDETECT_OFF}, {1, IDS_NKT_OPEDETAIL_ALARMDETECT_ON}});
}
void TqDetailAlarmOutputChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_ALARMOUT_OFF},
                     {1, IDS_NKT_OPEDETAIL_ALARMOUT_RELAY},
                     {2, IDS_NKT_OPEDETAIL_ALARMOUT_SWITCH}});
}
void TqDetailAlarmTypeChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_ALARMTYPE_OFF},
                     {1, IDS_NKT_OPEDETAIL_ALARMTYPE_H},
                     {2, IDS_NKT_OPEDETAIL_ALARMTYPE_L},
                     {3, IDS_NKT_OPEDETAIL_ALARMTYPE_RH},
                     {4, IDS_NKT_OPEDETAIL_ALARMTYPE_RL},
                     {5, IDS_NKT_OPEDETAIL_ALARMTYPE_TH},
                     {6, IDS_NKT_OPEDETAIL_ALARMTYPE_TL},
                     {7, IDS_NKT_OPEDETAIL_ALARMTYPE_DH},
                     {8, IDS_NKT_OPEDETAIL_ALARMTYPE_DL},
                     {9, IDS_NKT_OPEDETAIL_ALARMTYPE_D},
                     {10, IDS_NKT_OPEDETAIL_ALARMTYPE_F_HIGH},
                     {11, IDS_NKT_OPEDETAIL_ALARMTYPE_F_LOW}});
}
void TqDetailCalibModeChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_CALIBRATE_OFF},
                     {1, IDS_NKT_OPEDETAIL_CALIBRATE_APPROX},
                     {2, IDS_NKT_OPEDETAIL_CALIBRATE_BIAS},
                     {3, IDS_NKT_OPEDETAIL_CALIBRATE_FACTOR}});
}
void TqDetailTimeoutOnOffChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_NKT_OPEDETAIL_OFF}, {1, IDS_NKT_OPEDETAIL_ON}});
}
void TqDetailCycleChange(STqDetailText&, CString& value) { NameChange(value, TqDetailCycleText); }
void TqDetailReminderChange(STqDetailText&, CString& value) { NameChange(value, TqDetailReminderText); }
void TqDetailTriggerChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_STR_THRESHOLD}, {1, IDS_STR_SYNC_REC}, {2, IDS_STR_EXT_SIGNAL}, {3, IDS_STR_REPEAT}});
}
void TqDetailCompareModeChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_STR_MORE_THAN}, {1, IDS_STR_LESS_THAN}});
}
void TqDetailRepeatModeChange(STqDetailText&, CString& value) {
  NameChange(value, {{0, IDS_STR_REC}, {1, IDS_STR_EXT_SIGNAL}});
}

void TqDetailFolderChange(STqDetailText&, CString& value) {
  CString before, after, separator;
  SplitChangePair(value, before, after, separator);
  value = before + u"\n\t>\n\t" + after;
}

// --- bit lists --------------------------------------------------------------------------------

void TqDetailSettingChangeKinds(STqDetailText&, CString& value) {
  const CString list = JoinBits(static_cast<uint32_t>(Number(value)),
                                {{0x1, IDS_NKT_OPEDETAIL_CHGCONFIG_SECURITY},
                                 {0x2, IDS_NKT_OPEDETAIL_CHGCONFIG_COMM},
                                 {0x100, IDS_NKT_OPEDETAIL_CHGCONFIG_IOCH},
                                 {0x200, IDS_NKT_OPEDETAIL_CHGCONFIG_MATHCH},
                                 {0x400, IDS_NKT_OPEDETAIL_CHGCONFIG_COMMCH},
                                 {0x8000, IDS_NKT_OPEDETAIL_CHGCONFIG_OTHER}},
                                u"/");
  if (!list.IsEmpty()) value = list;
}

void TqDetailLoadKinds(STqDetailText&, CString& value) {
  GroupKinds(value, IDS_NKT_OPEDETAIL_CONFIG_ALL,
             {{0x1, IDS_NKT_OPEDETAIL_CONFIG_SECURITY},
              {0x2, IDS_NKT_OPEDETAIL_CONFIG_IPADD},
              {0x80, IDS_NKT_OPEDETAIL_CONFIG_OTHER}},
             0x80,
             {{0x2, IDS_NKT_OPEDETAIL_LOADEXCEPT_COMMSERVER},
              {0x4, IDS_NKT_OPEDETAIL_LOADEXCEPT_INPUTCALIB},
              {0x8, IDS_NKT_OPEDETAIL_LOADEXCEPT_DEVICE}});
}

void TqDetailInitKinds(STqDetailText&, CString& value) {
  GroupKinds(value, IDS_NKT_OPEDETAIL_INIT_ALL,
             {{0x1, IDS_NKT_OPEDETAIL_INIT_SECURITY},
              {0x80, IDS_NKT_OPEDETAIL_INIT_OTHER},
              {0x100, IDS_NKT_OPEDETAIL_INIT_DATA}},
             0x80,
             {{0x1, IDS_NKT_OPEDETAIL_INITEXCEPT_IPADDR},
              {0x2, IDS_NKT_OPEDETAIL_INITEXCEPT_COMMSERVER},
              {0x4, IDS_NKT_OPEDETAIL_INITEXCEPT_INPUTCALIB},
              {0x8, IDS_NKT_OPEDETAIL_INITEXCEPT_DEVICE}});
}

void TqDetailNotifyContents(STqDetailText&, CString& value) {
  const int n = Number(value);
  CString out;
  for (int bit = 0; bit < 2; ++bit) {
    if (!(n & (1 << bit))) continue;
    if (!out.IsEmpty()) out += u',';
    out.AppendFormat(u"%d", bit + 1);
  }
  value = out;
}

void TqDetailTimerBits(STqDetailText&, CString& value) {
  const uint32_t bits = static_cast<uint32_t>(Number(value));
  if (bits == 0) {
    value = LoadLangString(IDS_NKT_OPEDETAIL_TIMER_ALL);
    return;
  }
  CString out;
  for (int i = 0; i < 32; ++i) {
    if (!(bits & (1u << i))) continue;
    if (!out.IsEmpty()) out += u' ';
    out.AppendFormat(u"%02d", i + 1);
  }
  value = out;
}

// --- others -----------------------------------------------------------------------------------

void TqDetailSeparateInit(STqDetailText&, CString& value) {
  switch (Number(value)) {
    case 1: LoadLangString(IDS_NKT_OPEDETAIL_SEPA_TYPE_DISPGROUP, &value); break;
    case 2: LoadLangString(IDS_NKT_OPEDETAIL_SEPA_TYPE_RECORDCH, &value); break;
    case 3:
      value = LoadLangString(IDS_NKT_OPEDETAIL_SEPA_TYPE_DISPGROUP) + u"\n\t" +
              LoadLangString(IDS_NKT_OPEDETAIL_SEPA_TYPE_RECORDCH);
      break;
    default: break;
  }
}

void TqDetailUnitMaintenance(STqDetailText&, CString& value) {
  const int n = Number(value);
  value = NameOf(n, {{3, IDS_NKT_OPEDETAIL_WUMAINT_RESUME}, {4, IDS_NKT_OPEDETAIL_WUMAINT_HALT}});
  if (!value.IsEmpty()) value = LoadLangString(IDS_NKT_OPEDETAIL_TIMEOUT_DETECTION) + u'\t' + value;
}

// The loaded text is the format of the number; a translated text whose conversions differ from
// the built-in "Input%d" is not used as one.
void TqDetailInputNumber(STqDetailText&, CString& value) {
  FormatLangString(&value, IDS_NKT_OPEDETAIL_WUDATATYPE, Number(value));
}

// --- times ------------------------------------------------------------------------------------

// "seconds:numerator:denominator" as the local date and time with milliseconds. Seconds before
// 1970 stay as read: the document's conversion takes whole seconds since 1970.
void TqDetailMessageTime(STqDetailText& entry, CString& value) {
  if (!entry.document) return;
  std::u16string_view text = value.view();
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos) return;
  const int64_t seconds = ReadValueNumber64(text.substr(0, colon));
  std::u16string_view rest = text.substr(colon + 1);
  const int milliseconds = ReadValueNumber(rest.substr(0, rest.find(u':')));
  if (seconds < 0) return;
  CString out;
  UtcToDocumentTime(*entry.document, seconds, milliseconds, out);
  value = out;
}

void TqDetailCalibDate(STqDetailText& entry, CString& value) {
  const int n = Number(value);
  if (!entry.document || n < 0) {
    value.Empty();
    return;
  }
  CString out;
  UtcToDocumentTime(*entry.document, n, 0, out);
  const int blank = out.Find(u' ');
  value = blank < 0 ? out : out.Left(blank);
}

// --- error numbers ----------------------------------------------------------------------------

void GetMessagePartSeparator(CString& out) {
  const uint16_t primary = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()));
  out = (primary == LANG_CHINESE || primary == LANG_JAPANESE || primary == LANG_KOREAN) ? u"" : u" ";
}

void TqDetailErrorNumber(STqDetailText& entry, CString& value) {
  const int n = Number(value);
  value.Format(u"E%04d\n", n);
  CString separator;
  GetMessagePartSeparator(separator);
  const SSubLogErrorRow* row = FindSubLogError(n);
  if (!row) return;
  const CString a = LoadLangString(row->partA), b = LoadLangString(row->partB), c = LoadLangString(row->partC);
  const CString first = b.IsEmpty() ? a : a + separator + b;
  if (!first.IsEmpty()) {
    entry.lines.push_back(first);
    value += first;
  }
  if (!c.IsEmpty()) {
    entry.lines.push_back(c);
    value += separator + c;
  }
}

}  // namespace ost
