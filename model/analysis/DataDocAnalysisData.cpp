#include "model/analysis/DataDocAnalysisData.h"

#include "model/data/RawData.h"
#include "platform/TextCodec.h"

namespace ost {

int CDataDocAnalysisData::GetPlaceChannel(int group, int place) const {
  const CGGroupDataManager* groups = doc_.GetGroupDataManager();
  const CGZRGroupData* data = groups ? groups->GetGroup(group) : nullptr;
  const CGKtChannelSetting* setting = data ? data->GetChannelSetting(place) : nullptr;
  return setting ? setting->GetChannelNumber() : -1;
}

void CDataDocAnalysisData::GetValue(int channel, int64_t row, double& value, int& status) const {
  const CGKtDefaultChSetting* setting = doc_.GetSourceChannelSetting(channel);
  value = 0.0;
  status = kStatusNoData;
  if (setting && row >= 0 && row < doc_.GetDataCount()) setting->GetValueAtIndex(row, value, status);
}

CGKtDefaultChSetting* CDataDocAnalysisData::GetResultChannel(int i) const {
  const CGChannelManager* channels = doc_.GetChannelManager();
  if (!channels || i < 0 || i >= doc_.GetAnalysisChannelCount()) return nullptr;
  return channels->GetChannelSetting(doc_.GetTotalChannelCountWithAnalysis() - doc_.GetAnalysisChannelCount() + i);
}

void CDataDocAnalysisData::SetResultValue(int resultChannel, int64_t row, double value, int status) {
  if (CGKtDefaultChSetting* channel = GetResultChannel(resultChannel)) channel->SetValueAtIndex(row, value, status);
}

void CDataDocAnalysisData::SetResultSelectable(int resultChannel, bool selectable) {
  if (CGKtDefaultChSetting* channel = GetResultChannel(resultChannel)) channel->SetSelectable(selectable);
}

void CDataDocAnalysisData::ShowError(int code) { GetDataDocApplication().ShowErrorMessage(code); }

std::string CDataDocAnalysisData::GetDocumentFolder() const {
  std::string folder;
  if (!PathToUtf8(doc_.GetFolder().view(), folder) || folder.empty()) return std::string();
  return folder + "/";
}

std::string CDataDocAnalysisData::GetDownloadFolder() const {
  std::string folder;
  const CGZRFileDownloadMgr* download = doc_.GetDownloadManager();
  if (!download || !PathToUtf8(download->GetDownloadFolder(), folder)) return std::string();
  return folder;
}

}  // namespace ost
