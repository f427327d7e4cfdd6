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
