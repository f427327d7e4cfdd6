// The GUI style's hand-over to the sheet and report widgets, and the report channel sheet's
// texts in the running language. Both the viewer's frame and the print/convert runner's frame
// call these.
#pragma once

namespace ost {

// The sheet widgets' record, then the button and legend record, then the report graphs' text
// colour, all of the style (kGuiStyleDark or kGuiStyleLight).
void ApplySheetAndReportStyle(int style);

// Loads the channel sheet's 18 texts in the current language into the table kept for the
// program's life and hands them to the channel sheet class.
void ApplyChannelSheetLanguage();

}  // namespace ost
