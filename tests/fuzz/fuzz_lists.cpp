// Random records through the scripted reader into the file information and the operation log,
// and through a data document's script into the alarm, event and control lists: channels,
// positions, counts, times, codes and loop numbers as they come. Every list is built, read cell
// by cell, copied, sorted by every key and counted over ranges; the log is loaded twice,
// filtered, sorted by every key and made anew after its entries went.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/blocks/FileInfo.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/lists/GroupRanges.h"
#include "model/opelog/LogManager.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

// Reads the input as a stream of little-endian values; past its end every value is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Get() {
    T value{};
    uint8_t raw[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T) && at_ < size_; ++i) raw[i] = data_[at_++];
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  int Count(int most) { return Get<uint8_t>() % (most + 1); }
  SFATime Time() { return {Get<int64_t>(), Get<int32_t>(), Get<int32_t>()}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Channel : public CGChannel {
 public:
  explicit Channel(int n) { label_.Format(u"C%d", n % 7); }
  void GetLabel(int kind, CString* text) const override {
    if (kind >= 0 && kind <= 2) *text = label_;
  }

 private:
  CString label_;
};

void FileInformation(Bytes& in) {
  CScriptedSecuredFileAccess reader;
  reader.headerResult = in.Get<uint8_t>() % 3;
  reader.deviceResult = in.Get<uint8_t>() % 3;
  reader.causeResult = in.Get<uint8_t>() % 3;
  reader.header.familyCode = in.Get<uint32_t>();
  reader.header.startMode = in.Get<int32_t>();
  reader.header.stopMode = in.Get<int32_t>();
  reader.header.firstScanTime = in.Time();
  reader.cause.startCause = in.Get<int32_t>();
  reader.cause.stopCause = in.Get<int32_t>();
  for (char16_t& c : reader.cause.startUser) c = in.Get<char16_t>();  // possibly no zero at all
  for (char16_t& c : reader.device.fileMessage) c = in.Get<uint8_t>() ? u'm' : u'\0';
  reader.userCount = in.Get<int32_t>();
  reader.signatures.Set(std::vector<_SFASignatureInfo>(in.Count(5)));
  reader.signatures.reportedCount = in.Get<int32_t>();
  reader.signatures.countResult = in.Get<uint8_t>() % 3;
  std::vector<_SFAFileComment> comments(in.Count(12));
  for (auto& c : comments)
    for (char16_t& u : c.title) u = in.Get<uint8_t>();
  reader.comments.Set(comments);
  reader.comments.reportedCount = in.Get<int32_t>();
  reader.comments.countResult = in.Get<uint8_t>() % 3;
  reader.failingCall = in.Count(20);

  CGBasicFileInfo info;
  info.Load(reader);
  for (int v = 0; v < 2; ++v) {
    info.GetStartedByText(v);
    info.GetStoppedByText(v);
    info.GetStartConditionText(v);
    info.GetStopConditionText(v);
  }
  info.GetFirstScanSeconds();
  CGSignInfo sign;
  sign.Load(reader);
  _SFASignatureInfo s;
  for (int i = -1; i <= sign.GetSignatureCount(); ++i) sign.GetSignature(i, s);
  CGFileComment comment;
  comment.Load(reader);
  for (int i = -1; i <= comment.GetCommentCount(); ++i) {
    if (const char16_t* t = comment.GetCommentTitle(i)) WideLength(t);
    if (const char16_t* t = comment.GetCommentText(i)) WideLength(t);
  }
}

void Document(Bytes& in, CGDataDoc& doc, std::vector<std::unique_ptr<Channel>>& channels) {
  SDataDocScript& s = doc.Script();
  s.hasFileBlocks = in.Get<uint8_t>() % 4 != 0;
  s.fileKindCode = static_cast<uint32_t>(in.Get<uint8_t>() % 0x22) << 24;
  s.isWirelessLink = in.Get<uint8_t>() & 1;
  s.triggerPosition = in.Get<int64_t>();
  s.samplingInterval = in.Get<double>();
  s.triggerSeconds = in.Get<double>();
  s.timeAxis.mode = in.Get<uint16_t>();
  s.channelNameMode = in.Get<int8_t>() % 4;
  s.loopNameMode = in.Get<int8_t>() % 4;
  s.patternMode = in.Get<int8_t>() % 3;
  s.zone.Bias = in.Get<int16_t>();
  for (int32_t& c : s.channelCounts) c = in.Get<int8_t>();
  const int total = doc.GetTotalChannelCount();
  for (int i = 0; i < total && i < 64; ++i) {
    channels.push_back(std::make_unique<Channel>(i));
    s.channels.push_back(in.Get<uint8_t>() % 5 ? channels.back().get() : nullptr);
  }
  for (int i = in.Count(8); i > 0; --i) {
    const int group = in.Get<uint8_t>() % kDisplayGroups;
    const int place = in.Get<uint8_t>() % kGroupPlaces;
    if (!channels.empty()) s.groups[group].SetChannelSetting(place, channels[place % channels.size()].get());
  }
  for (int i = in.Count(40); i > 0; --i) {
    SDocAlarm a;
    a.record.channelIndex = in.Get<int8_t>();
    a.record.state = in.Get<int8_t>() % 5;
    a.record.alarmBit = in.Get<int8_t>();
    a.record.alarmType = in.Get<int8_t>();
    a.record.time = in.Time();
    a.alarmNumber = in.Get<int32_t>();
    a.dataPosition = in.Get<int32_t>();
    a.positionKind = in.Get<uint8_t>() % 4;
    s.alarms.push_back(a);
  }
  for (int i = in.Count(40); i > 0; --i) {
    SDocEvent e;
    e.record.entryNumber = in.Get<int8_t>();
    e.record.entryByte = in.Get<int8_t>();
    e.record.kind = in.Get<int8_t>();
    e.record.startScan = in.Get<int32_t>();
    e.record.endScan = in.Get<int32_t>();
    e.record.startTime = in.Time();
    e.record.endTime = in.Time();
    e.startPosition = in.Get<int32_t>();
    e.endPosition = in.Get<int32_t>();
    e.open = in.Get<uint8_t>() & 1;
    s.events.push_back(e);
  }
  for (int i = in.Count(6); i > 0; --i) {
    _SFAPlListCItem loop{};
    loop.loopNumber = in.Get<int8_t>();
    loop.loopKind = in.Get<uint8_t>() & 1;
    for (char16_t& c : loop.loopName) c = in.Get<uint8_t>();
    s.loopNames.push_back(loop);
  }
  for (int i = in.Count(40); i > 0; --i) {
    SDocCtrlAlarm a;
    a.record.state = in.Get<uint16_t>();
    a.record.alarmBit = in.Get<uint16_t>();
    a.record.controlType = in.Get<uint16_t>();
    a.record.entryValue = in.Get<uint16_t>();
    a.record.time = in.Time();
    a.dataPosition = in.Get<int32_t>();
    s.ctrlAlarms.push_back(a);
  }
  for (int i = in.Count(40); i > 0; --i) {
    SDocCtrlAct a;
    a.record.actionCode = in.Get<uint16_t>() % 26 == 25 ? 0xFFFF : in.Get<uint16_t>() % 26;
    a.record.entryValues[0] = in.Get<uint8_t>();
    a.record.entryValues[1] = in.Get<uint8_t>();
    a.record.entryBytes[0] = in.Get<uint8_t>();
    a.record.entryBytes[1] = in.Get<uint8_t>();
    a.record.controlType = in.Get<uint8_t>();
    a.record.time = in.Time();
    a.dataPosition = in.Get<int32_t>();
    s.ctrlActs.push_back(a);
  }
}

void Lists(Bytes& in, CGDataDoc& doc) {
  const int64_t first = in.Get<int32_t>(), last = in.Get<int32_t>();
  auto* alarms = new CGSingleAlarmListManager(&doc, 0, &doc);
  for (int round = 0; round < 2; ++round) {
    alarms->Build();
    CString text;
    for (int row = -1; row <= alarms->GetRowCount(); ++row) {
      for (int column = -1; column <= 5; ++column) alarms->GetCellText(row, column, text);
    }
    for (int column = -1; column <= 5; ++column) {
      alarms->GetColumnTitle(column, text);
      alarms->GetColumnWidth(column);
    }
    alarms->AppendRowLines(static_cast<int>(first), static_cast<int>(last), text);
    alarms->AppendLinesInDataRange(first, last, text);
    alarms->CountRowsInDataRange(first, last);
    int64_t lo, hi;
    alarms->GetDataPositionRange(-1, 1000, lo, hi);
    for (int key = -2; key <= 5; ++key) alarms->Sort(key, key % 2 == 0);
  }

  auto* events = new CGEventListDataManager(&doc, 0);
  events->Build(&doc);
  events->ToggleLoopNameSort(true);
  events->ToggleLoopCommentSort(false);
  events->ToggleLevelSort(true);
  events->ToggleKindSort(true);
  events->ToggleEndSort(true);
  events->Reset();
  events->CountInRange(first, last);
  for (int row = 0; row < events->GetRowCount(); ++row) {
    const CGEventListData* e = events->GetRow(row);
    e->GetStartSeconds();
    e->GetEndMilliseconds();
    e->GetKindTextId();
  }

  (new CGCtrlManager(&doc, 0, &doc));  // no loops: the texts fall back
  auto* ctrlAlarms = new CGCtrlAlarmSumManager(&doc, 0, &doc);
  auto* ctrlActs = new CGCtrlActSumManager(&doc, 0, &doc);
  ctrlAlarms->Build();
  ctrlActs->Build();
  for (int key = -1; key <= 8; ++key) {
    ctrlAlarms->Sort(key, key & 1);
    ctrlActs->Sort(key, key & 1);
  }
  CString a, b;
  for (int i = 0; i < ctrlActs->GetCount(); ++i) ctrlActs->GetItemTexts(i, a, b);
  for (int i = 0; i < ctrlAlarms->GetCount(); ++i) {
    const CGCtrlAlarmData* row = ctrlAlarms->GetItem(i);
    ctrlAlarms->GetLoopText(*row, a);
    a = row->GetTypeText() + row->GetLevelText() + row->GetStateText();
  }
  ctrlAlarms->CountInDataRange(first, last);
  ctrlActs->GetRowWidth();

  SplitGroupsByChannels(doc, in.Get<int16_t>(), in.Get<int16_t>(), in.Get<int8_t>());
  std::vector<const CGChannel*> channels;
  CollectGroupChannels(doc, in.Get<int16_t>() % 300, in.Get<int16_t>() % 300, channels);
}

void OperationLog(Bytes& in, CGDataDoc& doc) {
  static constexpr uint32_t kFamilies[] = {0x11, 0x16, 0x07, 0x0A, 0x0B, 0x01};
  CScriptedFileAccess reader;
  reader.header.familyCode = kFamilies[in.Get<uint8_t>() % std::size(kFamilies)] << 24 |
                             static_cast<uint32_t>(in.Get<uint8_t>() % 2 ? 4 : 1) << 16;
  reader.headerResult = in.Get<uint8_t>() % 8 == 0 ? kFaReadFailure : kFaOk;
  std::vector<SScriptedLogEntry> entries(static_cast<size_t>(in.Count(30)));
  for (SScriptedLogEntry& e : entries) {
    e.record.recordKind = in.Get<uint8_t>() % 3;
    e.record.entryValue = in.Get<uint16_t>();
    e.record.time = in.Time();
    e.record.entryInt = in.Get<int32_t>();
    e.record.operationKind = in.Get<int8_t>();
    e.record.operationCode = in.Get<int32_t>();
    e.record.detailCount = in.Get<int8_t>();
    for (int i = in.Count(4); i > 0; --i)
      e.record.user[in.Get<uint8_t>() % 32] = static_cast<char16_t>(u'a' + in.Get<uint8_t>() % 3);
    for (int i = in.Count(8); i > 0; --i)
      e.record.detail[in.Get<uint16_t>() % sizeof e.record.detail] = in.Get<uint8_t>();
    for (int i = in.Count(4); i > 0; --i) {
      std::u16string line(in.Count(40), u'\t');
      for (char16_t& c : line) c = in.Get<uint8_t>() % 4 ? static_cast<char16_t>(u'0' + in.Get<uint8_t>() % 75) : u'\t';
      e.detailLines.push_back(line);
    }
  }
  reader.logs.Set(std::move(entries));
  reader.logs.failingIndex = in.Get<int8_t>();
  reader.logs.reportedCount = in.Get<int8_t>();

  auto* log = new CGLogManager(&doc, 0);
  log->LoadLogs(reader);
  log->LoadLogs(reader);
  CLogFilter& filter = log->GetFilter();
  for (auto* values : {&filter.GetUserValues(), &filter.GetFactorValues(), &filter.GetOperationValues()})
    for (auto& [text, shown] : *values) shown = in.Get<uint8_t>() % 2;
  for (int column = kLogKeyUser; column <= kLogKeyOperation; ++column)
    filter.SetKindEnabled(column, in.Get<uint8_t>() % 2);
  log->ApplyFilter(kLogKeyUser + in.Get<uint8_t>() % 3, in.Get<uint8_t>() % 2, {u"a", u""});
  for (int key = -1; key <= 5; ++key) log->FilterAndSort(key, key % 2 == 0);
  log->OnLanguageChanged();
  CString text;
  for (int i = -1; i <= log->GetLogCount(); ++i) {
    if (const CGGenericLog* entry = log->GetLog(i)) {
      entry->GetFactorText(text);
      entry->GetOperationText(text);
      entry->GetSubLineCount();
    }
  }
  log->DeleteChildren();
  log->OnLanguageChanged();
  log->LoadLogs(reader);
  log->Refilter();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CGRootMaster* master = [] {
    auto* m = new CGRootMaster(nullptr, 0);
    m->CreateManagers();
    return m;
  }();
  (void)master;
  Bytes in(data, size);
  FileInformation(in);
  std::vector<std::unique_ptr<Channel>> channels;
  CGDataDoc doc;
  OperationLog(in, doc);
  Document(in, doc, channels);
  Lists(in, doc);
  return 0;
}
