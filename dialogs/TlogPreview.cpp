/*
 * Recognises TLOG files and fills the Open dialog's preview from the header of the selected one.
 * The two tests differ only in their input, a path or bytes already read. The preview takes the
 * header and the check result while the file is open, closes it, and then works from those copies
 * alone.
 */
#include "dialogs/TlogPreview.h"

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"
#include "dialogs/OpenFileStrings.h"
#include "foundation/lang/LangStrings.h"
#include "tlog/KtTLogFile.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

bool IsTlogPreviewFile(const CString& path) { return CKtTLogFile::IsTLogFile(path.c_str()) == kTLogDone; }

bool IsTlogPreviewHead(std::span<const uint8_t> firstBytes) {
  return CKtTLogFile::IsTLogHeader(firstBytes) == kTLogDone;
}

void ShowTlogFilePreview(COpenFileDialog& dialog) {
  CKtTLogFile file;
  if (file.Open(dialog.GetSelectedPath().c_str()) != kTLogDone) {
    dialog.ClearPreview();
    return;
  }
  STLogHeaderInfo header;
  file.GetHeader(header);
  // Three outcomes are told apart below: done, damaged, and any other code, which is shown as
  // unknown.
  const int check = file.CheckCrc();
  file.Close();

  for (int id : {IDC_OPEN_TAB_ADDITIONAL, IDC_OPEN_TAB_TWO, IDC_OPEN_TAB_THREE}) dialog.Tabs(id)->visible = false;
  CString caption = LoadLangString(kStrTlogFileCaption);
  const unsigned damage = check == kTLogDone ? kStrNotDamaged : check == kTLogDamaged ? kStrDamaged : kStrUnknown;
  caption.Replace(u"%i", LoadLangString(damage).c_str());
  dialog.SetPreviewRow(-1, 0, &caption);
  dialog.SetPreviewRowById(0, kStrDeviceTypeLabel, static_cast<unsigned>(TLogModelStringId(header.deviceCode)));
  const CString serial(header.serial);
  dialog.SetPreviewRow(1, kStrSerialNoLabel, &serial);
  // A local copy, because the text is fitted to the value control of row 2 before it is shown.
  CString message(header.message);
  dialog.FitTextToControl(IDC_OPEN_VALUE_FIRST + 2, message);
  dialog.SetPreviewRow(2, kStrFileMessageLabel, &message);
  CString counts;
  counts.Format(u"%d / %d", header.measurementCount, header.mathCount);
  dialog.SetPreviewRow(3, kStrChCountLabel, &counts);
  CString records;
  records.Format(u"%d", header.recordCount);
  dialog.SetPreviewRow(4, kStrIntervalUpLabel, &records);
  CString start;
  try {
    // Eighths of a second become milliseconds: 3 gives 375.
    CGFormatDateTimeMs(static_cast<time_t>(header.startTime), header.startEighths * 125, &start);
  } catch (const CGException&) {
    // A start time that cannot be formatted leaves its row with a label and a blank value, and the
    // rest of the preview still appears.
    start.Empty();
  }
  dialog.SetPreviewRow(5, kStrTlogStartLabel, &start);
  // The rows not used here are reset, so nothing from a previously selected file stays in them.
  for (int row = 6; row < kOpenPreviewRows; ++row) dialog.SetPreviewRow(row, 0, nullptr);
}

}  // namespace ost
