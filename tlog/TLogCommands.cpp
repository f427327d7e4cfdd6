#include "tlog/TLogCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "tlog/TLogConvertDialog.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

const STLogDialogFactory* g_factory = nullptr;

// A path's state on the file system: 0 none, 1 a file (or anything not a folder), 2 a folder.
int PathKind(const CString& path) {
  std::string utf8;
  if (!PathToUtf8(static_cast<const char16_t*>(path), utf8)) return 0;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(utf8, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return 0;
  return status.type() == std::filesystem::file_type::directory ? 2 : 1;
}

// Removes a file (never a folder); true when no file is left at the path.
bool RemoveFile(const CString& path) {
  std::string utf8;
  if (!PathToUtf8(static_cast<const char16_t*>(path), utf8)) return false;
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(utf8, error))) return false;
  std::filesystem::remove(utf8, error);
  return !error && PathKind(path) == 0;
}

std::unique_ptr<CTLogFileConvDlg> MakeConvertDialog(HWND owner) {
  if (g_factory && g_factory->convert) return g_factory->convert(owner);
  return std::make_unique<CTLogFileConvDlg>(owner);
}

std::unique_ptr<CTLogFileInfoDlg> MakeInfoDialog(HWND owner) {
  if (g_factory && g_factory->info) return g_factory->info(owner);
  return std::make_unique<CTLogFileInfoDlg>(owner);
}

}  // namespace

void SetTLogDialogFactory(const STLogDialogFactory* factory) { g_factory = factory; }

bool RunTLogConvertData(ITLogDocumentPort& doc, HWND owner) {
  IDataDocApplication& app = GetDataDocApplication();
  const CString proposed = MakeTLogConvertPath(doc.GetPathName(), TLogExtensionOf(doc.GetFileType()));
  if (proposed.IsEmpty()) {
    app.ShowErrorMessage(kTLogErrorCannotWrite);
    return false;
  }
  std::unique_ptr<CTLogFileConvDlg> dialog = MakeConvertDialog(owner);
  if (!dialog) return false;
  dialog->SetPath(proposed);
  dialog->SetFileType(doc.GetFileType());
  for (int t = 0; t < 3; ++t) dialog->SetTimer(t, doc.GetTimerRecordCount(t) != 0, doc.IsTimerSelected(t));

  while (dialog->DoModal() == IDOK) {
    const CString path = dialog->GetPath();
    const int type = dialog->GetFileType();
    doc.SetFileType(type);
    for (int t = 0; t < 3; ++t) doc.SetTimerSelected(t, dialog->IsTimerChecked(t));
    doc.SetModifiedFlag(true);

    const int kind = PathKind(path);
    if (kind == 2) {
      app.ShowErrorMessage(kTLogErrorFolderExists);
      continue;
    }
    // A file the user agrees to replace stays until the new output is complete.
    if (kind == 1 && app.ShowErrorMessage(kTLogErrorFileExists) != IDOK) continue;
    std::unique_ptr<IFileWriter> writer =
        CFileWriterFactory::GetInstance().CreateWriter(TLogWriterKeyOf(type, CGGetDecimalSeparatorStyle()));
    CString written;
    const int result = ConvertTLog(doc, path, std::move(writer), GetDecimalPointType() == 1, &written, kind == 1);
    if (result == kTLogConvertOk) {
      // The file handed over is the one written, which is another name when one appeared at the
      // chosen path meanwhile.
      const int number = app.ActivateOrForwardFile(written.c_str(), doc.GetCommonDoc());
      app.NotifyFrameDocumentClosed(number, doc.GetCommonDoc());
      return true;
    }
    app.ShowErrorMessage(result == kTLogConvertDiskFull ? kTLogErrorDiskFull : kTLogErrorCannotWrite);
    // Only the file this conversion wrote goes; the chosen path may be another's by now.
    if (!written.IsEmpty()) RemoveFile(written);
  }
  return false;
}

bool RunTLogFileInformation(ITLogDocumentPort& doc, HWND owner) {
  STLogFileInfo info;
  doc.GetInfo(info);
  std::unique_ptr<CTLogFileInfoDlg> dialog = MakeInfoDialog(owner);
  if (!dialog) return false;
  dialog->SetInfo(info);
  if (dialog->DoModal() != IDOK) return false;
  dialog->GetInfo(info);
  doc.SetInfo(info);
  doc.SetModifiedFlag(true);
  return true;
}

}  // namespace ost
