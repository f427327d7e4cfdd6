#include "model/data/ChannelSettings.h"

#include <algorithm>
#include <cmath>

#include "model/data/ChannelDataMgr.h"
#include "model/data/RawData.h"

namespace ost {
namespace {

template <size_t N>
CString FieldText(const char16_t (&field)[N]) {
  return CString(field, static_cast<int>(WideLength(field, N)));
}

bool IsFloatLimit(double v) { return v == kOverRangeValue || v == -kOverRangeValue; }

}  // namespace

// ---- CGKtDefaultChSetting

CGKtDefaultChSetting::~CGKtDefaultChSetting() = default;

void CGKtDefaultChSetting::FillFromRecord(int scaled, const _SFAChannelInfo& r) {
  channelKind_ = r.channelKind;
  dataType_ = r.storageType;
  twoState_ = r.twoState;
  decimals_ = r.decimalPlaces;
  spanLow_ = r.spanLower;
  spanHigh_ = r.spanUpper;
  colour_ = static_cast<uint32_t>(r.color);
  rangeKind_ = r.scaleKind;
  logLow_ = r.lowerExponent;
  logHigh_ = r.upperExponent;
  calibrationValue_ = r.inputCorrection;
  state0_ = FieldText(r.displayText1);
  state1_ = FieldText(r.displayText2);
  displayFlag_ = r.displayValue;
  scaled_ = scaled;
  SetName(FieldText(r.name));
  SetTag(FieldText(r.tag));
  SetTagComment(FieldText(r.comment));
  SetUnit(FieldText(r.unit));
}

void CGKtDefaultChSetting::ComputeScale() {
  // Floating-point values (float and double) are stored as they are shown.
  scaleFactor_ = dataType_ == 4 || dataType_ == 5 ? 1.0 : std::pow(10.0, -static_cast<double>(decimals_));
}

void CGKtDefaultChSetting::SetAuxiliaryArrays(int32_t firstCount, int32_t* first, int32_t secondCount,
                                              int32_t* second) {
  auxFirstCount_ = firstCount;
  auxFirst_.reset(first);
  auxSecondCount_ = secondCount;
  auxSecond_.reset(second);
}

void CGKtDefaultChSetting::SetCalibrationTable(const SCalibrationTable* table) {
  calibration_ = table ? std::make_unique<SCalibrationTable>(*table) : nullptr;
}

void CGKtDefaultChSetting::GetLabel(int kind, CString* text) const {
  switch (kind) {
    case CG_LABEL_NAME: *text = name_; break;
    case CG_LABEL_TAG_NO: *text = tag_; break;
    case CG_LABEL_COMMENT: *text = tagComment_; break;
    default: text->Empty(); break;
  }
}

CGKtChannel* CGKtDefaultChSetting::GetDataManager() const { return CGCast<CGKtChannel>(GetFirstChild()); }

CGKtChannelRawData* CGKtDefaultChSetting::CreateRawData() const { return CreateRawDataOfType(dataType_); }

double CGKtDefaultChSetting::NoDataFill() const {
  const double raw = dataType_ == 2 ? -32764.0 : dataType_ == 3 ? -2147188732.0 : 0.0;
  return raw * scaleFactor_;
}

double CGKtDefaultChSetting::ConvertExtreme(double stored) const {
  return IsFloatLimit(stored) ? stored : ToEngineering(stored);
}

void CGKtDefaultChSetting::RemoveLastBlocks() {
  if (CGKtChannel* m = GetDataManager()) {
    m->RemoveLastAlarmBlock();
    m->RemoveLastValueBlock();
    m->RemoveLastMinBlock();
    m->RemoveLastMaxBlock();
  }
}

CGKtChannelRawData* CGKtDefaultChSetting::GetLastValueBlock() const {
  const CGKtChannel* stream = GetValueStream();
  if (!stream) stream = GetMinStream();
  return stream ? CGCast<CGKtChannelRawData>(stream->GetLastChild()) : nullptr;
}

void CGKtDefaultChSetting::GetConvertedAtIndex(double (CGKtChannel::*read)(int64_t, int&) const, int64_t index,
                                               double& value, int& status) const {
  const CGKtChannel* m = GetDataManager();
  status = kStatusNoData;
  if (!m) {
    value = NoDataFill();
    return;
  }
  const double stored = (m->*read)(index, status);
  value = status == kStatusNoData ? NoDataFill() : ConvertValue(stored);
}

void CGKtDefaultChSetting::GetValueAtIndex(int64_t index, double& value, int& status) const {
  GetConvertedAtIndex(&CGKtChannel::GetRawValueAtIndex, index, value, status);
}

void CGKtDefaultChSetting::GetMinAtIndex(int64_t index, double& value, int& status) const {
  GetConvertedAtIndex(&CGKtChannel::GetRawMinAtIndex, index, value, status);
}

void CGKtDefaultChSetting::GetMaxAtIndex(int64_t index, double& value, int& status) const {
  GetConvertedAtIndex(&CGKtChannel::GetRawMaxAtIndex, index, value, status);
}

void CGKtDefaultChSetting::GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const {
  const CGKtChannel* m = GetDataManager();
  if (noData_ || !m) {
    bits = 0;
    status = kStatusNoData;
    return;
  }
  m->GetAlarmAtIndex(index, bits, status);
}

void CGKtDefaultChSetting::GetAlarmInRange(int64_t from, int64_t to, uint8_t& bits, int& status) const {
  if (to < from) return;  // an empty range leaves the caller's values
  const CGKtChannel* m = GetDataManager();
  if (noData_ || !m) {
    bits = 0;
    status = kStatusNoData;
    return;
  }
  m->GetAlarmInRange(from, to, bits, status);
}

void CGKtDefaultChSetting::GetMinMaxAtIndex(int64_t index, double& minimum, double& maximum, int& status) const {
  const CGKtChannel* m = GetDataManager();
  if (!m) {
    minimum = maximum = NoDataFill();
    status = kStatusNoData;
    return;
  }
  m->GetMinMaxAtIndex(index, minimum, maximum, status);
  minimum = ConvertMinMax(minimum, status);
  maximum = ConvertMinMax(maximum, status);
}

void CGKtDefaultChSetting::GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum,
                                            int& status) const {
  const CGKtChannel* m = GetDataManager();
  if (!m) {
    minimum = maximum = NoDataFill();
    status = kStatusNoData;
    return;
  }
  m->GetMinMaxInRange(from, to, minimum, maximum, status);
  minimum = ConvertRangeMinMax(minimum, status);
  maximum = ConvertRangeMinMax(maximum, status);
}

void CGKtDefaultChSetting::GetMinMaxInRangePair(int64_t from, int64_t to, double& minimum, int& minStatus,
                                                double& maximum, int& maxStatus) const {
  const CGKtChannel* m = GetDataManager();
  if (!m) {
    minimum = maximum = NoDataFill();
    minStatus = maxStatus = kStatusNoData;
    return;
  }
  m->GetMinMaxInRangePair(from, to, minimum, minStatus, maximum, maxStatus);
  minimum = ConvertMinMax(minimum, minStatus);
  maximum = ConvertMinMax(maximum, maxStatus);
}

void CGKtDefaultChSetting::GetMinMaxAtIndexPair(int64_t index, double& minimum, int& minStatus, double& maximum,
                                                int& maxStatus) const {
  const CGKtChannel* m = GetDataManager();
  if (!m) {
    minimum = maximum = NoDataFill();
    minStatus = maxStatus = kStatusNoData;
    return;
  }
  m->GetMinMaxAtIndexPair(index, minimum, minStatus, maximum, maxStatus);
  minimum = ConvertMinMax(minimum, minStatus);
  maximum = ConvertMinMax(maximum, maxStatus);
}

double CGKtDefaultChSetting::GetRawValueAtIndex(int64_t index, int& status) const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetRawValueAtIndex(index, status) : 0.0;
}
double CGKtDefaultChSetting::GetRawMinAtIndex(int64_t index, int& status) const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetRawMinAtIndex(index, status) : 0.0;
}
double CGKtDefaultChSetting::GetRawMaxAtIndex(int64_t index, int& status) const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetRawMaxAtIndex(index, status) : 0.0;
}
void CGKtDefaultChSetting::GetRawMinInRange(int64_t from, int64_t to, double& value, int& status) const {
  if (const CGKtChannel* m = GetDataManager()) {
    if (const CGKtChannel* s = m->GetValueStream() ? m->GetValueStream() : m->GetMinStream()) {
      s->GetRawMinInRange(from, to, value, status);
    }
  }
}
void CGKtDefaultChSetting::GetRawMaxInRange(int64_t from, int64_t to, double& value, int& status) const {
  if (const CGKtChannel* m = GetDataManager()) {
    if (const CGKtChannel* s = m->GetValueStream() ? m->GetValueStream() : m->GetMaxStream()) {
      s->GetRawMaxInRange(from, to, value, status);
    }
  }
}
void CGKtDefaultChSetting::SetValueAtIndex(int64_t index, double value, int status) {
  if (CGKtChannel* m = GetDataManager()) m->SetValueAtIndex(index, value, status);
}

#define OST_TO_MANAGER(Call)                        \
  do {                                              \
    if (CGKtChannel* m = GetDataManager()) m->Call; \
  } while (0)

void CGKtDefaultChSetting::PrependValueBlock(CGCore* b) { OST_TO_MANAGER(PrependValueBlock(b)); }
void CGKtDefaultChSetting::AppendValueBlock(CGCore* b) { OST_TO_MANAGER(AppendValueBlock(b)); }
void CGKtDefaultChSetting::PrependMinBlock(CGCore* b) { OST_TO_MANAGER(PrependMinBlock(b)); }
void CGKtDefaultChSetting::AppendMinBlock(CGCore* b) { OST_TO_MANAGER(AppendMinBlock(b)); }
void CGKtDefaultChSetting::PrependMaxBlock(CGCore* b) { OST_TO_MANAGER(PrependMaxBlock(b)); }
void CGKtDefaultChSetting::AppendMaxBlock(CGCore* b) { OST_TO_MANAGER(AppendMaxBlock(b)); }
void CGKtDefaultChSetting::PrependAlarmBlock(CGCore* b) { OST_TO_MANAGER(PrependAlarmBlock(b)); }
void CGKtDefaultChSetting::AppendAlarmBlock(CGCore* b) { OST_TO_MANAGER(AppendAlarmBlock(b)); }
void CGKtDefaultChSetting::InsertValueBlock(CGCore* b, int p) { OST_TO_MANAGER(InsertValueBlock(b, p)); }
void CGKtDefaultChSetting::InsertMinBlock(CGCore* b, int p) { OST_TO_MANAGER(InsertMinBlock(b, p)); }
void CGKtDefaultChSetting::InsertMaxBlock(CGCore* b, int p) { OST_TO_MANAGER(InsertMaxBlock(b, p)); }
void CGKtDefaultChSetting::InsertAlarmBlock(CGCore* b, int p) { OST_TO_MANAGER(InsertAlarmBlock(b, p)); }
void CGKtDefaultChSetting::RemoveLastValueBlock() { OST_TO_MANAGER(RemoveLastValueBlock()); }
void CGKtDefaultChSetting::RemoveLastMinBlock() { OST_TO_MANAGER(RemoveLastMinBlock()); }
void CGKtDefaultChSetting::RemoveLastMaxBlock() { OST_TO_MANAGER(RemoveLastMaxBlock()); }
void CGKtDefaultChSetting::RemoveLastAlarmBlock() { OST_TO_MANAGER(RemoveLastAlarmBlock()); }
#undef OST_TO_MANAGER

CGKtChannel* CGKtDefaultChSetting::GetValueStream() const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetValueStream() : nullptr;
}
CGKtChannel* CGKtDefaultChSetting::GetMinStream() const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetMinStream() : nullptr;
}
CGKtChannel* CGKtDefaultChSetting::GetMaxStream() const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetMaxStream() : nullptr;
}
CGKtChannel* CGKtDefaultChSetting::GetAlarmStream() const {
  const CGKtChannel* m = GetDataManager();
  return m ? m->GetAlarmStream() : nullptr;
}

// ---- Logarithmic variants

void CGKtDefaultLogChSetting::ComputeScale() {
  const double sl = spanLow_, sh = spanHigh_;
  const double el = logLow_, eh = logHigh_;
  if (sh == sl) {
    // No span to spread the decades over: every value shows as the low end.
    scaleFactor_ = std::pow(10.0, el);
    logBase_ = 1.0;
    return;
  }
  scaleFactor_ = std::pow(10.0, (el * sh - eh * sl) / (sh - sl));
  logBase_ = std::pow(10.0, (eh - el) / (sh - sl));
}

double CGKtDefaultLogChSetting::ToEngineering(double stored) const { return scaleFactor_ * std::pow(logBase_, stored); }

double CGKtDefaultLineLogChSetting::ToEngineering(double stored) const { return std::pow(10.0, stored / 1000.0); }

double CGKtDefaultLineLogChSetting::ConvertMinMax(double stored, int status) const {
  return status == kStatusNoData ? NoDataFill() : ConvertExtreme(stored);
}

double CGKtDefaultLineLogChSetting::ConvertRangeMinMax(double stored, int status) const {
  return ConvertMinMax(stored, status);
}

// ---- CGKtChannelSetting

CGKtChannelSetting::CGKtChannelSetting(CGCore* parent, int id, const IChannelSource* source)
    : CGKtChannel(parent, id), source_(source) {}

void CGKtChannelSetting::ResetDisplay() {
  on_ = 0;
  attributeA_ = 0;
  scaleKind_ = 0;
  spanLow_ = scaleLow_ = -10.0;
  spanHigh_ = scaleHigh_ = 10.0;
  zoneLow_ = 0.0;
  zoneHigh_ = 100.0;
  markTypes_ = {};
  markValues_ = {10.0, -10.0, 5.0, -5.0};
  markColours_ = {0x020000FF, 0x02FF0000, 0x020080FF, 0x02FF8000};
  colour_ = kDefaultChannelColour;
  logDisplay_ = 0;
  attributeB_ = 0;
  gridStep_ = 1.0;
  attributeC_ = -1;
  attributeD_ = 2;
  attributeE_ = 1;
  attributeF_ = 0;
  comment_.Empty();
}

CGKtDefaultChSetting* CGKtChannelSetting::BindToChannel(int index) {
  bound_ = nullptr;
  if (source_ && index >= 0 && index < source_->GetSourceChannelCount())
    bound_ = source_->GetSourceChannelSetting(index);
  return bound_;
}

CGKtDefaultChSetting* CGKtChannelSetting::BindToChannelByName(const char16_t* name, int& index) {
  bound_ = nullptr;
  index = -1;
  if (!source_ || !name) return nullptr;
  const int count = source_->GetSourceChannelCount();
  for (int i = 0; i < count; ++i) {
    CGKtDefaultChSetting* channel = source_->GetSourceChannelSetting(i);
    if (channel && CString(channel->GetNameText()) == CString(name)) {
      bound_ = channel;
      index = i;
      break;
    }
  }
  return bound_;
}

int CGKtChannelSetting::FillFromGroupRecord(IFileAccess& reader, int group, int place) {
  _SFAGroupChannelInfo r;
  ClearRecord(r);
  if (reader.GetGroupChannel(group, place, &r) != kFaOk) return 0;
  if (r.channelNumber < 0) return 1;
  on_ = r.placeFlag;
  spanLow_ = scaleLow_ = r.spanLower;
  spanHigh_ = scaleHigh_ = r.spanUpper;
  zoneLow_ = r.zoneLower;
  zoneHigh_ = r.zoneUpper;
  for (int i = 0; i < kAlarmMarkCount; ++i) {
    markTypes_[static_cast<size_t>(i)] = r.marks[i].shown;
    markColours_[static_cast<size_t>(i)] = r.marks[i].color;
    markValues_[static_cast<size_t>(i)] = r.marks[i].position;
  }
  colour_ = r.channelColor;
  attributeA_ = r.displayFlag;
  scaleKind_ = r.logDisplay;
  if (r.displayValue >= 0) displayPlace_ = r.displayValue;
  attributeD_ = r.extraFlag != 0 ? 1 : 2;
  attributeF_ = r.extraCode != 0 ? 1 : 0;
  comment_ = FieldText(r.extraText);
  gridStep_ = r.displayFactor;
  attributeB_ = r.displayByte;
  BindToChannel(r.channelNumber);
  if (r.twoValuedSetting != -1)
    logDisplay_ = r.twoValuedSetting != 0;
  else if (bound_)
    logDisplay_ = bound_->IsLogScale();
  if (bound_) {
    SetSpanFromChannel(*bound_);
    if (bound_->IsTwoState()) scaleKind_ = 2;
  }
  return 1;
}

void CGKtChannelSetting::SetSpanFromChannel(const CGKtDefaultChSetting& channel) {
  if (CGIsKindOf(&channel, &CGKtDefaultLogChSetting::kClassDesc)) {
    spanLow_ = std::pow(10.0, channel.GetLogExponentLow());
    spanHigh_ = std::pow(10.0, channel.GetLogExponentHigh());
  } else {
    spanLow_ = channel.GetSpanLow();
    spanHigh_ = channel.GetSpanHigh();
  }
}

double ChooseGridStep(double width) {
  const double q = std::fabs(width) / 4.0;
  if (!(q >= 1e-16)) return 1e-16;
  if (q > 1e16) return 1e16;
  const double e = std::pow(10.0, std::floor(std::log10(q)));
  const int d = std::clamp(static_cast<int>(q / e), 1, 9);
  return e * (d == 1 ? 1.0 : d <= 4 ? 2.0 : 5.0);
}

void CGKtChannelSetting::Normalise() {
  if (!bound_) on_ = 0;
  auto clamp = [](double v, double lo, double hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); };
  double& low = scaleLow_;
  double& high = scaleHigh_;
  switch (scaleKind_) {
    case 0: {
      low = clamp(low, -1e16, 1e16);
      high = clamp(high, -1e16, 1e16);
      if (std::fabs(high - low) < 1e-16) {
        const double c = (low + high) / 2.0;
        const bool reversed = low > high;
        low = reversed ? c + 5.0 : c - 5.0;
        high = reversed ? c - 5.0 : c + 5.0;
      }
      low = clamp(low, -1e16, 1e16);
      high = clamp(high, -1e16, 1e16);
      break;
    }
    case 1: {
      if (low > high) std::swap(low, high);
      // A logarithmic scale shows no value of 0 or less: cut to 1e-16, such an end drew a
      // mesh of empty decades down to 1E-16 with labels wider than the axis. It takes the
      // channel's own span where that is positive (a logarithmic channel's decades), else the
      // smallest step the channel's decimals can show.
      if (!(low > 0.0)) {
        if (spanLow_ > 0.0 && spanHigh_ > spanLow_ && std::isfinite(spanHigh_)) {
          low = spanLow_;
          if (!(high > low)) high = spanHigh_;
        } else if (bound_ && bound_->GetDecimals() >= 0 && bound_->GetDecimals() <= 15 &&
                   std::pow(10.0, -bound_->GetDecimals()) < high) {
          low = std::pow(10.0, -bound_->GetDecimals());
        }
      }
      low = clamp(low, 1e-16, 1e16);
      high = clamp(high, 1e-16, 1e16);
      if (high - low < 1e-16) {
        // One decade around the centre: both ends from the sum taken first.
        const double sum = low + high;
        low = sum / 6.32455532;
        high = sum * 1.58113883;
      }
      low = clamp(low, 1e-16, 1e16);
      high = clamp(high, 1e-16, 1e16);
      break;
    }
    case 2: {
      const bool reversed = low > high;
      low = reversed ? 1.0 : 0.0;
      high = reversed ? 0.0 : 1.0;
      break;
    }
    default: break;
  }
  if (zoneLow_ > zoneHigh_) std::swap(zoneLow_, zoneHigh_);
  if (zoneLow_ == zoneHigh_) {
    zoneLow_ -= 1.0;
    zoneHigh_ += 1.0;
  }
  zoneLow_ = clamp(zoneLow_, 0.0, 99.0);
  zoneHigh_ = clamp(zoneHigh_, 1.0, 100.0);
  const double lo = std::min(low, high), hi = std::max(low, high);
  for (double& v : markValues_) v = clamp(v, lo, hi);
  if (gridStep_ > std::fabs(high - low)) gridStep_ = ChooseGridStep(high - low);
}

void CGKtChannelSetting::SetAlarmMarks(int count, const int32_t* types, const double* values, const uint32_t* colours) {
  const int n = std::clamp(count, 0, kAlarmMarkCount);
  for (int i = 0; i < n; ++i) {
    if (types) markTypes_[static_cast<size_t>(i)] = types[i];
    if (values) markValues_[static_cast<size_t>(i)] = values[i];
    if (colours) markColours_[static_cast<size_t>(i)] = colours[i];
  }
}

void CGKtChannelSetting::SetAlarmMark(int index, int32_t type, double value) {
  if (index < 0 || index >= kAlarmMarkCount) return;
  markTypes_[static_cast<size_t>(index)] = type;
  markValues_[static_cast<size_t>(index)] = value;
}

void CGKtChannelSetting::GetAlarmMarks(int count, int32_t* types, double* values, uint32_t* colours) const {
  const int n = std::clamp(count, 0, kAlarmMarkCount);
  for (int i = 0; i < n; ++i) {
    if (types) types[i] = markTypes_[static_cast<size_t>(i)];
    if (values) values[i] = markValues_[static_cast<size_t>(i)];
    if (colours) colours[i] = markColours_[static_cast<size_t>(i)];
  }
}

int CGKtChannelSetting::GetAlarmMark(int index, int32_t& type, double& value, uint32_t& colour) const {
  if (index >= 0 && index < kAlarmMarkCount) {
    type = markTypes_[static_cast<size_t>(index)];
    value = markValues_[static_cast<size_t>(index)];
    colour = markColours_[static_cast<size_t>(index)];
  }
  return 0;
}

int CGKtChannelSetting::GetSampleCount() const {
  if (!source_) return 0;
  return static_cast<int>(std::clamp<int64_t>(source_->GetSourceDataCount(), 0, INT32_MAX));
}

int CGKtChannelSetting::GetDecimals() const {
  if (!bound_) return 0;
  return logDisplay_ ? 4 : bound_->GetDecimals();
}

void CGKtChannelSetting::GetLabel(int kind, CString* text) const {
  if (bound_)
    bound_->GetLabel(kind, text);
  else
    text->Empty();
}

void CGKtChannelSetting::GetUnit(CString* text) const {
  if (bound_) bound_->GetUnit(text);
}

void CGKtChannelSetting::GetState0Text(CString* text) const {
  if (bound_)
    bound_->GetState0Text(text);
  else
    text->Empty();
}

void CGKtChannelSetting::GetState1Text(CString* text) const {
  if (bound_)
    bound_->GetState1Text(text);
  else
    text->Empty();
}

void CGKtChannelSetting::GetValueAtIndex(int64_t index, double& value, int& status) const {
  if (bound_)
    bound_->GetValueAtIndex(index, value, status);
  else
    status = kStatusNoData;
}
void CGKtChannelSetting::GetMinAtIndex(int64_t index, double& value, int& status) const {
  if (bound_)
    bound_->GetMinAtIndex(index, value, status);
  else
    status = kStatusNoData;
}
void CGKtChannelSetting::GetMaxAtIndex(int64_t index, double& value, int& status) const {
  if (bound_)
    bound_->GetMaxAtIndex(index, value, status);
  else
    status = kStatusNoData;
}
void CGKtChannelSetting::GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const {
  if (bound_) return bound_->GetAlarmAtIndex(index, bits, status);
  bits = 0;
  status = kStatusNoData;
}
void CGKtChannelSetting::GetAlarmInRange(int64_t from, int64_t to, uint8_t& bits, int& status) const {
  if (bound_) return bound_->GetAlarmInRange(from, to, bits, status);
  bits = 0;
  status = kStatusNoData;
}
void CGKtChannelSetting::GetMinMaxAtIndex(int64_t index, double& minimum, double& maximum, int& status) const {
  if (bound_)
    bound_->GetMinMaxAtIndex(index, minimum, maximum, status);
  else
    status = kStatusNoData;
}
void CGKtChannelSetting::GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum,
                                          int& status) const {
  if (bound_)
    bound_->GetMinMaxInRange(from, to, minimum, maximum, status);
  else
    status = kStatusNoData;
}
void CGKtChannelSetting::GetMinMaxInRangePair(int64_t from, int64_t to, double& minimum, int& minStatus,
                                              double& maximum, int& maxStatus) const {
  if (bound_) return bound_->GetMinMaxInRangePair(from, to, minimum, minStatus, maximum, maxStatus);
  minStatus = maxStatus = kStatusNoData;
}
void CGKtChannelSetting::GetMinMaxAtIndexPair(int64_t index, double& minimum, int& minStatus, double& maximum,
                                              int& maxStatus) const {
  if (bound_) return bound_->GetMinMaxAtIndexPair(index, minimum, minStatus, maximum, maxStatus);
  minStatus = maxStatus = kStatusNoData;
}
double CGKtChannelSetting::GetRawValueAtIndex(int64_t index, int& status) const {
  if (bound_) return bound_->GetRawValueAtIndex(index, status);
  status = kStatusNoData;
  return 0.0;
}

}  // namespace ost
