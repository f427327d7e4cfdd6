#include "tests/support/ReaderExercise.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace ost::test {
namespace {

// Indexes to try for a count: the edges and a few inside, bounded so that a hostile count does
// not make the walk long.
std::vector<int32_t> IndexesFor(int32_t count) {
  // The neighbours of the count saturate, so that an extreme count is no overflow here.
  const auto near = [count](int64_t d) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} + d, INT32_MIN, INT32_MAX));
  };
  std::vector<int32_t> out = {-1, 0, 1, near(-1), count, near(1), INT32_MIN, INT32_MAX};
  for (int32_t i = 2; i < std::min(count, 8); ++i) out.push_back(i);
  return out;
}

// The result codes the interface documents: FaResult and the older library's codes that its
// adapters pass through.
bool IsDocumentedResult(int32_t r) {
  static constexpr int32_t kDocumented[] = {
      kFaOk,
      kFaNotSupported,
      kFaBadArgument,
      kFaNoBackfill,
      kFaCannotOpen,
      kFaReadFailure,
      kFaBlockMissing,
      kFaNoObject,
      kFaIndexOutOfRange,
      3,
      4,
      5,
      8,
      11,
      12,
      13,
      14,
      15,
      18,
      21,
      26,
  };
  return std::find(std::begin(kDocumented), std::end(kDocumented), r) != std::end(kDocumented);
}

// The bytes a record holds before a query, so that a record left untouched, or partly so, is
// told from one the reader cleared.
constexpr uint8_t kUntouched = 0xA5;
constexpr uint8_t kOtherUntouched = 0x5A;

template <class Record>
bool AllBytes(const Record& record, uint8_t value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::all_of(p, p + sizeof record, [value](uint8_t b) { return b == value; });
}

class Walk {
 public:
  // A record query: `ask` is called with a record holding kUntouched bytes and, when it fails,
  // again with one holding kOtherUntouched bytes.
  template <class R, class Ask>
  int32_t Record(const char* what, int32_t index, R& record, Ask&& ask) {
    std::memset(static_cast<void*>(&record), kUntouched, sizeof record);
    const int32_t r = Result(what, index, ask(&record));
    if (r == kFaOk) return r;
    // A record answered 'not supported' is left alone; some readers clear it first, which
    // gives the caller a defined record all the same.
    if (r == kFaNotSupported) {
      if (!AllBytes(record, kUntouched) && !AllBytes(record, 0))
        Fault(what, index, r, "answers 'not supported' but changed its record");
      return r;
    }
    // Any other failure leaves the record cleared: nothing of what it held before remains,
    // though a reader may set the fixed defaults of its format after clearing it.
    R other;
    std::memset(static_cast<void*>(&other), kOtherUntouched, sizeof other);
    if (ask(&other) != r)
      Fault(what, index, r, "answered differently when asked again");
    else if (std::memcmp(&record, &other, sizeof record) != 0)
      Fault(what, index, r, "failed but left its record not cleared");
    return r;
  }
  // A count query: the count, or -1 when it was not given.
  template <class Ask>
  int32_t Count(Ask&& ask) {
    int32_t count = -1;
    return Result("count", 0, ask(&count)) == kFaOk ? count : -1;
  }
  // An entry query over the indexes of a count.
  template <class R, class Ask>
  void Entries(const char* what, int32_t count, Ask&& ask) {
    for (int32_t i : IndexesFor(std::max(count, 0))) {
      R record;
      this->Record(what, i, record, [&](auto* rec) { return ask(i, rec); });
    }
  }
  // An entry query that has a general form: over the indexes of a count, each answer (result and
  // record, both asked with the same untouched bytes) is the general form's.
  template <class R, class Ask, class General>
  void EntriesAsGeneral(const char* what, int32_t count, Ask&& ask, General&& general) {
    for (int32_t i : IndexesFor(std::max(count, 0))) {
      R record, expected;
      std::memset(static_cast<void*>(&record), kUntouched, sizeof record);
      std::memset(static_cast<void*>(&expected), kUntouched, sizeof expected);
      const int32_t r = Result(what, i, ask(i, &record));
      if (r != general(i, &expected))
        Fault(what, i, r, "answered differently from its general form");
      else if (std::memcmp(&record, &expected, sizeof record) != 0)
        Fault(what, i, r, "gave another record than its general form");
    }
  }
  // A range read of `span` scans: the scans read are checked against the count asked.
  void Range(const char* what, int32_t first, int32_t span, int32_t r, int32_t read) {
    Result(what, first, r);
    if (r == kFaOk && (read < 0 || read > std::max(span, 0))) Fault(what, first, r, "read more scans than asked for");
  }
  // The status codes of the scans a range read gave: common codes 0-10, in the Ex form with
  // bit 8 as well.
  void StatusCodes(const char* what, int32_t first, int32_t r, int32_t read, const std::vector<uint16_t>& codes,
                   bool ex) {
    if (r != kFaOk) return;
    const uint16_t allowed = ex ? 0x1FF : 0xFF;
    for (size_t i = 0; i < std::min(static_cast<size_t>(std::max(read, 0)), codes.size()); ++i) {
      const uint16_t code = codes[i];
      if ((code & ~allowed) != 0 || (code & 0xFF) > kFaStatusNoData) {
        Fault(what, first, r, "gave a status code outside the common codes");
        return;
      }
    }
  }
  // A result code the interface does not document is a broken rule.
  int32_t Result(const char* what, int32_t index, int32_t r) {
    if (!IsDocumentedResult(r)) Fault(what, index, r, "answered a result code the interface does not document");
    return r;
  }
  // A value answered directly, checked against its documented range.
  void Value(const char* what, int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high) Fault(what, 0, value, "answered a value outside its documented range");
  }

  std::vector<std::string> Take() { return std::move(faults_); }

 private:
  void Fault(const char* what, int32_t index, int32_t r, const char* rule) {
    faults_.push_back(std::string(what) + "(" + std::to_string(index) + ") = " + std::to_string(r) + ": " + rule);
  }

  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> ExerciseFileAccess(IFileAccess& reader) {
  Walk walk;
  _SFADeviceInfo device;
  walk.Record("GetDeviceInfo", 0, device, [&](auto* r) { return reader.GetDeviceInfo(r); });
  _SFAFileHeader header;
  walk.Record("GetFileHeader", 0, header, [&](auto* r) { return reader.GetFileHeader(r); });
  _SFAChannelCounts counts;
  int32_t channels = 0;
  if (walk.Record("GetChannelCounts", 0, counts, [&](auto* r) { return reader.GetChannelCounts(r); }) == kFaOk)
    for (int32_t c : counts.counts) channels += c > 0 ? c : 0;
  _SFAStartStopCause cause;
  walk.Record("GetStartStopCause", 0, cause, [&](auto* r) { return reader.GetStartStopCause(r); });
  _SFABatchInfo batch;
  walk.Record("GetBatchInfo", 0, batch, [&](auto* r) { return reader.GetBatchInfo(r); });
  _SFAStartStopTimes startStop;
  walk.Record("GetStartStopTimes", 0, startStop, [&](auto* r) { return reader.GetStartStopTimes(r); });
  _SFATimeZone zone;
  walk.Record("GetTimeZone", 0, zone, [&](auto* r) { return reader.GetTimeZone(r); });
  walk.Entries<_SFABatchComment>("GetBatchComment",
                                 walk.Count([&](int32_t* n) { return reader.GetBatchCommentCount(n); }),
                                 [&](int32_t i, auto* r) { return reader.GetBatchComment(i, r); });
  walk.EntriesAsGeneral<_SFABatchComment>(
      "GetBatchCommentTexts", walk.Count([&](int32_t* n) { return reader.GetBatchCommentCount(n); }),
      [&](int32_t i, auto* r) { return reader.GetBatchCommentTexts(i, r); },
      [&](int32_t i, auto* r) { return reader.IFileAccess::GetBatchCommentTexts(i, r); });
  walk.Entries<_SFATextField>("GetTextField", walk.Count([&](int32_t* n) { return reader.GetTextFieldCount(n); }),
                              [&](int32_t i, auto* r) { return reader.GetTextField(i, r); });

  // A device record left untouched holds a negative count, as does a hostile file.
  const int32_t scans = std::clamp(device.dataCount, 0, 64);
  const int32_t span = scans + 3;
  // Min/max data gives two values a scan: the value and code buffers hold two for each scan.
  std::vector<uint8_t> values(static_cast<size_t>(span) * 2 * 8);
  std::vector<uint8_t> kinds(static_cast<size_t>(span));
  std::vector<uint16_t> codes(static_cast<size_t>(span) * 2);
  std::vector<SFATime> times(static_cast<size_t>(span));
  for (int32_t channel : IndexesFor(channels)) {
    _SFAChannelInfo info;
    walk.Record("GetChannelInfo", channel, info, [&](auto* r) { return reader.GetChannelInfo(channel, r); });
    for (int32_t first : {-2, 0, scans - 1}) {
      int32_t read = 0;
      // The value buffer holds 16 bytes a scan: more than any storage type takes.
      walk.Range("ReadChannelValues", first, span, reader.ReadChannelValues(channel, first, span, values.data(), &read),
                 read);
      walk.Range("ReadChannelStatusKinds", first, span,
                 reader.ReadChannelStatusKinds(channel, first, span, kinds.data(), &read), read);
      int32_t r = reader.ReadStatusCodes(channel, first, span, codes.data(), &read);
      walk.Range("ReadStatusCodes", first, span, r, read);
      walk.StatusCodes("ReadStatusCodes", first, r, read, codes, false);
      r = reader.ReadStatusCodesEx(channel, first, span, codes.data(), &read);
      walk.Range("ReadStatusCodesEx", first, span, r, read);
      walk.StatusCodes("ReadStatusCodesEx", first, r, read, codes, true);
      read = 0;
      r = reader.ReadChannelValues(channel, first, -1, values.data(), &read);
      if (r == kFaOk && read > 0) walk.Range("ReadChannelValues", first, 0, r, read);
    }
  }
  int32_t read = 0;
  walk.Range("ReadScanTimes", -1, span, reader.ReadScanTimes(-1, span, times.data(), &read), read);
  walk.Range("ReadScanTimes", INT32_MAX - 1, 3, reader.ReadScanTimes(INT32_MAX - 1, 3, times.data(), &read), read);

  const int32_t groups = walk.Count([&](int32_t* n) { return reader.GetGroupCount(n); });
  for (int32_t g : IndexesFor(std::clamp(groups, 0, 64))) {
    _SFAGroupInfo info;
    const int32_t r = walk.Record("GetGroupInfo", g, info, [&](auto* rec) { return reader.GetGroupInfo(g, rec); });
    const int32_t places = r == kFaOk ? std::clamp(info.channelCount, 0, 64) : 0;
    for (int32_t p : IndexesFor(places)) {
      _SFAGroupChannelInfo place;
      walk.Record("GetGroupChannel", p, place, [&](auto* rec) { return reader.GetGroupChannel(g, p, rec); });
    }
  }

  walk.Entries<_SFAAlarmInfo>("GetAlarm", walk.Count([&](int32_t* n) { return reader.GetAlarmCount(n); }),
                              [&](int32_t i, auto* r) { return reader.GetAlarm(i, r); });
  const int32_t comments = walk.Count([&](int32_t* n) { return reader.GetFileCommentCount(n); });
  walk.Entries<_SFAFileComment>("GetFileComment", comments,
                                [&](int32_t i, auto* r) { return reader.GetFileComment(i, r); });
  const int32_t messages = walk.Count([&](int32_t* n) { return reader.GetMessageCount(n); });
  walk.Entries<_SFAMessageInfo>("GetMessage", messages, [&](int32_t i, auto* r) { return reader.GetMessage(i, r); });
  walk.Entries<_SFAMessageInfoEx>("GetMessageEx", messages,
                                  [&](int32_t i, auto* r) { return reader.GetMessageEx(i, r); });
  walk.Entries<_SFAImageInfo>("GetImage", walk.Count([&](int32_t* n) { return reader.GetImageCount(n); }),
                              [&](int32_t i, auto* r) { return reader.GetImage(i, r); });
  walk.Entries<_SFAOperationLog>("GetOperationLog",
                                 walk.Count([&](int32_t* n) { return reader.GetOperationLogCount(n); }),
                                 [&](int32_t i, auto* r) { return reader.GetOperationLog(i, r); });
  walk.Entries<_SFACtrlAlarmSum>("GetCtrlAlarmSum",
                                 walk.Count([&](int32_t* n) { return reader.GetCtrlAlarmSumCount(n); }),
                                 [&](int32_t i, auto* r) { return reader.GetCtrlAlarmSum(i, r); });
  walk.Entries<_SFACtrlActSum>("GetCtrlActSum", walk.Count([&](int32_t* n) { return reader.GetCtrlActSumCount(n); }),
                               [&](int32_t i, auto* r) { return reader.GetCtrlActSum(i, r); });
  walk.Entries<_SFACtrlInfo>("GetCtrlInfo", walk.Count([&](int32_t* n) { return reader.GetCtrlInfoCount(n); }),
                             [&](int32_t i, auto* r) { return reader.GetCtrlInfo(i, r); });
  walk.Entries<_SFAProgPattern>("GetProgramPattern",
                                walk.Count([&](int32_t* n) { return reader.GetProgramPatternCount(n); }),
                                [&](int32_t i, auto* r) { return reader.GetProgramPattern(i, r); });
  walk.Value("GetSourceKind", reader.GetSourceKind(), kFaSourceRecorder, kFaSourceFen32Plus);
  reader.GetTriggerMode();
  walk.Value("GetReaderFamily", reader.GetReaderFamily(), kFaFamilyNl, kFaFamilyFenLogger);
  return walk.Take();
}

void ExerciseFileAccessOrAbort(IFileAccess& reader) {
  const std::vector<std::string> broken = ExerciseFileAccess(reader);
  if (broken.empty()) return;
  for (const std::string& rule : broken) std::fprintf(stderr, "broken reader rule: %s\n", rule.c_str());
  std::abort();
}

}  // namespace ost::test
