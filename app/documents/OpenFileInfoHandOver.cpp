// The logging program's open-file-info hand-over: download, open and keep the files.
#include "app/documents/OpenFileInfoHandOver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/documents/ViewerDoc.h"
#include "dataserver/FileDownloadMgr.h"
#include "dataserver/LocalNames.h"
#include "dataserver/ServerFiles.h"
#include "foundation/ByteOrder.h"
#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/zip/ZipIo.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "platform/PathCompare.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

// Turns a filled open-file-info reader into open documents. ProcessReader picks one of two modes:
// MeasurementMode fetches one measurement, ListMode fetches the listed entries one after another.
// Both make a GUID-named folder under root_, download into it through a manager, open the local
// file through the IHandOverHost and then give the document its attributes, the manager and the
// requester. The folders a run creates are recorded in made_, which the destructor uses to delete
// them again.
constexpr unsigned kNotFoundText = 6018;
constexpr size_t kFolderIdOffset = 696;
constexpr size_t kValue1792Offset = 1792;
constexpr size_t kValuesOffset = 1800;
// The same header bytes are read in two ways: AttributesOf keeps them as a plain number and GUIDs,
// while the HandOver functions read a window handle and a time. The eight 16-bit time fields fill
// 16 bytes, exactly the first GUID of the values.
constexpr size_t kLoggerWindowOffset = kValue1792Offset;
constexpr size_t kRequestTimeOffset = kValuesOffset;

// Copies the bytes in file order without swapping. The offset is not checked, so the whole GUID
// must lie inside the header.
DSGuid GuidAt(const std::array<uint8_t, kOpenFileInfoHeaderSize>& header, size_t offset) {
  DSGuid id{};
  std::memcpy(id.data(), header.data() + offset, id.size());
  return id;
}

// "/a" and "/a/" both give "/a/". An empty folder gives "/", so the constructor tests for an empty
// root before it calls this.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The result ends in a separator again, so levels nest: MeasurementMode passes one result back in
// to get the measurement's folder below the data set's.
std::string GuidLevel(const std::string& folder, const DSGuid& id) {
  return WithSeparator(folder) + Utf16ToUtf8(GuidToWString(id)) + "/";
}

SDownloadAttributes AttributesOf(const CZROpenFileInfoReader& reader, const DSGuid& measurement) {
  const auto& header = reader.GetHeader();
  SDownloadAttributes a;
  a.value1792 = LoadLE32(header.data() + kValue1792Offset);
  a.folderId = GuidAt(header, kFolderIdOffset);
  // The GUIDs lie back to back: values[0] is read at 1800, values[1] at 1816.
  for (size_t i = 0; i < a.values.size(); ++i) a.values[i] = GuidAt(header, kValuesOffset + 16 * i);
  a.measurementId = measurement;
  return a;
}

}  // namespace

HWND HandOverLoggerWindow(const CZROpenFileInfoReader& reader) {
  // The file holds 32 bits whatever the pointer size; going through uintptr_t fills the upper half
  // with zeros on a 64-bit build, and 0 becomes a null window.
  const uint32_t handle = LoadLE32(reader.GetHeader().data() + kLoggerWindowOffset);
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}

SYSTEMTIME HandOverRequestTime(const CZROpenFileInfoReader& reader) {
  const uint8_t* at = reader.GetHeader().data() + kRequestTimeOffset;
  SYSTEMTIME t{};
  // The order is the layout in the file, with the day of the week before the day: wYear is read at
  // 1800, wDayOfWeek at 1804, wDay at 1806. Reordering the table shifts the later fields.
  uint16_t* fields[] = {&t.wYear, &t.wMonth, &t.wDayOfWeek, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond, &t.wMilliseconds};
  for (uint16_t* field : fields) {
    *field = LoadLE16(at);
    at += 2;
  }
  return t;
}

std::string GetDownloadFolder() { return WithSeparator(GetRoamingAppDataFolder()) + "Ostrevan/DownloadFile/"; }

std::string GetDownloadFolder(const DSGuid& id) { return GuidLevel(GetDownloadFolder(), id); }

// ---- The host on the application's ports

CGDataDoc* CApplicationHandOverHost::OpenDownloadedFile(const CString& path, bool checkOpen, bool& wasOpen) {
  wasOpen = false;
  if (checkOpen) {
    // This has to run before the open below, after which the document could be found in the list
    // in any case.
    for (CGDataDoc* doc : OpenDataDocs())
      if (doc && PathsEqual(doc->GetFullPath(), path)) wasOpen = true;
  }
  return GetLinkShell().OpenDocumentFile(path);
}

std::vector<CGDataDoc*> CApplicationHandOverHost::OpenDataDocs() { return GetDataDocApplication().GetOpenDataDocs(); }

void CApplicationHandOverHost::ActivateDocument(CGDataDoc& doc) { GetLinkShell().BringDocumentToFront(doc.GetFullPath()); }

void CApplicationHandOverHost::ShowError(int code, const CString& text) {
  if (text.IsEmpty())
    GetDataDocApplication().ShowErrorMessage(code);
  else
    GetDataDocApplication().ShowErrorMessageText(code, text);
}

void CApplicationHandOverHost::PostError(int code) { GetLinkShell().PostErrorMessage(code); }

void CApplicationHandOverHost::SetCopyDataAccepted(bool accepted) {
  if (setCopyDataAccepted_) setCopyDataAccepted_(accepted);
}

void CApplicationHandOverHost::NotifyLinkFilePanel(CGDataDoc& doc) { GetLinkShell().UpdateLinkView(&doc, -1); }

void CApplicationHandOverHost::RecordRequester(CGDataDoc& doc, HWND logger, const SYSTEMTIME& requestTime) {
  auto* shell = dynamic_cast<CViewerDocBase*>(doc.GetHostDocument());
  // The analysis is used only when the shell still shows this very document; otherwise the
  // requester would be recorded with another document's analysis.
  CDocumentAnalysis* analysis = shell && shell->GetDataDoc() == &doc ? shell->GetAnalysis() : nullptr;
  if (!analysis) return;
  analysis->SetRequesterWindow(logger);
  analysis->SetAnalysisTime(requestTime);
}

// ---- The hand-over

COpenFileInfoHandOver::COpenFileInfoHandOver(IHandOverHost& host, std::string downloadRoot)
    : host_(host), root_(downloadRoot.empty() ? GetDownloadFolder() : WithSeparator(std::move(downloadRoot))) {}

COpenFileInfoHandOver::~COpenFileInfoHandOver() { RemoveMadeFolders(); }

void COpenFileInfoHandOver::RemoveMadeFolders() {
  // Backwards, because a measurement's folder is recorded after the data set's folder that
  // contains it.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    std::string folder = *it;
    // With a trailing slash a POSIX system follows a link at the end of the path, and
    // symlink_status is to look at the entry itself. A lone "/" is left whole.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, ignored)))
      DeleteFolderTree(CString(Utf8ToUtf16(folder)));
  }
  // The destructor calls this again after an explicit call and then finds nothing to do.
  made_.clear();
}

bool COpenFileInfoHandOver::MakeFolder(const std::string& folder) {
  // A folder that exists already is not recorded and so survives the run. A second measurement of
  // the same data set therefore adds only its own level to made_.
  if (zip::FolderExists(folder)) return true;
  if (!CreateFolderPath(folder)) return false;
  made_.push_back(folder);
  return true;
}

void COpenFileInfoHandOver::ShowErrorBlockingCopyData(int code, const CString& text) {
  // No copy-data hand-over is taken while the box is up.
  host_.SetCopyDataAccepted(false);
  host_.ShowError(code, text);
  host_.SetCopyDataAccepted(true);
}

int COpenFileInfoHandOver::ProcessOpenFileInfo(const char16_t* path) {
  processed_ = true;
  const CZROpenFileInfoReader reader(path);
  // The result is turned round: 0 from the mode gives 1, and -1, -6 or a download error gives 0.
  return ProcessReader(reader) == 0 ? 1 : 0;
}

int COpenFileInfoHandOver::ProcessReader(const CZROpenFileInfoReader& reader) {
  processed_ = true;
  return reader.IsLoggingHandOver() ? MeasurementMode(reader) : ListMode(reader);
}

int COpenFileInfoHandOver::MeasurementMode(const CZROpenFileInfoReader& reader) {
  const DSGuid measurement = reader.GetLoggingId1();
  if (IsZeroGuid(measurement)) {
    CString text;
    // The name is filled in as empty, so the formatted text starts with a space, as the fallback
    // does.
    if (!FormatLangString(&text, kNotFoundText, u"")) text = u" File is not found.";
    ShowErrorBlockingCopyData(kErrorHandOverNotFound, text);
    return -6;
  }
  // A measurement that is already shown is only brought to the front, without a connection or a
  // download.
  for (CGDataDoc* doc : host_.OpenDataDocs()) {
    if (doc && doc->IsDownloadedForMeasurement(measurement)) {
      host_.ActivateDocument(*doc);
      return 0;
    }
  }
  SFileSrvConnectParams params;
  reader.MakeConnectParams(params);
  const std::string folder = GuidLevel(root_, GuidAt(reader.GetHeader(), kFolderIdOffset));
  const std::string measurementFolder = GuidLevel(folder, measurement);
  // The outer folder goes first so that made_ lists it before the inner one, which
  // RemoveMadeFolders relies on.
  if (!MakeFolder(folder) || !MakeFolder(measurementFolder)) {
    ShowErrorBlockingCopyData(kErrorHandOverDownload);
    return -1;
  }
  auto manager = std::make_unique<CGZRFileDownloadMgr>(nullptr, 0, Utf8ToUtf16(folder), Utf8ToUtf16(measurementFolder));
  manager->SetDownloadKind(kDSDownloadLogging);
  manager->SetConnectParams(params);
  manager->SetSourceName(reader.GetSourceName());
  manager->SetLoggingIds(reader.GetLoggingId1(), reader.GetLoggingId2(), reader.GetLoggingNumber1(),
                         reader.GetLoggingNumber2());
  std::u16string name;
  const int result = manager->DownloadLoggingFile(name);
  if (result != 0) {
    ShowErrorBlockingCopyData(kErrorHandOverDownload);
    return result;
  }
  // The name comes from the server: only a plain name is joined.
  const std::string local = JoinLocalPath(measurementFolder, name);
  bool wasOpen = false;
  // An empty local path means the name was refused; it takes the same error branch as a file that
  // does not open.
  CGDataDoc* doc = local.empty() ? nullptr : host_.OpenDownloadedFile(CString(Utf8ToUtf16(local)), false, wasOpen);
  if (doc) {
    doc->SetDownloadAttributes(AttributesOf(reader, measurement));
    // Ownership passes to the document here; until this line each early return destroys the
    // manager.
    doc->AttachDownloadManager(manager.release(), 1);
    host_.RecordRequester(*doc, HandOverLoggerWindow(reader), HandOverRequestTime(reader));
    host_.NotifyLinkFilePanel(*doc);
  } else {
    ShowErrorBlockingCopyData(kErrorHandOverOpen);
    manager.reset();
  }
  // The local copy is deleted whether or not it opened, unlike in ListMode, which leaves its files
  // until the folders go. A failed removal is ignored.
  if (!local.empty()) {
    std::error_code ignored;
    std::filesystem::remove(local, ignored);
  }
  // This is the download's result, so it is 0 even when the file did not open.
  return result;
}

int COpenFileInfoHandOver::ListMode(const CZROpenFileInfoReader& reader) {
  SFileSrvConnectParams params;
  reader.MakeConnectParams(params);
  const std::string folder = GuidLevel(root_, GuidAt(reader.GetHeader(), kFolderIdOffset));
  if (!MakeFolder(folder)) {
    host_.ShowError(kErrorHandOverDownload, CString());
    return -1;
  }
  int result = 0;
  // The first failure ends the loop, and documents opened before it stay open. The result is that
  // of the last download, or 0 for an empty list.
  for (const SOpenFileInfoEntry& entry : reader.GetEntries()) {
    auto manager = std::make_unique<CGZRFileDownloadMgr>(nullptr, 0, Utf8ToUtf16(folder));
    manager->SetDownloadKind(kDSDownloadListed);
    manager->SetConnectParams(params);
    manager->SetSourceName(reader.GetSourceName());
    bool cancelled = false;
    result = manager->DownloadEntry(entry, cancelled);
    if (result != 0) {
      host_.ShowError(kErrorHandOverDownload, CString());
      break;
    }
    const std::string local = JoinLocalPath(folder, entry.BlockName(0));
    bool wasOpen = false;
    CGDataDoc* doc = local.empty() ? nullptr : host_.OpenDownloadedFile(CString(Utf8ToUtf16(local)), true, wasOpen);
    if (!doc) {
      host_.PostError(kErrorHandOverOpen);
      break;
    }
    doc->SetDownloadAttributes(AttributesOf(reader, DSGuid{}));
    // A document open already keeps the manager it has.
    if (!(wasOpen && doc->HasDownloadManager())) doc->AttachDownloadManager(manager.release(), 0);
    host_.RecordRequester(*doc, HandOverLoggerWindow(reader), HandOverRequestTime(reader));
    // One block, or three blocks with a cancelled download, reloads the link files; three blocks
    // fetched completely are linked; a count of 0 does neither.
    if (entry.blockCount == 1 || (entry.blockCount > 1 && cancelled)) {
      doc->ReloadLinkFiles();
    } else if (entry.blockCount > 1) {
      doc->LinkAll();
    }
  }
  return result;
}

}  // namespace ost
