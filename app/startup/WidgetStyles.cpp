// The GUI style handed to the sheet and report widgets.
#include "app/startup/WidgetStyles.h"

#include "foundation/lang/LangStrings.h"
#include "integration/screens/SummationStyle.h"
#include "model/params/AppSettings.h"
#include "reports/screens/ReportColumnBar.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "reports/widgets/StyleDistribution.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

void ApplySheetAndReportStyle(int style) {
  static const COLORREF kDarkText[1] = {0x2DDDDDD};
  static const COLORREF kLightText[1] = {0x2333333};
  const bool dark = style == kGuiStyleDark;
  const CGSkinStyleKind kind = dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light;
  ApplySheetWidgetStyle(GetSheetWidgetStyle(kind));
  ApplyButtonLegendStyle(GetButtonLegendStyle(kind));
  ApplyReportGraphStyleColor(dark ? kDarkText : kLightText);
  // The report windows' channel columns, the manual-sample and TLOG columns and the title icons.
  ApplyReportWidgetSkins(kind);
  ApplySummationStyle(GetSummationStyle(kind));
}

void ApplyChannelSheetLanguage() {
  static ChannelSheetTexts texts;
  const auto& ids = ChannelSheetTextIds();
  for (int i = 0; i < kChannelSheetTextCount; ++i) {
    CString text;
    // An id the language file lacks leaves the entry empty rather than the last language's text.
    texts[i] = ids[i] != 0 && LoadLangString(ids[i], &text) ? text : CString();
  }
  ApplyChannelSheetTexts(texts);
}

}  // namespace ost
