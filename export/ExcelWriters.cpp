/*
 * Puts two workbook engines, .xlsx and .xls, behind the same set of writer calls: open, write
 * cells, then close or abort. Callers count rows and columns from 0 and the engines get them
 * counted from 1, so cell 0, 0 is passed on as 1, 1. The .xlsx writer keeps its book object for
 * its whole life and asks it for the last error, while the .xls writer holds a book only between
 * Open and Close and records a status of its own after its calls.
 */
#include "export/ExcelWriters.h"

#include <cmath>
#include <ctime>

#include "export/xlsx/SheetName.h"

namespace ost {
namespace {

// Converts to the local time zone. It answers false when the time cannot be expressed as a
// calendar date, and local must not be used then.
bool LocalCalendar(int64_t time, std::tm& local) {
  const std::time_t t = static_cast<std::time_t>(time);
  return localtime_r(&t, &local) != nullptr;
}

// A text cut to the .xls cell limit, never between the two units of a surrogate pair.
CString CutToCellLimit(const CString& text) {
  if (text.GetLength() <= kXlsMaxText) return text;
  int keep = kXlsMaxText;
  // Only the last unit kept matters: if it is the first half of a pair, its partner lies beyond
  // the cut, so one unit less is kept.
  const char16_t last = text[keep - 1];
  if (last >= 0xD800 && last <= 0xDBFF) --keep;
  return text.Left(keep);
}

}  // namespace

// .xlsx

CExcelXmlWriter::CExcelXmlWriter() : book_(std::make_unique<CXlsxWorkbook>()) {}

bool CExcelXmlWriter::Open(const CString& path) { return book_ && book_->Create(path); }

bool CExcelXmlWriter::WriteFormattedText(int row, int column, const CString& text) {
  return book_ && book_->WriteText(row + 1, column + 1, text);
}

bool CExcelXmlWriter::WriteNumber(int row, int column, double value, int16_t decimals, int, bool exponent) {
  if (!book_) return false;
  return exponent ? book_->WriteExpNumber(row + 1, column + 1, value, decimals)
                  : book_->WriteNumber(row + 1, column + 1, value, decimals);
}

bool CExcelXmlWriter::WriteDateTime(int row, int column, int64_t time, int kind) {
  if (!book_) return false;
  switch (kind) {
    case kDateOnly: return book_->WriteDate(row + 1, column + 1, time);
    case kTimeOfDay: return book_->WriteTime(row + 1, column + 1, time);
    case kDateAndTime: return book_->WriteDateTime(row + 1, column + 1, time);
    // An unknown kind writes nothing and leaves the book's last error as it was.
    default: return false;
  }
}

// The book object outlives Close, so GetErrorCode can still tell why closing failed.
bool CExcelXmlWriter::Close() { return book_ && book_->Close(); }

void CExcelXmlWriter::Abort() {
  if (book_) book_->Abort();
}

int CExcelXmlWriter::GetErrorCode() const {
  if (!book_) return kWriterOtherFailure;
  switch (book_->GetLastError()) {
    case CXlsxWorkbook::kOk: return kWriterOk;
    case CXlsxWorkbook::kCannotOpen: return kWriterCannotCreate;
    case CXlsxWorkbook::kWriteFailed: return kWriterWriteFailed;
    case CXlsxWorkbook::kDiskFull: return kWriterDiskFull;
    default: return kWriterOtherFailure;
  }
}

// .xls

CExcelBiff8Writer::~CExcelBiff8Writer() { CXlsWorkbook::Discard(book_); }

// Folds the engine's detailed codes into the few the caller knows; a code not listed becomes the
// general failure.
int CExcelBiff8Writer::StatusOf(uint32_t engineResult) {
  switch (engineResult) {
    case kXlsDone: return kWriterOk;
    case kXlsCannotCreateBook:
    case kXlsCannotCreateFolder:
    case kXlsCannotCreateStrings:
    case kXlsCannotCreateSheet: return kWriterCannotCreate;
    case kXlsWriteFailed:
    case kXlsStringsHeaderFailed:
    case kXlsSheetHeaderFailed:
    case kXlsTextWriteFailed:
    case kXlsNumberWriteFailed: return kWriterWriteFailed;
    case kXlsDiskFull: return kWriterDiskFull;
    default: return kWriterOtherFailure;
  }
}

// Engine results of the cell writes and of Close pass through here. Once a fatal code has cleared
// book_, further writes report kWriterOtherFailure, so the real cause must be read from the status
// before the next call.
bool CExcelBiff8Writer::Done(uint32_t engineResult) {
  // After a fatal code the engine has freed the context, which another workbook may take.
  if (CXlsWorkbook::IsFatal(engineResult)) book_ = nullptr;
  status_ = StatusOf(engineResult);
  return status_ == kWriterOk;
}

bool CExcelBiff8Writer::Open(const CString& path) {
  // A book still held from an earlier Open is dropped first, and sheet_ goes back to -1, the value
  // that counts as no sheet below.
  CXlsWorkbook::Discard(book_);
  book_ = nullptr;
  sheet_ = -1;
  uint32_t code = kXlsDone;
  SXlsWorkbook* book = CXlsWorkbook::Create(path, &code);
  if (book) sheet_ = CXlsWorkbook::AddSheet(book, MakeSheetName(path), &code);
  if (!book || sheet_ < 0) {
    // A workbook without its sheet is dropped, so that its context is free again.
    CXlsWorkbook::Discard(book);
    // Apart from a full disk, every failure at this stage counts as being unable to create the
    // file, even codes that StatusOf would report as failed writes.
    status_ = code == kXlsDiskFull ? kWriterDiskFull : kWriterCannotCreate;
    return false;
  }
  book_ = book;
  status_ = kWriterOk;
  return true;
}

bool CExcelBiff8Writer::WriteFormattedText(int row, int column, const CString& text) {
  if (!book_) {
    status_ = kWriterOtherFailure;
    return false;
  }
  // An empty text makes no cell and counts as success.
  if (text.IsEmpty()) {
    status_ = kWriterOk;
    return true;
  }
  return Done(CXlsWorkbook::WriteText(book_, sheet_, row + 1, column + 1, CutToCellLimit(text)));
}

bool CExcelBiff8Writer::WriteNumber(int row, int column, double value, int16_t decimals, int, bool exponent) {
  if (!book_) {
    status_ = kWriterOtherFailure;
    return false;
  }
  // An infinity or not-a-number value would show as an error cell: it is written as the text
  // the .xlsx writer gives it.
  if (!std::isfinite(value)) return WriteFormattedText(row, column, NonFiniteNumberText(value, decimals));
  return Done(exponent ? CXlsWorkbook::WriteExpNumber(book_, sheet_, row + 1, column + 1, value, decimals)
                       : CXlsWorkbook::WriteNumber(book_, sheet_, row + 1, column + 1, value, decimals));
}

bool CExcelBiff8Writer::WriteDateTime(int row, int column, int64_t time, int kind) {
  std::tm t{};
  // The date is split into calendar fields first, since this engine takes year, month and day
  // separately where the .xlsx one takes the time itself.
  if (!book_ || !LocalCalendar(time, t)) {
    status_ = kWriterOtherFailure;
    return false;
  }
  // The C library counts years from 1900 and months from 0: 124 and 0 mean January 2024.
  const int year = t.tm_year + 1900, month = t.tm_mon + 1;
  switch (kind) {
    case kDateOnly: return Done(CXlsWorkbook::WriteDate(book_, sheet_, row + 1, column + 1, year, month, t.tm_mday, 0));
    case kTimeOfDay:
      return Done(CXlsWorkbook::WriteTime(book_, sheet_, row + 1, column + 1, t.tm_hour, t.tm_min, t.tm_sec, 0));
    case kDateAndTime:
      return Done(CXlsWorkbook::WriteDateTime(book_, sheet_, row + 1, column + 1, year, month, t.tm_mday, t.tm_hour,
                                              t.tm_min, t.tm_sec, 0));
    default: status_ = kWriterOtherFailure; return false;
  }
}

bool CExcelBiff8Writer::Close() {
  if (!book_) {
    status_ = kWriterOtherFailure;
    return false;
  }
  // The pointer is moved to a local so that neither the destructor nor a later Abort hands the
  // closed book to Discard. A second Close finds no book and fails.
  SXlsWorkbook* book = book_;
  book_ = nullptr;  // free after Close, whatever the result
  return Done(CXlsWorkbook::Close(book));
}

void CExcelBiff8Writer::Abort() {
  CXlsWorkbook::Discard(book_);
  book_ = nullptr;
}

}  // namespace ost
