// CXlsWorkbook: the .xls workbook engine. Writes an Excel 97-2003 workbook (BIFF8 records in a
// compound file, see CompoundFile.h) cell by cell, with up to 100 worksheets per workbook and
// up to 10 workbooks open at once.
//
// While cells come, nothing of the final file exists: each cell is appended as a finished
// BIFF8 cell record to a work file of its sheet and each new text to a shared-string work
// file, in a private folder of the workbook's own (CPrivateFolder). Close builds the compound
// file in that folder (workbook globals, then each sheet with its row blocks, INDEX and DBCELL
// records read back from the work files), puts it in place of the destination
// (MoveFileReplacing: an existing destination is replaced only by a complete file) and deletes
// the folder. Memory does not grow with the cells: only the table of distinct texts is held.
//
// Rows and columns count from 1 (row 1 to 65536, column 1 to 256); rows of one sheet never go
// back, cells of one row may come in any column order. Dates use the 1904 date system.
//
// The cell operations and Close answer kXlsDone or a code. A fatal code discards the workbook:
// its work files are deleted and its context freed, so later calls on it answer
// kXlsNotOpen. Other refusals leave the workbook as it was. The engine runs on one thread at a
// time; opening and freeing contexts may happen on any thread.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

enum XlsResult : uint32_t {
  kXlsDone = 0xFFFFFFFF,
  kXlsBadPath = 0x80000003,              // destination shorter than 5 or longer than 218 units
  kXlsCannotCreateBook = 0x80000004,     // the work folder or the workbook work file (fatal)
  kXlsCannotCreateFolder = 0x80000005,   // kept for the table; the private folder is made with the book file
  kXlsCannotCreateStrings = 0x80000006,  // the shared-string work file (fatal)
  kXlsWriteFailed = 0x80000007,          // flushing the work files, writing the workbook or putting it in place (fatal)
  kXlsStringsHeaderFailed = 0x80000008,  // kept for the table (fatal)
  kXlsBadSheetName = 0x80000009,         // empty, longer than 31 units, or the name of another sheet
  kXlsCannotCreateSheet = 0x8000000A,    // a sheet work file (fatal)
  kXlsSheetHeaderFailed = 0x8000000B,    // kept for the table (fatal)
  kXlsTooManySheets = 0x8000000C,
  kXlsTextRefused = 0x8000000D,        // bad sheet, row or column, row going back, empty or too long text
  kXlsTextWriteFailed = 0x8000000E,    // writing a LABELSST record or its text (fatal)
  kXlsNumberRefused = 0x8000000F,      // bad sheet, row, column or decimals, row going back
  kXlsNumberWriteFailed = 0x80000010,  // writing an RK or NUMBER record (fatal)
  kXlsTimeRefused = 0x80000011,
  kXlsDateRefused = 0x80000012,
  kXlsNoSheet = 0x80000013,        // Close of a workbook without a sheet (fatal)
  kXlsNoDestination = 0x80000014,  // kept for the table (fatal)
  kXlsNoTempFolder = 0x80000015,   // the temporary folder does not exist
  kXlsDiskFull = 0x80000016,       // a write or the final move failed for a full disk (fatal)
  kXlsNotOpen = 0x80000017,        // the workbook is not open
};

// Longest text of one cell, in UTF-16 units.
inline constexpr int kXlsMaxText = 4106;
inline constexpr int kXlsMaxSheetName = 31;
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;

struct SXlsWorkbook;  // one context of the engine's pool

class CXlsWorkbook {
 public:
  // Opens a workbook for the destination path; null when the path is refused, no context is
  // free or a work file cannot be made. `code` (may be null) receives the reason (0 when all
  // ten contexts are in use).
  static SXlsWorkbook* Create(const CString& destination, uint32_t* code = nullptr);
  // The new sheet's index (0 for the first), or -1; `code` (may be null) receives the reason.
  static int AddSheet(SXlsWorkbook* book, const CString& name, uint32_t* code = nullptr);

  static uint32_t WriteText(SXlsWorkbook* book, int sheet, int row, int column, const CString& text);
  // Decimals -1 (the general format) to 10.
  static uint32_t WriteNumber(SXlsWorkbook* book, int sheet, int row, int column, double value, int decimals);
  // Decimals 0 to 4.
  static uint32_t WriteExpNumber(SXlsWorkbook* book, int sheet, int row, int column, double value, int decimals);
  // Year 1904 to 3199; style 0 to 4 (year/month/day, month/day/year, day/month/year,
  // day.month.year, day-month-year).
  static uint32_t WriteDate(SXlsWorkbook* book, int sheet, int row, int column, int year, int month, int day,
                            int style);
  // Style 0.
  static uint32_t WriteTime(SXlsWorkbook* book, int sheet, int row, int column, int hour, int minute, int second,
                            int style);
  // Style 0 to 5 (the date styles, then the time).
  static uint32_t WriteDateTime(SXlsWorkbook* book, int sheet, int row, int column, int year, int month, int day,
                                int hour, int minute, int second, int style);

  // Builds the file and puts it at the destination; the context is free afterwards, whatever
  // the result.
  static uint32_t Close(SXlsWorkbook* book);
  // Drops an open workbook without writing anything; the context is free afterwards. Null or
  // a workbook not open is ignored.
  static void Discard(SXlsWorkbook* book);
  // True for the codes after which the workbook is gone (its context freed).
  static bool IsFatal(uint32_t code);

  // The value's RK form: true and the 32-bit RK value when the number can be stored as one.
  static bool EncodeRk(double value, uint32_t& rk);
  // Days from 1904-01-01 (day 0); -1 for a date outside 1904-3199 or not in the calendar.
  static int32_t DayNumber1904(int year, int month, int day);
};

}  // namespace ost
