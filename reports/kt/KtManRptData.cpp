/*
 * Keeps the texts, status words and row kinds of manual samples and report records in arrays with
 * one entry per channel. Init sizes these arrays and has to come first, because the setters drop a
 * channel outside them and the getters answer an empty text or 0. The free functions turn the
 * file's status letters and row labels into the bits and kinds that a report record stores.
 */
#include "reports/kt/KtManRptData.h"

#include <new>

#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

// Resizes a vector of fixed texts; false when memory runs out.
template <class V>
bool Make(V& v, int count) {
  // Every entry starts as an empty text, and a count of 0 or less gives an empty vector. A failed
  // call leaves the vector empty too, so Inside then refuses every channel.
  try {
    v.assign(count > 0 ? static_cast<size_t>(count) : 0, {});
    return true;
  } catch (const std::bad_alloc&) {
    v.clear();
    return false;
  }
}

template <class V>
bool Inside(const V& v, int index) {
  return index >= 0 && static_cast<size_t>(index) < v.size();
}

}  // namespace

int KtStatusBits(std::string_view token) {
  int bits = 0;
  // Case matters and other characters are skipped: "BoPw" gives 16 + 4 = 20. A repeated letter
  // changes nothing.
  for (char c : token) {
    switch (c) {
      case 'E': bits |= kKtStatusError; break;
      case 'O': bits |= kKtStatusOver; break;
      case 'P': bits |= kKtStatusPower; break;
      case 'C': bits |= kKtStatusChange; break;
      case 'B': bits |= kKtStatusBurnout; break;
      default: break;
    }
  }
  return bits;
}

int KtRowKindOfLabel(std::u16string_view label) {
  if (label.starts_with(u"AVE")) return kKtKindAve;
  if (label.starts_with(u"MAX")) return kKtKindMax;
  if (label.starts_with(u"MIN")) return kKtKindMin;
  if (label.starts_with(u"SUM")) return kKtKindSum;
  if (label.starts_with(u"INST")) return kKtKindInst;
  return kKtKindNone;
}

CString KtRowKindTitle(int kind) {
  switch (kind) {
    case kKtKindAve: return LoadLangString(IDS_RPT_ROW_AVE);
    case kKtKindMax: return LoadLangString(IDS_RPT_ROW_MAX);
    case kKtKindMin: return LoadLangString(IDS_RPT_ROW_MIN);
    case kKtKindSum: return LoadLangString(IDS_RPT_ROW_SUM);
    case kKtKindInst: return LoadLangString(IDS_RPT_ROW_INST);
    default: return CString();
  }
}

bool CGKtManualData::Init(int channelCount) { return Make(values_, channelCount); }

void CGKtManualData::SetValue(int channel, std::u16string_view text) {
  if (Inside(values_, channel)) values_[channel].Set(text);
}

const char16_t* CGKtManualData::GetValue(int channel) const {
  return Inside(values_, channel) ? values_[channel].c_str() : u"";
}

bool CGKtReportData::Init(int channelCount) {
  try {
    status_.assign(channelCount > 0 ? static_cast<size_t>(channelCount) : 0, 0);
  } catch (const std::bad_alloc&) {
    status_.clear();
    return false;
  }
  // When one kind fails, status_ keeps its size while some value arrays stay empty.
  // GetChannelCount reads status_, so the value accessors check their own array instead of relying
  // on that count.
  for (auto& kind : values_) {
    if (!Make(kind, channelCount)) return false;
  }
  return true;
}

void CGKtReportData::SetStatus(int channel, int bits) {
  if (Inside(status_, channel)) status_[channel] = bits;
}

int CGKtReportData::GetStatus(int channel) const { return Inside(status_, channel) ? status_[channel] : 0; }

// The kind is answered even for a row outside the table, since the caller uses it to choose the
// value array. Two rows with the same label share one array, and the later row's texts replace the
// earlier ones channel by channel.
int CGKtReportData::SetRowKind(int row, std::u16string_view label) {
  const int kind = KtRowKindOfLabel(label);
  if (row >= 0 && row < kRowCount) rowKinds_[row] = kind;
  return kind;
}

int CGKtReportData::GetRowKind(int row) const { return row >= 0 && row < kRowCount ? rowKinds_[row] : kKtKindNone; }

void CGKtReportData::SetValueText(int kind, int channel, std::u16string_view text) {
  if (kind >= 0 && kind < kKtKindCount && Inside(values_[kind], channel)) values_[kind][channel].Set(text);
}

const char16_t* CGKtReportData::GetValueText(int kind, int channel) const {
  // The kind is tested first because the channel test already indexes values_ with it.
  if (kind < 0 || kind >= kKtKindCount || !Inside(values_[kind], channel)) return u"";
  return values_[kind][channel].c_str();
}

// The channel count follows names_ alone, so after a false answer the block can count channels
// that have no unit entries.
bool CGKtManualBlock::Init(int channelCount) {
  return Make(names_, channelCount) && Make(units_, channelCount);
}

void CGKtManualBlock::SetChannelName(int channel, std::u16string_view text) {
  if (Inside(names_, channel)) names_[channel].Set(text);
}

void CGKtManualBlock::SetUnit(int channel, std::u16string_view text) {
  if (Inside(units_, channel)) units_[channel].Set(text);
}

const char16_t* CGKtManualBlock::GetChannelName(int channel) const {
  return Inside(names_, channel) ? names_[channel].c_str() : u"";
}

const char16_t* CGKtManualBlock::GetUnit(int channel) const {
  return Inside(units_, channel) ? units_[channel].c_str() : u"";
}

const CGKtManualData* CGKtManualBlock::GetSample(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return CGCast<CGKtManualData>(GetChild(index));
}

}  // namespace ost
