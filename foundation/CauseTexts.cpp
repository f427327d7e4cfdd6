// The localized texts of start/stop causes, start and stop modes and writer families.
#include "foundation/RecorderText.h"
#include "foundation/lang/LangStrings.h"
#include "platform/WideFormat.h"
#include "resources/ResourceIds.h"

namespace ost {

namespace {

struct TextIds {
  unsigned first;
  unsigned alternate;
};

constexpr TextIds kUnknown = {IDS_UNKNOWN, IDS_ALT_UNKNOWN};
constexpr TextIds kNone = {IDS_NONE, IDS_ALT_NONE};
constexpr TextIds kRunning = {IDS_RUNNING, IDS_ALT_RUNNING};
constexpr TextIds kDataCount = {IDS_DATA_COUNT, IDS_ALT_DATA_COUNT};

constexpr TextIds kCauses[] = {
    kUnknown,
    {IDS_INEFFECTIVE, IDS_ALT_INEFFECTIVE},
    {IDS_CAUSE_KEY_IN, IDS_ALT_CAUSE_KEY_IN},
    {IDS_CAUSE_REMOTE_IN, IDS_ALT_CAUSE_REMOTE_IN},
    {IDS_CAUSE_COMM_IN, IDS_ALT_CAUSE_COMM_IN},
    {IDS_CAUSE_EVENT_IN, IDS_ALT_CAUSE_EVENT_IN},
    {IDS_CAUSE_SYSTEM_IN, IDS_ALT_CAUSE_SYSTEM_IN},
    {IDS_CAUSE_SERIAL_IN, IDS_ALT_CAUSE_SERIAL_IN},
    kRunning,
    {IDS_CAUSE_EXTERNAL, IDS_ALT_CAUSE_EXTERNAL},
    kNone,
    {IDS_CAUSE_WEB, IDS_ALT_CAUSE_WEB},
    kDataCount,
};
constexpr int kCauseRunning = 8;
constexpr int kCauseNone = 10;

constexpr TextIds kStartModes[] = {
    kUnknown,
    {IDS_MODE_MANUAL, IDS_ALT_MODE_MANUAL},
    {IDS_MODE_AUTO, IDS_ALT_MODE_AUTO},
    {IDS_START_RESTART_AFTER_BLACKOUT, IDS_ALT_START_RESTART_AFTER_BLACKOUT},
    {IDS_START_TRIGGERED_RESTART, IDS_ALT_START_TRIGGERED_RESTART},
    {IDS_START_OVERWRITE, IDS_ALT_START_OVERWRITE},
    kRunning,
    {IDS_FPGA, IDS_ALT_FPGA},
    {IDS_CPU_ERROR, IDS_ALT_CPU_ERROR},
    {IDS_DASH, IDS_DASH},
};

constexpr TextIds kStopModes[] = {
    kUnknown,
    {IDS_MODE_MANUAL, IDS_ALT_MODE_MANUAL},
    {IDS_MODE_AUTO, IDS_ALT_MODE_AUTO},
    {IDS_STOP_BLACKOUT, IDS_ALT_STOP_BLACKOUT},
    {IDS_STOP_TRIGGERED, IDS_ALT_STOP_TRIGGERED},
    kDataCount,
    {IDS_STOP_INTERRUPTED, IDS_ALT_STOP_INTERRUPTED},
    kRunning,
    {IDS_FPGA, IDS_ALT_FPGA},
    {IDS_CPU_ERROR, IDS_ALT_CPU_ERROR},
    {IDS_DASH, IDS_DASH},
};

CString Text(const TextIds& ids, bool alternate) { return LoadLangString(alternate ? ids.alternate : ids.first); }

template <size_t N>
const TextIds& Entry(const TextIds (&table)[N], int index) {
  return (index >= 0 && index < static_cast<int>(N)) ? table[index] : table[0];
}

CString Bracketed(const CString& text) { return CString(FormatWide(u"[%s]", text.c_str())); }

CString UserName(const char16_t* userName) { return CString(userName ? userName : u""); }

}  // namespace

CString StartCauseText(bool present, int cause, const char16_t* userName, bool alternate) {
  if (present && cause == kCauseRunning) return UserName(userName);
  return Bracketed(Text(present ? Entry(kCauses, cause) : kNone, alternate));
}

CString StartCauseTextAuto(int flag1, int flag2, int flag3, int cause, const char16_t* userName, bool alternate) {
  const bool notPresent = flag1 || flag2 || flag3 || cause == kCauseNone;
  return StartCauseText(!notPresent, cause, userName, alternate);
}

CString StartCauseTextByType(bool present, int cause, int stopMode, const char16_t* userName, bool alternate) {
  if (present && stopMode == 1 && cause == kCauseRunning) return UserName(userName);
  const TextIds* ids = &kUnknown;
  if (!present)
    ids = &kNone;
  else if (stopMode == 1)
    ids = &Entry(kCauses, cause);
  else if (stopMode == 4 || stopMode == 5)
    ids = &kDataCount;
  else if (stopMode == 2 || stopMode == 3 || stopMode == 6 || stopMode == 7)
    ids = &kRunning;
  return Bracketed(Text(*ids, alternate));
}

CString StartModeText(int startMode, bool alternate) { return Text(Entry(kStartModes, startMode), alternate); }
CString StopModeText(int stopMode, bool alternate) { return Text(Entry(kStopModes, stopMode), alternate); }

CString WriterFamilyText(bool writtenByViewer, bool trigger, uint32_t familyCode) {
  if (writtenByViewer) return LoadLangString(IDS_FAMILY_VIEWER);
  if (trigger) return LoadLangString(IDS_FAMILY_TRIG);
  unsigned id = IDS_UNKNOWN;
  switch (familyCode >> 24) {
    case 0x01: id = IDS_FAMILY_KT100; break;
    case 0x02: id = IDS_FAMILY_KT200; break;
    case 0x03: id = IDS_FAMILY_RZ100; break;
    case 0x04: id = IDS_FAMILY_RZ200; break;
    case 0x05: id = IDS_FAMILY_PL1000; break;
    case 0x06: id = IDS_FAMILY_PL2000; break;
    case 0x07: id = IDS_FAMILY_KT100P; break;
    case 0x08: id = IDS_FAMILY_KT200P; break;
    case 0x09: id = IDS_FAMILY_HB100; break;
    case 0x0a: id = IDS_FAMILY_KT1000; break;
    case 0x0b: id = IDS_FAMILY_KT2000; break;
    case 0x0c: id = IDS_FAMILY_RZ1000; break;
    case 0x0d: id = IDS_FAMILY_RZ2000; break;
    case 0x0e: id = IDS_FAMILY_KT364; break;
    case 0x0f: id = IDS_FAMILY_HB1000; break;
    case 0x10: id = IDS_FAMILY_QW100; break;
    case 0x11: id = IDS_FAMILY_TQ10; break;
    case 0x12: id = IDS_FAMILY_TQ20; break;
    case 0x13: id = IDS_FAMILY_TN10; break;
    case 0x14: id = IDS_FAMILY_TN20; break;
    case 0x15:
    case 0x21: id = IDS_FAMILY_PC_SOFT; break;
    case 0x16: id = IDS_FAMILY_TV10; break;
    case 0x17:
    case 0x18: id = IDS_FAMILY_ZY10000; break;
    case 0x19:
    case 0x20: id = IDS_FAMILY_ZY20000; break;
    default: break;
  }
  return LoadLangString(id);
}

}  // namespace ost
