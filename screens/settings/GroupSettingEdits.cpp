/*
 * Keeps a working copy of the group names and place records of one document, so that the screen
 * can change them while the document's groups stay as they were until WriteGroups runs. ReadGroups
 * and ReadChannels fill it, and the screen works on it through Places and the public members. The
 * records keep the groups' mode coding; whoever moves them to or from the sheet converts with
 * ModesToSheet and ModesFromSheet. The channel table only points at the document's channels, so it
 * is good only as long as they exist.
 */
#include "screens/settings/GroupSettingEdits.h"

#include <algorithm>

#include "model/data/ChannelSettings.h"
#include "model/document/Groups.h"

namespace ost {

void ReadChannelDispParam(const CGKtChannelSetting& s, SChannelDispParam* p) {
  const CGKtDefaultChSetting* bound = s.GetBoundChannel();
  // A setting bound to no channel is recorded as -1.
  p->channel = bound ? bound->GetIndexInManager() : -1;
  p->show = s.IsOn();
  p->scaleMin = s.GetScaleLow();
  p->scaleMax = s.GetScaleHigh();
  p->zoneMin = s.GetZoneLow();
  p->zoneMax = s.GetZoneHigh();
  p->numberFormat = s.GetLogDisplay();
  p->color = static_cast<int32_t>(s.GetColour());
  p->yAxisNo = s.GetDisplayPlace();
  p->mode = s.GetAttributeD();
  p->type = s.GetScaleKind();
  p->titleOn = s.GetAttributeF();
  const CString& title = s.GetCommentText();
  // Clearing the whole array removes the rest of a longer earlier title and leaves a terminating
  // zero, since at most kDispTitleUnits - 1 units are copied.
  std::fill(std::begin(p->title), std::end(p->title), u'\0');
  const int n = std::min(title.GetLength(), kDispTitleUnits - 1);
  for (int i = 0; i < n; ++i) p->title[i] = title[i];
  int32_t used[kDispTripCount] = {};
  double values[kDispTripCount] = {};
  uint32_t colours[kDispTripCount] = {};
  s.GetAlarmMarks(kDispTripCount, used, values, colours);
  for (int k = 0; k < kDispTripCount; ++k) {
    p->tripOn[k] = used[k];
    p->tripValue[k] = values[k];
    p->tripColor[k] = static_cast<int32_t>(colours[k]);
  }
  p->channelRepeat = s.GetAttributeC();
  p->gridOn = s.GetAttributeB();
  p->gridInterval = s.GetGridStep();
}

void WriteChannelDispParam(CGKtChannelSetting& s, const SChannelDispParam& p, const IChannelSource* edited) {
  // For -1, or an index past the document's channels, no span is copied here; the binding and the
  // fields below are still set.
  if (edited && p.channel >= 0 && p.channel < edited->GetSourceChannelCount()) {
    if (const CGKtDefaultChSetting* channel = edited->GetSourceChannelSetting(p.channel)) {
      s.SetSpanFromChannel(*channel);
    }
  }
  s.BindToChannel(p.channel);
  s.SetOn(p.show);
  s.SetScaleLow(p.scaleMin);
  s.SetScaleHigh(p.scaleMax);
  s.SetZoneLow(p.zoneMin);
  s.SetZoneHigh(p.zoneMax);
  s.SetLogDisplay(p.numberFormat);
  s.SetColour(static_cast<COLORREF>(p.color));
  s.SetDisplayPlace(p.yAxisNo);
  s.SetAttributeD(p.mode);
  s.SetScaleKind(p.type);
  s.SetAttributeF(p.titleOn);
  // The length test comes first, so a title that fills the array without a terminating zero is not
  // read past its end.
  int n = 0;
  while (n < kDispTitleUnits && p.title[n]) ++n;
  s.SetCommentText(CString(std::u16string(p.title, p.title + n)).c_str());
  int32_t used[kDispTripCount];
  double values[kDispTripCount];
  uint32_t colours[kDispTripCount];
  for (int k = 0; k < kDispTripCount; ++k) {
    used[k] = p.tripOn[k];
    values[k] = p.tripValue[k];
    colours[k] = static_cast<uint32_t>(p.tripColor[k]);
  }
  s.SetAlarmMarks(kDispTripCount, used, values, colours);
  s.SetAttributeC(p.channelRepeat);
  s.SetAttributeB(p.gridOn);
  s.SetGridStep(p.gridInterval);
}

void ModesToSheet(SChannelDispParam* records, int count) {
  for (int i = 0; i < count; ++i) {
    if (records[i].mode == 2) records[i].mode = 0;
  }
}

// Not an exact inverse of ModesToSheet: 2 goes to 0 and back to 2, but a record that held 0 from
// the start also comes back as 2. Other modes pass unchanged.
void ModesFromSheet(SChannelDispParam* records, int count) {
  for (int i = 0; i < count; ++i) {
    if (records[i].mode == 0) records[i].mode = 2;
  }
}

CGGroupSettingEdits::CGGroupSettingEdits()
    : channels(kDisplaySettingMaxChannels, nullptr),
      selectable(kDisplaySettingMaxChannels, 0),
      places_(static_cast<size_t>(kGroupSettingGroups) * kGroupSettingPlaces) {
  std::fill(std::begin(selections), std::end(selections), std::pair<int64_t, int64_t>(-1, -1));
}

// The records lie in one flat array, group after group: group 3 starts at record 3 x 50 = 150. A
// group outside 0 to 199 gives null.
SChannelDispParam* CGGroupSettingEdits::Places(int group) {
  if (group < 0 || group >= kGroupSettingGroups) return nullptr;
  return &places_[static_cast<size_t>(group) * kGroupSettingPlaces];
}

const SChannelDispParam* CGGroupSettingEdits::Places(int group) const {
  if (group < 0 || group >= kGroupSettingGroups) return nullptr;
  return &places_[static_cast<size_t>(group) * kGroupSettingPlaces];
}

SGroupPlaces CGGroupSettingEdits::GetRecords(int group) const {
  // An invalid group returns these value-initialised places instead of reporting an error.
  SGroupPlaces out{};
  if (const SChannelDispParam* p = Places(group)) {
    for (int i = 0; i < kGroupSettingPlaces; ++i) out[static_cast<size_t>(i)] = {p[i].channel, p[i].show};
  }
  return out;
}

void CGGroupSettingEdits::ReadGroups(const CGGroupDataManager* groups, uint32_t fileKind) {
  // The file kind is taken over even when there is no group manager.
  dataKind = fileKind;
  if (!groups) return;
  for (int g = 0; g < kGroupSettingGroups; ++g) {
    const CGZRGroupData* group = groups->GetGroup(g);
    if (!group) continue;
    names[g] = group->GetName();
    SChannelDispParam* p = Places(g);
    for (int i = 0; i < kGroupSettingPlaces; ++i) {
      // A place without a setting keeps the record it already had, as does every place of a
      // missing group.
      if (const CGKtChannelSetting* s = group->GetChannelSetting(i)) ReadChannelDispParam(*s, &p[i]);
    }
    selections[g] = {-1, -1};
  }
}

void CGGroupSettingEdits::ReadChannels(const IChannelSource* document) {
  dataCount = document ? document->GetSourceDataCount() : 0;
  // The table holds 12,200 entries: a larger document offers its first 12,200 channels, so
  // nothing that walks the table by this count reads past it.
  channelCount = document ? std::clamp(document->GetSourceChannelCount(), 0, kDisplaySettingMaxChannels) : 0;
  // The loop covers the whole table, not just the document's channels, so no pointers of a longer
  // document read earlier stay behind.
  for (int i = 0; i < kDisplaySettingMaxChannels; ++i) {
    CGKtDefaultChSetting* c = i < channelCount ? document->GetSourceChannelSetting(i) : nullptr;
    channels[static_cast<size_t>(i)] = c;
    // The flag is 1 for a channel that has data or is marked selectable, and 0 for a null entry.
    // The root's SelectChannel applies the same test, so the two have to change together.
    selectable[static_cast<size_t>(i)] = c && (!c->HasNoData() || c->IsSelectable()) ? 1 : 0;
  }
}

// All groups are written, not only those that were shown; a missing group or setting is passed
// over.
void CGGroupSettingEdits::WriteGroups(CGGroupDataManager* groups, const IChannelSource* document) const {
  if (!groups) return;
  for (int g = 0; g < kGroupSettingGroups; ++g) {
    CGZRGroupData* group = groups->GetGroup(g);
    if (!group) continue;
    group->SetName(names[g].Left(kGroupSettingNameLength).c_str());
    const SChannelDispParam* p = Places(g);
    for (int i = 0; i < kGroupSettingPlaces; ++i) {
      if (CGKtChannelSetting* s = group->GetChannelSetting(i)) WriteChannelDispParam(*s, p[i], document);
    }
  }
}

}  // namespace ost
