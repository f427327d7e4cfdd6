// Write handlers of separated text: a comma-, semicolon- or tab-separated UTF-8 text file built
// cell by cell through a buffer of 512,000 UTF-16 units.
//
// The file starts with the UTF-8 byte-order mark EF BB BF and every line ends with CR LF. Cells
// come in row order and, within a row, in column order: a later row starts a new line (one
// line end whatever the gap, so skipped rows leave no empty lines) with its first cell at the
// start, whatever its column; within a row one separator is written for each column step. The
// comma and semicolon handlers quote texts with backslash escapes; the tab handler writes
// texts as they are.
//
// The file is written beside the target under a temporary name and takes the target's name
// only when Close succeeds, so a failed or abandoned file never replaces or half-writes the
// target. The buffer goes to the disk when a text does not fit in it, and at Close.
#pragma once

#include <memory>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CString.h"

namespace ost {

class CTextWriteHandler {
 public:
  // Values of GetLastError.
  enum Status : int {
    kNotOpen = -1,  // not opened, no buffer, or no file
    kOk = 0,
    kCannotCreate = 1,  // the file cannot be created
    kWriteFailed = 2,   // a write (or the final flush and rename) failed
    kCloseFailed = 3,   // closing failed
    kDiskFull = 4,      // the disk is full, at creation or while writing
  };

  // Units the buffer holds; a text of this length or longer is never appended.
  static constexpr int kBufferUnits = 512000;

  CTextWriteHandler() = default;
  virtual ~CTextWriteHandler();
  CTextWriteHandler(const CTextWriteHandler&) = delete;
  CTextWriteHandler& operator=(const CTextWriteHandler&) = delete;

  // Makes the buffer (once) and creates the file; the current row and column stay as they are.
  bool Open(const CString& path);
  // Places a cell; false (nothing written) for a cell before the current one or at the place of
  // the last one.
  bool WriteCell(int row, int column, const CString& text, bool quote);
  // Ends the last line, writes the buffer, frees it and puts the file in place.
  bool Close();
  // Drops the file written so far; the target stays as it was and the status is kept.
  void Abort();
  int GetLastError() const { return lastError_; }
  bool Flush();
  bool Append(const CString& text);

  // The text as a quoted cell holds it (in place).
  virtual void QuoteText(CString& text) const = 0;
  virtual CString GetSeparator() const = 0;

 private:
  CAtomicFile file_;
  int row_ = 0;
  int column_ = 0;
  bool placed_ = false;  // a cell stands at (row_, column_)
  std::vector<char16_t> buffer_;
  int count_ = 0;
  int lastError_ = kNotOpen;
  std::string bytes_;  // the UTF-8 form of one flush, kept for the next
  CString separator_;  // GetSeparator's text, asked once
};

// Comma (kind 0) or semicolon (kind 1) separated: a quoted text has every backslash doubled,
// a backslash before every double quote, and double quotes around it.
class CCSVTextHandler : public CTextWriteHandler {
 public:
  explicit CCSVTextHandler(char16_t separator) : separator_(separator) {}
  void QuoteText(CString& text) const override;
  CString GetSeparator() const override { return CString(separator_); }

 private:
  char16_t separator_;
};

// Tab separated; texts are written unchanged (a tab or line end inside stays as it is).
class CTSVTextHandler : public CTextWriteHandler {
 public:
  void QuoteText(CString&) const override {}
  CString GetSeparator() const override { return CString(u'\t'); }
};

// 0: comma, 1: semicolon, 2: tab; null for any other kind.
std::unique_ptr<CTextWriteHandler> CreateTextWriteHandler(int kind);

}  // namespace ost
