// The trend graph's style and text records and their appliers. Every skinned class of the trend
// graph keeps its skin class-wide (two sets, picked by each element's skin-set flag); the GUI
// style switch hands the Light or Dark records A and B to ApplyGraphSkinA and ApplyGraphSkinB,
// and the text loader the text record to ApplyGraphTexts. Each applier passes its record's
// parts to the classes' setters in the record's order; a setter that takes two sets gets the
// same part for both. Views already shown pick the new skins up at their next paint.
#pragma once

#include <vector>

#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgHScrollBar.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgZoom.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTree.h"

namespace ost {

// The splitter between the value-axis strip and the graph draws the legend trees' grip; its part
// of the record is that grip (a strip of three cells: enabled, disabled, pressed).
struct SNgSplitterGripSkin {
  int gripImage = 0, gripWidth = 0, gripHeight = 0, gripCap = 0;
};

struct SNgGraphSkinA {
  SNgYAxisMarkerSkin axisManager;
  SNgYAxisButtonSkin axisButtons;
  SNgZoomSkin zoom;
  SNgMarkNoteSkin markNote{};
  SNgLegendListSkin legendList;
};

struct SNgGraphSkinB {
  SNgProgressSkin progress;
  SNgYAxisFrameSkin axisFrames;
  SNgTAxisColors timeAxis;
  SNgCursorSkin cursor;
  SNgScrollBarSkin scrollBar;
  SNgCursorValueSkin cursorValues;
  SNgMarkNoteColours balloons{};
  SNgLegendListSkin legendList;
  SNgTreeSkin treeNodes;
  SNgImageBarSkin imageBar{};
  SNgGraphImageSkin images;
  SNgSplitterGripSkin splitter;
};

struct SNgGraphTexts {
  // The load progress box: its title and total-line label, and the string id of the item label
  // (0: none).
  CString progressTitle;
  CString progressTotal;
  int progressItemLabelId = 0;
  // The legend's title and the numbered title's format.
  CString legendTitle;
  CString legendNumbered;
  CString timeAxis[kNgTAxisTextCount];
};

const SNgGraphSkinA& NgGraphLightSkinA();
const SNgGraphSkinA& NgGraphDarkSkinA();
const SNgGraphSkinB& NgGraphLightSkinB();
const SNgGraphSkinB& NgGraphDarkSkinB();

void ApplyGraphSkinA(const SNgGraphSkinA& record);
void ApplyGraphSkinB(const SNgGraphSkinB& record);
void ApplyGraphTexts(const SNgGraphTexts& record);

// The text record in the current UI language: the time axis's thirty texts from their string
// ids (an id the language lacks keeps the built-in English text), "Legend" and "Waveform%d",
// and the load progress box's title and total-line label.
SNgGraphTexts LoadNgGraphTexts();

// The receiving setters of each applier in the order they are called (for the record's readers
// and the tests).
std::vector<const char*> NgGraphSkinASetters();
std::vector<const char*> NgGraphSkinBSetters();
std::vector<const char*> NgGraphTextSetters();

}  // namespace ost
