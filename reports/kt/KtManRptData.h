// The dated entries of the older recorders' manual-sample and report files, as framework nodes
// (each owned by its parent node): a manual-sample block with its channels and its samples, one
// sample of a block, and one report record with its status words and its four value rows.
//
// Every text is kept in a field of fixed capacity (the terminator included) and cut to fit:
// dates, times and values 16, channel names 17, units 9. Accessors answer an empty text or 0
// for an index outside the entry, so no caller can read past an array.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/RecorderText.h"
#include "platform/CString.h"
#include "ui/framework/Core.h"

namespace ost {

// A text field of N units with its terminator.
template <int N>
struct KtText {
  std::array<char16_t, N> units{};
  void Set(std::u16string_view text) { CopyToWideBuffer(text, units.data(), N); }
  const char16_t* c_str() const { return units.data(); }
};

inline constexpr int kKtDateTimeSize = 16;
inline constexpr int kKtValueSize = 16;
inline constexpr int kKtChannelNameSize = 17;
inline constexpr int kKtUnitSize = 9;
using KtDateTimeText = KtText<kKtDateTimeSize>;
using KtValueText = KtText<kKtValueSize>;
using KtNameText = KtText<kKtChannelNameSize>;
using KtUnitText = KtText<kKtUnitSize>;

// Status bits of a report channel, set by the letters of its status token.
inline constexpr int kKtStatusError = 1;       // E
inline constexpr int kKtStatusOver = 2;        // O
inline constexpr int kKtStatusPower = 4;       // P
inline constexpr int kKtStatusChange = 8;      // C
inline constexpr int kKtStatusBurnout = 16;    // B
// The status word of a token: one bit for each of the letters E, O, P, C, B found anywhere in it.
int KtStatusBits(std::string_view token);

// Kinds of a report value row.
inline constexpr int kKtKindNone = -1;
inline constexpr int kKtKindAve = 0;
inline constexpr int kKtKindMax = 1;
inline constexpr int kKtKindMin = 2;
inline constexpr int kKtKindSum = 3;
inline constexpr int kKtKindInst = 4;
inline constexpr int kKtKindCount = 5;
// The kind of a row label: "AVE", "MAX", "MIN", "SUM" on its first three characters, "INST" on
// its first four; kKtKindNone for any other label.
int KtRowKindOfLabel(std::u16string_view label);
// The localized row title of a kind ("AVE", "MAX", "MIN", "SUM", "INST"); empty for another.
CString KtRowKindTitle(int kind);

class CGKtManRptData : public CGCore {
  CG_CLASS(CGKtManRptData, CGCore)
 public:
  explicit CGKtManRptData(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  // Makes the arrays for that many channels; false when memory runs out. Nothing here.
  virtual bool Init(int channelCount) { return true; }

  void SetDate(std::u16string_view text) { date_.Set(text); }
  void SetTime(std::u16string_view text) { time_.Set(text); }
  const char16_t* GetDate() const { return date_.c_str(); }
  const char16_t* GetTime() const { return time_.c_str(); }

 private:
  KtDateTimeText date_;
  KtDateTimeText time_;
};

// One manual sample: a value per channel of its block.
class CGKtManualData : public CGKtManRptData {
  CG_CLASS(CGKtManualData, CGKtManRptData)
 public:
  explicit CGKtManualData(CGCore* parent = nullptr, int id = 0) : CGKtManRptData(parent, id) {}
  bool Init(int channelCount) override;

  int GetChannelCount() const { return static_cast<int>(values_.size()); }
  void SetValue(int channel, std::u16string_view text);
  const char16_t* GetValue(int channel) const;

 private:
  std::vector<KtValueText> values_;
};

// One report record: a status word per channel and the values of five kinds, with the kinds of
// its four value rows as the file gave them.
class CGKtReportData : public CGKtManRptData {
  CG_CLASS(CGKtReportData, CGKtManRptData)
 public:
  static constexpr int kRowCount = 4;

  explicit CGKtReportData(CGCore* parent = nullptr, int id = 0) : CGKtManRptData(parent, id) {}
  bool Init(int channelCount) override;

  int GetChannelCount() const { return static_cast<int>(status_.size()); }
  int GetRowCount() const { return kRowCount; }
  void SetStatus(int channel, int bits);
  int GetStatus(int channel) const;
  // Records the kind of the label for the row (0-3) and answers it.
  int SetRowKind(int row, std::u16string_view label);
  // The kind of a row: 0-4, or kKtKindNone; 0 for a row whose label was never read.
  int GetRowKind(int row) const;
  // The localized title of the row's kind; empty for kind kKtKindNone or another row.
  CString GetRowKindText(int row) const { return KtRowKindTitle(GetRowKind(row)); }
  // Stores the text in the kind's array; nothing for a kind outside 0-4.
  void SetValueText(int kind, int channel, std::u16string_view text);
  const char16_t* GetValueText(int kind, int channel) const;

 private:
  std::vector<int32_t> status_;
  std::array<std::vector<KtValueText>, kKtKindCount> values_;
  std::array<int32_t, kRowCount> rowKinds_{};
};

// One block of a manual-sample file: its channel names and units; its samples are its
// children (CGKtManualData), in file order.
class CGKtManualBlock : public CGCore {
  CG_CLASS(CGKtManualBlock, CGCore)
 public:
  explicit CGKtManualBlock(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  // Makes the empty name and unit arrays; false when memory runs out.
  bool Init(int channelCount);

  int GetChannelCount() const { return static_cast<int>(names_.size()); }
  void SetChannelName(int channel, std::u16string_view text);
  void SetUnit(int channel, std::u16string_view text);
  const char16_t* GetChannelName(int channel) const;
  const char16_t* GetUnit(int channel) const;
  int GetSampleCount() const { return GetChildCount(); }
  // The sample at the index; null outside the block.
  const CGKtManualData* GetSample(int index) const;

 private:
  std::vector<KtNameText> names_;
  std::vector<KtUnitText> units_;
};

}  // namespace ost
