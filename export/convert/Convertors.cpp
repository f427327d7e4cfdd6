/*
 * Turns document data, lists, integration periods and statistics into files by driving a
 * CFileConvertProxy over a writer. The Excel side cuts its data and list output into several
 * numbered files when a sheet's row or column limit would be passed, reusing one writer; the text
 * side puts everything into a single file with a new writer per conversion. Both return 1 or 0 and
 * keep the writer's status in lastStatus_, which has to be read from the proxy before the proxy
 * goes away. CDocConvertor at the end puts either convertor behind the document's interface and
 * gathers the channels first.
 */
#include "export/convert/Convertors.h"

#include <algorithm>

#include "export/convert/ConvertPorts.h"
#include "export/convert/FileConvertProxy.h"
#include "model/base/RangeSplit.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/ImageMarks.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/lists/GroupRanges.h"
#include "model/opelog/LogManager.h"
#include "model/params/AppSettings.h"
#include "ui/framework/Channel.h"

namespace ost {
namespace {

// Sheet sizes of the two formats. They bound one file, not the whole conversion, because larger
// data is spread over several files.
constexpr int kXlsRows = 65536;
constexpr int kXlsColumns = 256;
constexpr int kXlsxRows = 1048576;
constexpr int kXlsxColumns = 16384;
// Rows of an integration file before its first period.
constexpr int kIntegrationHeaderRows = 16;
// The longest path a cut file is named from.
constexpr int kMaxPartPathUnits = 254;

// Both ends are included: 0 to 20 in steps of 10 gives 20 / 10 + 1 = 3 rows.
int64_t PartRows(const SIndexRange& part, int64_t step) { return (part.last - part.first) / step + 1; }

}  // namespace

// ---- Entry counts

int CConvertorBase::CountEntries(EConvertList list) const {
  // A convertor made for an integration document has no data document, so its lists count as
  // empty.
  if (!doc_) return 0;
  switch (list) {
    case EConvertList::kAlarm: return CountAlarmListRows(*doc_);
    case EConvertList::kMark: return doc_->GetEditMarkManager().CountMarks(-1, false);
    case EConvertList::kImageMark: {
      const CImageDataManager* images = doc_->GetImageDataManager();
      // A missing image manager gives -1, which the text convertor tells apart from an empty list
      // (0). The Excel side treats both as nothing to convert.
      return images ? images->GetImageCount() : -1;
    }
    case EConvertList::kEvent: {
      const auto* events = CGCast<CGEventListDataManager>(doc_->FindChildByClass(&CGEventListDataManager::kClassDesc));
      return events ? events->GetRowCount() : 0;
    }
    case EConvertList::kCtrlMode:
      return doc_->HasFileBlocks() ? doc_->GetFileBlockManager()->GetCtrlModeCount() : 0;
    case EConvertList::kCtrlAct: {
      auto* acts = CGCast<CGCtrlActSumManager>(doc_->FindChildByClass(&CGCtrlActSumManager::kClassDesc));
      // The summary is built on first use. Counting before Build would not reflect the entries,
      // and the conversion that follows takes its range from this count.
      if (acts && !acts->IsBuilt()) acts->Build();
      return acts ? acts->GetCount() : 0;
    }
    case EConvertList::kOperationLog: {
      const auto* logs = CGCast<CGLogManager>(doc_->FindChildByClass(&CGLogManager::kClassDesc));
      // Without a log manager in the document the count comes from the command host instead.
      return logs ? logs->GetLogCount() : GetDataDocCommandHost().GetOperationLogCount(*doc_);
    }
    case EConvertList::kCtrlAlarm: {
      auto* alarms = CGCast<CGCtrlAlarmSumManager>(doc_->FindChildByClass(&CGCtrlAlarmSumManager::kClassDesc));
      if (alarms && !alarms->IsBuilt()) alarms->Build();
      return alarms ? alarms->GetCount() : 0;
    }
  }
  return 0;
}

// ---- Excel

CExcelConvertor::CExcelConvertor(CGDataDoc* doc, int format) : CConvertorBase(doc, nullptr) { Init(format); }

CExcelConvertor::CExcelConvertor(CGSummationDocPort* summation, int format) : CConvertorBase(nullptr, summation) {
  Init(format);
}

CExcelConvertor::~CExcelConvertor() = default;

// Sets the limits and the writer together, so they belong to the same format. Any other format
// leaves writer_ null, and the conversions then return 0 at their first check.
void CExcelConvertor::Init(int format) {
  format_ = format;
  if (format == 0) {
    rowLimit_ = kXlsRows;
    columnLimit_ = kXlsColumns;
    writer_ = CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXls);
  } else if (format == 1) {
    rowLimit_ = kXlsxRows;
    columnLimit_ = kXlsxColumns;
    writer_ = CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXlsx);
  }
}

// Changes the row limit alone; the column limit stays that of the format. For .xls the sheet size
// caps the request, so 70000 rows become 65536. For .xlsx the caller's `maximum` is the cap. The
// second argument is not used.
void CExcelConvertor::SetMaxRows(int rows, int, int maximum) {
  if (format_ == 0) {
    rowLimit_ = std::min(rows, kXlsRows);
  } else if (format_ == 1) {
    rowLimit_ = std::min(rows, maximum);
  }
}

// Names one file of a cut conversion. A single file keeps the path as given and leaves `number`
// alone. Otherwise the counter goes in before the extension and moves on: "log.xls" becomes
// "log.0000.xls", then "log.0001.xls". A path of more than 254 units gives an empty result.
CString CExcelConvertor::MakePartPath(const CString& path, int& number, int64_t fileCount) {
  if (path.GetLength() > kMaxPartPathUnits) return CString();
  if (fileCount == 1) return path;
  // The extension begins at the last '.' of the file name, not of a folder.
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  // With no dot in the file name the number goes at the end: "d.1/log" has its last dot before the
  // slash, so it becomes "d.1/log.0000". A bare "log" has -1 for both positions and takes the same
  // way.
  int dot = path.ReverseFind(u'.');
  if (dot <= slash) dot = path.GetLength();
  CString numbered;
  numbered.Format(u".%04d", number++);
  return path.Left(dot) + numbered + path.Mid(dot);
}

// Shared path of the list conversions: cuts `count` entries into index ranges by `budget` and
// calls `convert` once per range with its own file name. The first and last index are both
// included. One proxy and one writer serve the files in turn, so a file has to be finished before
// the next one starts.
template <class Convert>
int CExcelConvertor::ConvertCut(const CString& path, int count, int budget, Convert convert) {
  // Covers the -1 of a missing image manager too. No file is made and lastStatus_ keeps its
  // earlier value.
  if (!writer_ || count <= 0) return 0;
  CRangeList parts;
  if (!SplitIndexRange(count, budget, parts)) return 0;
  CFileConvertProxy proxy(doc_ ? doc_ : nullptr, writer_.get());
  int number = 0;
  int result = 0;
  for (const SIndexRange& part : parts.pieces) {
    const CString partPath = MakePartPath(path, number, parts.GetPieceCount());
    result = convert(proxy, partPath, static_cast<int>(part.first), static_cast<int>(part.last)) ? 1 : 0;
    // Read after each file, before the writer is used again, so that after a failure the status is
    // that of the file that failed.
    lastStatus_ = proxy.GetWriterError();
    // Later parts are not tried after a failure. Parts already written are not removed here.
    if (!result) break;
  }
  return result;
}

// Cuts the data two ways: the outer loop goes over row ranges, the inner one over column ranges,
// and each pair becomes one file. Two row parts and three column parts make six files, numbered
// 0000 to 0005 with the columns changing fastest.
int CExcelConvertor::ConvertData(const CString& path, int selectionMode, int mode, int64_t first, int64_t last,
                                 int64_t step, int channelCount, std::vector<const CGChannel*>& channels,
                                 int firstGroup, int lastGroup) {
  if (!doc_ || !writer_) return 0;
  // `step` is a divisor below, so it has to be at least 1 before the row total is worked out.
  if (step < 1) step = 1;
  const int h = doc_->GetHeaderItemRowCount();
  int r = 0;
  int c0 = 0;
  int k = 1;
  // The layout depends on the mode: r heading rows, c0 columns ahead of the channels and k columns
  // per channel. The limits below are worked out from these, so the call has to come first.
  doc_->GetChannelHeaderShape(mode, r, c0, k);
  if (k < 1) k = 1;
  if (last < first) return 0;
  const int64_t total = (last - first) / step + 1;
  CRangeList rowParts;
  // The header and heading rows are taken off the limit because they are repeated in every file:
  // with a limit of 65536, h = 10 and r = 6, there is room for 65520 data rows.
  if (!SplitDataRange(first, last, step, rowLimit_ - r - h, rowParts)) return 0;
  // Whole channels that fit in one sheet. In .xls with c0 = 2 and k = 2 that is (256 - 2) / 2 =
  // 127. The division rounds down, so a channel's columns are not divided between two files.
  const int perFile = (columnLimit_ - c0) / k;
  if (perFile < 1) return 0;
  // By channels the array holds the channels; never read past it.
  if (selectionMode != kConvertByGroup && channelCount > static_cast<int>(channels.size())) {
    channelCount = static_cast<int>(channels.size());
  }

  CFileConvertProxy proxy(doc_, writer_.get());
  proxy.SetColumnLimit(columnLimit_);
  // Both values live outside the loops because they carry over from file to file: the proxy goes
  // on from the accumulator the previous file left, and a cancel in one file stops the rest.
  double accumulator = 0.0;
  uint8_t cancelled = 0;
  int number = 0;
  int result = 0;
  const int64_t rowPartCount = rowParts.GetPieceCount();
  // Fills in what is common to all requests, converts one file and tells the loops whether to go
  // on. It returns false for a failure and for a cancel, yet `result` keeps what the proxy
  // reported, so that is the return value in both cases.
  auto run = [&](const CString& partPath, SDataFileRequest& request, bool lastFile) {
    request.mode = mode;
    request.headerRows = h;
    request.headingRows = r;
    request.step = step;
    request.moreFilesFollow = !lastFile;
    result = proxy.ConvertData(partPath, request, accumulator, cancelled) ? 1 : 0;
    lastStatus_ = proxy.GetWriterError();
    return result != 0 && !cancelled;
  };
  std::vector<const CGChannel*> byGroup;
  for (int64_t rp = 0; rp < rowPartCount; ++rp) {
    const SIndexRange& rows = rowParts.pieces[static_cast<size_t>(rp)];
    const int64_t b = PartRows(rows, step);
    const bool lastRowPart = rp + 1 == rowPartCount;
    if (selectionMode == kConvertByGroup) {
      // The cut is made between groups, so the columns of a part are a range of whole groups and
      // the channel count can differ from file to file.
      const std::vector<SIndexRange> columnParts = SplitGroupsByChannels(*doc_, firstGroup, lastGroup, perFile);
      const int64_t fileCount = static_cast<int64_t>(columnParts.size()) * rowPartCount;
      for (size_t cp = 0; cp < columnParts.size(); ++cp) {
        // The caller's array is refilled for each part and holds the last part's channels
        // afterwards. request.channels points into it, so a request is good only until the next
        // turn of this loop.
        channels.clear();
        const int g = CollectGroupChannels(*doc_, static_cast<int>(columnParts[cp].first),
                                           static_cast<int>(columnParts[cp].last), channels);
        SDataFileRequest request;
        request.formatKind = kConvertByGroup;
        request.rowCount = b;
        request.columnCount = g * k + c0;
        request.first = rows.first;
        request.last = rows.last;
        request.firstGroup = static_cast<int>(columnParts[cp].first);
        request.lastGroup = static_cast<int>(columnParts[cp].last);
        request.channelCount = g;
        request.channels = channels.data();
        // Share of this file in the whole job; channelCount is the caller's count over all groups.
        // With 1000 rows cut 600/400 and 10 channels cut 6/4, the weights are 0.36, 0.24, 0.24 and
        // 0.16, which add up to 1. With no channels the share goes by rows alone, which avoids a
        // division by zero.
        request.weight = channelCount != 0 ? static_cast<double>(b) * g / (static_cast<double>(total) * channelCount)
                                           : static_cast<double>(b) / static_cast<double>(total);
        const CString partPath = MakePartPath(path, number, fileCount);
        // Only the last column part of the last row part counts as the final file; the others are
        // marked as having more to follow.
        if (!run(partPath, request, lastRowPart && cp + 1 == columnParts.size())) return result;
      }
      if (columnParts.empty()) return 0;
    } else if (channelCount > 0) {
      // By channels the parts are slices of the caller's array, which is not changed here. 300
      // channels at 127 per file need three files.
      CRangeList columnParts;
      SplitIndexRange(channelCount, perFile, columnParts);
      const int64_t fileCount = columnParts.GetPieceCount() * rowPartCount;
      for (size_t cp = 0; cp < columnParts.pieces.size(); ++cp) {
        const SIndexRange& part = columnParts.pieces[cp];
        const int f = static_cast<int>(part.last - part.first + 1);
        SDataFileRequest request;
        request.formatKind = kConvertByChannel;
        request.rowCount = b;
        request.columnCount = f * k + c0;
        request.first = rows.first;
        request.last = rows.last;
        request.firstGroup = firstGroup;
        request.lastGroup = lastGroup;
        request.channelCount = f;
        // Points straight into the array, so the array must not grow or shrink while the file is
        // being written.
        request.channels = channels.data() + part.first;
        request.weight = static_cast<double>(f) * b / (static_cast<double>(channelCount) * total);
        const CString partPath = MakePartPath(path, number, fileCount);
        if (!run(partPath, request, lastRowPart && cp + 1 == columnParts.pieces.size())) return result;
      }
    } else {
      // With no channels the files hold just the c0 leading columns. There is nothing to cut by
      // columns, so the number of files is the number of row parts.
      SDataFileRequest request;
      request.formatKind = kConvertByChannel;
      request.rowCount = b;
      request.columnCount = c0;
      request.first = rows.first;
      request.last = rows.last;
      request.firstGroup = firstGroup;
      request.lastGroup = lastGroup;
      request.channels = channels.data();
      request.weight = static_cast<double>(b) / static_cast<double>(total);
      const CString partPath = MakePartPath(path, number, rowPartCount);
      if (!run(partPath, request, lastRowPart)) return result;
    }
  }
  return result;
}

// One row of each sheet is kept free of entries, here and in the other lists: at a limit of 65536
// a file takes up to 65535 alarms.
int CExcelConvertor::ConvertAlarmList(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kAlarm), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) { return p.ConvertAlarmList(f, a, b); });
}

int CExcelConvertor::ConvertMarkList(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kMark), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) { return p.ConvertMarkList(f, a, b); });
}

int CExcelConvertor::ConvertImageMarkList(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kImageMark), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) {
                      return p.ConvertImageMarkList(f, a, b);
                    });
}

int CExcelConvertor::ConvertEventList(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kEvent), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) { return p.ConvertEventList(f, a, b); });
}

int CExcelConvertor::ConvertCtrlList(const CString& path) {
  const int modes =
      ConvertCut(path, CountEntries(EConvertList::kCtrlMode), rowLimit_ - 1,
                 [](CFileConvertProxy& p, const CString& f, int a, int b) { return p.ConvertCtrlModeList(f, a, b); });
  // The action list is the fallback, used when the mode list is empty and also when its conversion
  // failed. If there are no actions either, lastStatus_ still holds the status of the mode list.
  if (modes) return modes;
  return ConvertCut(path, CountEntries(EConvertList::kCtrlAct), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) { return p.ConvertCtrlActList(f, a, b); });
}

int CExcelConvertor::ConvertOperationLog(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kOperationLog), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) {
                      return p.ConvertOperationLog(f, a, b);
                    });
}

int CExcelConvertor::ConvertCtrlAlarmList(const CString& path) {
  return ConvertCut(path, CountEntries(EConvertList::kCtrlAlarm), rowLimit_ - 1,
                    [](CFileConvertProxy& p, const CString& f, int a, int b) {
                      return p.ConvertCtrlAlarmList(f, a, b);
                    });
}

// Works on the integration document instead of the data document, so it goes round ConvertCut and
// gives the proxy the other source. The 16 rows above the periods come off the limit of each file:
// 65536 - 16 leaves 65520 periods.
int CExcelConvertor::ConvertIntegrationData(const CString& path) {
  if (!summation_ || !writer_) return 0;
  const int count = summation_->GetPeriodCount(summation_->GetReportType());
  if (count <= 0) return 0;
  CRangeList parts;
  if (!SplitIndexRange(count, rowLimit_ - kIntegrationHeaderRows, parts)) return 0;
  CFileConvertProxy proxy(summation_, writer_.get());
  int number = 0;
  int result = 0;
  for (const SIndexRange& part : parts.pieces) {
    const CString partPath = MakePartPath(path, number, parts.GetPieceCount());
    result = proxy.ConvertIntegrationData(partPath, static_cast<int>(part.first), static_cast<int>(part.last)) ? 1 : 0;
    lastStatus_ = proxy.GetWriterError();
    if (!result) break;
  }
  return result;
}

// Statistics are not cut: the path is used as given, without a number, and the row limit is not
// applied here.
int CExcelConvertor::ConvertActiveStatistics(const CString& path) {
  if (!doc_ || !writer_) return 0;
  CFileConvertProxy proxy(doc_, writer_.get());
  const int result = proxy.ConvertActiveStatistics(path) ? 1 : 0;
  lastStatus_ = proxy.GetWriterError();
  return result;
}

int CExcelConvertor::ConvertStatistics(const CString& path, int firstGroup, int lastGroup) {
  if (!doc_ || !writer_) return 0;
  CFileConvertProxy proxy(doc_, writer_.get());
  const int result = proxy.ConvertStatistics(path, firstGroup, lastGroup) ? 1 : 0;
  lastStatus_ = proxy.GetWriterError();
  return result;
}

// ---- Text

std::unique_ptr<IFileWriter> CTextConvertor::CreateWriter() {
  const int type = GetDecimalPointType();
  // The separator follows the decimal point setting: 0 gives comma, 1 semicolon and any other
  // value tab. It is read anew for each conversion, so a changed setting takes effect at the next
  // one.
  const uint32_t key = type == 0 ? kWriterKeyComma : type == 1 ? kWriterKeySemicolon : kWriterKeyTab;
  return CFileWriterFactory::GetInstance().CreateWriter(key);
}

// Runs one conversion with a writer of its own and returns 1 or 0. Without a writer it returns 0
// and leaves lastStatus_ as it was.
template <class Convert>
int CTextConvertor::ConvertOne(Convert convert) {
  std::unique_ptr<IFileWriter> writer = CreateWriter();
  if (!writer) return 0;
  int result = 0;
  {
    // The proxy uses the writer through a plain pointer, so it lives in the inner block and is
    // destroyed before the writer. The status is copied out within that block, while both still
    // exist.
    std::unique_ptr<CFileConvertProxy> proxy =
        summation_ ? std::make_unique<CFileConvertProxy>(summation_, writer.get())
                   : std::make_unique<CFileConvertProxy>(doc_, writer.get());
    result = convert(*proxy) ? 1 : 0;
    lastStatus_ = proxy->GetWriterError();
  }
  return result;
}

// Text has no sheet limits, so the whole range and all the channels go into a single request. The
// path is not numbered, and the progress accumulator starts at zero for this one file.
int CTextConvertor::ConvertData(const CString& path, int selectionMode, int mode, int64_t first, int64_t last,
                                int64_t step, int channelCount, std::vector<const CGChannel*>& channels,
                                int firstGroup, int lastGroup) {
  if (!doc_) return 0;
  if (step < 1) step = 1;
  if (last < first) return 0;
  const int h = doc_->GetHeaderItemRowCount();
  int r = 0;
  int c0 = 0;
  int k = 1;
  doc_->GetChannelHeaderShape(mode, r, c0, k);
  const int64_t total = (last - first) / step + 1;
  // A count larger than the array is cut down, since the request passes a bare pointer and this
  // count is its only bound.
  if (static_cast<int>(channels.size()) < channelCount) channelCount = static_cast<int>(channels.size());
  return ConvertOne([&](CFileConvertProxy& proxy) {
    SDataFileRequest request;
    request.formatKind = selectionMode;
    request.mode = mode;
    request.headerRows = h;
    request.headingRows = r;
    request.rowCount = total;
    request.columnCount = channelCount * k + c0;
    request.first = first;
    // Moves the end back onto the step grid: 0 to 25 in steps of 10 gives three rows, so the last
    // is 0 + 10 * 2 = 20.
    request.last = first + step * (total - 1);
    request.step = step;
    request.firstGroup = firstGroup;
    request.lastGroup = lastGroup;
    request.channelCount = channelCount;
    request.channels = channels.data();
    double accumulator = 0.0;
    uint8_t cancelled = 0;
    return proxy.ConvertData(path, request, accumulator, cancelled);
  });
}

int CTextConvertor::ConvertAlarmList(const CString& path) {
  const int n = CountEntries(EConvertList::kAlarm);
  // An empty list gives the range 0 to -1 and the proxy is still called, unlike on the Excel side,
  // which returns 0 before any file.
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertAlarmList(path, 0, n - 1); });
}

int CTextConvertor::ConvertMarkList(const CString& path) {
  const int n = CountEntries(EConvertList::kMark);
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertMarkList(path, 0, n - 1); });
}

int CTextConvertor::ConvertImageMarkList(const CString& path) {
  const int n = CountEntries(EConvertList::kImageMark);
  // Stops only when there is no image manager. An empty image list (0) goes on like the other
  // lists.
  if (n < 0) return 0;
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertImageMarkList(path, 0, n - 1); });
}

int CTextConvertor::ConvertEventList(const CString& path) {
  const int n = CountEntries(EConvertList::kEvent);
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertEventList(path, 0, n - 1); });
}

int CTextConvertor::ConvertCtrlList(const CString& path) {
  const int modes = CountEntries(EConvertList::kCtrlMode);
  if (modes > 0) {
    const int done = ConvertOne([&](CFileConvertProxy& p) { return p.ConvertCtrlModeList(path, 0, modes - 1); });
    // A failed mode list falls through to the action list, which is then written to the same path.
    if (done) return done;
  }
  const int acts = CountEntries(EConvertList::kCtrlAct);
  if (acts <= 0) return 0;
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertCtrlActList(path, 0, acts - 1); });
}

int CTextConvertor::ConvertOperationLog(const CString& path) {
  const int n = CountEntries(EConvertList::kOperationLog);
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertOperationLog(path, 0, n - 1); });
}

int CTextConvertor::ConvertCtrlAlarmList(const CString& path) {
  const int n = CountEntries(EConvertList::kCtrlAlarm);
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertCtrlAlarmList(path, 0, n - 1); });
}

// The periods are those of the current report type. With none, no writer is made and the result is
// 0.
int CTextConvertor::ConvertIntegrationData(const CString& path) {
  if (!summation_) return 0;
  const int n = summation_->GetPeriodCount(summation_->GetReportType());
  if (n <= 0) return 0;
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertIntegrationData(path, 0, n - 1); });
}

int CTextConvertor::ConvertActiveStatistics(const CString& path) {
  if (!doc_) return 0;
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertActiveStatistics(path); });
}

int CTextConvertor::ConvertStatistics(const CString& path, int firstGroup, int lastGroup) {
  if (!doc_) return 0;
  return ConvertOne([&](CFileConvertProxy& p) { return p.ConvertStatistics(path, firstGroup, lastGroup); });
}

// ---- The document's side

std::unique_ptr<IConvertor> CreateConvertor(CGDataDoc& doc, int fileType) {
  if (fileType == 0 || fileType == 1) return std::make_unique<CExcelConvertor>(&doc, fileType);
  if (fileType == 2) return std::make_unique<CTextConvertor>(&doc);
  return nullptr;
}

namespace {

// Adapts a convertor to the document's interface. It owns the convertor but merely refers to the
// document, which must outlive it.
class CDocConvertor : public IDocConvertor {
 public:
  CDocConvertor(CGDataDoc& doc, std::unique_ptr<IConvertor> convertor)
      : doc_(doc), convertor_(std::move(convertor)) {}

  void SetSettings(int32_t partition, int64_t settingA, int64_t settingB) override {
    // The limits concern Excel sheets alone; for text the call does nothing. The 64-bit settings
    // are clamped before they are narrowed, so 5000000000 becomes 2147483647 instead of wrapping
    // to another number.
    if (auto* excel = dynamic_cast<CExcelConvertor*>(convertor_.get())) {
      excel->SetMaxRows(partition, static_cast<int>(std::clamp<int64_t>(settingA, INT32_MIN, INT32_MAX)),
                        static_cast<int>(std::clamp<int64_t>(settingB, INT32_MIN, INT32_MAX)));
    }
  }

  // Gathers the channels before converting. By channel they keep the order of `indexes`, repeats
  // included, and an index with no channel is skipped, so the count can be smaller than the list.
  // By group the array covers the whole group range, and that total is what the Excel side weighs
  // its files against.
  int ConvertData(const CString& path, int byChannel, int additionalInfo, int64_t start, int64_t end, int32_t value,
                  const std::vector<int>& indexes, int firstGroup, int lastGroup) override {
    std::vector<const CGChannel*> channels;
    if (byChannel) {
      for (int index : indexes) {
        if (const CGChannel* channel = doc_.GetChannelSetting(index)) channels.push_back(channel);
      }
    } else {
      CollectGroupChannels(doc_, firstGroup, lastGroup, channels);
    }
    const int count = static_cast<int>(channels.size());
    return convertor_->ConvertData(path, byChannel ? kConvertByChannel : kConvertByGroup, additionalInfo, start, end,
                                   value < 1 ? 1 : value, count, channels, firstGroup, lastGroup);
  }

  // A type outside 1 to 8 returns 0 without touching the convertor, so GetErrorCode still tells
  // about the conversion before it.
  int ConvertList(int type, const CString& path) override {
    switch (type) {
      case 1: return convertor_->ConvertAlarmList(path);
      case 2: return convertor_->ConvertMarkList(path);
      case 3: return convertor_->ConvertImageMarkList(path);
      case 4: return convertor_->ConvertEventList(path);
      case 5: return convertor_->ConvertCtrlList(path);
      case 6: return convertor_->ConvertOperationLog(path);
      case 7: return convertor_->ConvertCtrlAlarmList(path);
      case 8: return convertor_->ConvertActiveStatistics(path);
      default: return 0;
    }
  }

  int ConvertStatistics(const CString& path, int16_t first, int16_t last) override {
    return convertor_->ConvertStatistics(path, first, last);
  }

  int GetErrorCode() const override { return convertor_->GetErrorCode(); }

 private:
  CGDataDoc& doc_;
  std::unique_ptr<IConvertor> convertor_;
};

}  // namespace

// The caller takes ownership of the returned object. The result is null for a file type other than
// 0 (.xls), 1 (.xlsx) or 2 (text).
IDocConvertor* CreateDocConvertor(CGDataDoc& doc, int fileType) {
  std::unique_ptr<IConvertor> convertor = CreateConvertor(doc, fileType);
  if (!convertor) return nullptr;
  return new CDocConvertor(doc, std::move(convertor));
}

}  // namespace ost
