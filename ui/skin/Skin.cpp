#include "ui/skin/Skin.h"

#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Root.h"
#include "ui/skin/SheetSkins.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinDigitals.h"
#include "ui/skin/SkinEntryColumns.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinToggleColumns.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSortColumns.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/Widgets.h"

namespace ost {

const CBitmap* CGSkinBitmap::Get() const { return CGBitmap::GetBitmap(entry); }

CGSkinBitmap CGResolveSkinBitmap(int32_t id) { return {id > 0 ? CGGetBitmap(id) : nullptr}; }

// ---- Setters that pass parts of their record on

// ---- Applying a style

void SSkinStyle::ApplyWidgetSkins() const {
  CSkTextEdit::SetSkin(Edit);
  CSkPasswdEdit::SetSkin(Edit);
  CSkCombo::SetSkin(Combo);
  CGSkProgressBar::SetSkin(ProgressBar);
  CGSkText::SetSkin(Entry);
  CGSkValue::SetSkin(Entry);
  CGSkIntValue::SetSkin(Entry);
  CGSkIntValueEx::SetSkin(Entry);
  CGSkComboBox::SetSkin(ComboBox);
  CGSkComboBoxEx::SetSkin(ComboBox);
  CGSkPushButton::SetSkin(PushButton);
  CGSkIconButton::SetSkin(IconButton);
  CGSkRadioIconButton::SetSkin(RadioIconButton);
  CGSkTogIconButton::SetSkin(TogIconButton);
  CGSkTabPage::SetSkin(TabPage);
  CGSkLeftSpreader::SetSkin(Spreader);
  CGSkRightSpreader::SetSkin(Spreader);
  CGSkHSplitter::SetSkin(HSplitter);
  CGSkVSplitter::SetSkin(VSplitter);
  CGSkHThinScrollBar::SetSkin(HThinScrollBar);
  CGSkVThinScrollBar::SetSkin(VThinScrollBar);
  CGSkHScrollBar::SetSkin(HScrollBar);
  CGSkVScrollBar::SetSkin(VScrollBar);
  CGSkRoot::SetSkin(Root);
  CGSkButtonLabel::SetSkin(ButtonLabel);
  CGSkGroupBox::SetSkin(GroupBox);
  CGSkDigitalVolume::SetSkin(DigitalVolume);
  CGSkDigitalVolume64::SetSkin(DigitalVolume);
  CGSkRadioGroupBox::SetSkin(RadioGroupBox);
  CGSkTogGroupBox::SetSkin(TogGroupBox);
  CGSkPageController::SetSkin(PageController);
  CGSkPageFastController::SetSkin(PageFastController);
  CGSkLabel::SetSkin(Label);
  CGSkCalendar::SetSkin(Calendar);
  CGSkShowButton::SetSkin(ShowButton);
  CGSkHideButton::SetSkin(HideButton);
  CGSkColorizeIconBtn::SetSkin(ColorizeIconBtn);
  CGSkTimeLabel::SetSkin(Entry);
  CGSkSpanLabel::SetSkin(Entry);
  CGSkIntDigital::SetSkin(Entry);
}

namespace {

// The sheet-gadget records follow the widget records in every style and go to their classes in
// this order.
void ApplySheetGadgetSkins(CGSkinStyleKind kind) {
  const SSkSheetGadgetSkins& s = CGGetSheetGadgetSkins(kind);
  CGSkSheet::ForgetComposedFaces();
  CGSkSheet::SetCellSkin(s.SheetCell);
  CGSkSheet::SetBackSkin(s.SheetBack);
  CGSkResizeSheet::SetCellSkin(s.SheetCell);
  CGSkResizeSheet::SetBackSkin(s.SheetBack);
  CGSkSColumn::SetSkin(s.SColumn);
  CGSkDynSColumn::SetSkin(s.SColumn);
  CGSkDynSheet::SetCellSkin(s.SheetCell);
  CGSkDynSheet::SetBackSkin(s.SheetBack);
  CGSkDynSTitleBar::SetSkin(s.DynSTitleBar);
  CGSkSortSColumn::SetStyle(s.SortMark.ImageId, s.SortMark.MaskId, s.SortMark.FrameWidth, s.SortMark.FrameHeight);
  CGSkSLine::SetSkin(s.SLine);
  CGSkSLabelLine::SetSkin(s.SLine);
  CGSkSCheckIconLine::SetSkin(s.SLine);
  CGSkSCheckIconLine::SetCheckSkin(s.SCheckIconLine);
  CGSkSChannelLine::SetSkin(s.SLine);
  CGSkSChannelLine::SetFrameSkin(s.SChannelLine);
  CGSkSComboBoxs::SetSkin(s.SComboBoxs);
  CGSkSComboBoxsEx::SetSkin(s.SComboBoxs);
  CGSkSPushButtons::SetSkin(s.SPushButtons);
  CGSkSRadioButtons::SetSkin(s.SRadioButtons);
  CGSkSRadioIconButtons::SetSkin(s.SRadioButtons);
  CGSkSTogLabelButtons::SetSkin(s.STogLabelButtons);
  CGSkSCyclicLabels::SetSkin(s.SCyclicLabels);
  CGSkSTogIconButtons::SetSkin(s.STogIconButtons);
  CGSkSAlarmDigitals::SetSkin(s.SAlarmDigitals);
}

void ResetSheetGadgetSkins() {
  CGSkSheet::ForgetComposedFaces();
  CGSkSheet::ResetSkin();
  CGSkResizeSheet::ResetSkin();
  CGSkSColumn::ResetSkin();
  CGSkDynSColumn::ResetSkin();
  CGSkDynSheet::ResetSkin();
  CGSkDynSTitleBar::ResetSkin();
  CGSkSLine::ResetSkin();
  CGSkSLabelLine::ResetSkin();
  CGSkSCheckIconLine::ResetSkin();
  CGSkSCheckIconLine::ResetCheckSkin();
  CGSkSChannelLine::ResetSkin();
  CGSkSChannelLine::ResetFrameSkin();
  CGSkSComboBoxs::ResetSkin();
  CGSkSComboBoxsEx::ResetSkin();
  CGSkSPushButtons::ResetSkin();
  CGSkSRadioButtons::ResetSkin();
  CGSkSRadioIconButtons::ResetSkin();
  CGSkSTogLabelButtons::ResetSkin();
  CGSkSCyclicLabels::ResetSkin();
  CGSkSTogIconButtons::ResetSkin();
  CGSkSAlarmDigitals::ResetSkin();
}

}  // namespace

void CGApplySkinStyle(CGSkinStyleKind kind) {
  CGGetSkinStyle(kind).ApplyWidgetSkins();
  ApplySheetGadgetSkins(kind);
  CGApplyListSkins(kind);
}

void CGResetWidgetSkins() {
  CSkTextEdit::ResetSkin();
  CSkTextEdit::DeleteBrush();
  CSkPasswdEdit::ResetSkin();
  CSkPasswdEdit::DeleteBrush();
  CSkCombo::ResetSkin();
  CSkCombo::DeleteBrush();
  CGSkProgressBar::ResetSkin();
  CGSkText::ResetSkin();
  CGSkValue::ResetSkin();
  CGSkIntValue::ResetSkin();
  CGSkIntValueEx::ResetSkin();
  CGSkComboBox::ResetSkin();
  CGSkComboBoxEx::ResetSkin();
  CGSkPushButton::ResetSkin();
  CGSkPushButton::ForgetFaces();
  CGSkIconButton::ResetSkin();
  CGSkRadioIconButton::ResetSkin();
  CGSkTogIconButton::ResetSkin();
  CGSkTabPage::ResetSkin();
  CGSkLeftSpreader::ResetSkin();
  CGSkRightSpreader::ResetSkin();
  CGSkHSplitter::ResetSkin();
  CGSkVSplitter::ResetSkin();
  CGSkHThinScrollBar::ResetSkin();
  CGSkVThinScrollBar::ResetSkin();
  CGSkHScrollBar::ResetSkin();
  CGSkVScrollBar::ResetSkin();
  CGSkScrollLeftButton::ResetSkin();
  CGSkScrollRightButton::ResetSkin();
  CGSkScrollUpButton::ResetSkin();
  CGSkScrollDownButton::ResetSkin();
  CGSkThinScrollLeftButton::ResetSkin();
  CGSkThinScrollRightButton::ResetSkin();
  CGSkThinScrollUpButton::ResetSkin();
  CGSkThinScrollDownButton::ResetSkin();
  CGSkHBar::ResetSkin();
  CGSkVBar::ResetSkin();
  CGSkHThinBar::ResetSkin();
  CGSkVThinBar::ResetSkin();
  CGSkRoot::ResetSkin();
  CGSkButtonLabel::ResetSkin();
  CGSkSortSColumn::ResetStyle();
  CGSkGroupBox::ResetSkin();
  CGSkDigitalVolume::ResetSkin();
  CGSkDigitalVolume64::ResetSkin();
  CGSkVolumeUpButton::ResetSkin();
  CGSkVolumeDownButton::ResetSkin();
  CGSkRadioGroupBox::ResetSkin();
  CGSkTogGroupBox::ResetSkin();
  CGSkPageController::ResetSkin();
  CGSkPageFastController::ResetSkin();
  CGSkTabButtonLeft::ResetSkin();
  CGSkTabButtonRight::ResetSkin();
  CGSkFastTabButtonLeft::ResetSkin();
  CGSkFastTabButtonRight::ResetSkin();
  CGSkLabel::ResetSkin();
  CGSkCalendar::ResetSkin();
  CGSkShowButton::ResetSkin();
  CGSkHideButton::ResetSkin();
  CGSkColorizeIconBtn::ResetSkin();
  CGSkTimeLabel::ResetSkin();
  CGSkSpanLabel::ResetSkin();
  CGSkIntDigital::ResetSkin();
  ResetSheetGadgetSkins();
  CGResetListSkins();
}

}  // namespace ost
