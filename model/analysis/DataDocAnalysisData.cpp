/*
 * Connects the analysis to a loaded document: samples and group places are read from it, and
 * results are written into the channels at the end of its channel list. Result writes go through
 * one lookup that turns a result index into a channel setting, or null. A separate step then
 * brings the display groups into line with the state and group recorded for each result channel.
 */
#include "model/analysis/DataDocAnalysisData.h"

#include "model/data/RawData.h"
#include "platform/TextCodec.h"

namespace ost {

// Each link may be missing, a group, its data or the place's setting, and any gap gives -1.
int CDataDocAnalysisData::GetPlaceChannel(int group, int place) const {
  const CGGroupDataManager* groups = doc_.GetGroupDataManager();
  const CGZRGroupData* data = groups ? groups->GetGroup(group) : nullptr;
  const CGKtChannelSetting* setting = data ? data->GetChannelSetting(place) : nullptr;
  return setting ? setting->GetChannelNumber() : -1;
}

void CDataDocAnalysisData::GetValue(int channel, int64_t row, double& value, int& status) const {
  // The defaults are set before the checks, so an unknown channel or a row outside the data reads
  // as 0.0 with the no-data status.
  const CGKtDefaultChSetting* setting = doc_.GetSourceChannelSetting(channel);
  value = 0.0;
  status = kStatusNoData;
  if (setting && row >= 0 && row < doc_.GetDataCount()) setting->GetValueAtIndex(row, value, status);
}

CGKtDefaultChSetting* CDataDocAnalysisData::GetResultChannel(int i) const {
  const CGChannelManager* channels = doc_.GetChannelManager();
  if (!channels || i < 0 || i >= doc_.GetAnalysisChannelCount()) return nullptr;
  // Result channels are the last ones in the manager: with 1200 channels in all, 200 of them for
  // analysis, index 5 is channel 1000 + 5 = 1005.
  return channels->GetChannelSetting(doc_.GetTotalChannelCountWithAnalysis() - doc_.GetAnalysisChannelCount() + i);
}

void CDataDocAnalysisData::SetResultValue(int resultChannel, int64_t row, double value, int status) {
  // A result index without a channel is ignored and the caller is not told.
  if (CGKtDefaultChSetting* channel = GetResultChannel(resultChannel)) channel->SetValueAtIndex(row, value, status);
}

void CDataDocAnalysisData::SetResultSelectable(int resultChannel, bool selectable) {
  if (CGKtDefaultChSetting* channel = GetResultChannel(resultChannel)) channel->SetSelectable(selectable);
}

void CDataDocAnalysisData::ShowError(int code) { GetDataDocApplication().ShowErrorMessage(code); }

std::string CDataDocAnalysisData::GetDocumentFolder() const {
  std::string folder;
  // A folder that is empty or cannot be converted gives an empty string, not a lone "/", which
  // would mean the root folder. The download folder below gets no slash added.
  if (!PathToUtf8(doc_.GetFolder().view(), folder) || folder.empty()) return std::string();
  return folder + "/";
}

std::string CDataDocAnalysisData::GetDownloadFolder() const {
  std::string folder;
  const CGZRFileDownloadMgr* download = doc_.GetDownloadManager();
  if (!download || !PathToUtf8(download->GetDownloadFolder(), folder)) return std::string();
  return folder;
}

namespace {

// The display of a result channel newly placed in a group.
void PlaceResultChannel(CGKtChannelSetting& place, int placeIndex, int channel, const CGDataDoc& doc) {
  // The channel may have no setting; the place then gets a span of -10 to 10 and its colour is
  // left alone.
  const CGKtDefaultChSetting* bound = doc.GetSourceChannelSetting(channel);
  if (bound)
    place.SetSpanFromChannel(*bound);
  else
    place.SetSpan(-10.0, 10.0);
  place.BindToChannel(channel);
  place.SetOn(1);
  place.SetAttributeC(placeIndex);
  place.SetDisplayPlace(placeIndex);
  place.SetAttributeD(2);
  place.SetScaleKind(0);
  place.SetAttributeF(0);
  place.SetCommentText(u"");
  place.SetLogDisplay(0);
  // Comes after the span has been chosen above, as the scale is reset from it.
  place.ResetScaleToSpan();
  place.SetZoneLow(0.0);
  place.SetZoneHigh(100.0);
  const int32_t types[kAlarmMarkCount] = {0, 0, 0, 0};
  const double values[kAlarmMarkCount] = {0.0, 0.0, 0.0, 0.0};
  const uint32_t colours[kAlarmMarkCount] = {0x20000FF, 0x2FF0000, 0x200B4FF, 0x2FFFF00};
  place.SetAlarmMarks(kAlarmMarkCount, types, values, colours);
  place.SetAttributeB(0);
  place.SetGridStep(1.0);
  if (bound) place.SetColour(bound->GetColour());
}

}  // namespace

void ApplyAnalysisChannels(CGDataDoc& doc, const CDocumentAnalysis& analysis) {
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  if (!groups) return;
  const int first = doc.GetTotalChannelCountWithAnalysis() - doc.GetAnalysisChannelCount();
  for (int i = 0; i < kAnalysisResultChannels; ++i) {
    const int channel = first + i;
    if (analysis.GetResultState(i) != kAnalysisShown) {
      // The channel may sit in a group other than its recorded one, so the search covers every
      // group index in this range and skips those without data.
      for (int g = 0; g < kAnalysisResultChannels; ++g) {
        const CGZRGroupData* group = groups->GetGroup(g);
        for (int p = 0; group && p < kAnalysisGroupPlaces; ++p) {
          CGKtChannelSetting* place = group->GetChannelSetting(p);
          if (place && place->IsBound() && place->GetIndexInManager() == channel) place->Unbind();
        }
      }
      continue;
    }
    const int g = analysis.GetResultGroup(i);
    const CGZRGroupData* group = groups->GetGroup(g);
    // A channel already in its group is left untouched, so applying again does not reset its
    // display settings. It is not taken out of other groups here.
    if (!group || group->IsChannelInGroup(channel)) continue;
    // Looked up anew for each channel, since the one placed before it may have taken a place. A
    // negative result means the group is full.
    const int free = doc.GetFirstFreePlace(g);
    if (CGKtChannelSetting* place = free >= 0 ? group->GetChannelSetting(free) : nullptr)
      PlaceResultChannel(*place, free, channel, doc);
  }
}

}  // namespace ost
