// The line source of the report text files: bytes of a file turned into decoded lines.
//
// A line ends at CR LF; a lone CR or LF stays in the line. The bytes after the last CR LF are
// not a line and are dropped. A line's bytes, up to its first NUL, are decoded with the
// handler's current code page, which starts as the ANSI code page of the system default
// language (CP_ACP) and follows the "Language Code" lines: after a line that begins with
// "Language Code" and a TAB (letter case ignored) the following lines are UTF-8 when the rest of
// that line is "UTF-8" (letter case ignored), else ANSI again. Each handler keeps its own code
// page, so handlers on different threads do not meet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CFile.h"
#include "platform/CodePage.h"
#include "platform/CString.h"

namespace ost {

// Codes of the line sources, the record lists and the format readers.
enum TSVCode : int {
  kTSVOk = 0,
  kTSVNotProvided = 1,    // the base line source; also: not a report text file
  kTSVNotReportFile = 1,  // fewer than two lines, or no "QOMB" magic
  kTSVCannotOpen = 2,
  kTSVReadError = 3,
  kTSVEndOfFile = 4,      // ReadLine at the end; Read with fewer bytes than asked
  kTSVOutOfMemory = 5,
  kTSVWrongKind = 6,      // report, demand and integration readers
  kTSVNotManualFile = 7,  // the manual-sample reader met another kind
};

class CTSVHandler {
 public:
  virtual ~CTSVHandler() = default;
  virtual int Open() { return kTSVNotProvided; }
  virtual int Close() { return kTSVNotProvided; }
  virtual int Read(uint8_t* buffer, uint32_t count) { return kTSVNotProvided; }
  virtual int ReadLine(CString& out) { return kTSVNotProvided; }
};

class CTSVHandlerFile : public CTSVHandler {
 public:
  explicit CTSVHandlerFile(CString path) : path_(std::move(path)) {}
  ~CTSVHandlerFile() override;

  int Open() override;
  int Close() override;
  int Read(uint8_t* buffer, uint32_t count) override;
  int ReadLine(CString& out) override;

  const CString& GetPath() const { return path_; }
  void SetPath(const CString& path) { path_ = path; }
  // Reads no more than `bytes` of the file (0: no limit): the file reads as if it ended there.
  void SetReadLimit(uint64_t bytes) { readLimit_ = bytes; }
  uint32_t GetCodePage() const { return codePage_; }

 private:
  // Refills the read buffer; false at the end of the file or on a read error (readError_).
  bool Fill();

  CString path_;
  CFile file_;
  uint32_t codePage_ = CP_ACP;
  // Bytes read from the file ahead of the caller, the file object reading in large pieces.
  std::unique_ptr<uint8_t[]> buffer_;
  uint32_t bufferSize_ = 0;
  uint32_t bufferPos_ = 0;
  bool readError_ = false;
  bool atLimit_ = false;  // the last Fill stopped at the read limit, not at the file's end
  uint64_t readLimit_ = 0;
  uint64_t bytesRead_ = 0;
  // The bytes of the line being gathered; grows as long lines need and is kept for the next.
  std::string line_;
};

// Decodes the bytes of one line (up to its first NUL) in the code page; ASCII-only lines are
// widened directly, as every supported code page maps them to themselves.
std::u16string DecodeReportLine(uint32_t codePage, const char* bytes, size_t size);

}  // namespace ost
