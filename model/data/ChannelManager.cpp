#include "model/data/ChannelManager.h"

#include <algorithm>
#include <new>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelDataMgr.h"
#include "model/data/RawData.h"

namespace ost {
namespace {

// More channels than any recorder writes: a count beyond it is damage.
constexpr int64_t kMaxFileChannels = 65536;

template <class T, class... Args>
T* NewNode(Args&&... args) {
  T* node = CGNew<T>(std::forward<Args>(args)...);
  if (!node) throw std::bad_alloc();
  return node;
}

template <size_t N>
void SetField(char16_t (&field)[N], const CString& text) {
  const int n = std::min(text.GetLength(), static_cast<int>(N) - 1);
  for (int i = 0; i < static_cast<int>(N); ++i) field[i] = i < n ? text[i] : u'\0';
}

CGKtChannelRawData* NewRawBlock(const CGKtDefaultChSetting& channel, bool& noDataClass) {
  noDataClass = !HasRawDataClass(channel.GetDataType()) || channel.HasNoData();
  CGKtChannelRawData* block = noDataClass ? CreateFloatRawData() : channel.CreateRawData();
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

int DataKindOfFlags(uint32_t flags) {
  if (flags & 0x1) return 1;
  if (flags & 0x2) return 2;
  return 0;
}

CGKtDefaultChSetting* CGChannelManager::GetChannelSetting(int index) const {
  return index >= 0 && index < static_cast<int>(table_.size()) ? table_[static_cast<size_t>(index)] : nullptr;
}

CGKtDefaultChSetting* CGChannelManager::GetAnalysisResultChannel(int group) const {
  if (group < 0 || group >= kAnalysisChannelCount) return nullptr;
  return GetChannelSetting(fileChannels_ + group);
}

CGKtDefaultChSetting* CGChannelManager::FindChannelByName(const char16_t* name) const {
  if (!name) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* setting = CGCast<CGKtDefaultChSetting>(c);
    if (setting && CString(setting->GetNameText()) == CString(name)) return setting;
  }
  return nullptr;
}

int CGChannelManager::CountCalibratedChannels() const {
  int count = 0;
  for (const CGKtDefaultChSetting* s : table_) {
    if (s->GetCalibrationValue() == -1) return -1;
    count += s->GetCalibrationValue() > 0;
  }
  return count;
}

int CGChannelManager::HasTwoStateChannel() const {
  for (const CGKtDefaultChSetting* s : table_) {
    if (s->IsTwoState()) return 1;
  }
  return 0;
}

CGKtDefaultChSetting* CGChannelManager::CreateFileChannel(IFileAccess& reader, int index, int dataKind,
                                                          const CGFileBlockManager* blocks) {
  _SFAChannelInfo record;
  ClearRecord(record);
  if (reader.GetChannelInfo(index, &record) != kFaOk) return nullptr;
  CGKtDefaultChSetting* setting = nullptr;
  switch (record.scaleKind) {
    case 4:
    case 5: setting = NewNode<CGKtDefaultLineLogChSetting>(); break;
    case 3: setting = NewNode<CGKtDefaultLogChSetting>(); break;
    default: setting = NewNode<CGKtDefaultChSetting>(); break;
  }
  std::unique_ptr<CGKtDefaultChSetting> owned(setting);
  setting->SetIndexInManager(index);
  setting->SetChannelNumber(index);
  setting->FillFromRecord(record.scaleKind >= 2 && record.scaleKind <= 5, record);
  setting->ComputeScale();

  SNktInputCorrection correction{};
  if (GetNktInputCorrection(&reader, index, &correction) == kFaOk) {
    SCalibrationTable table;
    table.mode = correction.on ? correction.setting : 0;
    table.decimals = -1;  // the readers give no decimals of their own for the table
    table.pointCount = std::clamp(correction.pointCount, 0, 12);
    for (int p = 0; p < table.pointCount; ++p) {
      for (int v = 0; v < 4; ++v) table.points[p][v] = correction.points[p][v];
    }
    if (table.mode != 0 && table.pointCount > 0) {
      if (record.scaleKind == 1) {
        if (table.decimals < 0) table.decimals = setting->GetDecimals();
        setting->SetCalibrationTable(&table);
      } else if (table.decimals >= 0) {
        setting->SetCalibrationTable(&table);
      }
    }
  }

  if (dataKind == 0) return nullptr;
  const bool log = record.scaleKind >= 3 && record.scaleKind <= 5;
  auto stream = [&](CGCore* manager) -> CGCore* {
    return log ? static_cast<CGCore*>(NewNode<CGKtChannelDataLog>(manager, blocks))
               : static_cast<CGCore*>(NewNode<CGKtChannelData>(manager, blocks));
  };
  if (dataKind == 1) {
    auto* manager = NewNode<CGKtNormalChDataMgr>(setting, 0);
    stream(manager);
    NewNode<CGKtChannelAlarmData>(manager, blocks);
  } else {
    auto* manager = NewNode<CGKtMinMaxChDataMgr>(setting, 0);
    stream(manager);
    stream(manager);
    NewNode<CGKtChannelAlarmData>(manager, blocks);
  }
  return owned.release();
}

CGKtDefaultChSetting* CGChannelManager::CreateAnalysisChannel(int k, int fileChannels,
                                                              const CGFileBlockManager* blocks) {
  const int m = k + 1;
  _SFAChannelInfo record;
  ClearRecord(record);
  record.channelKind = kAnalysisChannelKind;
  record.storageType = 4;
  CString text;
  text.Format(u"CHH%03d", m);
  SetField(record.name, text);
  text.Format(u"TagCHH%03d", m);
  SetField(record.tag, text);
  text.Format(u"TagCommentCHH%03d", m);
  SetField(record.comment, text);
  record.decimalPlaces = 4;
  record.scaleKind = 1;
  record.spanLower = -2.0;
  record.spanUpper = 2.0;
  record.color = 0xFFFFFF;
  auto* setting = NewNode<CGKtDefaultChSetting>();
  std::unique_ptr<CGKtDefaultChSetting> owned(setting);
  setting->SetIndexInManager(fileChannels + k);
  setting->SetChannelNumber(fileChannels + k);
  setting->FillFromRecord(0, record);
  setting->ComputeScale();
  auto* manager = NewNode<CGKtNormalChDataMgr>(setting, 0);
  NewNode<CGKtChannelData>(manager, blocks);
  return owned.release();
}

int CGChannelManager::Build(IFileAccess& reader, const CGFileBlockManager* blocks, bool withAnalysis) {
  table_.clear();
  fileChannels_ = 0;
  _SFAChannelCounts counts;
  ClearRecord(counts);
  if (reader.GetChannelCounts(&counts) != kFaOk) return 0;
  int64_t fileChannels = 0;
  for (int32_t c : counts.counts) fileChannels += c > 0 ? c : 0;
  if (fileChannels > kMaxFileChannels) return 0;
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) != kFaOk) return 0;
  dataKind_ = DataKindOfFlags(header.familyCode);
  if (dataKind_ == 0) return 0;

  std::vector<CGKtDefaultChSetting*> table;
  table.reserve(static_cast<size_t>(fileChannels) + (withAnalysis ? kAnalysisChannelCount : 0));
  for (int i = 0; i < fileChannels; ++i) {
    CGKtDefaultChSetting* setting = CreateFileChannel(reader, i, dataKind_, blocks);
    if (!setting) return 0;  // the channels made so far stay children, without a table
    setting->SetNoData(0);
    setting->AppendTo(this);
    table.push_back(setting);
  }
  if (withAnalysis) {
    for (int k = 0; k < kAnalysisChannelCount; ++k) {
      CGKtDefaultChSetting* setting = CreateAnalysisChannel(k, static_cast<int>(fileChannels), blocks);
      setting->SetNoData(1);
      setting->SetSelectable(0);
      setting->AppendTo(this);
      table.push_back(setting);
    }
  }
  table_ = std::move(table);
  fileChannels_ = static_cast<int>(fileChannels);
  return 1;
}

int CGChannelManager::LoadFileBlock(IFileAccess& reader, const CGFileBlock& block, int before) {
  return LoadDataBlocks(reader, block, before ? EAttach::kPrepend : EAttach::kAppend, 0, 0);
}

int CGChannelManager::InsertFileBlock(IFileAccess& reader, const CGFileBlock& block, int position) {
  return LoadDataBlocks(reader, block, EAttach::kInsert, position, 0);
}

int CGChannelManager::RefreshFileBlock(IFileAccess& reader, const CGFileBlock& current, const CGFileBlock& previous) {
  const int b = previous.GetDataBlockCount();
  return LoadDataBlocks(reader, current, EAttach::kRefresh, 0, b > 0 ? b - 1 : 0);
}

CGChannelManager::CReadBlocks::~CReadBlocks() {
  for (const SReadBlock& r : blocks) {
    for (CGCore* node : {r.alarms, r.first, r.second}) {
      if (node) node->Dispose();
    }
  }
}

int CGChannelManager::LoadDataBlocks(IFileAccess& reader, const CGFileBlock& block, EAttach attach, int position,
                                     int firstBlock) {
  const int count = block.GetDataBlockCount();
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) != kFaOk) return 0;
  const int kind = DataKindOfFlags(header.familyCode);
  // The streams were made for the document's data kind; a file of another kind has no place.
  if (kind == 0 || kind != dataKind_) return 0;
  const bool backward = attach == EAttach::kPrepend || attach == EAttach::kInsert;
  const int first = attach == EAttach::kRefresh ? firstBlock : 0;
  // Every block of the load is read before any goes in: a read that fails part-way leaves the
  // channels as they were, and the blocks read so far are given up.
  CReadBlocks read;
  for (int step = 0; step < count - first; ++step) {
    const int j = backward ? count - 1 - step : first + step;
    int32_t start = 0, stored = 0;
    if (!block.GetDataBlock(j, start, stored)) return 0;
    const bool replaceLast = attach == EAttach::kRefresh && j == firstBlock && firstBlock > 0;
    if (ReadChannelBlocksTogether(reader, kind, start, stored, replaceLast, read)) continue;
    for (CGKtDefaultChSetting* channel : table_) {
      if (!ReadChannelBlock(reader, *channel, kind, start, stored, replaceLast, read)) return 0;
    }
  }
  for (const SReadBlock& r : read.blocks) AttachChannelBlock(r, kind, attach, position);
  read.blocks.clear();
  return 1;
}

int CGChannelManager::ReadChannelBlock(IFileAccess& reader, CGKtDefaultChSetting& channel, int kind, int32_t start,
                                       int32_t count, bool replaceLast, CReadBlocks& read) {
  if (channel.HasNoData() && kind != 1) return 1;  // a min/max file gives such a channel nothing
  // The entry owns each block from the moment it is made.
  SReadBlock& r = read.blocks.emplace_back();
  r.channel = &channel;
  r.replaceLast = replaceLast;
  if (channel.HasNoData()) {
    CGKtChannelRawData* block = CreateFloatRawData();
    if (!block) throw std::bad_alloc();
    r.first = block;
    // No chips until the analysis writes a result: 200 analysis channels of empty blocks would
    // otherwise cost 40 KB each per data block of every file.
    if (!block->MakeEmptyDeferred(count)) return 0;
    if (replaceLast) {
      // The analysis results of the replaced block are kept (samples without data stay so).
      if (const CGKtChannelRawData* old = channel.GetLastValueBlock()) {
        const int n = std::min(old->GetCount(), block->GetCount());
        for (int i = 0; i < n; ++i) {
          int status = kStatusNoData;
          const double v = old->ValueAt(i, status);
          if (status != kStatusNoData) block->SetValue(i, v, status);
        }
      }
    }
    return 1;
  }

  const int index = channel.GetIndexInManager();
  CGKtChannelRawAlarmData* alarms = CGKtChannelRawAlarmData::Create();
  if (!alarms) throw std::bad_alloc();
  r.alarms = alarms;
  if (!alarms->ReadFromFile(reader, index, start, count)) return 0;

  bool noDataClass = false;
  CGKtChannelRawData* first = NewRawBlock(channel, noDataClass);
  r.first = first;
  CGKtChannelRawData* second = nullptr;
  if (kind != 1) {
    second = NewRawBlock(channel, noDataClass);
    r.second = second;
    first->Pair(second);
  }
  first->SetValuesPerSample(kind == 1 ? 1 : 2);
  if (second) second->SetValuesPerSample(2);
  if (noDataClass) return first->MakeEmpty(start, count);
  if (const int32_t result = first->ReadFromFileResult(reader, index, start, count); result != kFaOk) {
    // A channel whose values the reader does not hand out (a two-state channel kept only in
    // its statuses) has no data; any other failure fails the load.
    if (result != kFaNotSupported || !first->MakeEmpty(start, count)) return 0;
  }
  return 1;
}

namespace {

// The requests of the reads of every channel together, kept for the next block. Each thread has
// its own, so that documents loading at once on several threads never share them.
std::vector<SFAChannelScans>& TogetherAsks() {
  thread_local std::vector<SFAChannelScans> asks;
  return asks;
}

// The largest power of two up to the reader's stretch and the scans whose elements of the
// widest size fill one chip (2,048 for elements of 4 bytes): a stretch then lies inside one
// chip of every block (8,192 bytes), starting where the previous one ended.
int32_t ChipStretch(int32_t stretch, int widestElement) {
  const int32_t perChip = static_cast<int32_t>(kSampleChipSize) / std::max(widestElement, 4);
  int32_t s = 1;
  while (s * 2 <= std::min<int32_t>(stretch, perChip)) s *= 2;
  return s;
}

// The scans both a stretch's read asked and got.
bool ReadWhole(int32_t result, int32_t got, int asked) { return result == kFaOk && got == asked; }

}  // namespace

int CGChannelManager::ReadChannelBlocksTogether(IFileAccess& reader, int kind, int32_t start, int32_t count,
                                                bool replaceLast, CReadBlocks& read) {
  if (reader.ChannelsOfScansStretch() <= 0 || count <= 0 || count > kRawBlockCapacity) return 0;
  // Doubles (5) and 64-bit integers (6) take 8 bytes, every other class at most 4.
  int widest = 4;
  for (const CGKtDefaultChSetting* channel : table_)
    if (channel->GetDataType() == 5 || channel->GetDataType() == 6) widest = 8;
  const int32_t stretch = ChipStretch(reader.ChannelsOfScansStretch(), widest);
  const size_t mark = read.blocks.size();
  // The entries made here are given up when the block is read one by one after all.
  struct SGiveBack {
    CReadBlocks& read;
    size_t mark;
    bool keep = false;
    ~SGiveBack() {
      if (keep) return;
      for (size_t i = mark; i < read.blocks.size(); ++i)
        for (CGCore* node : {read.blocks[i].alarms, read.blocks[i].first, read.blocks[i].second})
          if (node) node->Dispose();
      read.blocks.resize(mark);
    }
  } giveBack{read, mark};
  // Each channel with file data: its entry, and whether its values are stored (not for a class
  // without data, nor once the reader refuses them).
  struct SChannel {
    size_t entry;
    int32_t index;
    uint8_t* kinds;
    bool stores;
    bool refused = false;
  };
  std::vector<SChannel> channels;
  channels.reserve(table_.size());
  const size_t k = kind == 1 ? 1 : 2;
  for (CGKtDefaultChSetting* channel : table_) {
    // A channel without data reads nothing: made as one by one.
    if (channel->HasNoData()) {
      if (!ReadChannelBlock(reader, *channel, kind, start, count, replaceLast, read)) return 0;
      continue;
    }
    SReadBlock& r = read.blocks.emplace_back();
    r.channel = channel;
    r.replaceLast = replaceLast;
    CGKtChannelRawAlarmData* alarms = CGKtChannelRawAlarmData::Create();
    if (!alarms) throw std::bad_alloc();
    r.alarms = alarms;
    uint8_t* kinds = alarms->BeginKinds(count);
    if (!kinds) return 0;
    bool noDataClass = false;
    CGKtChannelRawData* first = NewRawBlock(*channel, noDataClass);
    r.first = first;
    if (kind != 1) {
      CGKtChannelRawData* second = NewRawBlock(*channel, noDataClass);
      r.second = second;
      first->Pair(second);
      second->SetValuesPerSample(2);
    }
    first->SetValuesPerSample(kind == 1 ? 1 : 2);
    channels.push_back({read.blocks.size() - 1, channel->GetIndexInManager(), kinds, !noDataClass});
  }
  std::vector<SFAChannelScans>& asks = TogetherAsks();
  asks.resize(channels.size());
  // Room for every sample of the block, each stored below (a channel whose values the reader
  // refuses is made empty afresh at the end).
  for (const SChannel& c : channels)
    if (c.stores && !static_cast<CGKtChannelRawData*>(read.blocks[c.entry].first)->PrepareStore(count)) return 0;
  const auto askCount = static_cast<int32_t>(channels.size());
  for (int32_t at = 0; at < count; at += stretch) {
    const int32_t n = std::min(stretch, count - at);
    for (size_t i = 0; i < channels.size(); ++i) {
      const SChannel& c = channels[i];
      SFAChannelScans& ask = asks[i];
      ask = SFAChannelScans{};
      ask.channel = c.index;
      ask.kinds = c.kinds + at;
      if (!c.stores) continue;
      // Straight into the chips, the stretch's status bytes and the elements of each half.
      const SReadBlock& r = read.blocks[c.entry];
      auto* first = static_cast<CGKtChannelRawData*>(r.first);
      auto* second = static_cast<CGKtChannelRawData*>(r.second);
      ask.codeBytes = first->StatusBytesAt(at, n);
      ask.valueStreams[0] = first->ElementsAt(at, n);
      ask.valueStreams[1] = second ? second->ElementsAt(at, n) : nullptr;
      ask.valuesPerScan = static_cast<int32_t>(k);
      ask.valueBytes = first->GetElementSize();
      if (!ask.codeBytes || !ask.valueStreams[0] || (second && !ask.valueStreams[1])) return 0;
    }
    reader.ReadChannelsOfScans(start + at, n, asks.data(), askCount);
    for (size_t i = 0; i < channels.size(); ++i) {
      SChannel& c = channels[i];
      const SFAChannelScans& ask = asks[i];
      if (!ReadWhole(ask.kindsResult, ask.kindsRead, n)) return 0;
      if (!c.stores) continue;
      if (!ReadWhole(ask.codesResult, ask.codesRead, n)) return 0;
      // A channel whose values the reader does not hand out (a two-state channel kept only in
      // its statuses) has no data: the reader refuses them by the channel, so from the first
      // stretch on.
      if (ask.valuesResult == kFaNotSupported && (at == 0 || c.refused)) {
        c.refused = true;
        continue;
      }
      if (c.refused || !ReadWhole(ask.valuesResult, ask.valuesRead, n)) return 0;
    }
  }
  for (const SChannel& c : channels) {
    const SReadBlock& r = read.blocks[c.entry];
    static_cast<CGKtChannelRawAlarmData*>(r.alarms)->EndKinds(count);
    auto* first = static_cast<CGKtChannelRawData*>(r.first);
    if (c.refused) {
      // Fresh chips, zeroed as those of a block that never stored.
      first->FreeStorage();
      if (r.second) static_cast<CGKtChannelRawData*>(r.second)->FreeStorage();
    }
    if ((!c.stores || c.refused) && !first->MakeEmpty(start, count)) return 0;
  }
  giveBack.keep = true;
  return 1;
}

void CGChannelManager::AttachChannelBlock(const SReadBlock& r, int kind, EAttach attach, int position) {
  CGKtDefaultChSetting& channel = *r.channel;
  auto attachBlock = [&](CGCore* block, void (CGKtChannel::*append)(CGCore*), void (CGKtChannel::*prepend)(CGCore*),
                         void (CGKtChannel::*insert)(CGCore*, int)) {
    switch (attach) {
      case EAttach::kAppend:
      case EAttach::kRefresh: (channel.*append)(block); break;
      case EAttach::kPrepend: (channel.*prepend)(block); break;
      case EAttach::kInsert: (channel.*insert)(block, position); break;
    }
  };
  if (!r.alarms) {
    // A channel without data: its one value block.
    if (r.replaceLast) channel.RemoveLastValueBlock();
    attachBlock(r.first, &CGKtChannel::AppendValueBlock, &CGKtChannel::PrependValueBlock,
                &CGKtChannel::InsertValueBlock);
    return;
  }
  if (r.replaceLast) channel.RemoveLastBlocks();
  attachBlock(r.alarms, &CGKtChannel::AppendAlarmBlock, &CGKtChannel::PrependAlarmBlock,
              &CGKtChannel::InsertAlarmBlock);
  if (kind == 1) {
    attachBlock(r.first, &CGKtChannel::AppendValueBlock, &CGKtChannel::PrependValueBlock,
                &CGKtChannel::InsertValueBlock);
  } else {
    attachBlock(r.first, &CGKtChannel::AppendMinBlock, &CGKtChannel::PrependMinBlock, &CGKtChannel::InsertMinBlock);
    attachBlock(r.second, &CGKtChannel::AppendMaxBlock, &CGKtChannel::PrependMaxBlock, &CGKtChannel::InsertMaxBlock);
  }
}

}  // namespace ost
