#include "model/opelog/GenericLog.h"

#include "model/opelog/OpeLogRecord.h"
#include "model/opelog/SubLogErrorTable.h"

namespace ost {

namespace {

int Order(int compare) { return compare < 0 ? -1 : compare > 0 ? 1 : 0; }

}  // namespace

CGGenericLog::CGGenericLog(CGCore* parent, int id, const _SFAOperationLog* record) : CGCore(parent, id) {
  SetRecord(record);
}

int CGGenericLog::GetCode() const { return record_.operationCode; }

void CGGenericLog::GetRecord(_SFAOperationLog* out) const {
  if (out) CopyOpeLogRecord(*out, record_);
}

void CGGenericLog::SetRecord(const _SFAOperationLog* record) {
  if (record)
    CopyOpeLogRecord(record_, *record);
  else
    ClearRecord(record_);
}

int CGGenericLog::GetLogNumber() const { return OpeLogNumber(record_); }

void CGGenericLog::GetTimeParts(int& seconds, int& milliseconds) const {
  seconds = static_cast<int>(static_cast<uint32_t>(record_.time.seconds));
  milliseconds = record_.time.numerator;
}

void CGGenericLog::GetUserName(CString& out) const { out = OpeLogUserName(record_); }

std::u16string_view CGGenericLog::GetUserNameBuffer() const {
  return std::u16string_view(record_.user, WideLength(record_.user, std::size(record_.user)));
}

int CGGenericLog::GetSubLineCount() const {
  int lines = 0;
  const int n = GetChildCount();
  for (int i = 0; i < n; ++i)
    if (const auto* line = CGCast<CGGenericSubLog>(GetChild(i))) lines += line->GetLineCount();
  return lines;
}

int CGGenericLog::Compare(const CGGenericLog& other, int key) const {
  switch (key) {
    case kLogKeyNumber: return CompareNumber(other);
    case kLogKeyTime: {
      int s1, ms1, s2, ms2;
      GetTimeParts(s1, ms1);
      other.GetTimeParts(s2, ms2);
      const uint32_t u1 = static_cast<uint32_t>(s1), u2 = static_cast<uint32_t>(s2);
      if (u1 != u2) return u1 < u2 ? -1 : 1;
      return ms1 < ms2 ? -1 : ms1 > ms2 ? 1 : 0;
    }
    case kLogKeyUser: return Order(GetUserNameBuffer().compare(other.GetUserNameBuffer()));
    case kLogKeyFactor:
    case kLogKeyOperation: {
      CString a, b;
      if (key == kLogKeyFactor) {
        GetFactorText(a);
        other.GetFactorText(b);
      } else {
        GetOperationText(a);
        other.GetOperationText(b);
      }
      return Order(a.view().compare(b.view()));
    }
    default: return 0;
  }
}

int CGGenericSubLog::GetErrorTableSize() { return static_cast<int>(SubLogErrorTable().size()); }

void GetSubLogRawText(const CGGenericSubLog& line, CString& out) { out = line.GetRawText(); }

}  // namespace ost
