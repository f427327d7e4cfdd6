/*
 * Turns the file's bytes into tokens: ReadToken takes bytes one at a time from ReadChar, which
 * refills the buffer only once it is used up, and hands a token that opens with a double quote to
 * ReadQuoted. Both answer the code of what ended the token.
 */
#include "reports/kt/KtTextFile.h"

namespace ost {

CKtTextFile::~CKtTextFile() { Close(); }

int CKtTextFile::Open(const char16_t* path) {
  if (file_.IsOpen() || !path) return 0;
  // Shared reading is a plain open here: nothing is locked.
  if (!file_.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return 0;
  EmptyBuffer();
  pushBack_ = -1;
  return 1;
}

int CKtTextFile::Close() {
  if (!file_.IsOpen()) return 0;
  file_.Close();
  EmptyBuffer();
  return 1;
}

int CKtTextFile::ReadChar() {
  if (pushBack_ >= 0) {
    const int c = pushBack_;
    pushBack_ = -1;
    return c;
  }
  if (left_ <= 0) {
    EmptyBuffer();
    const uint32_t n = file_.Read(buffer_, sizeof buffer_);
    if (n == 0) return file_.LastError() != 0 ? kKtCharReadError : kKtCharEndOfFile;
    left_ = static_cast<int>(n);
  }
  --left_;
  return buffer_[position_++];
}

int CKtTextFile::EndOfLine() { return ReadChar() == '\n' ? kKtTokenEndOfLine : kKtTokenMalformed; }

int CKtTextFile::ReadQuoted(std::string& token) {
  for (;;) {
    const int c = ReadChar();
    // Commas, blanks and line ends between the quotes are kept as text, so a file that ends before
    // the closing quote makes the token malformed.
    if (c < 0) return kKtTokenMalformed;
    if (c == '"') break;
    Keep(token, c);
  }
  int c = ReadChar();
  while (c == ' ') c = ReadChar();
  switch (c) {
    case kKtCharEndOfFile: return kKtTokenEndOfFile;
    case '\r': return EndOfLine();
    case ',': return kKtTokenComma;
    default: return kKtTokenMalformed;
  }
}

int CKtTextFile::ReadToken(std::string& token) {
  token.clear();
  int c = ReadChar();
  while (c == ' ') c = ReadChar();
  if (c == '"') return ReadQuoted(token);
  for (;; c = ReadChar()) {
    switch (c) {
      case kKtCharEndOfFile: return kKtTokenEndOfFile;
      case kKtCharReadError: return kKtTokenMalformed;
      case '\r': return EndOfLine();
      // Unquoted 12 ,5 gives 12 with the blank code, then an empty token with the comma code, then
      // 5.
      case ' ': return kKtTokenBlank;
      case '"': return kKtTokenMalformed;
      case ',': return kKtTokenComma;
      default: Keep(token, c);
    }
  }
}

}  // namespace ost
