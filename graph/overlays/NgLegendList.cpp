/*
 * Keeps the legend of a trend graph as two tables, one entry per channel and one record per axis,
 * and shows them through two child legends of which the list mode picks one. The axis records hold
 * copies of the channel entries, so a tick made in one legend reaches the other by reading the
 * screens back into the tables, carrying the flag across and filling the screens again. Channels
 * are bound first, then SetChannels fills both tables; later axis changes go through
 * SetAxisValues. Skins, title texts and the icon callback are shared by the whole process.
 */
#include "graph/overlays/NgLegendList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/sources/NgChannel.h"
#include "platform/gdi/DC.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// The toggle and the icon keep the images they were made with until they are refreshed, while the
// title strip looks its skin up on each draw.
SNgLegendListSkin g_listSkin[2] = {kNgLegendListLightSkin, kNgLegendListLightSkin};
CGNgLegendSheetCallback g_sheetCallback = nullptr;

bool LargeFonts() { return CGFontSizeType::GetMode() != 0; }

template <size_t N>
void CopyLabel(char16_t (&field)[N], const CString& text) {
  NgCopyLegendText(field, text.c_str(), static_cast<size_t>(text.GetLength()));
}

// The toggle is a direct child of the list, which is why its parent is the list to switch.
void OnToggle(CGPrimitive* element, int, void*) {
  if (auto* list = CGCast<CGNgLegendList>(element->GetParent())) list->ToggleListMode();
}

// The callback gets the button's parent, that is the list, and not the button; without a callback
// the click does nothing.
void OnIconButton(CGPrimitive* element, int, void*) {
  if (g_sheetCallback) g_sheetCallback(CGCast<CGPrimitive>(element->GetParent()));
}

}  // namespace

void CGNgLegendList::SetSkin(const SNgLegendListSkin& first, const SNgLegendListSkin& second) {
  g_listSkin[0] = first;
  g_listSkin[1] = second;
}
// The variant is turned round on its way to a slot: variant 1 reads slot 0, the first skin given
// to SetSkin, and variant 0 reads slot 1, the second.
const SNgLegendListSkin& CGNgLegendList::GetSkin(int variant) { return g_listSkin[variant ? 0 : 1]; }
void CGNgLegendList::ResetSkinForTest() { g_listSkin[0] = g_listSkin[1] = kNgLegendListLightSkin; }

// The tables have a fixed size, so later calls clamp their counts to it. A failed allocation
// leaves a null table: entry points such as SetChannels test for that, while FillBoth and the
// Propagate methods rely on their caller's test.
CGNgLegendList::CGNgLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGSelector(parent, id, state, x, y, width, height, 1),
      channels_(new (std::nothrow) SNgLegendChannelEntry[kNgLegendMaxChannels]),
      axes_(new (std::nothrow) SNgLegendAxisRecord[kNgLegendMaxAxes]) {
  CGCheckAlloc(channels_.get(), u" (CGNgLegendList channel table)");
  CGCheckAlloc(axes_.get(), u" (CGNgLegendList axis table)");
}

CGNgLegendList::~CGNgLegendList() = default;

// The legends are looked up by id on each use and not kept as pointers, so the ids must stay
// distinct among the list's children. The result can be null, which the callers test.
CGNgAxisLegend* CGNgLegendList::GetAxisLegend() const {
  return CGCast<CGNgAxisLegend>(FindChildById(kNgLegendAxisLegendId));
}
CGNgChLegend* CGNgLegendList::GetChannelLegend() const {
  return CGCast<CGNgChLegend>(FindChildById(kNgLegendChannelLegendId));
}
CGTogIconButton* CGNgLegendList::GetToggle() const { return CGCast<CGTogIconButton>(FindChildById(kNgLegendToggleId)); }

namespace {
CString g_legendTitle;
CString g_legendNumbered;
}  // namespace

// The title label is given its text when it is made, so a change here reaches the labels of lists
// built afterwards; printing and width measuring ask GetTitleText again and see it at once.
void SetLegendTitleTexts(const CString& title, const CString& numbered) {
  g_legendTitle = title;
  g_legendNumbered = numbered;
}
const CString& GetLegendTitleText() { return g_legendTitle; }
const CString& GetLegendNumberedText() { return g_legendNumbered; }

// A text that was set wins over the language string, for numbered and plain lists alike. With the
// format "Legend %d" and legendIndex_ 2 the result is "Legend 2"; a format without "%d" is used as
// it is.
CString CGNgLegendList::GetTitleText() const {
  CString text;
  if (legendIndex_ > 0 && !g_legendNumbered.IsEmpty()) {
    // Only the first "%d" is replaced: the format is never handed to a formatter.
    const std::u16string format(g_legendNumbered.c_str());
    const size_t at = format.find(u"%d");
    std::u16string number;
    // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
    for (const char c : std::to_string(legendIndex_)) number.push_back(static_cast<char16_t>(c));
    text = CString(at == std::u16string::npos ? format.c_str()
                                              : (format.substr(0, at) + number + format.substr(at + 2)).c_str());
  } else if (legendIndex_ > 0) {
    FormatLangString(&text, IDS_TREND_WAVEFORM, legendIndex_);
  } else if (!g_legendTitle.IsEmpty()) {
    text = g_legendTitle;
  } else {
    LoadLangString(IDS_TREND_LEGEND, &text);
  }
  return text;
}

void CGNgLegendList::MakeTitleAndToggle(int width) {
  const SNgLegendListSkin& skin = GetSkin(skinVariant_);
  auto* toggle =
      CGNew<CGTogIconButton>(this, kNgLegendToggleId, CG_STATE_ACTIVE, 3, 2, skin.toggleWidth, skin.toggleHeight, 0,
                             0x2FFFFFF, 0, u"", 2, skin.toggleWidth, skin.toggleHeight, skin.toggleImage, 0);
  if (CGCheckAlloc(toggle, u" (CGNgLegendList toggle)")) toggle->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnToggle);
  const CString title = GetTitleText();
  // The title keeps its own id in a numbered list too: the number is in its text, and an id
  // offset by the number would land on the legends' ids, found where the list looks for them.
  auto* label = CGNew<CGLabel>(this, kNgLegendTitleId, CG_STATE_ACTIVE, 0, 0, width, 20, 0, 0x2000000, CG_ALIGN_CENTER,
                               0x2FFFFFF, CGGetBaseFontSize(), 0, title.c_str());
  CGCheckAlloc(label, u" (CGNgLegendList title)");
}

// The 100 by 200 size is a placeholder: Layout gives the shown legend its real place and size.
void CGNgLegendList::BuildChildrenDirect(int width) {
  MakeTitleAndToggle(width);
  const int thickness = LargeFonts() ? 20 : 10;
  CGCheckAlloc(CGNew<CGNgAxisLegend>(this, kNgLegendAxisLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, thickness),
               u" (CGNgAxisLegend)");
  CGCheckAlloc(CGNew<CGNgChLegend>(this, kNgLegendChannelLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, thickness),
               u" (CGNgChLegend)");
  if (CGNgAxisLegend* a = GetAxisLegend()) a->CreateParts();
  if (CGNgChLegend* c = GetChannelLegend()) c->CreateParts();
}

// Legends from a factory get the same ids as the list's own, so the getters look for them in the
// same place. CreateParts is called only on a result that is a tree manager.
void CGNgLegendList::BuildChildren(IGraphFactory* factory, int width) {
  if (!factory) {
    BuildChildrenDirect(width);
    return;
  }
  MakeTitleAndToggle(width);
  const int thickness = LargeFonts() ? 20 : 10;
  CGPrimitive* a =
      factory->CreateAxisLegend(this, kNgLegendAxisLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, 0, thickness, 0);
  CGPrimitive* c =
      factory->CreateChannelLegend(this, kNgLegendChannelLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, 0, thickness, 0);
  CGCheckAlloc(a, u" (IGraphFactory::CreateAxisLegend)");
  CGCheckAlloc(c, u" (IGraphFactory::CreateChannelLegend)");
  if (auto* m = CGCast<CGTreeManager>(a)) m->CreateParts();
  if (auto* m = CGCast<CGTreeManager>(c)) m->CreateParts();
}

void CGNgLegendList::BuildChildrenNumbered(IGraphFactory* factory, int width, int index) {
  // Set before the title is made, because GetTitleText picks the numbered text when this is above
  // 0: index 0 becomes legend 1, and 0 stays the mark of a list without a number.
  legendIndex_ = index + 1;
  if (!factory) {
    BuildChildrenDirect(width);
    return;
  }
  MakeTitleAndToggle(width);
  CGPrimitive* group = factory->CreateDualDispGroup(this, kNgLegendGroupSelectId, CG_STATE_ACTIVE, 0, 0, width, 40);
  // The selector comes from the factory alone, so a list built without one has none. Layout finds
  // it by id and gives it a band of its own under the title strip.
  hasGroupSelect_ = group != nullptr;
  const int thickness = LargeFonts() ? 20 : 10;
  CGPrimitive* a =
      factory->CreateAxisLegend(this, kNgLegendAxisLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, 0, thickness, 0);
  CGPrimitive* c =
      factory->CreateChannelLegend(this, kNgLegendChannelLegendId, CG_STATE_ACTIVE, 1, 0, 100, 200, 0, thickness, 0);
  if (auto* m = CGCast<CGTreeManager>(a)) m->CreateParts();
  if (auto* m = CGCast<CGTreeManager>(c)) m->CreateParts();
}

// The nearest ancestor that is a graph decides; a list outside a graph counts as laid out on the
// right.
int CGNgLegendList::GetLayoutKind() {
  for (CGCore* p = GetParent(); p; p = p->GetParent())
    if (auto* graph = dynamic_cast<INgGraph*>(p)) return graph->GetLegendLayoutKind();
  return kNgLegendRight;
}

// Only the pointer is kept: the array must stay alive as long as it is bound, since SetChannels
// and SetAxisValues read the labels through it. A null array counts as no channels, whatever the
// count says.
void CGNgLegendList::BindChannels(int count, CGNgChannel* const* channels) {
  boundCount_ = channels ? std::max(0, count) : 0;
  bound_ = channels;
}

// Null states empty the table. The row stored is the position in `states`, and the axis records
// and the selection refer to a channel by it from then on.
void CGNgLegendList::SetChannels(int n, const SNgChannelDisplayState* states, int axisCount,
                                 const SNgYAxisSetting* axes) {
  if (!channels_ || !axes_) return;
  channelCount_ = states ? std::clamp(n, 0, kNgLegendMaxChannels) : 0;
  // The whole table is cleared, not just the part in use, so that a shorter list leaves nothing of
  // the previous one behind.
  std::fill_n(channels_.get(), kNgLegendMaxChannels, SNgLegendChannelEntry{});
  for (int i = 0; i < channelCount_; ++i) {
    SNgLegendChannelEntry& e = channels_[i];
    const SNgChannelDisplayState& s = states[i];
    e.row = static_cast<int16_t>(i);
    // A place outside the displayed list (0xFFFF) or past the axis table is on no axis record;
    // cut to 16 bits it could land on one.
    e.axis = static_cast<int16_t>(s.axisIndex >= 0 && s.axisIndex < kNgLegendMaxAxes ? s.axisIndex : -1);
    e.shown = s.shown ? 1 : 0;
    e.colour = s.colour;
    const int k = s.channelArrayIndex;
    // A channel that is not bound (index out of range or a null slot) still gets its entry; only
    // the three texts are left at their defaults.
    if (bound_ && k >= 0 && k < boundCount_ && bound_[k]) {
      CString text;
      bound_[k]->GetLabel(0, &text);
      CopyLabel(e.name, text);
      bound_[k]->GetLabel(1, &text);
      CopyLabel(e.tag, text);
      bound_[k]->GetLabel(2, &text);
      CopyLabel(e.comment, text);
    }
  }
  ApplyAxisRecords(axisCount, axes);
}

// Rebuilds the axis records alone: the channel entries, with their axis and shown flag, are taken
// as they stand.
void CGNgLegendList::SetAxisValues(int n, const SNgYAxisSetting* axes) {
  if (!channels_ || !axes_) return;
  ApplyAxisRecords(n, axes);
}

// Rebuilds every axis record, then both screens. Label kind, skin variant and background are
// handed on again at the end from the list's own fields, so that they also reach what Build has
// just made.
void CGNgLegendList::ApplyAxisRecords(int axisCount, const SNgYAxisSetting* axes) {
  axisCount_ = axes ? std::clamp(axisCount, 0, kNgLegendMaxAxes) : 0;
  for (int a = 0; a < kNgLegendMaxAxes; ++a) axes_[a] = SNgLegendAxisRecord{};
  for (int a = 0; a < axisCount_; ++a) {
    SNgLegendAxisRecord& r = axes_[a];
    const SNgYAxisSetting& s = axes[a];
    r.shown = s.shown ? 1 : 0;
    r.expanded = s.legendExpanded ? 1 : 0;
    r.titleSource = static_cast<int16_t>(s.titleSource);
    r.colour = s.colour;
    NgCopyLegendText(r.title, s.name, std::size(s.name));
    NgCopyLegendText(r.unit, s.unit, std::size(s.unit));
    const int k = s.channelIndex;
    if (bound_ && k >= 0 && k < boundCount_ && bound_[k]) {
      CString text;
      bound_[k]->GetLabel(0, &text);
      CopyLabel(r.name, text);
      bound_[k]->GetLabel(1, &text);
      CopyLabel(r.tag, text);
      bound_[k]->GetLabel(2, &text);
      CopyLabel(r.comment, text);
    }
    // Gathers the axis's channels in row order: with three channels on axes 0, 1 and 0, axis 0
    // gets rows 0 and 2 and axis 1 gets row 1. The entries are copies, each with its own shown
    // flag. A channel on axis -1 lands in no record.
    int count = 0;
    for (int i = 0; i < channelCount_; ++i)
      if (channels_[i].axis == a) r.channels[count++] = channels_[i];
    r.channelCount = count;
  }
  if (CGNgChLegend* c = GetChannelLegend())
    if (CGNgChLegendScreen* s = c->GetScreen()) s->Build(channelCount_);
  if (CGNgAxisLegend* a = GetAxisLegend())
    if (CGNgAxisLegendScreen* s = a->GetScreen()) s->Build(axisCount_, axes_.get());
  FillBoth();
  SetLabelKind(labelKind_);
  SetSkinVariant(skinVariant_);
  SetBackColor(back_);
}

void CGNgLegendList::FillBoth() {
  if (CGNgChLegend* c = GetChannelLegend())
    if (CGNgChLegendScreen* s = c->GetScreen()) s->Fill(channelCount_, channels_.get());
  if (CGNgAxisLegend* a = GetAxisLegend())
    if (CGNgAxisLegendScreen* s = a->GetScreen()) s->Fill(axisCount_, axes_.get());
}

// The opposite direction of FillBoth. Both legends are read, the hidden one too, so the two tables
// may disagree afterwards until one of the Propagate methods settles it.
void CGNgLegendList::ReadBackBoth() {
  if (!channels_ || !axes_) return;
  if (CGNgChLegend* c = GetChannelLegend())
    if (CGNgChLegendScreen* s = c->GetScreen()) s->ReadBack(channelCount_, channels_.get());
  if (CGNgAxisLegend* a = GetAxisLegend())
    if (CGNgAxisLegendScreen* s = a->GetScreen()) s->ReadBack(axisCount_, axes_.get());
}

// Lets the axis records win. Each copy names its channel by row, so its flag goes to
// channels_[row]; a channel on no axis keeps its own flag.
void CGNgLegendList::PropagateIntoChannels() {
  for (int a = 0; a < axisCount_; ++a) {
    const SNgLegendAxisRecord& r = axes_[a];
    for (int i = 0, n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels); i < n; ++i) {
      const int row = r.channels[i].row;
      if (row >= 0 && row < channelCount_) channels_[row].shown = r.channels[i].shown;
    }
  }
}

// Lets the channel table win and derives each axis from it: an axis is shown when at least one of
// its channels is. Flags 0 and 1 give 1, flags 0 and 0 give 0, and an axis without channels
// becomes hidden.
void CGNgLegendList::PropagateIntoAxes() {
  for (int a = 0; a < axisCount_; ++a) {
    SNgLegendAxisRecord& r = axes_[a];
    int any = 0;
    for (int i = 0, n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels); i < n; ++i) {
      const int row = r.channels[i].row;
      if (row >= 0 && row < channelCount_) r.channels[i].shown = channels_[row].shown;
      any |= r.channels[i].shown ? 1 : 0;
    }
    r.shown = any;
  }
}

// The visible legend is the one being ticked, so its table is carried into the other before states
// are handed out.
void CGNgLegendList::PropagateForRead() {
  if (listMode_ == kNgLegendChannelMode)
    PropagateIntoAxes();
  else
    PropagateIntoChannels();
}

void CGNgLegendList::ApplyModeVisibility() {
  const bool channelMode = listMode_ != kNgLegendAxisMode;
  if (CGTogIconButton* t = GetToggle()) t->SetValue(channelMode ? 1 : 0);
  if (CGNgChLegend* c = GetChannelLegend()) c->SetState(channelMode ? CG_STATE_ACTIVE : 0);
  if (CGNgAxisLegend* a = GetAxisLegend()) a->SetState(channelMode ? 0 : CG_STATE_ACTIVE);
}

// Changes only what is visible: unlike ToggleListMode it carries no ticks across and does not tell
// the waveform area.
void CGNgLegendList::SetListMode(int mode) {
  listMode_ = mode;
  ApplyModeVisibility();
}

void CGNgLegendList::ToggleListMode() {
  listMode_ = listMode_ == kNgLegendChannelMode ? kNgLegendAxisMode : kNgLegendChannelMode;
  ApplyModeVisibility();
  if (!channels_ || !axes_) return;
  // Must come before FillBoth, which writes the tables over the ticks in the screens.
  ReadBackBoth();
  // The mode has changed already: carry the states of the presentation shown until now.
  if (listMode_ == kNgLegendChannelMode)
    PropagateIntoChannels();
  else
    PropagateIntoAxes();
  FillBoth();
  LayoutAll();
  Redraw();
  // The waveform area is told last, when tables, screens and layout agree, so it can ask for the
  // new states at once.
  if (auto* area = static_cast<CGNgWaveformIF*>(CGFindAncestor(this, &CGNgWaveformIF::kClassDesc)))
    area->OnLegendClicked(this, 0, 0);
}

// The channel legend addresses a node by row, the axis legend by axis and position within that
// axis. If axis 1 holds rows 2 and 5, selecting axis 1 and row 5 picks node (1, 1). A negative
// axis or row clears the axis legend's selection; a row that is not on the axis leaves it as it
// was.
void CGNgLegendList::SetSelection(int axis, int row) {
  selectedAxis_ = axis;
  selectedRow_ = row;
  if (CGNgChLegend* c = GetChannelLegend())
    if (CGNgChLegendScreen* s = c->GetScreen()) s->SelectNode(row);
  CGNgAxisLegend* a = GetAxisLegend();
  CGNgAxisLegendScreen* s = a ? a->GetScreen() : nullptr;
  if (!s) return;
  if (axis < 0 || row < 0) {
    s->SelectNode(-1, -1);
    return;
  }
  if (axis >= axisCount_ || !axes_) return;
  const SNgLegendAxisRecord& r = axes_[axis];
  for (int i = 0, n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels); i < n; ++i)
    if (r.channels[i].row == row) {
      s->SelectNode(axis, i);
      return;
    }
}

// Gives the row of the first shown channel on the axis, or -1. Each mode searches the table of its
// own legend, just read back, so nothing has to be carried across first.
int CGNgLegendList::FindEntry(int axis) {
  if (!channels_ || !axes_) return -1;
  ReadBackBoth();
  if (listMode_ == kNgLegendChannelMode) {
    for (int i = 0; i < channelCount_; ++i)
      if (channels_[i].axis == axis && channels_[i].shown) return channels_[i].row;
    return -1;
  }
  if (axis < 0 || axis >= axisCount_) return -1;
  const SNgLegendAxisRecord& r = axes_[axis];
  for (int i = 0, n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels); i < n; ++i)
    if (r.channels[i].shown) return r.channels[i].row;
  return -1;
}

int CGNgLegendList::FindGroupOfChannel(int row) const {
  if (!axes_) return -1;
  for (int a = 0; a < kNgLegendMaxAxes; ++a) {
    const SNgLegendAxisRecord& r = axes_[a];
    for (int i = 0, n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels); i < n; ++i)
      if (r.channels[i].row == row) return a;
  }
  return -1;
}

// Asking also brings the list's own tables up to date. Elements of `states` past the channel count
// are left untouched.
void CGNgLegendList::GetChannelStates(int n, SNgChannelDisplayState* states) {
  if (!states || !channels_ || !axes_) return;
  ReadBackBoth();
  PropagateForRead();
  n = std::clamp(n, 0, channelCount_);
  for (int i = 0; i < n; ++i) {
    states[i].shown = channels_[i].shown ? 1 : 0;
    states[i].channelArrayIndex = channels_[i].row;
  }
}

// Writes only the shown and expanded flags of each setting. In channel mode the shown flag is the
// derived one, so an axis counts as shown as soon as one of its channels is.
void CGNgLegendList::GetAxisStates(int n, SNgYAxisSetting* axes) {
  if (!axes || !channels_ || !axes_) return;
  ReadBackBoth();
  PropagateForRead();
  n = std::clamp(n, 0, axisCount_);
  for (int a = 0; a < n; ++a) {
    axes[a].shown = axes_[a].shown ? 1 : 0;
    axes[a].legendExpanded = axes_[a].expanded ? 1 : 0;
  }
}

// On false neither output is written; on true both are written without a test, so the pointers
// must not be null.
bool CGNgLegendList::GetAxisState(int axis, int* shown, int* expanded) {
  if (!channels_ || !axes_ || axis < 0 || axis >= axisCount_) return false;
  ReadBackBoth();
  PropagateForRead();
  *shown = axes_[axis].shown;
  *expanded = axes_[axis].expanded;
  return true;
}

// The axis legend is counted only in axis mode with the legend on the right; in the other layouts
// the channel legend is counted even in axis mode.
int CGNgLegendList::GetChannelLegendValue() {
  if (GetLayoutKind() == kNgLegendRight && listMode_ == kNgLegendAxisMode) {
    CGNgAxisLegend* a = GetAxisLegend();
    return a && a->GetScreen() ? a->GetScreen()->CountShownItems() : 0;
  }
  CGNgChLegend* c = GetChannelLegend();
  return c && c->GetScreen() ? c->GetScreen()->CountShownItems() : 0;
}

// Takes the larger value in each dimension when both legends are measured: items of 80 x 12 and
// 100 x 10 give 100 x 12, room enough for either. `out` must not be null.
void CGNgLegendList::GetLegendItemRect(int scale, SIZE* out) {
  *out = SIZE{0, 0};
  CGNgChLegend* c = GetChannelLegend();
  if (c && c->GetScreen()) c->GetScreen()->GetMaxPrintItemSize(scale, out);
  if (GetLayoutKind() == kNgLegendRight && listMode_ == kNgLegendAxisMode) {
    CGNgAxisLegend* a = GetAxisLegend();
    SIZE s{0, 0};
    if (a && a->GetScreen()) a->GetScreen()->GetMaxPrintItemSize(scale, &s);
    out->cx = std::max(out->cx, s.cx);
    out->cy = std::max(out->cy, s.cy);
  }
}

void CGNgLegendList::GetLegendItemRect(int printScale, int& width, int& height) {
  SIZE size{0, 0};
  GetLegendItemRect(printScale, &size);
  width = size.cx, height = size.cy;
}

int CGNgLegendList::GetLabelWidth() const { return const_cast<CGNgLegendList*>(this)->MeasureLabelWidth(); }

int CGNgLegendList::GetChannelLegendValue(int which) const {
  return which == 1 ? const_cast<CGNgLegendList*>(this)->GetChannelLegendValue() : 0;
}

// Without a device context the width is estimated as half the font height per byte, plus 2: 12
// bytes at height 14 give 12 * 7 + 2 = 86. The height is taken as a magnitude because GDI font
// heights may be negative.
int CGNgLegendList::MeasureLabelWidth() {
  CDC* dc = CGGetBackDC(this);
  const CString title = GetTitleText();
  CGFont* font = CGGetFont(CGGetBaseFontSize() * std::max(1, printScale_), 0, 0);
  if (!dc) return CGTextByteLength(1, title) * (std::abs(CGFont::GetHeight(font)) / 2) + 2;
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  return dc->GetTextExtent(title).cx;
}

void CGNgLegendList::SetLabelKind(int kind) {
  labelKind_ = kind;
  if (CGNgChLegend* c = GetChannelLegend())
    if (CGNgChLegendScreen* s = c->GetScreen()) s->SetChannelNameMode(kind);
  if (CGNgAxisLegend* a = GetAxisLegend())
    if (CGNgAxisLegendScreen* s = a->GetScreen()) s->SetChannelNameMode(kind);
}

void CGNgLegendList::RefreshToggleImages() {
  const SNgLegendListSkin& skin = GetSkin(skinVariant_);
  if (CGTogIconButton* t = GetToggle()) t->SetTogImages(2, skin.toggleWidth, skin.toggleHeight, skin.toggleImage, 0);
}

// The field is set first, since RefreshToggleImages picks the skin by it.
void CGNgLegendList::SetSkinVariant(int variant) {
  skinVariant_ = variant ? 1 : 0;
  RefreshToggleImages();
  if (CGNgChLegend* c = GetChannelLegend()) c->SetSkinVariant(skinVariant_);
  if (CGNgAxisLegend* a = GetAxisLegend()) a->SetSkinVariant(skinVariant_);
}

void CGNgLegendList::SetBackColor(COLORREF color) {
  back_ = color;
  if (CGNgChLegend* c = GetChannelLegend()) c->SetBackColor(color);
  if (CGNgAxisLegend* a = GetAxisLegend()) a->SetBackColor(color);
}

void CGNgLegendList::SetLogFont(const LOGFONTW& logFont) {
  if (CGPrimitive* label = CGCast<CGPrimitive>(FindChildByClass(&CGLabel::kClassDesc))) label->SetLogFont(logFont);
}

// Returns whether the width changed; nothing is redrawn here, so that is left to the caller.
bool CGNgLegendList::SetFrameLineWidth(int width) {
  if (width == frameLineWidth_) return false;
  frameLineWidth_ = width;
  return true;
}

void CGNgLegendList::SetAxisShown(int axis, int shown) {
  // Only axes of the table: an index from a caller never reaches past it.
  if (axis < 0 || axis >= axisCount_) return;
  CGNgAxisLegend* legend = GetAxisLegend();
  CGNgAxisLegendScreen* screen = legend ? legend->GetScreen() : nullptr;
  int axisOffset = 0, rowOffset = 0;
  // The list's own axis index is shifted to reach the axis of the waveform area, but the screen's
  // node takes it unshifted: with an offset of 4, axis 1 switches area axis 5 and node 1. Without
  // a screen the offset stays 0.
  if (screen) screen->GetIndexOffsets(&axisOffset, &rowOffset);
  if (auto* area = static_cast<CGNgWaveformIF*>(CGFindAncestor(this, &CGNgWaveformIF::kClassDesc)))
    if (CGNgYAxis* y = area->GetYAxisAt(axis + axisOffset)) y->SetState(shown ? CG_STATE_ACTIVE : 0);
  if (screen)
    if (CGNgAxisNode* node = screen->GetAxisNode(axis)) node->SetValue(shown ? 1 : 0);
}

void CGNgLegendList::OnNotify(int code, void* data) {
  if (code == 19) RefreshToggleImages();
  CGSelector::OnNotify(code, data);
}

int CGNgLegendList::StripHeight() const { return LargeFonts() ? 38 : 19; }

void CGNgLegendList::Layout() {
  int strip = StripHeight();
  const bool large = LargeFonts();
  if (auto* group = CGCast<CGPrimitive>(FindChildById(kNgLegendGroupSelectId))) {
    group->SetPosSize(0, strip, GetWidth(), large ? 80 : 40);
    strip += large ? 80 : 40;
  }
  // One pixel stays free at the bottom. A list 200 high with normal fonts gives the legend 200 -
  // 19 - 1 = 180, or 200 - 59 - 1 = 140 with a group selector; a list too low for its strip gives
  // 0, not a negative height.
  const int64_t height = std::max<int64_t>(0, GetHeight() - strip - 1);
  CGNgChLegend* c = GetChannelLegend();
  CGNgAxisLegend* a = GetAxisLegend();
  const bool axisMode = listMode_ == kNgLegendAxisMode;
  CGTreeManager* shown = axisMode ? static_cast<CGTreeManager*>(a) : static_cast<CGTreeManager*>(c);
  CGTreeManager* hidden = axisMode ? static_cast<CGTreeManager*>(c) : static_cast<CGTreeManager*>(a);
  if (shown) {
    shown->SetState(CG_STATE_ACTIVE);
    shown->SetPosSize(0, strip, GetWidth(), height);
  }
  // The hidden legend is not sized: it keeps its old rectangle until a layout runs in its own
  // mode.
  if (hidden) hidden->SetState(0);
  for (CGCore* ch = GetFirstChild(); ch; ch = ch->GetNextSibling())
    if (auto* label = CGCast<CGLabel>(ch)) label->SetPosSize(0, large ? 10 : 0, large ? 300 : 150, large ? 40 : 20);
  if (c) c->SetBarThickness(large ? 20 : 10);
  if (a) a->SetBarThickness(large ? 20 : 10);
}

void CGNgLegendList::Draw(CDC* dc) {
  const SNgLegendListSkin& skin = GetSkin(skinVariant_);
  const CBitmap* strip = skin.stripImage ? CGBitmap::GetBitmap(CGGetBitmap(skin.stripImage)) : nullptr;
  RECT r;
  GetRectInRoot(&r);
  if (!strip) return;
  // A single pixel column of the image, 20 rows high, is stretched over the whole width, and to
  // twice its height with large fonts.
  const RECT source{0, 0, 1, 20};
  const RECT dest{r.left, r.top, r.right, r.top + (LargeFonts() ? 40 : 20)};
  CGStretchMaskedBitmap(dc, strip, nullptr, source, dest);
}

// The base class goes first, so that the places set here are the ones that stay. The shown legend
// starts one title height down, below the band in which PrintDraw writes the title; at scale 4 it
// is inset by 8 and narrower by 8.
void CGNgLegendList::ScalePrintLayout(int scale) {
  CGSelector::ScalePrintLayout(scale);
  const int titleHeight = std::abs(CGFont::GetHeight(CGGetFont(CGGetBaseFontSize() * scale, 0, 0)));
  CGTreeManager* legend = listMode_ == kNgLegendAxisMode ? static_cast<CGTreeManager*>(GetAxisLegend())
                                                         : static_cast<CGTreeManager*>(GetChannelLegend());
  if (legend) legend->SetPrintPosSize(2 * scale, titleHeight, GetPrintWidth() - 2 * scale, GetPrintHeight());
  // The list prints its title itself, in the band at the top of its frame; the screen's title
  // label keeps no print area, or it would print a second title at its scaled screen place.
  if (auto* title = CGCast<CGPrimitive>(FindChildById(kNgLegendTitleId))) title->SetPrintPosSize(0, 0, 0, 0);
}

void CGNgLegendList::PrintDraw(CDC* dc, CPrintInfo* info) {
  const int scale = std::max(1, CGGetPrintScale());
  RECT r;
  GetPrintRectInRoot(&r);
  r.right -= frameLineWidth_ * scale;
  CGDrawFrameRect(dc, r, frameLineWidth_, 0, 0x2000000, 0x2FFFFFF);
  CGFont* font = CGGetFont(CGGetBaseFontSize() * scale, 0, 0);
  // Uses the same font height as ScalePrintLayout, which keeps the title clear of the legend as
  // long as both work with the same scale.
  const RECT band{r.left, r.top, r.right, r.top + std::abs(CGFont::GetHeight(font))};
  CGDrawTextInRect(dc, band, CG_ALIGN_CENTER, 0x2000000, font, GetTitleText(), 1);
}

// ---- CGZRLegendList

void CGZRLegendList::SetLegendSheetCallback(CGNgLegendSheetCallback handler) { g_sheetCallback = handler; }

// The icon is made after the common children and always takes the skin of variant 1, whatever the
// list's own variant is.
void CGZRLegendList::BuildChildren(IGraphFactory* factory, int width) {
  CGNgLegendList::BuildChildren(factory, width);
  const SNgLegendListSkin& skin = GetSkin(1);
  auto* icon = CGNew<CGIconButton>(this, kNgLegendIconButtonId, CG_STATE_ACTIVE, 3, 2, skin.iconWidth, skin.iconHeight,
                                   0, 0, skin.iconWidth, skin.iconHeight, skin.iconImage, 0);
  if (CGCheckAlloc(icon, u" (CGZRLegendList icon)")) icon->AddEventHandler(CG_EVENT_CLICKED, OnIconButton);
}

void CGZRLegendList::Layout() {
  auto* icon = CGCast<CGPrimitive>(FindChildById(kNgLegendIconButtonId));
  int x = 3;
  if (icon) {
    icon->MoveTo(3, 2);
    // The icon's left margin of 3 plus a gap of 3: an icon 20 wide ends at 23 and the toggle
    // starts at 26. Without an icon the toggle takes the place at 3.
    x = static_cast<int>(icon->GetWidth()) + 6;
  }
  if (CGTogIconButton* t = GetToggle()) t->MoveTo(x, 2);
  CGNgLegendList::Layout();
}

// Code 19 refreshes the icon here and the toggle in the base class, so the call below must run for
// that code too.
void CGZRLegendList::OnNotify(int code, void* data) {
  if (code == 19)
    if (auto* icon = CGCast<CGPrimitive>(FindChildById(kNgLegendIconButtonId))) {
      const SNgLegendListSkin& skin = GetSkin(1);
      icon->SetImages(skin.iconImage, 0);
    }
  CGNgLegendList::OnNotify(code, data);
}

// ---- FindLegendSelection

void FindLegendSelection(CGCore* node, int* axis, int* row) {
  // The node may be the list itself or its direct parent; deeper levels are not searched. Both
  // outputs stay as they were when no list, screen or ticked row is found, so the caller sets its
  // defaults beforehand.
  if (!node || !axis || !row) return;
  CGNgLegendList* list = CGCast<CGNgLegendList>(node);
  for (CGCore* c = node->GetFirstChild(); c && !list; c = c->GetNextSibling()) list = CGCast<CGNgLegendList>(c);
  if (!list) return;
  int a = -1, r = -1;
  CGNgLegendScreenBase* screen = nullptr;
  // Asks the legend of the current mode, whose ticks are the ones on view.
  if (list->GetListMode() == kNgLegendChannelMode) {
    CGNgChLegend* c = list->GetChannelLegend();
    screen = c ? c->GetScreen() : nullptr;
  } else {
    CGNgAxisLegend* l = list->GetAxisLegend();
    screen = l ? l->GetScreen() : nullptr;
  }
  if (!screen || !screen->FirstTickedRow(&a, &r) || a > kNgLegendMaxAxes) return;
  *axis = screen->AddAxisOffset(a);
  *row = screen->AddRowOffset(r);
}

}  // namespace ost
