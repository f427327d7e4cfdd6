#include "tests/support/NktReaderExercise.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace ost::test {
namespace {

// The edges of a count and a few indexes inside; a hostile count does not make the walk long.
std::vector<int32_t> Around(int32_t count) {
  std::vector<int32_t> out = {-1, 0, count - 1, count, INT32_MAX};
  for (int32_t i = 1; i < std::min(count, 6); ++i) out.push_back(i);
  return out;
}

template <class Record, class Op>
void Each(int32_t count, Op op) {
  for (int32_t i : Around(count)) {
    Record r;
    op(i, &r);
  }
}

}  // namespace

void ExerciseEventsAndSignin(IFileAccess& reader, ISignin& signin) {
  int32_t n = 0;
  reader.GetMessageCount(&n);
  Each<_SFAMessageInfo>(n, [&](int32_t i, _SFAMessageInfo* r) { reader.GetMessage(i, r); });
  Each<_SFAMessageInfoEx>(n, [&](int32_t i, _SFAMessageInfoEx* r) { reader.GetMessageEx(i, r); });
  n = 0;
  reader.GetImageCount(&n);
  std::vector<uint8_t> payload(64);
  for (int32_t i : Around(std::max(n, 1))) {
    _SFAImageInfo image;
    if (reader.GetImage(i, &image) == kFaOk) {
      const int32_t size1 = std::clamp(image.firstPayloadSize, 0, 64);
      const int32_t size2 = std::clamp(image.secondPayloadSize, 0, 64);
      reader.ReadImageData(i, size1, payload.data());
      reader.ReadImageDataEx(i, size2, payload.data());
    }
    reader.ReadImageData(i, 64, payload.data());
    reader.ReadImageDataEx(i, 0, payload.data());
  }
  n = 0;
  reader.GetAlarmCount(&n);
  Each<_SFAAlarmInfo>(n, [&](int32_t i, _SFAAlarmInfo* r) { reader.GetAlarm(i, r); });
  n = 0;
  reader.GetOperationLogCount(&n);
  char16_t detail[kFaOperationLogDetailChars];
  for (int32_t i : Around(n)) {
    _SFAOperationLog log;
    reader.GetOperationLog(i, &log);
    reader.GetOperationLogDetail(i, 0, detail);
    reader.GetOperationLogDetail(i, -1, detail);
  }
  n = 0;
  reader.GetSignatureCount(&n);
  Each<_SFASignatureInfo>(std::max(n, 3), [&](int32_t i, _SFASignatureInfo* r) { reader.GetSignature(i, r); });
  n = 0;
  reader.GetCtrlAlarmSumCount(&n);
  Each<_SFACtrlAlarmSum>(n, [&](int32_t i, _SFACtrlAlarmSum* r) { reader.GetCtrlAlarmSum(i, r); });
  n = 0;
  reader.GetCtrlActSumCount(&n);
  Each<_SFACtrlActSum>(n, [&](int32_t i, _SFACtrlActSum* r) { reader.GetCtrlActSum(i, r); });
  n = 0;
  reader.GetCtrlInfoCount(&n);
  Each<_SFACtrlInfo>(n, [&](int32_t i, _SFACtrlInfo* r) { reader.GetCtrlInfo(i, r); });
  n = 0;
  reader.GetProgramPatternCount(&n);
  Each<_SFAProgPattern>(n, [&](int32_t i, _SFAProgPattern* r) { reader.GetProgramPattern(i, r); });
  n = 0;
  reader.GetBackfillCount(&n);
  Each<_SFABackfillInfo>(n, [&](int32_t i, _SFABackfillInfo* r) { reader.GetBackfillInfo(i, r); });
  _SFABatchInfo batch;
  reader.GetBatchInfo(&batch);
  n = 0;
  reader.GetBatchCommentCount(&n);
  Each<_SFABatchComment>(std::max(n, 0), [&](int32_t i, _SFABatchComment* r) { reader.GetBatchComment(i, r); });
  n = 0;
  reader.GetTextFieldCount(&n);
  Each<_SFATextField>(std::max(n, 0), [&](int32_t i, _SFATextField* r) { reader.GetTextField(i, r); });
  _SFAStartStopCause cause;
  reader.GetStartStopCause(&cause);
  _SFAStartStopTimes times;
  reader.GetStartStopTimes(&times);
  _SFATimeZone zone;
  reader.GetTimeZone(&zone);

  _SFASignTargetInfo target;
  signin.GetSignTargetInfo(&target);
  int32_t v = 0;
  signin.IsUserCheckOn(&v);
  n = 0;
  signin.GetUserCount(&n);
  Each<_SFAUserInfo>(n, [&](int32_t i, _SFAUserInfo* r) { signin.GetUser(i, r); });
  signin.GetLoginSetting(&v);
  signin.IsLoginServerOn(&v);
  signin.GetLoginOption(&v);
  char16_t text1[8], text2[128];
  signin.GetLoginServerTexts(8, text1, 128, text2);
  signin.GetLoginText(8, text1);
  n = 0;
  signin.GetPasswordServerCount(&n);
  Each<_SFAPasswordServer>(n, [&](int32_t i, _SFAPasswordServer* r) { signin.GetPasswordServer(i, r); });
  signin.IsCrossRealmOn(&v);
  n = 0;
  signin.GetCrossRealmCount(&n);
  Each<_SFACrossRealm>(n, [&](int32_t i, _SFACrossRealm* r) { signin.GetCrossRealm(i, r); });
}

}  // namespace ost::test
