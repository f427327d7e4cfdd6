/*
 * Sets up the sheet with its fixed row count and takes over the click on its Increment button. A
 * click reaches the static handler, which climbs the button's parents to the sheet and lets it
 * write rising channel indexes into the selected rows. The table and flags given to
 * SetChannelTable decide which indexes follow.
 */
#include "screens/settings/ZRDisplaySetting.h"

#include "model/data/ChannelSettings.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

CGZRDisplaySetting::CGZRDisplaySetting(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                       const SDisplaySettingVisibility* visibility, bool digitalType, int fontSize)
    : CGDisplaySetting(parent, id, state, x, y, width, height, visibility, digitalType), setupFontSize_(fontSize) {}

void CGZRDisplaySetting::Setup() {
  Build(kGroupEditorRows);
  SetFontSize(setupFontSize_);
  CGPrimitive* increment = ToolItem(kIdToolBase);
  if (!increment) return;
  // Without this the handlers already on the button would stay attached beside OnIncrement.
  increment->FreeEventHandlers();
  CGSheetArray* channelColumn = Column(kIdChannel);
  // The data is the column pointer itself, given by its address and size, so OnIncrement reads it
  // as a pointer to a pointer.
  increment->AddEventHandler(CG_EVENT_CLICKED, &CGZRDisplaySetting::OnIncrement, sizeof(channelColumn),
                             &channelColumn);
}

void CGZRDisplaySetting::SetChannelTable(int count, CGKtDefaultChSetting* const* table, const uint8_t* selectable) {
  CGDisplaySetting::SetChannelTable(count, table);
  // Only the pointer is kept, so the caller's flags must outlive their use here.
  selectable_ = selectable;
}

void CGZRDisplaySetting::OnIncrement(CGPrimitive* button, int code, void* data) {
  CGZRDisplaySetting* sheet = nullptr;
  for (CGCore* n = button ? button->GetParent() : nullptr; n && !sheet; n = n->GetParent()) {
    sheet = CGCast<CGZRDisplaySetting>(n);
  }
  auto* channelColumn = *static_cast<CGSheetArray**>(data);
  if (!sheet || !channelColumn || sheet->Column(kIdChannel) != channelColumn) return;
  sheet->IncrementPlaceable();
}

void CGZRDisplaySetting::IncrementPlaceable() {
  CGSheetArray* channelColumn = Column(kIdChannel);
  if (!channelColumn) return;
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (first > last) return;
  const int count = GetChannelCount();
  // The first row's own channel starts the run without a look at its flag; a negative index turns
  // the whole selection to none.
  int c = RowChannelIndex(first);
  DisplaySettingChoiceTexts choices;
  GetChoiceTexts(&choices);
  for (int row = first; row <= last; ++row) {
    if (c < 0) {
      channelColumn->SetRowInt(row, -1);
      channelColumn->SetRowText(row, choices.none);
      continue;
    }
    CString label;
    if (const CGKtDefaultChSetting* channel = GetChannelTable()[c]) channel->GetLabel(GetChannelNameMode(), &label);
    channelColumn->SetRowText(row, label);
    channelColumn->SetRowInt(row, c);
    // With 8 channels, flags set at 5 and 7 and a start at 3, the rows get 3, 5, 7 and then none.
    int next = c + 1;
    while (next < count && !(selectable_ && selectable_[next] == 1)) ++next;
    c = next;
    int format = 0;
    if (CGSheetArray* form = Column(kIdForm)) form->GetRowInt(row, &format);
    ApplyRowDecimals(row, format);
    if (c >= count) c = -1;
  }
  if (GetSheet() && CGGetRoot(this)) GetSheet()->Redraw();
}

}  // namespace ost
