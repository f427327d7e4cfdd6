/*
 * Builds the Light and Dark records on first use, loads the text record, and passes each record to
 * the classes that keep the values. The work is driven by tables of steps, each pairing a setter's
 * name with a small function that calls it. Applying a record and listing its setters walk the
 * same table, so the two orders cannot drift apart. Nothing is remembered here about which record
 * was applied last: that state lives behind the setters.
 */
#include "graph/factory/GraphStyles.h"

#include "foundation/lang/LangStrings.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

constexpr COLORREF Rgb(int r, int g, int b) { return NgPaletteRgb(r, g, b); }

// ---- The records' parts and their setters, in the order they are applied

template <class Record>
struct Step {
  // A label for the name lists only; the call does not depend on it, so it must be edited by hand
  // when the step changes. It points to a string literal, which is why Names can return bare
  // pointers.
  const char* setter;
  // A plain function pointer, so a step's lambda cannot capture anything: all it uses must come
  // from the record or from class-wide state.
  void (*apply)(const Record&);
};

// The legend list's skin is set from this table and from kStepsB, so the record applied last
// decides it. The shipped A and B records of one look carry the same legend skin, which makes
// their order irrelevant.
const Step<SNgGraphSkinA> kStepsA[] = {
    {"CGNgYAxisManager::SetMarkerSkins",
     [](const SNgGraphSkinA& r) { CGNgYAxisManager::SetMarkerSkins(r.axisManager, r.axisManager); }},
    {"CGNgYAxis::SetButtonSkins",
     [](const SNgGraphSkinA& r) { CGNgYAxis::SetButtonSkins(r.axisButtons, r.axisButtons); }},
    {"CGNgZoom::SetSkins", [](const SNgGraphSkinA& r) { CGNgZoom::SetSkins(r.zoom, r.zoom); }},
    {"CGNgMarkNote::SetSkin", [](const SNgGraphSkinA& r) { CGNgMarkNote::SetSkin(r.markNote, r.markNote); }},
    {"CGNgLegendList::SetSkin", [](const SNgGraphSkinA& r) { CGNgLegendList::SetSkin(r.legendList, r.legendList); }},
};

// The tree skin row must stay ahead of the grip row at the end: the grip row edits the tree sets
// in place, and a later SetNgTreeSkin would overwrite its result.
const Step<SNgGraphSkinB> kStepsB[] = {
    {"CGNgProgress::SetSkins", [](const SNgGraphSkinB& r) { CGNgProgress::SetSkins(r.progress, r.progress); }},
    {"CGNgYAxis::SetFrameSkins", [](const SNgGraphSkinB& r) { CGNgYAxis::SetFrameSkins(r.axisFrames, r.axisFrames); }},
    {"CGNgTAxis::SetColorSets", [](const SNgGraphSkinB& r) { CGNgTAxis::SetColorSets(r.timeAxis, r.timeAxis); }},
    {"CGNgGraphCursor::SetSkins", [](const SNgGraphSkinB& r) { CGNgGraphCursor::SetSkins(r.cursor, r.cursor); }},
    {"CGNgHScrollBar::SetSkins", [](const SNgGraphSkinB& r) { CGNgHScrollBar::SetSkins(r.scrollBar, r.scrollBar); }},
    {"CGNgCursorValue::SetSkins",
     [](const SNgGraphSkinB& r) { CGNgCursorValue::SetSkins(r.cursorValues, r.cursorValues); }},
    {"CGNgMarkNote::SetBalloonColors",
     [](const SNgGraphSkinB& r) { CGNgMarkNote::SetBalloonColors(r.balloons, r.balloons); }},
    {"CGNgLegendList::SetSkin", [](const SNgGraphSkinB& r) { CGNgLegendList::SetSkin(r.legendList, r.legendList); }},
    {"SetNgTreeSkin", [](const SNgGraphSkinB& r) { SetNgTreeSkin(r.treeNodes, r.treeNodes); }},
    {"CGNgGraphImageBar::SetSkin", [](const SNgGraphSkinB& r) { CGNgGraphImageBar::SetSkin(r.imageBar, r.imageBar); }},
    {"CGNgGraphImage::SetSkin", [](const SNgGraphSkinB& r) { CGNgGraphImage::SetSkin(r.images, r.images); }},
    // The splitter draws the trees' grip: the grip of both tree sets becomes the record's.
    {"CGNgHSplitter grip (SetNgTreeSkin)",
     [](const SNgGraphSkinB& r) {
       // Set 1 is read as the first argument and set 0 as the second, matching the order in which
       // they are written back. Only the four grip fields change, so the rest of the tree skin
       // applied earlier survives.
       SNgTreeSkin first = GetNgTreeSkin(1), second = GetNgTreeSkin(0);
       for (SNgTreeSkin* s : {&first, &second}) {
         s->gripImage = r.splitter.gripImage;
         s->gripWidth = r.splitter.gripWidth;
         s->gripHeight = r.splitter.gripHeight;
         s->gripCap = r.splitter.gripCap;
       }
       SetNgTreeSkin(first, second);
     }},
};

const Step<SNgGraphTexts> kStepsTexts[] = {
    {"CGNgProgress::SetTitle, SetTotalLabel",
     [](const SNgGraphTexts& r) {
       CGNgProgress::SetTitle(r.progressTitle);
       CGNgProgress::SetTotalLabel(r.progressTotal);
     }},
    {"SetLegendTitleTexts", [](const SNgGraphTexts& r) { SetLegendTitleTexts(r.legendTitle, r.legendNumbered); }},
    {"CGNgTAxis::SetTexts", [](const SNgGraphTexts& r) { CGNgTAxis::SetTexts(r.timeAxis); }},
};

// N is deduced from the table, so a new row is applied without a count to update.
template <class Record, size_t N>
void Apply(const Step<Record> (&steps)[N], const Record& record) {
  for (const Step<Record>& s : steps) s.apply(record);
}

template <class Record, size_t N>
std::vector<const char*> Names(const Step<Record> (&steps)[N]) {
  std::vector<const char*> names;
  for (const Step<Record>& s : steps) names.push_back(s.setter);
  return names;
}

// ---- The shipped records.

SNgGraphSkinA MakeA(bool dark) {
  SNgGraphSkinA a;
  // The trend graph's own art (resources/graph), the same in both looks: the selected axis's
  // marker (11 x 7 through its mask), the header's toggle (a strip of collapsed, expanded and
  // their disabled looks, 16 x 16 each, through its mask strip) and settings button (16 x 16
  // through its mask), the zoom buttons (20 x 20, normal and pressed), and the mark notes'
  // close icon (11 x 11) and note icon (16 x 16), each through its mask.
  a.axisManager = SNgYAxisMarkerSkin{26109, 26110, 11, 7};
  a.axisButtons.toggleOnImage = 26105;
  a.axisButtons.toggleOffImage = 26106;
  a.axisButtons.toggleWidth = a.axisButtons.toggleHeight = 16;
  a.axisButtons.settingsImage = 26107;
  a.axisButtons.settingsDisabledImage = 26108;
  a.axisButtons.settingsWidth = a.axisButtons.settingsHeight = 16;
  a.zoom = SNgZoomSkin{26101, 26102, 20, 20, 26103, 26104, 20, 20};
  a.markNote = SNgMarkNoteSkin{26111, 26112, 11, 11, 26113, 26114, 16, 16};
  a.legendList = dark ? kNgLegendListDarkSkin : kNgLegendListLightSkin;
  return a;
}

SNgGraphSkinB MakeB(bool dark) {
  SNgGraphSkinB b;
  SNgProgressSkin& p = b.progress;
  // The gauges: a frame the width of a line with 3-pixel margins, filled with 6-pixel segments
  // (a segment width of 0 would leave them empty).
  p.gaugeFrameWidth = 310, p.gaugeFrameHeight = 13;
  // The 13-pixel frame less 3 pixels at the top and bottom leaves 7, the segment height set next;
  // change these numbers together.
  for (int& margin : p.gaugeMargins) margin = 3;
  p.segmentWidth = 6, p.segmentHeight = 7;
  if (dark) {
    p.gradientTop = 0xE0505050, p.gradientBottom = 0xE0383838, p.frame = 0xFF202020;
    p.textColor = Rgb(221, 221, 221);
  } else {
    p.gradientTop = 0xC0E9EEF7, p.gradientBottom = 0xC0D3D8E0, p.frame = 0xFF999999;
    p.textColor = Rgb(51, 51, 51);
  }
  b.axisFrames.majorGrid = dark ? Rgb(128, 128, 128) : Rgb(128, 128, 128);
  b.axisFrames.fineGrid = dark ? Rgb(64, 64, 64) : Rgb(192, 192, 192);
  b.timeAxis = dark ? SNgTAxisColors{Rgb(160, 160, 160), Rgb(80, 80, 80), Rgb(64, 64, 64), Rgb(128, 128, 128)}
                    : SNgTAxisColors{Rgb(96, 96, 96), Rgb(192, 192, 192), Rgb(204, 204, 204), Rgb(128, 128, 128)};
  SNgCursorSkin& c = b.cursor;
  c.leaderColour = dark ? Rgb(221, 221, 221) : Rgb(51, 51, 51);
  c.textColour = dark ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  c.lineColour = c.headColour = dark ? Rgb(255, 255, 0) : Rgb(0, 0, 208);
  // Copied from the skin style of the whole user interface when the record is first built; the
  // record does not follow a later change of that style.
  b.scrollBar = (dark ? CGGetDarkSkinStyle() : CGGetLightSkinStyle()).HScrollBar;
  b.cursorValues = dark ? SNgCursorValueSkin{0xE0505050, 0xE0383838, 0xFF202020}
                        : SNgCursorValueSkin{0xE0FFFFFF, 0xE0E6E6E6, 0xFF999999};
  b.balloons = dark ? SNgMarkNoteColours{0xF0505050, 0xF0404040, 0xFFA0A0A0}
                    : SNgMarkNoteColours{0xF0FFFFE0, 0xF0F0F0C0, 0xFF808080};
  b.legendList = dark ? kNgLegendListDarkSkin : kNgLegendListLightSkin;
  b.treeNodes = dark ? kNgTreeDarkSkin : kNgTreeLightSkin;
  b.imageBar = dark ? kNgImageBarDarkSkin : kNgImageBarLightSkin;
  b.images = dark ? kNgGraphImageDarkSkin : kNgGraphImageLightSkin;
  // Has to follow the assignment of treeNodes, whose grip it copies. With the shipped records the
  // grip step therefore writes back the values the tree step has just set; a record with a grip of
  // its own would differ there.
  b.splitter =
      SNgSplitterGripSkin{b.treeNodes.gripImage, b.treeNodes.gripWidth, b.treeNodes.gripHeight, b.treeNodes.gripCap};
  return b;
}

}  // namespace

// The record is built at the first call and lives until the program ends, so callers may keep the
// reference. The same holds for the three functions below.
const SNgGraphSkinA& NgGraphLightSkinA() {
  static const SNgGraphSkinA r = MakeA(false);
  return r;
}
const SNgGraphSkinA& NgGraphDarkSkinA() {
  static const SNgGraphSkinA r = MakeA(true);
  return r;
}
const SNgGraphSkinB& NgGraphLightSkinB() {
  static const SNgGraphSkinB r = MakeB(false);
  return r;
}
const SNgGraphSkinB& NgGraphDarkSkinB() {
  static const SNgGraphSkinB r = MakeB(true);
  return r;
}

// Nothing is cached: each call looks the strings up again, so after a change of language the
// record must be loaded and applied anew.
SNgGraphTexts LoadNgGraphTexts() {
  // The time axis's texts by their string ids, in table order; 0 is "Ready".
  static constexpr unsigned kTimeAxisIds[kNgTAxisTextCount] = {
      57345, 2423,  2422,  3101,  3102,  3103,  3104,  3105,  3106,  3107,  3108,  2431,  2432,  2433,  2434,
      2435,  2436,  2437,  32967, 61447, 61448, 61449, 61450, 61451, 61452, 61453, 61454, 61455, 61456, 61458};
  // Runs parallel to the id table: entry 1 pairs id 2423 with "Relative Time", entry 11 pairs 2431
  // with "SUN". Insert or move entries in both tables at once. A list that is too short still
  // compiles and would leave zero ids or null texts at its end.
  static constexpr const char16_t* kTimeAxisEnglish[kNgTAxisTextCount] = {
      u"Ready",     u"Relative Time", u"Absolute Time", u"sec/div",   u"min/div",    u"hour/div",
      u"hours/div", u"day/div",       u"days/div",      u"month/div", u"months/div", u"SUN",
      u"MON",       u"TUE",           u"WED",           u"THU",       u"FRI",        u"SAT",
      u"[h:m:s]",   u"[DAY h:m:s]",   u"[M/D h:m]",     u"[D/M h:m]", u"[D.M h:m]",  u"[Y/M/D]",
      u"[M/D/Y]",   u"[D/M/Y]",       u"[D.M.Y]",       u"[Y/M]",     u"[M/Y]",      u"[M.Y]"};
  // A string that loads but is empty counts as missing, so a label never comes out blank because
  // of the language table.
  const auto text = [](unsigned id, const char16_t* english) {
    CString loaded;
    return LoadLangString(id, &loaded) && !loaded.IsEmpty() ? loaded : CString(english);
  };
  SNgGraphTexts texts;
  for (int i = 0; i < kNgTAxisTextCount; ++i) texts.timeAxis[i] = text(kTimeAxisIds[i], kTimeAxisEnglish[i]);
  texts.legendTitle = text(3205, u"Legend");
  CString numbered = text(3882, u"Waveform%d");
  // The numbered title is filled by replacing its first "%d": a text without one stays English.
  texts.legendNumbered = numbered.Find(u"%d") >= 0 ? numbered : CString(u"Waveform%d");
  texts.progressTitle = u"Loading";
  texts.progressTotal = u"Total";
  return texts;
}

void ApplyGraphSkinA(const SNgGraphSkinA& record) { Apply(kStepsA, record); }
void ApplyGraphSkinB(const SNgGraphSkinB& record) { Apply(kStepsB, record); }
void ApplyGraphTexts(const SNgGraphTexts& record) { Apply(kStepsTexts, record); }

std::vector<const char*> NgGraphSkinASetters() { return Names(kStepsA); }
std::vector<const char*> NgGraphSkinBSetters() { return Names(kStepsB); }
std::vector<const char*> NgGraphTextSetters() { return Names(kStepsTexts); }

}  // namespace ost
