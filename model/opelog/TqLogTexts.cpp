#include "model/opelog/TqLogTexts.h"

#include "fileaccess/opelog/DetailRecords.h"
#include "foundation/lang/LangStrings.h"
#include "model/opelog/OpeLogRecord.h"
#include "model/opelog/OpeLogText.h"
#include "resources/ResourceIds.h"

namespace ost {

namespace {

// --- the text callbacks ---------------------------------------------------------------------
// Each reads the entry's detail lines (the log has at least one when they run).

// The value of the first detail line.
CString FirstValue(const STqLogView& entry) {
  CString name, value;
  SplitAtTab(CString(entry.lines.front()), name, value);
  return value;
}

// The value of the first line whose name holds the key, else of the last line.
CString ValueOf(const STqLogView& entry, const char16_t* key, KeyPlace place) {
  CString name, value;
  SearchSubLogs(entry.lines, key, place, name, value);
  return value;
}

// The string of the k-th id, or an empty text for k outside the list.
void LoadSelected(CString& text, int k, std::initializer_list<unsigned> ids) {
  if (k < 0 || static_cast<size_t>(k) >= ids.size()) return;
  text.Empty();
  LoadLangString(ids.begin()[k], &text);
}

// A string used as the format of one number. FormatLangString takes the language's text only
// when its conversions are those of the built-in text, so a translated text cannot make the
// formatter read arguments that are not there.
void FormatNumber(CString& text, unsigned id, int number) { FormatLangString(&text, id, number); }

void TqActError(const STqLogView& entry, CString& text) { text += FirstValue(entry); }

void TqActMessage(const STqLogView& entry, CString& text) {
  int number = 0;
  CString name, value;
  for (std::u16string_view line : entry.lines) {
    SplitAtTab(CString(line), name, value);
    if (name.Find(u"msgNo") >= 1) number = ReadValueNumber(value.view());
    if (name.Find(u"msgKind") >= 1) {
      switch (ReadValueNumber(value.view())) {
        case 0: text.Format(u"%s%03d", CString(text).c_str(), number); break;
        case 1: text.Format(u"%s%s%02d", CString(text).c_str(), u"F", number); break;
        case 2: text.Format(u"%s%s", CString(text).c_str(), u"Hnd"); break;
        default: break;
      }
      return;
    }
  }
  text.Format(u"%s%03d", CString(text).c_str(), number);
}

void TqActSaveKind(const STqLogView& entry, CString& text) {
  LoadSelected(text, ReadValueNumber(FirstValue(entry).view()),
               {IDS_NKT_OPELOG_ACT_SAVEALL, IDS_NKT_OPELOG_ACT_SAVEPARAM, IDS_NKT_OPELOG_ACT_SAVESCALE,
                IDS_NKT_OPELOG_ACT_SAVEREPORT, IDS_NKT_OPELOG_ACT_SAVECUSTOM, IDS_NKT_OPELOG_ACT_SAVECERT});
}

void TqActLoadKind(const STqLogView& entry, CString& text) {
  LoadSelected(text, ReadValueNumber(ValueOf(entry, u"saveKind", KeyPlace::kAfterStart).view()),
               {IDS_NKT_OPELOG_ACT_LOADALL, IDS_NKT_OPELOG_ACT_LOADPARAM, IDS_NKT_OPELOG_ACT_LOADSCALE,
                IDS_NKT_OPELOG_ACT_LOADREPORT, IDS_NKT_OPELOG_ACT_LOADCUSTOM, IDS_NKT_OPELOG_ACT_LOADCERT});
}

void TqActGenerateKey(const STqLogView& entry, CString& text) {
  LoadSelected(text, ReadValueNumber(FirstValue(entry).view()),
               {IDS_NKT_OPELOG_ACT_GENEKEYDONE, IDS_NKT_OPELOG_ACT_GENEKEYCANCEL, IDS_NKT_OPELOG_ACT_GENEKEYSTART});
}

// The text followed by the number of the first line whose name holds the key, 0 without one.
void AppendNumberOf(const STqLogView& entry, const char16_t* key, CString& text) {
  CString name, value;
  const int n = SearchSubLogs(entry.lines, key, KeyPlace::kAfterStart, name, value) ? ReadValueNumber(value.view()) : 0;
  text.AppendFormat(u"%02d", n);
}

void TqActScheduleNumber(const STqLogView& entry, CString& text) { AppendNumberOf(entry, u"scNo", text); }
void TqActCounterNumber(const STqLogView& entry, CString& text) { AppendNumberOf(entry, u"cntNo", text); }

void TqActSetCorrectionValue(const STqLogView& entry, CString& text) {
  if (ReadValueNumber(ValueOf(entry, u"mode", KeyPlace::kAnywhere).view()) == 3)
    LoadLangString(IDS_NKT_OPELOG_ACT_WVALUECHANGE_TC, &text);
}

void TqActWirelessUnitState(const STqLogView& entry, CString& text) {
  CString name, value, kind, unit;
  for (std::u16string_view line : entry.lines) {
    SplitAtTab(CString(line), name, value);
    if (name.Find(u"kind") >= 0) kind = value;
    if (name.Find(u"unitNo") >= 0) unit = value;
  }
  // Maintenance (4) shows the text of kind 3.
  static constexpr unsigned kIds[] = {IDS_NKT_OPELOG_ACT_WUFAILED, IDS_NKT_OPELOG_ACT_WURESUME,
                                      IDS_NKT_OPELOG_ACT_WUACTIV,  IDS_NKT_OPELOG_ACT_WUMAINT,
                                      IDS_NKT_OPELOG_ACT_WUMAINT,  IDS_NKT_OPELOG_ACT_WURECONFIG};
  const int k = ReadValueNumber(kind.view());
  if (k < 0 || k >= static_cast<int>(std::size(kIds))) return;
  FormatNumber(text, kIds[k], ReadValueNumber(unit.view()));
}

void TqActWirelessUnitChange(const STqLogView& entry, CString& text) {
  FormatNumber(text, IDS_NKT_OPELOG_ACT_WUCHANGE,
               ReadValueNumber(ValueOf(entry, u"unitNo", KeyPlace::kAnywhere).view()));
}

// The operation's own string formatted with the number of the first value named by the key.
template <unsigned Id>
void FormatWithUnit(const STqLogView& entry, CString& text) {
  CString value;
  FindSubLogValue(entry.lines, u"unitNo", value);
  FormatNumber(text, Id, ReadValueNumber(value.view()));
}
template <unsigned Id>
void FormatWithFileNumber(const STqLogView& entry, CString& text) {
  CString value;
  FindSubLogValue(entry.lines, u"fileName", value);
  FormatNumber(text, Id, ReadValueNumber(value.view()));
}

constexpr TqTextCallback TqActRecvStart = FormatWithUnit<IDS_NKT_OPELOG_ACT_STARTTLKFILE>;
constexpr TqTextCallback TqActRecvEnd = FormatWithUnit<IDS_NKT_OPELOG_ACT_ENDTLKFILE>;
constexpr TqTextCallback TqActRecvError = FormatWithUnit<IDS_NKT_OPELOG_ACT_ERRORTLKFILE>;
constexpr TqTextCallback TqActSavePredictModel = FormatWithFileNumber<IDS_NKT_OPELOG_ACT_SAVE_PREDICT_MODEL>;
constexpr TqTextCallback TqActLoadPredictModel = FormatWithFileNumber<IDS_NKT_OPELOG_ACT_LOAD_PREDICT_MODEL>;
constexpr TqTextCallback TqActWaitPredictModel = FormatWithFileNumber<IDS_NKT_OPELOG_ACT_WAIT_PREDICT_MODEL>;
constexpr TqTextCallback TqActSaveProfile = FormatWithFileNumber<IDS_NKT_OPELOG_ACT_SAVE_PROFILE>;
constexpr TqTextCallback TqActLoadProfile = FormatWithFileNumber<IDS_NKT_OPELOG_ACT_LOAD_PROFILE>;

void TqActMathResetChannel(const STqLogView& entry, CString& text) {
  text += ValueOf(entry, u"chId", KeyPlace::kAfterStart);
}

// --- the tables -----------------------------------------------------------------------------

constexpr STqOpeLogActRow kActions[] = {
    {MakeDetailCode(0, 0, 11), IDS_NKT_OPELOG_ACT_ERROR, TqActError},
    {MakeDetailCode(0, 3, 12), IDS_NKT_OPELOG_ACT_ADCALEXEC, nullptr},
    {MakeDetailCode(0, 3, 83), IDS_NKT_OPELOG_ACT_MODULECALIB, nullptr},
    {MakeDetailCode(0, 2, 1), IDS_NKT_OPELOG_ACT_PWROFF, nullptr},
    {MakeDetailCode(0, 2, 0), IDS_NKT_OPELOG_ACT_PWRON, nullptr},
    {MakeDetailCode(0, 2, 2), IDS_NKT_OPELOG_ACT_LOGIN, nullptr},
    {MakeDetailCode(0, 2, 3), IDS_NKT_OPELOG_ACT_LOGOUT, nullptr},
    {MakeDetailCode(0, 2, 13), IDS_NKT_OPELOG_ACT_USRLOCKED, nullptr},
    {MakeDetailCode(0, 2, 15), IDS_NKT_OPELOG_ACT_PASSCHG, nullptr},
    {MakeDetailCode(1, 3, 14), IDS_NKT_OPELOG_ACT_MODECHG, nullptr},
    {MakeDetailCode(0, 4, 5), IDS_NKT_OPELOG_ACT_TIMECHG, nullptr},
    {MakeDetailCode(0, 4, 4), IDS_NKT_OPELOG_ACT_NEWTIME, nullptr},
    {MakeDetailCode(0, 4, 9), IDS_NKT_OPELOG_ACT_TREV_START, nullptr},
    {MakeDetailCode(0, 4, 10), IDS_NKT_OPELOG_ACT_TREV_STOP, nullptr},
    {MakeDetailCode(0, 4, 6), IDS_NKT_OPELOG_ACT_SNTP, nullptr},
    {MakeDetailCode(0, 4, 7), IDS_NKT_OPELOG_ACT_DST_START, nullptr},
    {MakeDetailCode(0, 4, 8), IDS_NKT_OPELOG_ACT_DST_END, nullptr},
    {MakeDetailCode(1, 3, 16), IDS_NKT_OPELOG_ACT_USRLOCKACK, nullptr},
    {MakeDetailCode(1, 3, 17), IDS_NKT_OPELOG_ACT_ALMACK, nullptr},
    {MakeDetailCode(1, 3, 18), IDS_NKT_OPELOG_ACT_MESSAGE, TqActMessage},
    {MakeDetailCode(1, 3, 19), IDS_NKT_OPELOG_ACT_MEMSTART, nullptr},
    {MakeDetailCode(1, 3, 20), IDS_NKT_OPELOG_ACT_MEMSTOP, nullptr},
    {MakeDetailCode(1, 3, 21), IDS_NKT_OPELOG_ACT_MSAMPLE, nullptr},
    {MakeDetailCode(1, 3, 22), IDS_NKT_OPELOG_ACT_MATHSTART, nullptr},
    {MakeDetailCode(1, 3, 23), IDS_NKT_OPELOG_ACT_MATHSTOP, nullptr},
    {MakeDetailCode(1, 3, 24), IDS_NKT_OPELOG_ACT_MATHRESET, nullptr},
    {MakeDetailCode(1, 3, 25), IDS_NKT_OPELOG_ACT_MATHACK, nullptr},
    {MakeDetailCode(1, 3, 26), IDS_NKT_OPELOG_ACT_MAILSTART, nullptr},
    {MakeDetailCode(1, 3, 27), IDS_NKT_OPELOG_ACT_MAILSTOP, nullptr},
    {MakeDetailCode(1, 3, 28), IDS_NKT_OPELOG_ACT_REFMODBUS, nullptr},
    {MakeDetailCode(1, 3, 80), IDS_NKT_OPELOG_ACT_REFSLMP, nullptr},
    {MakeDetailCode(1, 3, 29), IDS_NKT_OPELOG_ACT_DSPSAVE, nullptr},
    {MakeDetailCode(1, 3, 30), IDS_NKT_OPELOG_ACT_EVESAVE, nullptr},
    {MakeDetailCode(1, 3, 31), IDS_NKT_OPELOG_ACT_MANUALSAVE, nullptr},
    {MakeDetailCode(1, 3, 32), IDS_NKT_OPELOG_ACT_SNAPSHOT, nullptr},
    {MakeDetailCode(2, 3, 33), IDS_NKT_OPELOG_ACT_BATNOSET, nullptr},
    {MakeDetailCode(2, 3, 34), IDS_NKT_OPELOG_ACT_LOTNOSET, nullptr},
    {MakeDetailCode(2, 3, 35), IDS_NKT_OPELOG_ACT_TXTFIELDSET, nullptr},
    {MakeDetailCode(1, 3, 36), IDS_NKT_OPELOG_ACT_CHGRATE, nullptr},
    {MakeDetailCode(1, 3, 37), IDS_NKT_OPELOG_ACT_TIMERRST, nullptr},
    {MakeDetailCode(1, 3, 38), IDS_NKT_OPELOG_ACT_MTIMERRST, nullptr},
    {MakeDetailCode(1, 3, 39), IDS_NKT_OPELOG_ACT_WRITECOMM, nullptr},
    {MakeDetailCode(1, 3, 40), IDS_NKT_OPELOG_ACT_WRITEDO, nullptr},
    {MakeDetailCode(1, 3, 41), IDS_NKT_OPELOG_ACT_WRITESW, nullptr},
    {MakeDetailCode(2, 3, 42), 0, TqActSaveKind},
    {MakeDetailCode(2, 3, 43), 0, TqActLoadKind},
    {MakeDetailCode(2, 3, 44), 0, TqActGenerateKey},
    {MakeDetailCode(2, 3, 45), IDS_NKT_OPELOG_ACT_INSTALLSERVCERT, nullptr},
    {MakeDetailCode(2, 3, 46), IDS_NKT_OPELOG_ACT_CREATECERT, nullptr},
    {MakeDetailCode(2, 3, 47), IDS_NKT_OPELOG_ACT_TOUCHCALEXEC, nullptr},
    {MakeDetailCode(2, 3, 48), IDS_NKT_OPELOG_ACT_INITIALIZE, nullptr},
    {MakeDetailCode(1, 3, 85), IDS_NKT_OPEDETAIL_SEPA_TYPE, nullptr},
    {MakeDetailCode(1, 3, 63), IDS_NKT_OPELOG_ACT_SIGNIN, nullptr},
    {MakeDetailCode(1, 3, 67), IDS_NKT_OPELOG_ACT_KEYLOCKON, nullptr},
    {MakeDetailCode(1, 3, 68), IDS_NKT_OPELOG_ACT_KEYLOCKOFF, nullptr},
    {MakeDetailCode(1, 3, 69), IDS_NKT_OPELOG_ACT_BLUETOOTHON, nullptr},
    {MakeDetailCode(1, 3, 70), IDS_NKT_OPELOG_ACT_BLUETOOTHOFF, nullptr},
    {MakeDetailCode(1, 3, 71), IDS_NKT_OPELOG_ACT_CLEARBLUETOOTHLIST, nullptr},
    {MakeDetailCode(1, 3, 72), IDS_NKT_OPELOG_ACT_FIXEDIPADDRMODE, nullptr},
    {MakeDetailCode(1, 3, 73), IDS_NKT_OPELOG_ACT_SAVEUNSAVEDDATA, nullptr},
    {MakeDetailCode(1, 3, 74), IDS_NKT_OPELOG_ACT_TIMERRESETR3, nullptr},
    {MakeDetailCode(1, 3, 75), IDS_NKT_OPELOG_ACT_MTIMERRESETR3, nullptr},
    {MakeDetailCode(1, 3, 76), IDS_NKT_OPELOG_ACT_MULTIBATCH, nullptr},
    {MakeDetailCode(0, 3, 77), IDS_NKT_OPELOG_ACT_EXPIRATION, TqActScheduleNumber},
    {MakeDetailCode(1, 3, 81), IDS_NKT_OPELOG_ACT_AOTRANSOUTPUT, nullptr},
    {MakeDetailCode(1, 3, 82), IDS_NKT_OPELOG_ACT_AOMANUALOUTPUT, nullptr},
    {MakeDetailCode(2, 3, 49), IDS_NKT_OPELOG_ACT_PARAMSET, nullptr},
    {MakeDetailCode(2, 3, 50), IDS_NKT_OPELOG_ACT_ALARMSET, nullptr},
    {MakeDetailCode(2, 3, 51), IDS_NKT_OPELOG_ACT_ALMDELAYSET, nullptr},
    {MakeDetailCode(2, 3, 52), IDS_NKT_OPELOG_ACT_CCMODEPNTSET, nullptr},
    {MakeDetailCode(2, 3, 53), IDS_NKT_OPELOG_ACT_CCVALUESET, nullptr},
    {MakeDetailCode(2, 3, 79), IDS_NKT_OPELOG_ACT_SETFACTOR, nullptr},
    {MakeDetailCode(2, 3, 54), IDS_NKT_OPELOG_ACT_DIRECTORYSET, nullptr},
    {MakeDetailCode(2, 3, 55), IDS_NKT_OPELOG_ACT_SENDADDRESSSET, nullptr},
    {MakeDetailCode(2, 3, 56), IDS_NKT_OPELOG_ACT_LOGINSET, nullptr},
    {MakeDetailCode(2, 3, 65), IDS_NKT_OPELOG_ACT_SETSENDER, nullptr},
    {MakeDetailCode(2, 3, 66), IDS_NKT_OPELOG_ACT_SETSUBJECT, nullptr},
    {MakeDetailCode(2, 3, 78), IDS_NKT_OPELOG_ACT_SETSCHEDULE, TqActScheduleNumber},
    {MakeDetailCode(0, 3, 57), IDS_NKT_OPELOG_ACT_UPDATEMODULE, nullptr},
    {MakeDetailCode(0, 100, 58), IDS_NKT_OPELOG_ACT_REMOVEMODULE, nullptr},
    {MakeDetailCode(0, 100, 59), IDS_NKT_OPELOG_ACT_ATTACHMODULE, nullptr},
    {MakeDetailCode(0, 100, 60), IDS_NKT_OPELOG_ACT_INFOMODULE, nullptr},
    {MakeDetailCode(0, 3, 61), IDS_NKT_OPELOG_ACT_APPLYMODULE, nullptr},
    {MakeDetailCode(0, 3, 62), IDS_NKT_OPELOG_ACT_CONFIGMODULE, nullptr},
    {MakeDetailCode(0, 3, 64), IDS_NKT_OPELOG_ACT_UPDATEWEB, nullptr},
    {MakeDetailCode(2, 3, 116), IDS_NKT_OPELOG_ACT_WDATACHANGE, nullptr},
    {MakeDetailCode(2, 3, 117), IDS_NKT_OPELOG_ACT_WVALUECHANGE, TqActSetCorrectionValue},
    {MakeDetailCode(2, 3, 120), IDS_NKT_OPELOG_ACT_WTIMEOUTCHANGE, nullptr},
    {MakeDetailCode(0, 3, 118), 0, TqActWirelessUnitState},
    {MakeDetailCode(0, 3, 119), 0, TqActWirelessUnitChange},
    {MakeDetailCode(2, 3, 121), IDS_NKT_OPELOG_ACT_SETDIFF, nullptr},
    {MakeDetailCode(2, 3, 122), IDS_NKT_OPELOG_ACT_SETCOMMENT, nullptr},
    {MakeDetailCode(2, 3, 114), IDS_NKT_OPELOG_ACT_CTRLCONST, nullptr},
    {MakeDetailCode(0, 3, 123), 0, TqActRecvStart},
    {MakeDetailCode(0, 3, 124), 0, TqActRecvEnd},
    {MakeDetailCode(0, 3, 125), 0, TqActRecvError},
    {MakeDetailCode(0, 3, 126), IDS_NKT_OPELOG_ACT_CANCELTLKFILE, nullptr},
    {MakeDetailCode(1, 3, 127), IDS_NKT_OPELOG_ACT_TLKFILEFUNKON, nullptr},
    {MakeDetailCode(1, 3, 128), IDS_NKT_OPELOG_ACT_TLKFILEFUNKOFF, nullptr},
    {MakeDetailCode(1, 3, 301), IDS_NKT_OPELOG_ACT_BACKFILL, nullptr},
    {MakeDetailCode(2, 3, 129), 0, TqActSavePredictModel},
    {MakeDetailCode(2, 3, 130), 0, TqActLoadPredictModel},
    {MakeDetailCode(2, 3, 131), 0, TqActWaitPredictModel},
    {MakeDetailCode(2, 3, 132), 0, TqActSaveProfile},
    {MakeDetailCode(2, 3, 133), 0, TqActLoadProfile},
    {MakeDetailCode(1, 3, 134), IDS_NKT_OPELOG_ACT_PREDICTION_START, nullptr},
    {MakeDetailCode(1, 3, 135), IDS_NKT_OPELOG_ACT_PREDICTION_STOP, nullptr},
    {MakeDetailCode(1, 3, 136), IDS_NKT_OPELOG_ACT_PROFILE_HOLD_ON, nullptr},
    {MakeDetailCode(1, 3, 137), IDS_NKT_OPELOG_ACT_PROFILE_HOLD_OFF, nullptr},
    {MakeDetailCode(2, 3, 138), IDS_NKT_OPELOG_ACT_SET_PREDICTION_SECT, nullptr},
    {MakeDetailCode(1, 3, 139), IDS_NKT_OPELOG_ACT_TICKCOUNT_START, TqActCounterNumber},
    {MakeDetailCode(1, 3, 140), IDS_NKT_OPELOG_ACT_TICKCOUNT_STOP, TqActCounterNumber},
    {MakeDetailCode(1, 3, 141), IDS_NKT_OPELOG_ACT_TICKCOUNT_RESET, TqActCounterNumber},
    {MakeDetailCode(1, 3, 142), IDS_NKT_OPELOG_ACT_MATHRESETSINGLE, TqActMathResetChannel},
    {MakeDetailCode(1, 3, 143), IDS_NKT_OPELOG_ACT_ALARMPULSE_START, nullptr},
    {MakeDetailCode(1, 3, 144), IDS_NKT_OPELOG_ACT_ALARMPULSE_STOP, nullptr},
};

constexpr STqFactorRow kFactors[] = {
    {1, IDS_STR_LOG_TQASFAC_KeyIn},    {2, IDS_STR_LOG_TQASFAC_RemoteIn}, {3, IDS_STR_LOG_TQASFAC_CommIn},
    {4, IDS_STR_LOG_TQASFAC_Event},    {5, IDS_STR_LOG_TQASFAC_System},   {6, IDS_STR_LOG_TQASFAC_Serial},
    {7, IDS_STR_LOG_TQASFAC_External}, {8, IDS_STR_LOG_TQASFAC_Web},      {100, IDS_STR_LOG_TQASFAC_PCSoft},
};

// The operations that always carry a batch group: Message, MemStart, MemStop, MathRST,
// DispSave, EventSave, BatNoSet, LotNoSet, TextFieldSet.
constexpr uint32_t kBatchOperations[] = {
    MakeDetailCode(1, 3, 18), MakeDetailCode(1, 3, 19), MakeDetailCode(1, 3, 20),
    MakeDetailCode(1, 3, 24), MakeDetailCode(1, 3, 29), MakeDetailCode(1, 3, 30),
    MakeDetailCode(2, 3, 33), MakeDetailCode(2, 3, 34), MakeDetailCode(2, 3, 35),
};
constexpr uint32_t kSaveOperation = MakeDetailCode(2, 3, 42), kLoadOperation = MakeDetailCode(2, 3, 43);
constexpr int kSaveKindScale = 2;

}  // namespace

std::span<const STqOpeLogActRow> TqOpeLogActTable() { return kActions; }
std::span<const STqFactorRow> TqFactorTable() { return kFactors; }

void GetTqOperationText(const STqLogView& entry, CString& out) {
  out.Empty();
  const uint32_t code = OpeLogCode(entry.record);
  for (const STqOpeLogActRow& row : kActions) {
    if (row.code != code) continue;
    if (row.stringId) LoadLangString(row.stringId, &out);
    if (row.callback && !entry.lines.empty()) row.callback(entry, out);
    return;
  }
}

void GetTqFactorText(int32_t factorCode, CString& out) {
  unsigned id = IDS_STR_LOG_VX1FAC_UnKnown;
  for (const STqFactorRow& row : kFactors)
    if (row.code == factorCode) {
      id = row.stringId;
      break;
    }
  out.Empty();
  LoadLangString(id, &out);
}

bool TqHasBatchNumber(const STqLogView& entry, uint32_t code) {
  for (uint32_t batch : kBatchOperations)
    if (batch == code) return true;
  if ((code == kSaveOperation || code == kLoadOperation) && !entry.lines.empty())
    return ReadValueNumber(ValueOf(entry, u"saveKind", KeyPlace::kAfterStart).view()) == kSaveKindScale;
  return false;
}

int GetTqBatchNumber(const STqLogView& entry) {
  const uint16_t mask = OpeLogBatchMask(entry.record);
  if (mask == 0xFFFF || !TqHasBatchNumber(entry, OpeLogCode(entry.record))) return -1;
  for (int i = 0; i < 12; ++i)
    if (mask & (1u << i)) return i + 1;
  return -1;
}

int CompareLogNumbers(int32_t a, int32_t b) {
  if (a < 0) return b >= 0 ? 1 : 0;
  if (b < 0) return -1;
  return a - b;
}

}  // namespace ost
