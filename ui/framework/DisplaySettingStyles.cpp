#include "ui/framework/DisplaySettingStyles.h"

#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

// ---- The framework's record of the copies

void CGDisplaySettingStyleRecord::SetCheckTextsSkin(const CheckTextsIconStyle& style) {
  checkTexts = style;
  checkTextsBitmaps[0] = CGGetBitmap(style.imageId);
  checkTextsBitmaps[1] = CGGetBitmap(style.maskId);
}

void CGDisplaySettingStyleRecord::SetMeterRadioSkin(const MeterRadioIconStyle& style) {
  meterRadio = style;
  meterRadioBitmaps[0] = CGGetBitmap(style.first.imageId);
  meterRadioBitmaps[1] = CGGetBitmap(style.first.maskId);
  meterRadioBitmaps[2] = CGGetBitmap(style.second.imageId);
  meterRadioBitmaps[3] = CGGetBitmap(style.second.maskId);
}

void CGDisplaySettingStyleRecord::SetToolButtonSkin(const ToolBarIconEntry (&entries)[kToolBarIconCount]) {
  for (int i = 0; i < kToolBarIconCount; ++i) toolBar[i] = entries[i];
}

void CGDisplaySettingStyleRecord::SetTogChangableIconSkin(const TogChangableIconStyle& style) {
  togChangable = style;
  togChangableBitmaps[0] = CGGetBitmap(style.onFace.imageId);
  togChangableBitmaps[1] = CGGetBitmap(style.onFace.maskId);
  togChangableBitmaps[2] = CGGetBitmap(style.offFace.imageId);
  togChangableBitmaps[3] = CGGetBitmap(style.offFace.maskId);
  togChangableBitmaps[4] = CGGetBitmap(style.overlayImageId);
  togChangableBitmaps[5] = CGGetBitmap(style.overlayMaskId);
}

void CGDisplaySettingStyleRecord::SetDisplaySettingColumnTexts(const DisplaySettingColumnTexts& texts) {
  columnTexts = texts;
}

void CGDisplaySettingStyleRecord::SetDisplaySettingTipTexts(const DisplaySettingTipTexts& texts) { tipTexts = texts; }

void CGDisplaySettingStyleRecord::SetDisplaySettingChoiceTexts(const DisplaySettingChoiceTexts& texts) {
  choiceTexts = texts;
}

void CGDisplaySettingStyleRecord::Reset() { *this = CGDisplaySettingStyleRecord(); }

namespace {

CGDisplaySettingStyleRecord& Record() {
  static CGDisplaySettingStyleRecord* record = new CGDisplaySettingStyleRecord();  // lives until exit
  return *record;
}

IDisplaySettingStylePort* g_port = nullptr;

}  // namespace

CGDisplaySettingStyleRecord* CGGetDisplaySettingStyleRecord() { return &Record(); }

IDisplaySettingStylePort* CGGetDisplaySettingStylePort() { return g_port ? g_port : &Record(); }

IDisplaySettingStylePort* CGSetDisplaySettingStylePort(IDisplaySettingStylePort* port) {
  IDisplaySettingStylePort* previous = CGGetDisplaySettingStylePort();
  g_port = port;
  return previous;
}

// ---- The appliers

void ApplyDisplaySettingSheetIconStyle(const DisplaySettingSheetIconStyle& style) {
  IDisplaySettingStylePort* port = CGGetDisplaySettingStylePort();
  port->SetCheckTextsSkin(style.checkTexts);
  port->SetMeterRadioSkin(style.meterRadio);
}

void ApplyDisplaySettingIconStyle(const DisplaySettingIconStyle& style) {
  IDisplaySettingStylePort* port = CGGetDisplaySettingStylePort();
  port->SetToolButtonSkin(style.toolBar);
  port->SetTogChangableIconSkin(style.togChangable);
}

void ApplyDisplaySettingTexts(const DisplaySettingTexts& texts) {
  IDisplaySettingStylePort* port = CGGetDisplaySettingStylePort();
  port->SetDisplaySettingColumnTexts(texts.columns);
  port->SetDisplaySettingTipTexts(texts.tips);
  port->SetDisplaySettingChoiceTexts(texts.choices);
}

// ---- The presets (both GUI styles share the check-texts icon; the meter icons are none)

namespace {

constexpr CheckTextsIconStyle kCheckTextsIcon{IDB_SK_STYLE5_YAXISTITLEMODE, IDB_SK_STYLE5_YAXISTITLEMODE_MASK, 16, 16};
constexpr COLORREF kToggleColor1 = 0x020000FF;
constexpr COLORREF kToggleColor2 = 0x0200FF00;

}  // namespace

const DisplaySettingSheetIconStyle kDarkDisplaySettingSheetIconStyle{kCheckTextsIcon, {}};
const DisplaySettingSheetIconStyle kLightDisplaySettingSheetIconStyle{kCheckTextsIcon, {}};

const DisplaySettingIconStyle kDarkDisplaySettingIconStyle{
    {
        {IDB_SK_STYLE5_DISPSET_COPYFLAG_OPENBTN, 0, 5, 13, 2, 2, 2, 2},
        {IDB_SK_STYLE5_DISPSET_COPYFLAG_CLOSEBTN, 0, 5, 13, 1, 1, 2, 9},
        IDB_SK_STYLE5_DISPSET_COPYFLAG,
        IDB_SK_STYLE5_DISPSET_COPYFLAG_MASK,
        9,
        10,
        kToggleColor1,
        kToggleColor2,
    },
    {
        {0, IDB_SK_STYLE5_DISPSET_UNIT_MASK, 10, 10},
        {0, IDB_SK_STYLE5_DISPSET_UNITSCROLL_MASK, 25, 10},
        {0, IDB_SK_STYLE5_DISPSET_COPY_MASK, 10, 10},
        {0, IDB_SK_STYLE5_DISPSET_COPYPLUS_MASK, 10, 10},
        {0, IDB_SK_STYLE5_DISPSET_TOGGLE_MASK, 10, 10},
        {0, IDB_SK_STYLE5_DISPSET_DEFAULT_MASK, 10, 10},
    },
};

const DisplaySettingIconStyle kLightDisplaySettingIconStyle{
    {
        {IDB_SK_STYLE7_DISPSET_COPYFLAG_OPENBTN, 0, 6, 13, 2, 3, 3, 4},
        {IDB_SK_STYLE7_DISPSET_COPYFLAG_CLOSEBTN, 0, 6, 13, 2, 2, 3, 10},
        IDB_SK_STYLE7_DISPSET_COPYFLAG,
        IDB_SK_STYLE7_DISPSET_COPYFLAG_MASK,
        9,
        10,
        kToggleColor1,
        kToggleColor2,
    },
    {
        {0, IDB_SK_STYLE7_DISPSET_UNIT_MASK, 10, 10},
        {0, IDB_SK_STYLE7_DISPSET_UNITSCROLL_MASK, 25, 10},
        {0, IDB_SK_STYLE7_DISPSET_COPY_MASK, 10, 10},
        {0, IDB_SK_STYLE7_DISPSET_COPYPLUS_MASK, 10, 10},
        {0, IDB_SK_STYLE7_DISPSET_TOGGLE_MASK, 10, 10},
        {0, IDB_SK_STYLE7_DISPSET_DEFAULT_MASK, 10, 10},
    },
};

// ---- The shell's text record

void CGLoadDisplaySettingTexts(DisplaySettingTexts* texts) {
  // Each text is loaded into a fresh text, so one without a text in the new language empties.
  const auto load = [](unsigned id) { return LoadLangString(id); };

  DisplaySettingColumnTexts& c = texts->columns;
  c.numberId = IDS_ENG_NONO;
  c.channel = load(IDS_STR_CHANNEL);
  c.tagNo = load(IDS_STR_TAGNO);
  c.tagComment = load(IDS_STR_TAGCOMMENT);
  c.yAxis = load(IDS_STR_YAXIS);
  c.yAxisNo = load(IDS_STR_NO);
  c.mode = load(IDS_STR_MODE);
  c.yAxisType = load(IDS_STR_YAXISTYPE);
  c.yAxisTitle = load(IDS_STR_YAXISTITLE);
  c.form = load(IDS_STR_FORM);
  c.scaleId = 0;
  c.scale = load(IDS_STR_SCALE);
  c.minimumId = IDS_STR_UMIN;
  c.minimum = load(IDS_STR_UMIN);
  c.maximumId = IDS_STR_UMAX;
  c.maximum = load(IDS_STR_UMAX);
  c.zone = load(IDS_STR_ZONE);
  c.tripFormat = load(IDS_FMT_TRIP);
  c.valueId0 = 0;
  c.valueId = IDS_STR_VALUE;
  c.value = load(IDS_STR_VALUE);
  c.grid = load(IDS_STR_GRID);
  c.colorId = IDS_STR_COLOR;
  c.color = load(IDS_STR_COLOR);

  DisplaySettingTipTexts& t = texts->tips;
  t.showHide = load(IDS_STR_DS_TIPS_SHOWHIDE);
  t.increment = load(IDS_STR_DS_TIPS_INC);
  t.restoreDefault = load(IDS_STR_DS_TIPS_DEFAULT);
  t.groupByUnit = load(IDS_STR_DS_TIPS_YGROUP_UNIT);
  t.groupByUnitAndScale = load(IDS_STR_DS_TIPS_YGROUP_UNITSCALE);
  t.copy = load(IDS_STR_DS_TIPS_COPY);
  t.copyMode = load(IDS_STR_DS_TIPS_COPY);
  t.titleMode = load(IDS_STR_DS_TIPS_YGROUP_TITLE);
  t.copyType = load(IDS_STR_DS_TIPS_COPY);
  t.typeForm = load(IDS_STR_DS_TIPS_EXP);
  t.tipId1 = 0;
  t.tipId2 = 0;
  constexpr unsigned kRowTips[10] = {IDS_STR_DS_TIPS_DEFAULT, IDS_STR_DS_TIPS_DEFAULT, IDS_STR_DS_TIPS_COPY,
                                     IDS_STR_DS_TIPS_COPY,    IDS_STR_DS_TIPS_USENOT,  IDS_STR_DS_TIPS_DEFAULT,
                                     IDS_STR_DS_TIPS_DEFAULT, IDS_STR_DS_TIPS_USENOT,  IDS_STR_DS_TIPS_COPY,
                                     IDS_STR_DS_TIPS_DEFAULT};
  for (int i = 0; i < 10; ++i) t.rowTips[i] = load(kRowTips[i]);

  DisplaySettingChoiceTexts& h = texts->choices;
  h.waveNumberFormatId = IDS_FMT_WAVENO;
  h.yAxisNumberFormatId = IDS_FMT_YAXISNO;
  h.detailId = IDS_STR_YAXIS_DETAIL;
  h.detail = load(IDS_STR_YAXIS_DETAIL);
  h.compactId = IDS_STR_YAXIS_COMPACT;
  h.compact = load(IDS_STR_YAXIS_COMPACT);
  h.linearId = IDS_STR_LINEAR;
  h.linear = load(IDS_STR_LINEAR);
  h.logId = IDS_STR_LOG;
  h.log = load(IDS_STR_LOG);
  h.digitalId = IDS_STR_DIGITAL;
  h.digital = load(IDS_STR_DIGITAL);
  h.fFormId = IDS_STR_F;
  h.eFormId = IDS_STR_E;
  h.none = load(IDS_STR_SELECT_NONE);
}

}  // namespace ost
