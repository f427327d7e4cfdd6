// The header preview of the Open dialog: on each change of the selected file RefreshPreview
// judges the file's family by its content (IdentifyFileFamily) and fills the panel of
// COpenFileDialog with what the file's header says: the group box caption (file kind and damage
// state), rows 0-8, and the texts of the tab pages.
//
// Five previews: the recorder, logger and block previews read the file through the information
// open (fileaccess/frontend/InformationOpen.h), which reads no samples; TLOG files are read by
// CKtTLogFile; the tab-separated report files by CTSVFormatData. Each refresh opens the file,
// reads its header records, closes it and keeps no reader. A file that no preview can read
// leaves the panel empty; no message is shown.
//
// A file of no known family is read as a report file only as far as its first 64 KiB: the
// signature and the header lines lie at its start, and the preview runs on the UI thread, so a
// large file that is no report (or a report with a huge body) is never read whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/CString.h"

namespace ost {

class COpenFileDialog;
class CTSVFormatData;
class IFileAccess;

// The bytes of a file of no known family that the report preview reads at most.
inline constexpr uint32_t kReportPreviewReadLimit = 64 * 1024;

enum class EOpenPreview { kRecorder, kLogger, kBlock, kTlog, kTextReport };

// The preview of a file's family flags (the flags AND 0xFFFF0007, chosen by exact value).
EOpenPreview ChooseOpenPreview(uint32_t familyFlags);

// The dispatcher, on the dialog's selected path (an empty path clears the panel).
void RefreshPreview(COpenFileDialog& dialog);

// The reader-based previews of the selected path.
void ShowLoggerFilePreview(COpenFileDialog& dialog);
void ShowRecorderFilePreview(COpenFileDialog& dialog);
void ShowBlockFilePreview(COpenFileDialog& dialog);
// The same on a reader already open; the reader stays open (the caller closes it).
void ShowReaderPreview(COpenFileDialog& dialog, IFileAccess& reader, EOpenPreview kind);
void ShowTlogFilePreview(COpenFileDialog& dialog);
void ShowTextReportPreview(COpenFileDialog& dialog, const CTSVFormatData& data);

// The "started by" and "stopped by" texts StartCauseText and StartCauseTextByType give (the
// usual texts, not the alternate ones) with `user` as the user name, written into `text`: the
// language part kept made by the dialog for causes and stop modes of 16 bits.
void StartedByText(const COpenFileDialog& dialog, bool present, int32_t cause, std::u16string_view user, CString& text);
void StoppedByText(const COpenFileDialog& dialog, bool present, int32_t cause, int32_t stopMode,
                   std::u16string_view user, CString& text);
// Comment user, comment time and the three-line comment of batch comments 0-2.
void SummarizeBatchComments(IFileAccess& reader, CString& user, CString& time, CString& comment);
// The date and time of an instant in the zone the program shows data in: the PC's zone when the
// time-zone mode is the PC's or the file has no zone record, else the file's.
void FormatFileTime(IFileAccess& reader, int64_t seconds, int milliseconds, CString& text);

}  // namespace ost
