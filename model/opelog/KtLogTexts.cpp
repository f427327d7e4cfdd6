#include "model/opelog/KtLogTexts.h"

#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "model/opelog/KtErrorTables.h"
#include "model/opelog/OpeLogRecord.h"
#include "resources/ResourceIds.h"

namespace ost {

namespace {

constexpr SKtFactorRow kKtFactors[] = {
    {1, IDS_STR_LOG_VX1FAC_KeyIn}, {2, IDS_STR_LOG_VX1FAC_RemoteIn}, {3, IDS_STR_LOG_VX1FAC_CommIn},
    {4, IDS_STR_LOG_VX1FAC_Event}, {5, IDS_STR_LOG_VX1FAC_System},   {100, IDS_STR_LOG_VX1FAC_PCSoft},
};

constexpr SKtActRow kKtActions[] = {
    {0x10000, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ADCalMode, KtArgs::kNone},
    {0x10001, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ADCalOprt, KtArgs::kNone},
    {0x20000, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_PowerOff, KtArgs::kNone},
    {0x20001, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_PowerOn, KtArgs::kNone},
    {0x20002, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Login, KtArgs::kNone},
    {0x20003, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Logout, KtArgs::kNone},
    {0x20004, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_DisableUser, KtArgs::kNone},
    {0x30000, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ChangePwd, KtArgs::kNone},
    {0x30001, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_IllegalAccess, KtArgs::kNone},
    {0x30002, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_MemStartBatch, KtArgs::kP2},
    {0x30002, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MemStart, KtArgs::kNone},
    {0x30003, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_MemStopBatch, KtArgs::kP2},
    {0x30003, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MemStop, KtArgs::kNone},
    {0x30004, KtCond::kP1NotZero, IDS_STR_LOG_VX1EXEC_AlarmAckCh, KtArgs::kP1P2},
    {0x30004, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_AlarmAckAll, KtArgs::kNone},
    {0x30005, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_AlarmReset, KtArgs::kNone},
    {0x30006, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_MessageBatch, KtArgs::kP2},
    {0x30006, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Message, KtArgs::kNone},
    {0x30007, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ManualSample, KtArgs::kNone},
    {0x30008, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MathStart, KtArgs::kNone},
    {0x30009, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MathStop, KtArgs::kNone},
    {0x3000A, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_MathResetBatch, KtArgs::kP2},
    {0x3000A, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MathReset, KtArgs::kNone},
    {0x3000B, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MathMissAck, KtArgs::kNone},
    {0x3000C, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Snapshot, KtArgs::kNone},
    {0x3000D, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MailStart, KtArgs::kNone},
    {0x3000E, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MailStop, KtArgs::kNone},
    {0x3000F, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_DispDataSaveBatch, KtArgs::kP2},
    {0x3000F, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_DispDataSave, KtArgs::kNone},
    {0x30010, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_EventDataSaveBatch, KtArgs::kP2},
    {0x30010, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_EventDataSave, KtArgs::kNone},
    {0x30013, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MemDataSave, KtArgs::kNone},
    {0x30014, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ChangedTime, KtArgs::kNone},
    {0x30015, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_TimeChange, KtArgs::kNone},
    {0x30016, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_TimeChangeStart, KtArgs::kT104},
    {0x30017, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_TimeChangeEnd, KtArgs::kNone},
    {0x30018, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SNTPTimeChange, KtArgs::kNone},
    {0x30019, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_DSTChange, KtArgs::kNone},
    {0x3001A, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_SetBatchNoBatch, KtArgs::kP2},
    {0x3001A, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetBatchNo, KtArgs::kNone},
    {0x3001B, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_SetLotNoBatch, KtArgs::kP2},
    {0x3001B, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetLotNo, KtArgs::kNone},
    {0x3001C, KtCond::kP1IsOne, IDS_STR_LOG_VX1EXEC_WriteBatchTextBatch, KtArgs::kP2},
    {0x3001C, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_WriteBatchText, KtArgs::kNone},
    {0x3001D, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_2ndDispRate, KtArgs::kNone},
    {0x3001E, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_StdDispRate, KtArgs::kNone},
    {0x3001F, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ModbusClientReset, KtArgs::kNone},
    {0x30020, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ModbusMasterReset, KtArgs::kNone},
    {0x30021, KtCond::kP1NotZero, IDS_STR_LOG_VX1EXEC_TimerReset, KtArgs::kP1},
    {0x30021, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_TimerResetAll, KtArgs::kNone},
    {0x30022, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MatchTimerReset, KtArgs::kP1},
    {0x30023, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_EventLevelSwitchOn, KtArgs::kP1},
    {0x30024, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_EventLevelSwitchOff, KtArgs::kP1},
    {0x30025, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_EventEdgeSwitch, KtArgs::kP1},
    {0x30027, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MoveToEngMode, KtArgs::kNone},
    {0x30029, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MoveToSysMode, KtArgs::kNone},
    {0x3002A, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_MoveToOprtMode, KtArgs::kNone},
    {0x3002B, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_LigthCommChannel, KtArgs::kP1SignedT106},
    {0x3002C, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ModbusClientExchange, KtArgs::kP1SignedT106},
    {0x3002D, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_ModbusMasterExchange, KtArgs::kP1SignedT106},
    {0x3002E, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SaveAtEngMode, KtArgs::kNone},
    {0x3002F, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_LoadAtEngMode, KtArgs::kNone},
    {0x30030, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_LoadAtSysMode, KtArgs::kNone},
    {0x30031, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Clear1, KtArgs::kNone},
    {0x30032, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Clear2, KtArgs::kNone},
    {0x30033, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Clear3, KtArgs::kNone},
    {0x30034, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_Clear4, KtArgs::kNone},
    {0x30035, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_InputCalibEnd, KtArgs::kNone},
    {0x30036, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_InputCalibExpired, KtArgs::kNone},
    {0x1000001, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetSysMode, KtArgs::kP32},
    {0x1000002, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetEngMode, KtArgs::kP32},
    {0x1000003, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetEngSysMode, KtArgs::kP32},
    {0x1000004, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetLoginMode, KtArgs::kP32},
    {0x1000005, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetSysLoginMode, KtArgs::kP32},
    {0x1000006, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetEngLoginMode, KtArgs::kP32},
    {0x1000007, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetEngSysLoginMode, KtArgs::kP32},
    {0x1010000, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetAlarm, KtArgs::kP1P2},
    {0x1010001, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetInputCalibPoint, KtArgs::kP1},
    {0x1010002, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetInputCalibValue, KtArgs::kP1P2},
    {0x1010003, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetAlarmDelay, KtArgs::kP1},
    {0x1010004, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetMessage, KtArgs::kP1},
    {0x1010005, KtCond::kAlways, IDS_STR_LOG_VX1EXEC_SetDataFolder, KtArgs::kNone},
};

constexpr SKtpActRow kKtpActions[] = {
    {IDS_STR_LOG_KTPACT_Login, KtpArgs::kNone},           // 0
    {IDS_STR_LOG_KTPACT_Logout, KtpArgs::kNone},          // 1
    {IDS_STR_LOG_KTPACT_PwdFrz, KtpArgs::kNone},          // 2
    {IDS_STR_LOG_KTPACT_MemStart, KtpArgs::kNone},        // 3
    {IDS_STR_LOG_KTPACT_MemStop, KtpArgs::kNone},         // 4
    {IDS_STR_LOG_KTPACT_AlarmAck, KtpArgs::kNone},        // 5
    {IDS_STR_LOG_KTPACT_Message, KtpArgs::kNone},         // 6
    {IDS_STR_LOG_KTPACT_ManSmpl, KtpArgs::kNone},         // 7
    {IDS_STR_LOG_KTPACT_Trigger, KtpArgs::kNone},         // 8
    {IDS_STR_LOG_KTPACT_MathStart, KtpArgs::kNone},       // 9
    {IDS_STR_LOG_KTPACT_MathStop, KtpArgs::kNone},        // 10
    {IDS_STR_LOG_KTPACT_MathReset, KtpArgs::kNone},       // 11
    {IDS_STR_LOG_KTPACT_MLostAck, KtpArgs::kNone},        // 12
    {IDS_STR_LOG_KTPACT_Snapshot, KtpArgs::kNone},        // 13
    {IDS_STR_LOG_KTPACT_MailStart, KtpArgs::kNone},       // 14
    {IDS_STR_LOG_KTPACT_MailStop, KtpArgs::kNone},        // 15
    {IDS_STR_LOG_KTPACT_DspDtSave, KtpArgs::kNone},       // 16
    {IDS_STR_LOG_KTPACT_EvtDtSave, KtpArgs::kNone},       // 17
    {IDS_STR_LOG_KTPACT_DspDtLoad, KtpArgs::kNone},       // 18
    {IDS_STR_LOG_KTPACT_EvtDtLoad, KtpArgs::kNone},       // 19
    {IDS_STR_LOG_KTPACT_ConfChng, KtpArgs::kQ},           // 20
    {IDS_STR_LOG_KTPACT_BfTmChng, KtpArgs::kNone},        // 21
    {IDS_STR_LOG_KTPACT_BfTmMdfy, KtpArgs::kNone},        // 22
    {IDS_STR_LOG_KTPACT_AtTmSet, KtpArgs::kNone},         // 23
    {IDS_STR_LOG_KTPACT_BlackOut, KtpArgs::kNone},        // 24
    {IDS_STR_LOG_KTPACT_Recover, KtpArgs::kNone},         // 25
    {IDS_STR_LOG_KTPACT_LdOpInf, KtpArgs::kNone},         // 26
    {IDS_STR_LOG_KTPACT_Clear1, KtpArgs::kNone},          // 27
    {IDS_STR_LOG_KTPACT_Clear2, KtpArgs::kNone},          // 28
    {IDS_STR_LOG_KTPACT_Clear3, KtpArgs::kNone},          // 29
    {IDS_STR_LOG_KTPACT_BatNoChg, KtpArgs::kNone},        // 30
    {IDS_STR_LOG_KTPACT_LotNoChg, KtpArgs::kNone},        // 31
    {IDS_STR_LOG_KTPACT_FlPwdFrz, KtpArgs::kNone},        // 32
    {IDS_STR_LOG_KTPACT_SaveSystem, KtpArgs::kNone},      // 33
    {IDS_STR_LOG_KTPACT_SaveEngine, KtpArgs::kNone},      // 34
    {IDS_STR_LOG_KTPACT_LoadSystem, KtpArgs::kNone},      // 35
    {IDS_STR_LOG_KTPACT_LoadEngine, KtpArgs::kNone},      // 36
    {IDS_STR_LOG_KTPACT_ChangeSystem, KtpArgs::kQ},       // 37
    {IDS_STR_LOG_KTPACT_ChangeEngine, KtpArgs::kQ},       // 38
    {IDS_STR_LOG_KTPACT_ChangeSysEng, KtpArgs::kQ},       // 39
    {IDS_STR_LOG_KTPACT_ChangeUsrInfo, KtpArgs::kQ},      // 40
    {IDS_STR_LOG_KTPACT_ChangeSysUsrInfo, KtpArgs::kQ},   // 41
    {0, KtpArgs::kError},                                 // 42
    {IDS_STR_LOG_KTPACT_ADLogin, KtpArgs::kNone},         // 43
    {IDS_STR_LOG_KTPACT_ADAdjust, KtpArgs::kNone},        // 44
    {IDS_STR_LOG_KTPACT_AckAccess, KtpArgs::kNone},       // 45
    {IDS_STR_LOG_KTPACT_ChangePwd, KtpArgs::kNone},       // 46
    {IDS_STR_LOG_KTPACT_ShutDown, KtpArgs::kNone},        // 47
    {IDS_STR_LOG_KTPACT_PutFile, KtpArgs::kNone},         // 48
    {IDS_STR_LOG_KTPACT_GetFile, KtpArgs::kNone},         // 49
    {IDS_STR_LOG_KTPACT_CCPChange, KtpArgs::kBuilt},      // 50
    {IDS_STR_LOG_KTPACT_CCVChange, KtpArgs::kBuilt},      // 51
    {IDS_STR_LOG_KTPACT_MathResetEach, KtpArgs::kBuilt},  // 52
    {IDS_STR_LOG_KTPACT_StartTimeAdj, KtpArgs::kBuilt},   // 53
    {IDS_STR_LOG_KTPACT_EndTimeAdj, KtpArgs::kNone},      // 54
    {IDS_STR_LOG_KTPACT_ChangeTimeSNTP, KtpArgs::kNone},  // 55
    {IDS_STR_LOG_KTPACT_ChangeTimeDST, KtpArgs::kNone},   // 56
    {IDS_STR_LOG_KTPACT_StoreFromMem, KtpArgs::kNone},    // 57
    {IDS_STR_LOG_KTPACT_ChangeLoginEng, KtpArgs::kQ},     // 58
    {IDS_STR_LOG_KTPACT_ChangeSetAll, KtpArgs::kQ},       // 59
};
static_assert(std::size(kKtpActions) == 60);

constexpr unsigned kKtpKinds[] = {
    IDS_STR_LOG_KTPKIND_KeyIn,        IDS_STR_LOG_KTPKIND_RemoteIn,    IDS_STR_LOG_KTPKIND_UserKeyIn,
    IDS_STR_LOG_KTPKIND_CommIn,       IDS_STR_LOG_KTPKIND_PcSoft,      IDS_STR_LOG_KTPKIND_Warning,
    IDS_STR_LOG_KTPKIND_MEAS_Server,  IDS_STR_LOG_KTPKIND_FTP_Server,  IDS_STR_LOG_KTPKIND_DIAG_Setting,
    IDS_STR_LOG_KTPKIND_DIAG_Monitor, IDS_STR_LOG_KTPKIND_SERIAL_Comm, IDS_STR_LOG_KTPKIND_KTPOPE,
};

constexpr uint32_t kKtError = 0, kKtWarning = 1;
constexpr int32_t kKtpKindPcSoft = 4, kKtpKindError = 5;
constexpr int32_t kKtpErrorOperation = 42;

// KT-Adv. parameters.
uint16_t P1(const _SFAOperationLog& r) { return OpeLogParam16(r, 104); }
uint16_t P2(const _SFAOperationLog& r) { return OpeLogParam16(r, 106); }
uint32_t P32(const _SFAOperationLog& r) { return OpeLogParam32(r, 104); }
// A wide text from a record offset, ending at its zero or at the record's end.
CString TextAt(const _SFAOperationLog& r, size_t recordOffset) {
  return CString(r.DetailText(recordOffset - kOpeLogParamsOffset));
}

// KTP parameters.
uint32_t KtpQ(const _SFAOperationLog& r) { return OpeLogParam32(r, 104); }
uint32_t KtpE(const _SFAOperationLog& r) { return OpeLogParam32(r, 108); }
int16_t KtpD(const _SFAOperationLog& r, size_t at) { return static_cast<int16_t>(OpeLogParam16(r, 112 + at)); }
int8_t KtpByte(const _SFAOperationLog& r, size_t at) { return static_cast<int8_t>(r.detail[8 + at]); }

// An error number of 600-699 is a warning.
bool KtpIsWarning(uint32_t e) { return e - 600u <= 99u; }

void LoadInto(unsigned id, CString& out) {
  out.Empty();
  LoadLangString(id, &out);
}

// "Warning(" or "Error(", the text and ")".
void Bracket(unsigned kindId, const CString& text, CString& out) {
  LoadInto(kindId, out);
  out += u"(";
  out += text;
  out += u")";
}

// KTP operation 51: D4, D6, D8 and D10 moved 0.4 away from zero, then scaled by 10^-dp.
double KtpSetPoint(int16_t raw, int dp) {
  double v = raw;
  if (raw > 0) v += 0.4;
  if (raw < 0) v -= 0.4;
  return v * std::pow(10.0, -dp);
}

}  // namespace

std::span<const SKtFactorRow> KtFactorTable() { return kKtFactors; }
std::span<const SKtActRow> KtActTable() { return kKtActions; }
std::span<const SKtpActRow> KtpActTable() { return kKtpActions; }
std::span<const unsigned> KtpKindTable() { return kKtpKinds; }

void GetKtFactorText(const _SFAOperationLog& record, CString& out) {
  unsigned id = IDS_STR_LOG_VX1FAC_UnKnown;
  for (const SKtFactorRow& row : kKtFactors)
    if (row.code == OpeLogFactor(record)) {
      id = row.stringId;
      break;
    }
  const uint32_t code = OpeLogCode(record);
  if (code > kKtWarning) {
    LoadInto(id, out);
    return;
  }
  Bracket(code == kKtError ? IDS_STR_LOG_VX1EXEC_Error : IDS_STR_LOG_VX1EXEC_Warning, LoadLangString(id), out);
}

void GetKtOperationText(const _SFAOperationLog& record, CString& out) {
  const uint32_t code = OpeLogCode(record);
  if (code == kKtError || code == kKtWarning) {
    LookupKtErrorText(P32(record), out);
    return;
  }
  for (const SKtActRow& row : kKtActions) {
    if (row.code != code) continue;
    if (row.condition == KtCond::kP1IsOne && P1(record) != 1) continue;
    if (row.condition == KtCond::kP1NotZero && P1(record) == 0) continue;
    out.Empty();
    switch (row.args) {
      case KtArgs::kNone: LoadLangString(row.stringId, &out); break;
      case KtArgs::kP1: FormatLangString(&out, row.stringId, static_cast<int>(P1(record))); break;
      case KtArgs::kP2: FormatLangString(&out, row.stringId, static_cast<int>(P2(record))); break;
      case KtArgs::kP1P2:
        FormatLangString(&out, row.stringId, static_cast<int>(P1(record)), static_cast<int>(P2(record)));
        break;
      case KtArgs::kP32: FormatLangString(&out, row.stringId, P32(record)); break;
      case KtArgs::kT104: FormatLangString(&out, row.stringId, TextAt(record, 104).c_str()); break;
      case KtArgs::kP1SignedT106:
        FormatLangString(&out, row.stringId, static_cast<int>(static_cast<int16_t>(P1(record))),
                         TextAt(record, 106).c_str());
        break;
    }
    return;
  }
  LoadInto(IDS_STR_LOG_VX1FAC_UnKnown, out);
}

void GetKtpFactorText(const _SFAOperationLog& record, CString& out) {
  const int32_t kind = OpeLogFactor(record);
  const unsigned severity = KtpIsWarning(KtpE(record)) ? IDS_STR_LOG_KTPKIND_Warning : IDS_STR_LOG_KTPKIND_Error;
  unsigned id = IDS_STR_LOG_KTPKIND_UnKnown;
  if (kind == kKtpKindError)
    id = severity;
  else if (kind >= 0 && kind < static_cast<int32_t>(std::size(kKtpKinds)))
    id = kKtpKinds[kind];
  if (static_cast<int32_t>(OpeLogCode(record)) == kKtpErrorOperation && kind != kKtpKindError) {
    Bracket(severity, LoadLangString(id), out);
    return;
  }
  LoadInto(id, out);
}

void GetKtpOperationText(const _SFAOperationLog& record, CString& out) {
  const int32_t code = static_cast<int32_t>(OpeLogCode(record));
  if (code < 0 || code >= static_cast<int32_t>(std::size(kKtpActions))) return;
  const SKtpActRow& row = kKtpActions[code];
  out.Empty();
  switch (row.args) {
    case KtpArgs::kNone: LoadLangString(row.stringId, &out); return;
    case KtpArgs::kQ: FormatLangString(&out, row.stringId, KtpQ(record)); return;
    case KtpArgs::kError: LookupKtpErrorText(KtpE(record), out); return;
    case KtpArgs::kBuilt: break;
  }
  switch (code) {
    case 50: {  // an input calibration point: before and after, "OFF" for 0
      CString before, after;
      const int16_t d2 = KtpD(record, 2), d4 = KtpD(record, 4);
      if (d2)
        before.Format(u"%d", d2);
      else
        LoadLangString(IDS_STR_KTP_OFF, &before);
      if (d4)
        after.Format(u"%d", d4);
      else
        LoadLangString(IDS_STR_KTP_OFF, &after);
      FormatLangString(&out, row.stringId, static_cast<int>(KtpD(record, 0)), before.c_str(), after.c_str());
      return;
    }
    case 51: {  // a set point: the precision is an argument, never a format made of file bytes
      const int dp = std::max<int>(KtpByte(record, 3), 0);
      CString values;
      values.Format(u"%.*f/%.*f -> %.*f/%.*f", dp, KtpSetPoint(KtpD(record, 4), dp), dp,
                    KtpSetPoint(KtpD(record, 6), dp), dp, KtpSetPoint(KtpD(record, 8), dp), dp,
                    KtpSetPoint(KtpD(record, 10), dp));
      FormatLangString(&out, row.stringId, static_cast<int>(KtpD(record, 0)), static_cast<int>(KtpByte(record, 2)),
                       values.c_str());
      return;
    }
    case 52: FormatLangString(&out, row.stringId, static_cast<int>(static_cast<uint16_t>(KtpD(record, 0)))); return;
    case 53: {  // a time adjustment in units of 15.625 ms
      const uint32_t units = OpeLogParam32(record, 112);
      const bool negative = record.detail[8 + 4] != 0;
      const double ms = units * 15.625;
      const int64_t s = static_cast<int64_t>(ms / 1000);
      const int64_t minutes = s / 60, seconds = s % 60;
      const int milliseconds = static_cast<int>((ms / 1000 - static_cast<double>(minutes * 60 + seconds)) * 1000);
      const int microseconds = static_cast<int>(static_cast<int64_t>(ms * 1000) % 1000);
      FormatLangString(&out, row.stringId, negative ? u"-" : u"+", static_cast<int>(minutes), static_cast<int>(seconds),
                       milliseconds, microseconds);
      return;
    }
    default: return;
  }
}

int CompareKtpLogNumbers(const _SFAOperationLog& a, const _SFAOperationLog& b) {
  const bool pcA = OpeLogFactor(a) == kKtpKindPcSoft, pcB = OpeLogFactor(b) == kKtpKindPcSoft;
  if (pcA) return pcB ? 0 : 1;
  if (pcB) return -1;
  const int64_t d = static_cast<int64_t>(OpeLogNumber(a)) - OpeLogNumber(b);
  return static_cast<int>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace ost
