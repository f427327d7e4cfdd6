// IFileWriter: the cell writer of every conversion. Open a file, put text, number and date/time
// cells at 0-based rows and columns, close, and read a status code. The writer factory makes
// one from a 32-bit writer key, so a conversion lays out the same cells whatever the output
// format is. Numbers are formatted in the C locale whatever the process locale is; the decimal
// comma of text output is the text writer's own "." to "," step.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "platform/CString.h"

namespace ost {

// Status codes of GetErrorCode, common to all writers.
enum FileWriterStatus : int {
  kWriterOk = 0,
  kWriterCannotCreate = 1,  // creating the output file (or one of its work files) failed
  kWriterWriteFailed = 3,
  kWriterDiskFull = 5,       // writing failed because the disk is full
  kWriterOtherFailure = -1,  // any other failure, or nothing done yet
};

// Writer keys: the top byte chooses the family; for Excel the next byte the format; for text
// the third byte must be 1 and the second chooses the separator.
inline constexpr uint32_t kWriterKeyComma = 0x01010100;
inline constexpr uint32_t kWriterKeySemicolon = 0x01010200;
inline constexpr uint32_t kWriterKeyTab = 0x01010000;
inline constexpr uint32_t kWriterKeyXls = 0x02010000;
inline constexpr uint32_t kWriterKeyXlsx = 0x02020000;

// Kinds of WriteDateTime.
enum DateTimeKind : int { kDateOnly = 0, kTimeOfDay = 1, kDateAndTime = 2 };

class IFileWriter {
 public:
  virtual ~IFileWriter() = default;
  virtual bool Open(const CString& path) = 0;
  // Formats the arguments with the program's printf rules and writes the text cell.
  bool WriteText(int row, int column, const char16_t* format, ...);
  bool WriteTextV(int row, int column, const char16_t* format, va_list args);
  // A number with `decimals` digits after the point (or in exponent form). `decimalComma` 1
  // asks a text writer for a decimal comma; the Excel writers store the number as a number.
  virtual bool WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool exponent) = 0;
  // `time` in seconds since 1970-01-01 UTC, shown in the PC's local time.
  virtual bool WriteDateTime(int row, int column, int64_t time, int kind) = 0;
  virtual bool Close() = 0;
  // Drops the file being written without putting it in place: whatever stood at the path stays
  // as it was. The status code stays that of the step that failed.
  virtual void Abort() = 0;
  virtual int GetErrorCode() const = 0;

 protected:
  // Writes a text cell that is already formatted.
  virtual bool WriteFormattedText(int row, int column, const CString& text) = 0;
};

class CFileWriterFactory {
 public:
  static CFileWriterFactory& GetInstance();
  // A new writer for the key; null for a key of no writer.
  std::unique_ptr<IFileWriter> CreateWriter(uint32_t key) const;
};

// Leading white space removed, upper case, and an exponent of three or more digits that starts
// with 0 loses that 0 (1.5E+005 becomes 1.5E+05; 1.5E+05 and 1.5E+100 stay).
void FormatExponentText(CString& text);

}  // namespace ost
