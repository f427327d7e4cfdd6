// CFileConvertProxy: writes one output file of a conversion. A convertor decides how a
// conversion is cut into files and names them; for each file it calls one of the proxy's
// operations with the path and the part of the content that goes there. The proxy lays the
// cells out (which row and column holds what, and how each value is formatted) and talks only
// to its writer, so the same layout comes out as .xls, .xlsx or text.
//
// The proxy is also the progress holder of a data conversion: the progress dialog polls it from
// its own thread while the conversion runs, shows "Converting..." and the data number being
// written, and may cancel. Position and message are shared under the main frame lock; the
// completion, cancel and released flags are those of CProgressHolderBase.
#pragma once

#include <cstdint>
#include <climits>
#include <vector>

#include "export/FileWriter.h"
#include "foundation/Progress.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost {

class CGChannel;
class CGDataDoc;
class CGSummationDocPort;

// Additional information of a data conversion.
enum EConvertMode : int { kConvertModeNone = 0, kConvertModeAlarmMessage = 1, kConvertModeAlarm = 2 };
// Format kinds of a data file.
enum EConvertFormat : int { kConvertByGroup = 0, kConvertByChannel = 1 };

// The arguments of one data file.
struct SDataFileRequest {
  int formatKind = kConvertByGroup;
  int mode = kConvertModeNone;
  int headerRows = 0;
  int headingRows = 0;
  int64_t rowCount = 0;
  int columnCount = 0;  // not used by the layout
  int64_t first = 0;
  int64_t last = 0;
  int64_t step = 1;
  int firstGroup = -1;  // 1-based; -1 not applicable
  int lastGroup = -1;
  int channelCount = 0;
  const CGChannel* const* channels = nullptr;
  double weight = 1.0;
  bool moreFilesFollow = false;
};

class CFileConvertProxy : public CProgressHolderBase {
 public:
  // Over a data document; the writer is borrowed.
  CFileConvertProxy(CGDataDoc* doc, IFileWriter* writer);
  // Over an integration document.
  CFileConvertProxy(CGSummationDocPort* summation, IFileWriter* writer);
  ~CFileConvertProxy() override;

  // ---- IProgressHolder
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

  // ---- Conversions: each opens the writer with the path and closes it before returning;
  //      true when the file was written and closed.
  // `accumulator` carries the progress over the files of one conversion (0 before the first);
  // `cancelled` tells the convertor to write no further file.
  bool ConvertData(const CString& path, const SDataFileRequest& request, double& accumulator, uint8_t& cancelled);
  bool ConvertAlarmList(const CString& path, int first, int last);
  bool ConvertMarkList(const CString& path, int first, int last);
  bool ConvertImageMarkList(const CString& path, int first, int last);
  bool ConvertEventList(const CString& path, int first, int last);
  bool ConvertCtrlModeList(const CString& path, int first, int last);
  bool ConvertCtrlActList(const CString& path, int first, int last);
  bool ConvertCtrlAlarmList(const CString& path, int first, int last);
  bool ConvertOperationLog(const CString& path, int first, int last);
  bool ConvertStatistics(const CString& path, int firstGroup, int lastGroup);
  bool ConvertActiveStatistics(const CString& path);
  bool ConvertIntegrationData(const CString& path, int first, int last);

  // The columns a sheet of the writer holds: a header row that would run past them stops at the
  // last one (no limit for text).
  void SetColumnLimit(int columns) { columnLimit_ = columns; }

  // The writer's status code; -1 without a writer.
  int GetWriterError() const;

  // ---- Cell helpers: true when the writer took the cell.
  bool WriteTextCell(int row, int column, const CString& text);
  bool WriteNumberCell(int row, int column, double value, int decimals);
  bool WriteExponentCell(int row, int column, double value, int decimals);

  // ---- Shared state, under the main frame lock
  void SetPosition(double position);
  void SetMessage(const CString& text);
  bool IsCancelled() { return IsCancelRequested(); }

  // The header block of a data file at (row, column); false when a cell was refused.
  bool WriteDataHeader(int formatKind, int row, int column, int firstGroup, int lastGroup, int64_t rowCount,
                       int channelCount);

 private:
  // Waits until the dialog acknowledged the end, or until no dialog watches the holder (no
  // runner, or it closed): no wait can outlast the dialog that would end it.
  void WaitForFinish();
  void FinishProgress();
  bool WriteColumnHeadings(int mode, int row, int column, int channelCount, const CGChannel* const* channels);
  bool WriteDataRow(int64_t n, int row, int mode, bool markColumn, int group, int channelCount,
                    const CGChannel* const* channels);
  bool WriteRowTime(int64_t n, int row);
  bool WriteValueCell(int row, int column, const CGChannel& channel, double value, int status);
  bool WriteMarkCell(int row, int column, int64_t n, int group);
  // An entry time as three cells from the column: in the data's zone, or the elapsed time.
  bool WriteZoneTimeCells(int row, int column, int64_t seconds, int milliseconds);
  bool WritePcTimeCells(int row, int column, int64_t seconds, int milliseconds);
  bool WriteListTime(int row, int column, int64_t seconds, int milliseconds, bool pcZone);
  bool WriteDateHeading(int column, const char16_t* absolute, const char16_t* relative);
  bool BeginList(const CString& path);
  bool EndList(bool written);
  // Closes a file whose content was all written (it then takes its name); drops one that was
  // not, so that an older file of that name stays as it was. True when the file is in place.
  bool FinishFile(bool written);
  // Header pieces.
  bool WriteTimeCells(int row, int column, int64_t seconds, int milliseconds);
  bool WriteBatchInfo(const uint8_t* items, int& row, int column);
  bool WriteSignatures(const uint8_t* items, int& row, int column);
  bool WriteFileComments(const uint8_t* items, int& row, int column);
  bool WriteGroupStatistics(int firstGroup, int lastGroup);
  bool WriteActiveStatistics();
  bool WriteStatisticsRow(int row, int columns, int tableRow);
  bool WriteIntegrationHeader(int& channelCount);
  bool WriteIntegrationRow(int row, int period, int channelCount);

  IFileWriter* writer_;
  CGDataDoc* doc_ = nullptr;
  CGSummationDocPort* summation_ = nullptr;
  double position_ = 0.0;
  CString message_;
  // The data's zone and the local standard time of data number 0 of the current file.
  TIME_ZONE_INFORMATION zone_{};
  int64_t baseFileTime_ = 0;
  int64_t baseSeconds_ = 0;
  int columnLimit_ = INT32_MAX;
};

// The program version as conversions show it ("R3.18.01").
CString GetConvertVersionText();
// The rows of the document's alarm list, built first when it is not.
int CountAlarmListRows(const CGDataDoc& doc);

}  // namespace ost
