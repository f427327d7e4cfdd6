// The report channel sheet: a group holding one skinned dynamic sheet of a fixed number of rows
// (R01, R02, ...) in which the user gives each row of a report template a channel and a sum scale.
//
//   auto* sheet = CGNew<CGSkReportChSheet>(root, 1060, CG_STATE_ACTIVE, 0, 25, 635, 460);
//   sheet->BuildSheet(60);
//   sheet->SetChannels(count, channels);      // the owner keeps the array alive
//   sheet->SetRow(row, channel, scale);       // ... GetRow(row, &channel, &scale)
//
// Above the columns a bar of buttons assigns channels to the selected rows in ascending order
// ("Increment") or sets their sum scale (Off, /sec, /min, /hour, /day). A click on a channel
// cell asks the registered picker. The sheet reads no file.
//
// A row keeps whatever channel index it is given, also one the channel list cannot answer (at or
// past the count, or a null slot of the array): such a row shows "None", reads back its index
// unchanged, and Increment from it gives -1 (None).
#pragma once

#include <array>
#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Group.h"

namespace ost {

class CGKtDefaultChSetting;
class CGDynSheet;
class CGSheetArray;
class CGSRadioBoxs;
class CGPrimitive;

class CGSkReportChSheet : public CGGroup {
  CG_CLASS(CGSkReportChSheet, CGGroup)

 public:
  // (channel count, channel array, current index) -> the chosen index, negative for none.
  using ChannelPicker = int (*)(int count, const CGKtDefaultChSetting* const* channels, int current);
  // The button style: [1] the bitmap id of the button's image, [2] and [3] its icon geometry;
  // [0] is not used.
  using ButtonStyle = std::array<int, 4>;
  static constexpr int kTextCount = 18;
  static constexpr int kChannelColumnId = 1025;
  static constexpr int kScaleColumnId = 1026;
  static constexpr int kIncrementButtonId = 1;
  static constexpr int kScaleButtonIdBase = 2;  // + scale index

  CGSkReportChSheet(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGSkReportChSheet() override;

  // Builds the sheet with its columns and buttons; once (later calls do nothing).
  void BuildSheet(int rows);
  void SetChannels(int count, const CGKtDefaultChSetting* const* channels);
  // 0 channel name, 1 tag number, 2 tag comment: titles the channel column and re-labels every
  // row that holds a channel.
  void SetNameMode(int mode);
  int GetNameMode() const { return nameMode_; }
  // Rows outside the sheet are ignored.
  void SetRow(int row, int channel, int scale);
  // Leaves the out values alone for a row outside the sheet or a missing column.
  void GetRow(int row, int* channel, int* scale) const;
  void Layout() override;

  // ---- The buttons' and the channel cells' actions
  void Increment();
  void SetScale(int scale);
  void PickChannel(int row);

  static void SetChannelPicker(ChannelPicker picker);
  static void SetButtonStyle(const ButtonStyle& increment, const ButtonStyle& scale);
  // The 18 texts in their order (No., Channel, Tag Comment, Tag No., Sum scale, -, the six hints,
  // None, the five scales); sheets built afterwards show them.
  using TextTable = std::array<CString, kTextCount>;
  static void SetTexts(const TextTable& texts);
  static const CString& Text(int index);

  CGDynSheet* GetSheet() const { return sheet_; }
  CGSheetArray* GetLine() const { return line_; }
  CGSheetArray* GetChannelColumn() const { return channels_; }
  CGSRadioBoxs* GetScaleColumn() const { return scales_; }
  CGPrimitive* GetIncrementButton() const { return buttons_[0]; }
  CGPrimitive* GetScaleButton(int scale) const { return scale >= 0 && scale < 5 ? buttons_[scale + 1] : nullptr; }
  // The channel's label in the current mode; "None" for an index the list cannot answer.
  CString LabelOf(int channel) const;

 private:
  // The selected rows (ends in order), or every row when nothing is selected; false without rows.
  bool SelectedRows(int* first, int* last) const;
  bool IsKnownChannel(int channel) const;
  void ShowRow(int row, int channel);
  void RedrawSheet();

  int nameMode_ = 0;
  int channelCount_ = 0;
  const CGKtDefaultChSetting* const* channelArray_ = nullptr;
  int rows_ = 0;
  CGDynSheet* sheet_ = nullptr;
  CGSheetArray* line_ = nullptr;
  CGSheetArray* channels_ = nullptr;
  CGSRadioBoxs* scales_ = nullptr;
  std::array<CGPrimitive*, 6> buttons_{};
  CGPrimitive* corner_ = nullptr;
};

}  // namespace ost
