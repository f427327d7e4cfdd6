// CKtTextFile: the byte and token reader of the older recorders' comma-separated text files.
//
// Bytes come from the file through a buffer of 1,024 bytes. A token is the text up to the next
// separator, and ReadToken answers what ended it:
//   0 malformed (a stray double quote in an unquoted token, a quoted token not followed by a
//     separator, a CR not followed by LF, a read error), 1 end of file, 2 end of line (CR LF),
//   3 comma, 4 blank.
// A token keeps at most kKtTokenBytes bytes; the rest of a longer token is read and dropped,
// so the token still ends where the file says and its code is the code of its real end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/CFile.h"

namespace ost {

inline constexpr int kKtReadBufferSize = 1024;
// The bytes a token keeps (its buffer of 1,024 holds these and the terminator).
inline constexpr int kKtTokenBytes = 1023;

enum KtTokenCode : int {
  kKtTokenMalformed = 0,
  kKtTokenEndOfFile = 1,
  kKtTokenEndOfLine = 2,
  kKtTokenComma = 3,
  kKtTokenBlank = 4,
};

// ReadChar's answers besides a byte.
inline constexpr int kKtCharEndOfFile = -1;
inline constexpr int kKtCharReadError = -2;

class CKtTextFile {
 public:
  CKtTextFile() = default;
  virtual ~CKtTextFile();
  CKtTextFile(const CKtTextFile&) = delete;
  CKtTextFile& operator=(const CKtTextFile&) = delete;

  // Opens an existing file for reading (others may read and write it meanwhile). 0 when a file
  // is already open or the file does not open, else 1.
  int Open(const char16_t* path);
  // 0 when nothing is open, else closes and answers 1.
  int Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // The held-back character when there is one, else the next byte (0-255); kKtCharEndOfFile at
  // the end of the file and kKtCharReadError when the read fails.
  int ReadChar();
  // The next token into `token` (at most kKtTokenBytes bytes) and the code of what ended it.
  int ReadToken(std::string& token);

 private:
  void EmptyBuffer() {
    position_ = 0;
    left_ = 0;
  }
  // Adds a byte to the token unless it is full.
  static void Keep(std::string& token, int c) {
    if (static_cast<int>(token.size()) < kKtTokenBytes) token.push_back(static_cast<char>(c));
  }
  int ReadQuoted(std::string& token);
  // After a CR: 2 when LF follows, else 0.
  int EndOfLine();

  CFile file_;
  uint8_t buffer_[kKtReadBufferSize] = {};
  int position_ = 0;
  int left_ = 0;
  int pushBack_ = -1;  // nothing here pushes back; the reader only honours it
};

}  // namespace ost
