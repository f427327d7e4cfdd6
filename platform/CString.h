// CString: the program's wide text, UTF-16 code units in a std::u16string.
//
// Shaped like the MFC string class the code was written against: lengths and positions count
// UTF-16 units, Find answers -1 when nothing is found, Left/Right/Mid clamp their arguments
// instead of failing, and Format follows the Windows wide-format rules (see WideFormat.h).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ost {

// Length of a NUL-terminated UTF-16 text, at most `max` units (a fixed field may have no NUL).
inline size_t WideLength(const char16_t* s, size_t max = SIZE_MAX) {
  if (!s) return 0;
  size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

class CString {
 public:
  CString() = default;
  CString(const char16_t* s) : s_(s ? s : u"") {}  // NOLINT: implicit like MFC
  CString(const char16_t* s, int length) : s_(s ? std::u16string(s, length > 0 ? length : 0) : std::u16string()) {}
  CString(std::u16string s) : s_(std::move(s)) {}  // NOLINT
  CString(std::u16string_view s) : s_(s) {}        // NOLINT
  CString(char16_t c, int repeat = 1) : s_(repeat > 0 ? repeat : 0, c) {}

  // Access.
  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // Out-of-range positions answer 0 instead of reading past the text.
  char16_t GetAt(int i) const { return (i >= 0 && i < GetLength()) ? s_[i] : char16_t(0); }
  void SetAt(int i, char16_t c) {
    if (i >= 0 && i < GetLength()) s_[i] = c;
  }
  char16_t operator[](int i) const { return GetAt(i); }
  operator const char16_t*() const { return s_.c_str(); }  // NOLINT: the MFC LPCTSTR conversion
  const char16_t* c_str() const { return s_.c_str(); }
  const std::u16string& str() const { return s_; }
  std::u16string_view view() const { return s_; }

  // Raw buffer: GetBuffer(n) guarantees room for n units plus a NUL; ReleaseBuffer(len) cuts the
  // text at len, or at the first NUL when len is -1.
  char16_t* GetBuffer(int minLength = 0) {
    if (minLength > GetLength()) s_.resize(minLength);
    return s_.data();
  }
  void ReleaseBuffer(int newLength = -1) {
    if (newLength < 0) newLength = static_cast<int>(WideLength(s_.c_str(), s_.size()));
    if (newLength < GetLength()) s_.resize(newLength);
  }

  // Assignment and concatenation.
  CString& operator=(const char16_t* s) {
    s_ = s ? s : u"";
    return *this;
  }
  CString& operator+=(const CString& o) {
    s_ += o.s_;
    return *this;
  }
  CString& operator+=(const char16_t* s) {
    if (s) s_ += s;
    return *this;
  }
  CString& operator+=(char16_t c) {
    s_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char16_t* b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const char16_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, char16_t c) {
    CString r(a);
    r += c;
    return r;
  }

  // Comparison: ordinal by code unit; the NoCase forms fold ASCII and Latin-1 letters.
  int Compare(const char16_t* o) const;
  int CompareNoCase(const char16_t* o) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char16_t* b) { return a.s_ == (b ? b : u""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  // Substrings; arguments are clamped to the text.
  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int n) const;

  // Search: the position of the first match at or after `start`, or -1.
  int Find(char16_t c, int start = 0) const;
  int Find(const char16_t* sub, int start = 0) const;
  int ReverseFind(char16_t c) const;
  int FindOneOf(const char16_t* set) const;

  // Editing.
  CString& MakeUpper();
  CString& MakeLower();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim(char16_t c);
  CString& TrimLeft(char16_t c);
  CString& TrimRight(char16_t c);
  CString& TrimLeft(const char16_t* set);
  CString& TrimRight(const char16_t* set);
  int Replace(char16_t from, char16_t to);
  int Replace(const char16_t* from, const char16_t* to);
  int Remove(char16_t c);
  int Insert(int index, char16_t c);
  int Insert(int index, const char16_t* s);
  int Delete(int index, int count = 1);

  // Formatting with the Windows wide-format rules ("%s" is a wide text, "%I64d" a 64-bit value).
  // A CString argument is passed as s.c_str(): unlike MFC's, this class cannot travel through
  // "..." as its text pointer.
  void Format(const char16_t* format, ...);
  void FormatV(const char16_t* format, va_list args);
  void AppendFormat(const char16_t* format, ...);

 private:
  std::u16string s_;
};

}  // namespace ost
