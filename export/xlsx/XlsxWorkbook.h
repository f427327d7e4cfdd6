// CXlsxWorkbook: writes one .xlsx workbook with a single worksheet, cell by cell.
//
// Create makes a private work folder (CPrivateFolder) and stages the package there: the
// content types, the package relationships, the workbook with its relationships and the style
// sheet with 15 fixed cell formats are written whole; the worksheet is streamed: its text is
// buffered and deflated as it comes, so neither memory nor the staged file grows with the plain
// sheet. Close ends the worksheet, packs the folder with the zip packer (the worksheet as a
// prepared entry, the other parts deflated), puts the archive in place of the target
// (MoveFileReplacing: the target is replaced only by a complete archive, also across file
// systems) and deletes the work folder, whatever the outcome.
//
// Cells come in row-major order: a cell is accepted when it lies after the last one written
// (a later row, or the same row and a later column), within rows 1-1,048,576 and columns
// 1-16,384. Numbers, dates and times are numeric cells shown by their cell format; a value is
// stored as the shortest text that reads back as the same double. Texts are inline strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CString.h"

namespace ost {

class CXlsxWorkbook {
 public:
  // Values of GetLastError.
  enum Error : int {
    kNothingDone = -1,  // nothing done yet, or a cell refused
    kOk = 0,
    kCannotOpen = 1,    // a work file or folder cannot be created
    kWriteFailed = 2,   // a write or the final move failed
    kDiskFull = 3,      // a write or the final move failed because the disk is full
    kCannotDelete = 4,  // kept for the table: the target is replaced, never deleted first
  };

  // The cell formats (the `s` index of a cell).
  enum CellFormat : int { kWhole = 0, kDateTime = 11, kDate = 12, kTime = 13, kText = 14 };

  CXlsxWorkbook();
  ~CXlsxWorkbook();  // an unfinished workbook is dropped with its work folder
  CXlsxWorkbook(const CXlsxWorkbook&) = delete;
  CXlsxWorkbook& operator=(const CXlsxWorkbook&) = delete;

  bool Create(const CString& target);
  // Decimals 0 to 5: shown with that many digits after the point.
  bool WriteNumber(int row, int column, double value, int16_t decimals);
  // Decimals 0 to 5: shown in exponent form (0 decimals: as a whole number).
  bool WriteExpNumber(int row, int column, double value, int16_t decimals);
  bool WriteText(int row, int column, const CString& text);
  // Seconds since 1970-01-01 00:00:00 in whatever zone the caller applied.
  bool WriteDate(int row, int column, int64_t seconds);
  bool WriteTime(int row, int column, int64_t seconds);
  bool WriteDateTime(int row, int column, int64_t seconds);
  bool Close();
  // Drops an unfinished workbook with its work folder; the target stays as it was.
  void Abort() { Drop(); }
  int GetLastError() const { return error_; }

 private:
  struct Sheet;
  bool Accept(int row, int column);
  bool WriteValue(int row, int column, double value, int format);
  bool WriteNumberCell(int row, int column, double value, int16_t decimals, bool exponent);
  bool PutCell(int row, int column, int format, std::string_view body, bool text);
  bool Fail(int err);
  void Drop();

  CString target_;
  std::unique_ptr<Sheet> sheet_;
  int lastRow_ = 1;
  int lastColumn_ = 1;
  int error_ = kNothingDone;
};

// The column letters of a 1-based column: 1 A, 26 Z, 27 AA, 703 AAA, 16384 XFD.
std::string ColumnLetters(int column);

// The text of a non-finite value as both workbook writers store it: the C library's "%.*f"
// form of an infinity or a not-a-number value ("inf", "-inf", "nan", "-nan").
CString NonFiniteNumberText(double value, int decimals);

// A cell text as SpreadsheetML holds it, in UTF-8: the five XML entities, the characters XML
// cannot carry (control characters but tab and LF; U+FFFE, U+FFFF) as the format's _xHHHH_
// escape (CR too, which XML readers would turn into LF), a literal "_x" with its underscore as
// _x005F_, a lone surrogate as U+FFFD.
std::string EscapeCellText(const CString& text);

}  // namespace ost
