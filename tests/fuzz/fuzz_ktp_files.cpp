// Reads arbitrary bytes as a secured sectioned KT-P or parameter file: the container alone, the
// quick header, every section object over the raw bytes (read, changed, read again), and the
// sectioned file object, whose every question is asked; a file that opens is laid out again and
// must open again, and one update (a signature and a user action) goes through a temporary file
// and must leave a file that opens.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KtBinaryFile.h"
#include "fileaccess/older/lib/KtCombineSections.h"
#include "fileaccess/older/lib/KtSections.h"
#include "fileaccess/older/lib/PplParamFile.h"
#include "foundation/Crc16.h"
#include "platform/TextCodec.h"

namespace {

using namespace ost;

// Indexes around the edges of a count, capped so that a large count does not make a slow run.
std::vector<int> Around(int count) {
  std::vector<int> indexes = {-1, 0, 1};
  for (int i = 2; i < count && i < 24; ++i) indexes.push_back(i);
  for (int d : {-1, 0, 1}) indexes.push_back(count + d);
  return indexes;
}

template <class T>
void Prepared(T& section, std::span<const uint8_t> bytes) {
  uint8_t* buffer = section.Prepare(AlignUp4(bytes.size()), static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  section.Parse();
}

void ExerciseSections(std::span<const uint8_t> bytes) {
  KtUserTable users;
  Prepared(users, bytes);
  char name[21];
  for (int i : Around(users.Count())) {
    SKtUser u;
    int kind, level;
    users.GetUser(i, &u);
    users.GetUserForCheck(i, &kind, &level);
  }
  users.Invalidate(0, name);
  users.Invalidate(users.Count() - 1, name);
  users.Parse();

  KtOperationLog log;
  Prepared(log, bytes);
  for (int i : Around(log.Count())) {
    SKtLogRecord r;
    log.GetRecord(i, &r);
  }
  uint32_t size = 0;
  if (log.Append(32, "FUZZ", 1700000000, &size) == kKtSectionOk) {
    SKtLogRecord r;
    if (log.GetRecord(log.Count() - 1, &r) != kKtSectionOk || log.CrcState() != 0) std::abort();
  }

  KtSignatureTable signatures;
  Prepared(signatures, bytes);
  for (int i : Around(signatures.Count())) {
    SKtSignature s;
    signatures.GetSignature(i, &s);
  }
  // Each write recomputes the CRC over the whole section: a few records only.
  for (int i : {-1, 0, signatures.Count() - 1, signatures.Count()})
    signatures.WriteSignature(i, 1, "FUZZ", "TEXT ONE", 1700000000, "TEXT TWO");

  KtParameterSection parameters;
  Prepared(parameters, bytes);
  SKtParameterHeader header;
  parameters.GetHeader(&header);

  CLoginInfFile login;
  Prepared(login, bytes);
  for (int i : {-1, 0, 1, 27, static_cast<int>(login.SectionSize()) - 275, 100000}) login.Invalidate(i);

  CFileCombineInfFile combine;
  Prepared(combine, bytes);
  int count = 0, kind16 = 0;
  combine.GetSummary(&count, &kind16);
  for (int i : Around(combine.Count())) {
    SFileCombineRecord r;
    combine.GetRecord(i, &r);
  }
  for (int64_t n : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{INT32_MAX}, combine.LastCombined()}) {
    int64_t out = 0;
    bool covered = false;
    combine.ToStored(n, &out);
    combine.ToCombined(n, &out);
    combine.RunFrom(n, 1000, &covered, &out);
  }

  KtType10Section type10;
  Prepared(type10, bytes);
}

void ExerciseFile(CPplParamFile& f) {
  SKtDataFileInfo info;
  SKtpFileHeader header;
  int hasUsers = 0, value = 0, count = 0, flag = 0;
  f.GetDataFileInfo(&info, &hasUsers);
  f.GetFileHeader(&header);
  f.GetInfoFlag(&value);
  f.GetInfoByte(&value);
  SKtParameterHeader parameters;
  f.GetParameterHeader(&parameters);
  SKtBatchInfo batch;
  f.GetBatchInfo(&batch);
  for (int i : Around(3)) {
    SKtBatchComment c;
    f.GetBatchComment(i, &c);
  }
  const CKtDataImage* image = f.DataImage();
  const int channels = image ? static_cast<int>(image->channels.size()) : 0;
  const int held = image ? image->header.held : 0;
  for (int c : Around(channels)) {
    SKtChannelInfo ci;
    f.GetChannelInfo(c, &ci);
  }
  for (int g : Around(12)) {
    SKtGroup group;
    f.GetGroup(g, &group);
    for (int p : Around(10)) {
      SKtGroupChannel gc;
      f.GetGroupChannel(g, p, &gc);
    }
  }
  for (int i : Around(image ? image->slots[kKtSlotAlarms].count : 0)) {
    SKtAlarmRecord a;
    f.GetAlarmRecord(i, &a);
  }
  for (int i : Around(image ? image->slots[kKtSlotMessages].count : 0)) {
    SKtMessage m;
    f.GetMessage(i, &m);
  }
  int combined = 0, kind16 = 0;
  f.GetCombineSummary(&combined, &kind16);
  for (int i : Around(combined)) {
    SFileCombineRecord r;
    f.GetCombineRecord(i, &r);
  }
  constexpr int32_t kRun = 48;
  uint32_t values[kRun];
  uint8_t status[kRun];
  int64_t seconds[kRun];
  int32_t eighths[kRun], read = 0;
  SKtTime time;
  for (int32_t first : {-1, 0, 1, held / 2, held - 1, held, held + 100}) {
    for (int series : Around(channels * 2)) f.GetSampleValues(series, first, kRun, &time, values, &read);
    for (int c : Around(channels)) f.GetAlarmStatusBytes(c, first, kRun, status, &read);
    f.GetSampleTimes(first, kRun, seconds, eighths, &read);
  }
  int64_t number = 0;
  f.ToCombinedDataNumber(held, &number);
  f.GetUserCount(&count, &flag);
  for (int i : Around(count)) {
    SKtUser u;
    f.GetUser(i, &u);
  }
  f.GetSignatureCount(&count);
  for (int i : Around(count)) {
    SKtSignature s;
    f.GetSignature(i, &s);
  }
  f.GetOperationLogCount(&count);
  for (int i : Around(count)) {
    SKtLogRecord r;
    f.GetOperationLogRecord(i, &r);
  }
}

// A signature and a user action written through the update cycle; the file left must open.
void Update(std::span<const uint8_t> bytes) {
  char path[] = "/tmp/fuzz-ktp-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  const std::u16string wide = Utf8ToUtf16(path);
  if (written) {
    CPplParamFile file;
    file.SetSeedSource([] { return 33u; });
    if (file.Open(wide.c_str(), nullptr) == 0 && file.BeginUpdate() == 0) {
      file.AddSignature(0, 1, 1700000000, "FUZZ", "ONE", "TWO");
      file.RecordUserAction(0);
      if (file.EndUpdate() != 0) std::abort();
      file.Release();
      if (file.Open(wide.c_str(), nullptr) != 0) std::abort();
    }
  }
  ::unlink(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  {
    KtBinaryFile container;
    KtMemoryReadHandle handle(bytes);
    int count = 0, infoLength = 0;
    uint32_t flags = 0;
    if (ReadKtBinaryFileHeader(container, handle, &count, &flags, &infoLength) == kKtBinOk) {
      KtBinaryFileInfo info;
      GetKtBinaryFileInfo(container, &info);
      for (const KtSectionEntry& e : KtBinarySections(container)) {
        if (e.offset > size || AlignUp4(e.size) > size - e.offset || e.size > 1u << 20) continue;
        std::vector<uint8_t> section(AlignUp4(e.size));
        int key = 0;
        if (ReadKtBinarySection(container, e.offset, section.size(), &key, section.data()) != kKtBinOk) break;
      }
    }
  }
  {
    KtMemoryReadHandle handle(bytes);
    SKtpQuickHeader quick;
    ReadKtpQuickHeaderFrom(handle, &quick);
  }
  ExerciseSections(bytes);

  CPplParamFile file;
  if (file.OpenBytes(bytes, nullptr) == kKtBinOk) {
    ExerciseFile(file);
    std::vector<uint8_t> again;
    if (file.Serialize(&again) == kKtBinOk) {
      CPplParamFile reread;
      if (reread.OpenBytes(again, nullptr) != kKtBinOk) std::abort();
    }
    Update(bytes);
  }
  return 0;
}
