/*
 * Implements the out-of-line part of CString: comparison, substrings, search, editing and
 * formatting, all on the one std::u16string the object owns. Substring, insert and delete calls
 * clamp their int arguments before these reach the standard string, whose unsigned positions would
 * turn a negative into a huge offset. Searches refuse a bad start instead and answer -1. The trims
 * share two scanning templates that differ only by a predicate, and formatting is handed to
 * FormatWideV.
 */
#include "platform/CString.h"

#include <algorithm>

#include "platform/WideFormat.h"

namespace ost {

namespace {

// Case mapping of ASCII and Latin-1 letters. The multiplication and division signs (U+00D7,
// U+00F7) sit among the Latin-1 letters but are not letters; U+00DF and U+00FF have no
// upper-case form inside Latin-1 and stay as they are.
char16_t ToLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

char16_t ToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

// Only these six ASCII characters count as space, so a no-break space (U+00A0) survives a trim.
bool IsAsciiSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

template <typename Pred>
void TrimLeftWhere(std::u16string& s, Pred drop) {
  size_t i = 0;
  while (i < s.size() && drop(s[i])) ++i;
  s.erase(0, i);
}

template <typename Pred>
void TrimRightWhere(std::u16string& s, Pred drop) {
  size_t n = s.size();
  while (n > 0 && drop(s[n - 1])) --n;
  s.resize(n);
}

// The predicate holds a view of the caller's text, not a copy, so `set` must outlive it; the trims
// use it up within one call.
auto InSet(const char16_t* set) {
  std::u16string_view chars(set ? set : u"");
  return [chars](char16_t c) { return chars.find(c) != std::u16string_view::npos; };
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// The library promises only the sign of its result, so Sign narrows it to -1, 0 or 1. `o` ends at
// its first NUL, while this text is compared at its full length.
int CString::Compare(const char16_t* o) const { return Sign(view().compare(std::u16string_view(o ? o : u""))); }

int CString::CompareNoCase(const char16_t* o) const {
  std::u16string_view other(o ? o : u"");
  const size_t n = std::min(s_.size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to lower case decides the order too: "A" becomes 0x61 and sorts after "_" (0x5F),
    // though Compare puts it (0x41) before.
    const char16_t a = ToLower(s_[i]);
    const char16_t b = ToLower(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return s_.size() < other.size() ? -1 : (s_.size() > other.size() ? 1 : 0);
}

CString CString::Left(int n) const { return CString(s_.substr(0, Clamp(n, 0, GetLength()))); }

CString CString::Right(int n) const {
  const int count = Clamp(n, 0, GetLength());
  return CString(s_.substr(GetLength() - count));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
  // The start is clamped first so that the room left is never negative, and substr throws for a
  // start past the end. With "abcdef", Mid(4, 10) gives start 4 and count 2, "ef"; Mid(9, 1) gives
  // start 6 and count 0, an empty text.
  const int start = Clamp(first, 0, GetLength());
  return CString(s_.substr(start, Clamp(n, 0, GetLength() - start)));
}

int CString::Find(char16_t c, int start) const {
  // Unlike the text search below, a start equal to the length is refused here.
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = s_.find(c, start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// As in MFC, an empty text is found at `start` itself, which may be the end of the string.
int CString::Find(const char16_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  const size_t at = s_.find(sub, start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char16_t c) const {
  const size_t at = s_.rfind(c);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char16_t* set) const {
  if (!set || !*set) return -1;
  // The earliest position in this text wins, not the order of the set: "hello" searched for "ol"
  // answers 2.
  const size_t at = s_.find_first_of(set);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
  std::transform(s_.begin(), s_.end(), s_.begin(), ToUpper);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(s_.begin(), s_.end(), s_.begin(), ToLower);
  return *this;
}

// Trimming the right end first leaves fewer units to shift when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  TrimLeftWhere(s_, IsAsciiSpace);
  return *this;
}

CString& CString::TrimRight() {
  TrimRightWhere(s_, IsAsciiSpace);
  return *this;
}

CString& CString::Trim(char16_t c) { return TrimRight(c).TrimLeft(c); }

CString& CString::TrimLeft(char16_t c) {
  TrimLeftWhere(s_, [c](char16_t x) { return x == c; });
  return *this;
}

CString& CString::TrimRight(char16_t c) {
  TrimRightWhere(s_, [c](char16_t x) { return x == c; });
  return *this;
}

CString& CString::TrimLeft(const char16_t* set) {
  TrimLeftWhere(s_, InSet(set));
  return *this;
}

CString& CString::TrimRight(const char16_t* set) {
  TrimRightWhere(s_, InSet(set));
  return *this;
}

// Replacing a character by itself counts nothing, as in MFC.
int CString::Replace(char16_t from, char16_t to) {
  if (from == to) return 0;
  int count = 0;
  for (char16_t& c : s_) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

// Left to right, without overlap; the replacement text is never searched again.
int CString::Replace(const char16_t* from, const char16_t* to) {
  if (!from || !*from) return 0;
  const std::u16string_view pattern(from);
  const std::u16string_view replacement(to ? to : u"");
  // The result is built apart and s_ stays unchanged until the end, so `from` and `to` may point
  // into this very string. Replacing "aa" by "b" in "aaa" matches at 0, resumes at 2, then appends
  // the tail: "ba", count 1.
  std::u16string result;
  int count = 0;
  size_t pos = 0;
  for (size_t at; (at = s_.find(pattern, pos)) != std::u16string::npos; pos = at + pattern.size()) {
    result.append(s_, pos, at - pos);
    result += replacement;
    ++count;
  }
  if (count == 0) return 0;
  result.append(s_, pos);
  s_ = std::move(result);
  return count;
}

int CString::Remove(char16_t c) {
  const size_t before = s_.size();
  // std::remove only moves the kept units forward; erase then cuts off the leftover tail.
  s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char16_t c) {
  s_.insert(s_.begin() + Clamp(index, 0, GetLength()), c);
  return GetLength();
}

int CString::Insert(int index, const char16_t* s) {
  if (s) s_.insert(Clamp(index, 0, GetLength()), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  const int start = Clamp(index, 0, GetLength());
  // Deleting 5 units at 4 from "abcdef" clamps the count to 2 and answers the new length, 4.
  s_.erase(start, Clamp(count, 0, GetLength() - start));
  return GetLength();
}

void CString::Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  s_ = FormatWideV(format, args);
  va_end(args);
}

void CString::FormatV(const char16_t* format, va_list args) { s_ = FormatWideV(format, args); }

void CString::AppendFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  s_ += FormatWideV(format, args);
  va_end(args);
}

}  // namespace ost
