// Reads arbitrary bytes as a plain and as a secured KTA file: the quick header read must answer
// as the readers do; each reader that opens them is asked every question of its own interface
// and, through the KTA adapter, of the reader and signature interfaces; a secured file that
// reads is changed and laid out again, and what is laid out must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteView.h"
#include "tests/support/ReaderExercise.h"

namespace {

using namespace ost;

// Indexes around the edges of a count (capped, so that a large count does not make a slow run).
std::vector<int32_t> Around(int32_t count) {
  std::vector<int32_t> indexes = {-1, 0, 1};
  for (int32_t i = 2; i < count && i < 40; ++i) indexes.push_back(i);
  for (int32_t d : {-1, 0, 1}) indexes.push_back(count + d);
  return indexes;
}

void ExerciseKtaReader(CKTADVFileAccessIF& r) {
  SKtaFileHeaderInfo header;
  SKtaDeviceInfo device;
  SKtaChannelCounts channels{};
  SKtaGroupCounts groups{};
  SKtaStartStopInfo startStop;
  SKtaBatchInfo batch;
  SKtaSampleInfo samples{};
  r.GetFileHeader(&header);
  r.GetDeviceInfo(&device);
  r.GetChannelCounts(&channels);
  r.GetGroupCounts(&groups);
  r.GetStartStopInfo(&startStop);
  r.GetBatchInfo(&batch);
  r.GetSampleInfo(&samples);
  for (int32_t i : Around(r.GetTextFieldCount())) {
    SKtaTextFieldRecord record;
    SKtaTextField field;
    r.GetTextFieldRecord(i, &record);
    r.GetTextField(i, &field);
  }
  for (int32_t i : Around(r.GetBatchCommentCount())) {
    SKtaBatchCommentRecord record;
    SKtaBatchComment comment;
    r.GetBatchCommentRecord(i, &record);
    r.GetBatchComment(i, &comment);
  }
  int32_t messages = 0;
  r.GetMessageCount(&messages);
  for (int32_t i : Around(messages)) {
    SKtaMessage m;
    r.GetMessage(i, &m);
    r.GetMessageEx(i, &m);
  }
  for (int32_t g : Around(groups.groups)) {
    SKtaGroupInfo info;
    r.GetGroupInfo(g, &info);
    for (int32_t p : Around(groups.placesPerGroup)) {
      SKtaGroupChannel place;
      r.GetGroupChannel(g, p, &place);
    }
  }
  const int32_t scans = static_cast<int32_t>(samples.samples > 64 ? 64 : samples.samples);
  std::vector<uint8_t> values(size_t(scans + 2) * 8), status(size_t(scans + 2));
  std::vector<int64_t> seconds(size_t(scans + 2));
  std::vector<int32_t> ms(size_t(scans + 2));
  for (int32_t c : Around(channels.total)) {
    SKtaChannelInfo info;
    r.GetChannelInfo(c, &info);
    for (int32_t which : {0, 1})
      for (bool exact : {false, true})
        r.ReadChannelValues(c, 0, which, scans, values.data(), seconds.data(), ms.data(), exact);
    r.ReadChannelValues(c, static_cast<int32_t>(samples.samples) - 1, 0, 2, values.data(), seconds.data(), ms.data(),
                        true);
    r.ReadAlarmStatus(c, 0, scans, status.data());
    char name[17], comment[33];
    r.GetChannelAltName(c, name);
    r.GetChannelComment(c, comment);
  }
  for (int32_t i : Around(samples.alarms)) {
    SKtaAlarm alarm;
    r.GetAlarm(i, &alarm);
  }
  int32_t flag = 0;
  r.HasChannelAltNames(&flag);
  r.HasChannelComments(&flag);
  std::vector<uint8_t> free;
  r.GetFreeText(&free);
  for (int32_t k : Around(4)) {
    uint32_t value;
    r.GetExtraValue(k, &value);
  }
  int64_t extra;
  r.GetExtraSampleNumber(&extra);

  uint32_t value;
  r.GetHeaderBlockValue(&value);
  int32_t count = 0;
  r.GetUserCount(&count);
  for (int32_t u : Around(count)) {
    SKtaUser user;
    r.GetUserEx(u, &user);
    r.GetUser(u, &user);
  }
  count = 0;
  r.GetOperationLogCount(&count);
  for (int32_t i : Around(count)) {
    SKtaLogEntry entry;
    entry.continuations = 0;
    if (r.GetOperationLog(i, &entry) != 0) entry.continuations = 0;
    for (int32_t j : Around(entry.continuations)) {
      SKtaLogDetail detail;
      r.GetOperationLogDetail(i, j, &detail);
    }
  }
  count = 0;
  r.GetSignatureCount(&count);
  for (int32_t i : Around(count)) {
    SKtaSignature signature;
    r.GetSignature(i, &signature);
  }
  r.IsUserCheckOn(&flag);
  r.IsLoginServerOn(&flag);
  r.GetLoginSetting(&value);
  std::string first, second, text;
  r.GetLoginServerTexts(&first, &second);
  r.GetLoginText(&text);
  r.GetLoginOption(&value);
  count = 0;
  r.GetPasswordServerCount(&count);
  for (int32_t i : Around(count)) {
    SKtaPasswordServer server;
    r.GetPasswordServer(i, &server);
  }
  SKtaSettingsIdentity identity;
  r.GetSettingsIdentity(&identity);
  int32_t size = 0;
  r.GetConfigSize(&size);
  std::vector<uint8_t> config(256);
  size = static_cast<int32_t>(config.size());
  r.GetConfigData(&size, config.data());
}

void ExerciseSignin(ISignin& s) {
  int32_t value = 0, count = 0;
  _SFASignTargetInfo target;
  s.GetSignTargetInfo(&target);
  s.IsUserCheckOn(&value);
  s.GetUserCount(&count);
  for (int32_t u : Around(count)) {
    _SFAUserInfo user;
    s.GetUser(u, &user);
  }
  s.GetLoginSetting(&value);
  s.IsLoginServerOn(&value);
  char16_t a[33], b[5], login[300];
  s.GetLoginServerTexts(33, a, 5, b);
  s.GetLoginText(300, login);
  s.GetLoginText(1, login);
  count = 0;
  s.GetPasswordServerCount(&count);
  for (int32_t i : Around(count)) {
    _SFAPasswordServer server;
    s.GetPasswordServer(i, &server);
  }
  s.GetLoginOption(&value);
  s.IsCrossRealmOn(&value);
  s.GetCrossRealmCount(&value);
}

template <class Reader>
void ExerciseThroughAdapter(std::unique_ptr<Reader> reader) {
  ExerciseKtaReader(*reader);
  CKTAFileAccessAdapter adapter;
  adapter.Attach(std::move(reader));
  test::ExerciseFileAccessOrAbort(adapter);
  ExerciseSignin(adapter);
}

// The quick header read answers as the reader objects do: the same code and, when it reads, the
// same values.
void CheckQuickHeader(std::span<const uint8_t> bytes) {
  const KtaFileReader read = [bytes](uint64_t offset, uint8_t* out, size_t n) -> size_t {
    if (offset >= bytes.size()) return 0;
    const size_t k = std::min<size_t>(n, bytes.size() - static_cast<size_t>(offset));
    std::memcpy(out, bytes.data() + offset, k);
    return k;
  };
  SKtaFileHeaderInfo quick{}, whole{};
  const int32_t got = ReadKtaFileHeader(bytes.size(), read, &quick);
  int32_t want = kKtaNotSupported;
  if (bytes.size() >= 24) {
    const uint32_t kind = ByteReader(bytes.data(), 24, EndianOf(bytes[6] == 1)).u32At(8) & 0xFFFFFF;
    if (kind == 1) {
      CKTADVFileAccess reader;
      want = reader.OpenHeaderBytes({bytes.begin(), bytes.end()});
      if (want == 0 && reader.GetFileHeader(&whole) != 0) __builtin_trap();
    } else if (kind == 2) {
      CKTADVSecFileAccess reader;
      want = reader.OpenBytes(bytes);
      if (want == 0) want = reader.GetFileHeader(&whole);
    }
  }
  if (got != want) __builtin_trap();
  if (got != 0) return;
  if (std::strcmp(quick.headerText, whole.headerText) != 0 || quick.firstSample != whole.firstSample ||
      quick.lastSample != whole.lastSample || !(quick.startTime == whole.startTime) ||
      !(quick.lastTime == whole.lastTime) || quick.fileKindFlags != whole.fileKindFlags ||
      quick.valueA != whole.valueA || quick.valueD != whole.valueD || quick.valueG != whole.valueG ||
      quick.valueH != whole.valueH || std::memcmp(quick.value24, whole.value24, sizeof quick.value24) != 0)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckQuickHeader(bytes);
  auto plain = std::make_unique<CKTADVFileAccess>();
  if (plain->OpenBytes({bytes.begin(), bytes.end()}) == 0) ExerciseThroughAdapter(std::move(plain));
  auto secured = std::make_unique<CKTADVSecFileAccess>();
  if (secured->OpenBytes(bytes) == 0) ExerciseThroughAdapter(std::move(secured));

  CKTADVSecuredFile file;
  if (file.Read(bytes) != 0) return 0;
  if (auto* log = file.BlockOf<CKTALogBlock>(kKtaLogBlockId)) {
    const uint8_t detail[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    log->Append(0x01010002, "fuzz", detail, sizeof detail, {1700000000, 0});
  }
  if (auto* sign = file.BlockOf<CKTASigninBlock>(kKtaSigninBlockId); sign && sign->Count() > 0)
    sign->Sign(0, 1, 1700000000, "name", "comment");
  if (auto* login = file.BlockOf<CKTALoginBlock>(kKtaLoginBlockId)) login->ClearLock(0);
  const std::vector<uint8_t> written = file.Serialize(7);
  CKTADVSecuredFile again;
  if (again.Read(written) != 0) __builtin_trap();
  return 0;
}
