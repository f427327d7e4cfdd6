// Convert Data of a TLOG document: the records of the chosen timers into an Excel workbook
// (.xls, .xlsx) or a text file (.txt), through one IFileWriter.
//
// Rows 0-11 hold the file information (the program's identification, the device, the channel
// counts, the start time and the damage check); from row 12 each selected timer with records
// writes a block of its record count + 8 rows: an empty row, four counts, the channel titles,
// tags and units, then one row per record. A channel hidden in a timer (off, or reading SKIP in
// one of its records) has no column in that timer's block.
//
// The conversion reads the document through ITLogConvertSource, so it stands beside the
// document class and tests give it small in-memory documents.
#pragma once

#include <cstdint>
#include <memory>

#include "export/FileWriter.h"
#include "platform/CString.h"
#include "tlog/TLogDoc.h"

namespace ost {

// Results of a conversion.
inline constexpr int kTLogConvertOk = 0;
inline constexpr int kTLogConvertCannotCreate = 0x20001;
inline constexpr int kTLogConvertWriteFailed = 0x20003;
inline constexpr int kTLogConvertDiskFull = 0x20005;
inline constexpr int kTLogConvertOtherFailure = 0x2FFFE;

// Output file types and what the dialog and the document store.
inline constexpr int kTLogFileXls = 0;
inline constexpr int kTLogFileXlsx = 1;
inline constexpr int kTLogFileText = 2;

// The longest drive + folder + name + TLOG extension a proposed output path is made from.
inline constexpr int kTLogConvertPathBase = 240;

// What a conversion reads of a TLOG document. Timers are 0, 1, 2; records are numbered within
// their timer from 0; channels are measurement channels 0 .. M-1 and math channels 30 .. 30+N-1.
class ITLogConvertSource {
 public:
  virtual ~ITLogConvertSource() = default;
  virtual CString GetDeviceTypeText() const = 0;
  virtual CString GetSerialNumber() const = 0;
  virtual CString GetFileMessage() const = 0;
  virtual int GetMeasChannelCount() const = 0;
  virtual int GetMathChannelCount() const = 0;
  virtual int GetRecordCount() const = 0;
  // The start date in the conversion's fixed form, the start time ("%H:%M:%S") and its eighths
  // of a second.
  virtual CString GetStartDateText() const = 0;
  virtual CString GetStartTimeText() const = 0;
  virtual int GetStartEighths() const = 0;
  // 1 the CRC check passed, 0 the file is damaged, another value unknown.
  virtual int GetDamageState() const = 0;

  virtual int GetTimerRecordCount(int timer) const = 0;
  virtual bool IsTimerSelected(int timer) const = 0;
  virtual bool IsChannelHidden(int timer, int channel) const = 0;
  virtual CString GetChannelTag(int channel) const = 0;
  virtual CString GetChannelUnit(int channel) const = 0;
  virtual int GetChannelDecimals(int channel) const = 0;

  // kTLogFlag* bits of a record (TLogDoc.h).
  virtual int GetFlags(int timer, int record) const = 0;
  // The record's date in the fixed form, its time ("%H:%M:%S") and its eighths of a second.
  virtual CString GetRecordDateText(int timer, int record) const = 0;
  virtual CString GetRecordTimeText(int timer, int record) const = 0;
  virtual int GetRecordEighths(int timer, int record) const = 0;
  virtual double GetValue(int timer, int record, int channel) const = 0;
  // 0 a number; otherwise the status shown as its text.
  virtual int GetStatus(int timer, int record, int channel) const = 0;
  virtual CString GetStatusText(int status) const = 0;
};

// The writer key of a file type: the .xls and .xlsx workbooks, the comma-separated text or, when
// the framework's numbers use the decimal comma, the semicolon-separated text; 0 for no type.
uint32_t TLogWriterKeyOf(int fileType, int decimalSeparatorStyle);
// The extension of a file type (".xls", ".xlsx", ".txt"); ".xlsx" for an unknown type.
CString TLogExtensionOf(int fileType);

// The proposed output: drive + folder + name + the TLOG extension + `extension`; empty when the
// drive, folder, name and TLOG extension together are longer than 240 units.
CString MakeTLogConvertPath(const CString& tlogPath, const CString& extension);

// A writer's status as a conversion result: 0, 0x20001, 0x20003, 0x20005 or 0x2FFFE.
int MapTLogWriterError(int writerStatus);

// Writes the cells of one conversion into an open writer.
class CKtTLogConvertCells {
 public:
  // `decimalComma` asks the text writers for a decimal comma in the numbers.
  CKtTLogConvertCells(const ITLogConvertSource& source, IFileWriter& writer, bool decimalComma)
      : source_(source), writer_(writer), decimalComma_(decimalComma) {}

  // Rows `row` to `row` + 11 from `column` on.
  bool WriteConvertHeader(int row, int column);
  // The block of `timer` (0-2) from `row`: its record count + 8 rows.
  bool WriteTimerBlock(int row, int timer);

 private:
  bool Text(int row, int column, const CString& text);
  bool Number(int row, int column, double value, int decimals);

  const ITLogConvertSource& source_;
  IFileWriter& writer_;
  bool decimalComma_;
};

// The path an output is opened at: `path` when nothing is there, else name_0000.ext,
// name_0001.ext ... the first free one; empty when all 10,000 are taken.
CString FreeTLogOutputPath(const CString& path);

// Converts the selected timers of `source` into `path`. Takes the writer and deletes it before
// returning; `written` receives the path the output was put at, which differs from `path` when a
// file appeared there (empty when no file of the conversion is left: an unfinished output is
// dropped). With `replace` a file at `path` that the user agreed to replace is replaced, once the
// new output is complete, instead of giving way to a free name; until then it stays as it was.
int ConvertTLog(const ITLogConvertSource& source, const CString& path, std::unique_ptr<IFileWriter> writer,
                bool decimalComma, CString* written, bool replace = false);

}  // namespace ost
