// The superimposed display's commands: the root's own (time axis, grids, zones, legend, cursor)
// and the table of their enabling, checks and the document's commands beside them.
#include "superimposed/DualCommands.h"

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/graph/DualWaveform.h"

namespace ost {

// ---- The root's commands

int CGDualGraphRoot::GetTimeAxisMode() const {
  CGDualDoc* doc = GetDocument();
  return doc ? doc->GetTimeAxisMode() : kTimeAxisSynchronous;
}

void CGDualGraphRoot::SetTimeAxisMode(int mode) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || mode == doc->GetTimeAxisMode()) return;
  doc->SetModifiedFlag(1);
  doc->SetTimeAxisMode(mode);
  area->SetTimeAxisMode(mode);
  area->ClearCursors();
  ApplyTimeAxisMode();
}

void CGDualGraphRoot::OnSelectAll() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetModifiedFlag(1);
  // The graph reports the cursors itself (code 9): they are stored and the other views told.
  area->SelectAll();
  RelayoutWaveform();
}

void CGDualGraphRoot::OnEraseCursor() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetModifiedFlag(1);
  area->ClearCursors();
  RelayoutWaveform();
}

void CGDualGraphRoot::OnTimeGrid() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetTAxisGridShow(doc->GetTAxisGridShow() ? 0 : 1);
  doc->SetModifiedFlag(1);
  area->SetGridShow(doc->GetTAxisGridShow());
  RelayoutWaveform();
}

void CGDualGraphRoot::SetTimeGridDensity(int density) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->GetTimeAxisParam().SetTAxisGridDensity(density);
  doc->SetModifiedFlag(1);
  area->SetTimeGridDensity(density);
  area->Redraw();
}

void CGDualGraphRoot::SetYAxisZoomMode(int mode) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || mode == doc->GetYAxisZoomMode()) return;
  doc->SetYAxisZoomMode(mode);
  doc->SetModifiedFlag(1);
  area->SetYAxisZoomMode(mode);
  area->SetYAxisAreaWidth(ChooseAxisAreaWidth());
  RelayoutWaveform();
}

void CGDualGraphRoot::SetYAxisGridDensity(int density) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetYAxisGridDensity(density);
  doc->SetModifiedFlag(1);
  area->SetYAxisGridDensity(density);
  RelayoutWaveform();
}

void CGDualGraphRoot::OnYAxisClip() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetYAxisClip(!doc->GetYAxisClip());
  doc->SetModifiedFlag(1);
  area->SetYAxisClip(doc->GetYAxisClip() ? 1 : 0);
  RelayoutWaveform();
}

void CGDualGraphRoot::OnLegend() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetShowLegend(!doc->GetShowLegend());
  doc->SetModifiedFlag(1);
  area->SetLegendShown(doc->GetShowLegend() ? 1 : 0);
  area->LayoutAll();
  Refit();
  RelayoutWaveform();
}

void CGDualGraphRoot::SetLegendMode(int mode) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetLegendMode(mode);
  doc->SetModifiedFlag(1);
  area->SetSourceLegendListMode(0, mode);
  area->SetSourceLegendListMode(1, mode);
  RelayoutWaveform();
}

void CGDualGraphRoot::OnCursorValue() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->SetShowCursorValue(!doc->GetShowCursorValue());
  doc->SetModifiedFlag(1);
  area->SetShowCursorValues(doc->GetShowCursorValue() ? 1 : 0);
  RelayoutWaveform();
}

void CGDualGraphRoot::SetCursorTransparency(int value) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || value == doc->GetCursorTransparency()) return;
  doc->SetCursorTransparency(value);
  doc->SetModifiedFlag(1);
  area->SetCursorTransparency(value);
  RelayoutWaveform();
}

bool CGDualGraphRoot::UpdatePrintCommand() const {
  CGDualDoc* doc = GetDocument();
  if (!doc || !doc->HasAnySource()) return false;
  for (int i = 0; i < 2; ++i) {
    CGDataDoc* d = doc->GetSourceDoc(i);
    CGGroupDataManager* groups = d ? d->GetGroupDataManager() : nullptr;
    CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
    if (group && group->GetChannelCount() >= 1) return true;
  }
  return false;
}

// ---- The table

namespace {

using namespace dualcmd;

bool In(int id, int first, int last) { return id >= first && id <= last; }

// The value an item of a row of items stands for.
int ValueOf(int id) {
  switch (id) {
    case kFullZone: return 1;
    case kFreeZone: return 4;
    case kScaleFixed: return 1;
    case kScaleDense: return 2;
    case kNameChannel: return 0;
    case kNameTagNo: return 1;
    case kNameTagComment: return 2;
    case kDigits: return 0;
    case kLabel: return 1;
    case kThinLine: return 1;
    case kMiddleLine: return 3;
    case kThickLine: return 5;
    case kLegendChannel: return 1;
    case kLegendAxis: return 2;
    case kOpaque: return 0;
    case kTransparent: return 70;
    default: break;
  }
  if (In(id, kTimeGridDensity0, kTimeGridDensity4)) return id - kTimeGridDensity0;
  if (In(id, kYGridDensity1, kYGridDensity5)) return id - kYGridDensity1 + 1;
  return 0;
}

bool IsRootCommand(int id) {
  switch (id) {
    case kPrint: case kPreview: case kSelectAll: case kEraseCursor: case kAll: case kZoomIn: case kZoomOut:
    case kTimeGrid: case kIndividual: case kSynchronous: case kAlignWithTime: case kAlignWithFirstData:
    case kFullZone: case kFreeZone: case kYAxisClip: case kScaleFixed: case kScaleDense: case kLegend:
    case kLegendChannel: case kLegendAxis: case kCursorValue: case kOpaque: case kTransparent:
      return true;
    default: return In(id, kTimeGridDensity0, kTimeGridDensity4) || In(id, kYGridDensity1, kYGridDensity5);
  }
}

// A name-mode item: the code the document sends for the new mode.
int NameModeCode(int mode) {
  return mode == 0 ? kDualNotifyNameChannel : mode == 1 ? kDualNotifyNameTagNo : kDualNotifyNameTagComment;
}

}  // namespace

SDualCommandState UpdateDualCommand(int id, CGDualDoc* doc, CGDualGraphRoot* root, const SDualCommandContext& context) {
  SDualCommandState s;
  s.handled = true;
  const bool any = doc && doc->HasAnySource();
  const bool both = doc && doc->GetSourceDoc(0) && doc->GetSourceDoc(1);
  if (IsRootCommand(id) && !root && id != kIndividual && id != kSynchronous && id != kScaleFixed &&
      id != kScaleDense) {
    s.keep = true;
    return s;
  }
  const int mode = doc ? doc->GetTimeAxisMode() : kTimeAxisSynchronous;
  const bool individual = mode == kTimeAxisIndividual;
  const int v = ValueOf(id);
  switch (id) {
    case kSave: case kSaveAs: case kPrintSettings: s.enabled = any; return s;
    case kPrint: case kPreview: s.enabled = root->UpdatePrintCommand(); return s;
    case kSelectAll: s.enabled = any && !individual; return s;
    case kEraseCursor:
      s.enabled = any && (!IsNoneTime(doc->GetCursorA()) || !IsNoneTime(doc->GetCursorB()));
      return s;
    case kGroupAssignment: s.enabled = true; return s;
    case kAbsoluteTime: case kRelativeTime:
      s.enabled = any;
      s.checked = doc && doc->GetTimeAxisParam().IsAbsoluteTime() == (id == kAbsoluteTime);
      return s;
    case kAll: s.enabled = any; return s;
    case kZoomIn: s.enabled = any && doc->GetTimeAxisParam().GetGridIntervalIndex() > 0; return s;
    case kZoomOut: s.enabled = any && doc->GetTimeAxisParam().GetGridIntervalIndex() < 26; return s;
    case kTimeGrid: s.enabled = any; s.checked = any && doc->GetTAxisGridShow() != 0; return s;
    case kIndividual:
      s.enabled = both;
      s.checked = root && doc && individual;
      return s;
    case kSynchronous:
      s.enabled = any;
      s.checked = root && doc && !individual;
      return s;
    case kAlignWithTime: s.enabled = doc && individual && root->DataRangesOverlap(); return s;
    case kAlignWithFirstData: s.enabled = any && individual; return s;
    case kFullZone: case kFreeZone: s.enabled = any; s.checked = doc && doc->GetYAxisZoomMode() == v; return s;
    case kYAxisClip: s.enabled = any; s.checked = doc && doc->GetYAxisClip(); return s;
    case kScaleFixed: case kScaleDense:
      if (!root) {
        s.keep = true;
        return s;
      }
      s.enabled = true;
      s.checked = root->GetYAxisScaleIntervalMode() == v;
      return s;
    case kAlarm: s.enabled = any; s.checked = doc && doc->GetShowAlarm() != 0; return s;
    case kNameChannel: case kNameTagNo: case kNameTagComment:
      s.enabled = any;
      s.checked = doc && doc->GetChannelNameMode() == v;
      return s;
    case kDigits: case kLabel:
      s.enabled = context.twoValueOffered;
      s.checked = s.enabled && doc && doc->GetTwoValueMode() == v;
      return s;
    case kThinLine: case kMiddleLine: case kThickLine:
      s.enabled = any;
      s.checked = doc && doc->GetWaveThickness() == v;
      return s;
    case kLegend: s.enabled = any; s.checked = doc && doc->GetShowLegend(); return s;
    case kLegendChannel: case kLegendAxis:
      s.enabled = any;
      s.checked = doc && doc->AreLegendModesEqual() && doc->GetLegendMode(0) == v;
      return s;
    case kCursorValue: s.enabled = any; s.checked = doc && doc->GetShowCursorValue(); return s;
    case kOpaque: case kTransparent:
      s.enabled = any;
      s.checked = doc && doc->GetCursorTransparency() == v;
      return s;
    default: break;
  }
  if (In(id, kTimeGridDensity0, kTimeGridDensity4)) {
    s.enabled = any && doc->GetTAxisGridShow() != 0;
    s.checked = doc && doc->GetTimeAxisParam().GetTAxisGridDensity() == v;
    return s;
  }
  if (In(id, kYGridDensity1, kYGridDensity5)) {
    s.enabled = any;
    s.checked = doc && doc->GetYAxisGridDensity() == v;
    return s;
  }
  return SDualCommandState{};
}

bool RunDualCommand(int id, CGDualDoc* doc, CGDualGraphRoot* root, const SDualCommandContext& context) {
  const int v = ValueOf(id);
  // The document's own commands.
  if (doc) {
    switch (id) {
      case kSaveAs: doc->SaveAs(); return true;
      case kPrintSettings: doc->OnPrintSettings(); return true;
      case kGroupAssignment: doc->OnGroupAssignment(); return true;
      case kAbsoluteTime: doc->OnAbsoluteTime(); return true;
      case kRelativeTime: doc->OnRelativeTime(); return true;
      case kAlarm:
        doc->SetShowAlarm(doc->GetShowAlarm() ? 0 : 1);
        doc->SetModifiedFlag(true);
        doc->NotifyAll(kDualNotifyAlarm);
        return true;
      case kNameChannel: case kNameTagNo: case kNameTagComment:
        if (doc->GetChannelNameMode() == v) return true;
        doc->SetChannelNameMode(v);
        doc->SetModifiedFlag(true);
        doc->NotifyAll(NameModeCode(v));
        return true;
      case kDigits: case kLabel:
        // The display form of two-value channels is no setting of the file: nothing is marked.
        if (doc->GetTwoValueMode() == v) return true;
        doc->SetTwoValueMode(v);
        doc->NotifyAll(kDualNotifyTwoValue);
        return true;
      case kThinLine: case kMiddleLine: case kThickLine:
        doc->SetWaveThickness(v);
        doc->SetModifiedFlag(true);
        if (root) root->OnNotify(kDualNotifyThickness, nullptr);
        return true;
      default: break;
    }
  }
  if (!root) return false;
  switch (id) {
    case kPrint: case kPreview:
      if (!root->ConfirmPrintRange()) return false;
      root->ShowInPlaceControls();
      if (id == kPreview) root->BeginPrintPreview();
      return true;
    case kSelectAll: root->OnSelectAll(); return true;
    case kEraseCursor: root->OnEraseCursor(); return true;
    case kAll: root->OnAll(); return true;
    case kZoomIn: root->OnZoomIn(); return true;
    case kZoomOut: root->OnZoomOut(); return true;
    case kTimeGrid: root->OnTimeGrid(); return true;
    case kIndividual: case kSynchronous:
      root->SetTimeAxisMode(id == kIndividual ? kTimeAxisIndividual : kTimeAxisSynchronous);
      root->LayoutAll();
      root->Redraw();
      return true;
    case kAlignWithTime:
      root->AlignWithTime();
      return true;
    case kAlignWithFirstData:
      root->AlignWithFirstData();
      return true;
    case kFullZone: case kFreeZone: root->SetYAxisZoomMode(v); return true;
    case kYAxisClip: root->OnYAxisClip(); return true;
    case kScaleFixed: case kScaleDense:
      if (context.setProgramScaleMode) context.setProgramScaleMode(v);
      root->SetYAxisScaleIntervalMode(v);
      return true;
    case kLegend: root->OnLegend(); return true;
    case kLegendChannel: case kLegendAxis: root->SetLegendMode(v); return true;
    case kCursorValue: root->OnCursorValue(); return true;
    case kOpaque: case kTransparent: root->SetCursorTransparency(v); return true;
    default: break;
  }
  if (In(id, kTimeGridDensity0, kTimeGridDensity4)) {
    root->SetTimeGridDensity(v);
    if (context.showTimeGridDensity) context.showTimeGridDensity(v);
    return true;
  }
  if (In(id, kYGridDensity1, kYGridDensity5)) {
    root->SetYAxisGridDensity(v);
    if (context.showYGridDensity) context.showYGridDensity(v);
    return true;
  }
  return false;
}

}  // namespace ost
