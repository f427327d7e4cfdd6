#include "signature/kerberos/Asn1.h"

#include <cstring>

#include "signature/kerberos/KrbCodes.h"

namespace ost {
namespace {

// --- Calendar ----------------------------------------------------------------------------------

// Days since 1970-01-01 of a proleptic Gregorian date (the era arithmetic of the civil calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// --- Encoding ----------------------------------------------------------------------------------

bool Put(Asn1Writer& w, const void* bytes, size_t n) {
  if (static_cast<size_t>(w.pos - w.start) < n) return false;
  w.pos -= n;
  if (n > 0) std::memcpy(w.pos, bytes, n);
  return true;
}

bool PutByte(Asn1Writer& w, uint8_t b) { return Put(w, &b, 1); }

int PutLength(Asn1Writer& w, size_t length) {
  if (length >= 65535) return kAsn1LengthTooLarge;
  uint8_t bytes[3];
  size_t n;
  if (length < 128) {
    bytes[0] = static_cast<uint8_t>(length);
    n = 1;
  } else if (length < 256) {
    bytes[0] = 0x81;
    bytes[1] = static_cast<uint8_t>(length);
    n = 2;
  } else {
    bytes[0] = 0x82;
    bytes[1] = static_cast<uint8_t>(length >> 8);
    bytes[2] = static_cast<uint8_t>(length);
    n = 3;
  }
  return Put(w, bytes, n) ? kKrbOk : kAsn1NoRoomForLength;
}

// The headers of an element whose content lies between the cursor and `elementEnd`: the type
// header (none for a raw element), then the outer tag unless the field has none.
int PutHeaders(Asn1Writer& w, const Asn1Field& f, uint8_t* elementEnd) {
  int rc;
  if (f.kind != kAsn1Raw) {
    const uint8_t type = f.kind == kAsn1Kept ? static_cast<uint8_t>(kAsn1Begin) : f.kind;
    if ((rc = PutLength(w, static_cast<size_t>(elementEnd - w.pos))) != kKrbOk) return rc;
    if (!PutByte(w, type)) return kAsn1NoRoomForLength;
  }
  if (!(f.flags & kAsn1NoOuterTag)) {
    if ((rc = PutLength(w, static_cast<size_t>(elementEnd - w.pos))) != kKrbOk) return rc;
    if (!PutByte(w, f.outerTag)) return kAsn1NoRoomForLength;
  }
  return kKrbOk;
}

template <class T>
const T& Member(const void* record, const Asn1Field& f) {
  return *reinterpret_cast<const T*>(static_cast<const uint8_t*>(record) + f.offset);
}
template <class T>
T& Member(void* record, const Asn1Field& f) {
  return *reinterpret_cast<T*>(static_cast<uint8_t*>(record) + f.offset);
}

// Result of PutContent for an optional element that is left out.
constexpr int kLeftOut = 1;

// The content of one element, written backwards, or kLeftOut.
int PutContent(Asn1Writer& w, const Asn1Field& f, const void* record) {
  const bool optional = f.flags & kAsn1Optional;
  switch (f.kind) {
    case kAsn1Integer: {
      const int32_t v = Member<int32_t>(record, f);
      if (optional && v == 0) return kLeftOut;
      uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
      int first = 0;
      while (first < 3 &&
             ((bytes[first] == 0x00 && bytes[first + 1] < 0x80) || (bytes[first] == 0xFF && bytes[first + 1] >= 0x80)))
        ++first;
      return Put(w, bytes + first, 4 - first) ? kKrbOk : kAsn1NoRoomForInteger;
    }
    case kAsn1BitString: {
      const uint32_t v = Member<uint32_t>(record, f);
      const uint8_t bytes[5] = {0, static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
      return Put(w, bytes, 5) ? kKrbOk : kAsn1NoRoomForBitString;
    }
    case kAsn1Octets:
    case kAsn1GeneralString:
    case kAsn1Raw:
    case kAsn1Kept: {
      const KrbData& d = Member<KrbData>(record, f);
      const bool kept = f.kind == kAsn1Kept;
      if (d.data == nullptr || d.length == 0) {
        if (optional) return kLeftOut;
        return kept ? kAsn1EmptyKeptSequence : kAsn1EmptyOctets;
      }
      if (!Put(w, d.data, d.length)) return kept ? kAsn1NoRoomForKeptSequence : kAsn1NoRoomForOctets;
      return kKrbOk;
    }
    case kAsn1Time: {
      const int64_t v = Member<int64_t>(record, f);
      if (v == 0) return optional ? kLeftOut : static_cast<int>(kAsn1ZeroTime);
      const int64_t days = (v >= 0 ? v : v - 86399) / 86400;
      const int64_t secs = v - days * 86400;
      int64_t year;
      int month, day;
      CivilFromDays(days, year, month, day);
      if (year < 0 || year > 9999) return kAsn1ZeroTime;
      char text[16];
      const int fields[6] = {
          static_cast<int>(year),     month, day, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
          static_cast<int>(secs % 60)};
      int p = 0;
      for (int i = 0; i < 6; ++i) {
        const int digits = i == 0 ? 4 : 2;
        for (int k = digits - 1; k >= 0; --k) {
          int x = fields[i];
          for (int j = 0; j < k; ++j) x /= 10;
          text[p++] = static_cast<char>('0' + x % 10);
        }
      }
      text[p++] = 'Z';
      return Put(w, text, 15) ? kKrbOk : kAsn1NoRoomForTime;
    }
    default: return kAsn1MissingElement;
  }
}

// --- Decoding ----------------------------------------------------------------------------------

// A DER length: the short form, or 0x81/0x82 with one or two bytes. False for the indefinite
// form, longer forms and a form cut short by `limit`.
bool ReadLength(const uint8_t*& p, const uint8_t* limit, size_t& length) {
  if (p >= limit) return false;
  const uint8_t first = *p++;
  if (first < 0x80) {
    length = first;
    return true;
  }
  const int n = first & 0x7F;
  if (n < 1 || n > 2 || limit - p < n) return false;
  length = 0;
  for (int i = 0; i < n; ++i) length = (length << 8) | *p++;
  return true;
}

// Results of reading headers besides the negative codes.
constexpr int kPresent = 0;
constexpr int kAbsent = 1;

struct Element {
  const uint8_t* content;
  size_t length;
};

// Reads the headers of field `f` at the cursor within `limit`. On kAbsent the cursor is where it
// was.
int ReadHeaders(const Asn1Field& f, const uint8_t* pos, const uint8_t* limit, Element& e) {
  const bool optional = f.flags & kAsn1Optional;
  const uint8_t* p = pos;
  if (p >= limit) return optional ? kAbsent : static_cast<int>(kAsn1MissingElement);
  const uint8_t* outerEnd = nullptr;
  if (!(f.flags & kAsn1NoOuterTag)) {
    if (*p != f.outerTag) return optional ? kAbsent : static_cast<int>(kAsn1MissingElement);
    ++p;
    size_t outer;
    if (!ReadLength(p, limit, outer) || outer < 2) return kAsn1BadOuterLength;
    if (outer > static_cast<size_t>(limit - p)) return f.kind == kAsn1Raw ? kAsn1RawBeyondInput : kAsn1BadOuterLength;
    outerEnd = p + outer;
    if (f.kind == kAsn1Raw) {
      e = {p, outer};
      return kPresent;
    }
    limit = outerEnd;
  }
  if (p >= limit) return kAsn1NoTypeTag;
  const uint8_t type = f.kind == kAsn1Kept ? static_cast<uint8_t>(kAsn1Begin) : f.kind;
  if (*p != type) return optional ? kAbsent : static_cast<int>(kAsn1MissingElement);
  ++p;
  size_t inner;
  if (!ReadLength(p, limit, inner)) return kAsn1BadInnerLength;
  if (inner > static_cast<size_t>(limit - p)) return kAsn1ContentBeyondInput;
  // An explicit tag holds exactly one element.
  if (outerEnd != nullptr && p + inner != outerEnd) return kAsn1BadOuterLength;
  e = {p, inner};
  return kPresent;
}

// Copies into a destination with a buffer, or points a destination without one at the input.
bool Store(KrbData& d, const Element& e) {
  if (d.data != nullptr && d.capacity > 0) {
    if (e.length > d.capacity) return false;
    std::memcpy(d.data, e.content, e.length);
  } else {
    d.data = const_cast<uint8_t*>(e.content);
    d.capacity = 0;
  }
  d.length = static_cast<uint16_t>(e.length);
  return true;
}

int DecodeTime(const Element& e, int64_t& out) {
  if (e.length != 15) return kAsn1BadTime;
  const uint8_t* s = e.content;
  if (s[14] != 'Z') return kAsn1TimeWithoutZ;
  int v[6];
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  int p = 0;
  for (int i = 0; i < 6; ++i) {
    v[i] = 0;
    for (int k = 0; k < widths[i]; ++k, ++p) {
      if (s[p] < '0' || s[p] > '9') return kAsn1BadTime;
      v[i] = v[i] * 10 + (s[p] - '0');
    }
  }
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 || v[5] > 60) return kAsn1BadTime;
  out = Asn1SecondsOfUtc(v[0], v[1], v[2], v[3], v[4], v[5]);
  return kKrbOk;
}

int DecodeContent(const Asn1Field& f, const Element& e, void* record) {
  if (f.kind == kAsn1BitString) {
    if (e.length != 5) return kAsn1BadBitString;
    if (e.content[0] != 0) return kAsn1BadUnusedBits;
    Member<uint32_t>(record, f) =
        (uint32_t{e.content[1]} << 24) | (uint32_t{e.content[2]} << 16) | (uint32_t{e.content[3]} << 8) | e.content[4];
    return kKrbOk;
  }
  if (e.length == 0) return kKrbOk;  // present but empty: the member keeps its value
  switch (f.kind) {
    case kAsn1Integer: {
      if (e.length > 4) return kAsn1BadInteger;
      uint32_t v = (e.content[0] & 0x80) ? 0xFFFFFFFFu : 0;
      for (size_t i = 0; i < e.length; ++i) v = (v << 8) | e.content[i];
      Member<int32_t>(record, f) = static_cast<int32_t>(v);
      return kKrbOk;
    }
    case kAsn1Octets:
    case kAsn1GeneralString:
    case kAsn1Raw: return Store(Member<KrbData>(record, f), e) ? kKrbOk : kAsn1OctetsOverCapacity;
    case kAsn1Kept: return Store(Member<KrbData>(record, f), e) ? kKrbOk : kAsn1KeptOverCapacity;
    case kAsn1Time: return DecodeTime(e, Member<int64_t>(record, f));
    default: return kAsn1MissingElement;
  }
}

// The index of the end marker that closes the SEQUENCE begun at `begin`.
uint16_t MatchingEnd(const Asn1Template& t, uint16_t begin) {
  int depth = 0;
  for (uint16_t i = begin; i < t.count; ++i) {
    if (t.fields[i].kind == kAsn1Begin) ++depth;
    if (t.fields[i].kind == kAsn1End && --depth == 0) return i;
  }
  return static_cast<uint16_t>(t.count - 1);
}

}  // namespace

int64_t Asn1SecondsOfUtc(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int Asn1Encode(const Asn1Template& t, const void* record, Asn1Writer& w) {
  uint8_t* ends[kAsn1MaxDepth];
  int depth = 0;
  for (int i = t.count - 1; i >= 0; --i) {
    const Asn1Field& f = t.fields[i];
    if (f.kind == kAsn1End) {
      if (depth == kAsn1MaxDepth) return kAsn1MissingElement;
      ends[depth++] = w.pos;
      continue;
    }
    uint8_t* elementEnd = w.pos;
    if (f.kind == kAsn1Begin) {
      if (depth == 0) return kAsn1MissingElement;
      elementEnd = ends[--depth];
      if (w.pos == elementEnd) {
        if (f.flags & kAsn1Optional) continue;
        return kAsn1EmptySequence;
      }
    } else {
      const int rc = PutContent(w, f, record);
      if (rc == kLeftOut) continue;
      if (rc != kKrbOk) return rc;
    }
    const int rc = PutHeaders(w, f, elementEnd);
    if (rc != kKrbOk) return rc;
  }
  return kKrbOk;
}

int Asn1Decode(const Asn1Template& t, void* record, Asn1Reader& r) {
  const uint8_t* ends[kAsn1MaxDepth];
  int depth = 0;
  for (uint16_t i = 0; i < t.count; ++i) {
    const Asn1Field& f = t.fields[i];
    if (f.kind == kAsn1End) {
      if (depth == 0) return kAsn1SequenceLength;
      if (r.pos != ends[--depth]) return kAsn1SequenceLength;
      continue;
    }
    const uint8_t* limit = depth > 0 ? ends[depth - 1] : r.end;
    Element e{};
    const int rc = ReadHeaders(f, r.pos, limit, e);
    if (rc == kAbsent) {
      if (f.kind == kAsn1Begin) i = MatchingEnd(t, i);  // its fields are all absent with it
      continue;
    }
    if (rc != kPresent) return f.kind == kAsn1BitString ? kAsn1BadBitString : rc;
    if (f.kind == kAsn1Begin) {
      if (depth == kAsn1MaxDepth) return kAsn1SequenceLength;
      ends[depth++] = e.content + e.length;
      r.pos = e.content;
      continue;
    }
    const int drc = DecodeContent(f, e, record);
    if (drc != kKrbOk) return drc;
    r.pos = e.content + e.length;
  }
  return kKrbOk;
}

}  // namespace ost
