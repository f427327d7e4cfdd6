/*
 * Splits lines into fields and keeps the lines as shared records in a list. TSVFieldView and
 * CTSVFields give views into the line's text, valid only while that text lives unchanged, whereas
 * GetField makes a copy. ReadRecords is the one loop behind both ways of filling a list from a
 * handler. The lists are walked with TSVPosition values, which point at the list's own nodes, so
 * the list has to outlive them.
 */
#include "reports/text/TSVRecord.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace ost {

namespace {

char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  // In Latin-1 the capitals 0xC0 to 0xDE lie 0x20 below their small letters, so 0xC4 becomes 0xE4.
  // 0xD7 is the multiplication sign and is left out, or it would equal the division sign 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

// The header keywords, in the order the format lists them.
constexpr const char16_t* kHeaderKeys[] = {
    u"QOMB",           u"Report Data",        u"Manual Sample Data",
    u"Model",          u"Language Code",      u"Date Format",
    u"File Status",    u"Serial No.",         u"File Header",
    u"Report Set",     u"File Data",          u"Math Set",
    u"Start Time",     u"Unit No.",           u"File ID",
    u"File No.",       u"Extra Data",         u"Time Correction",
    u"Start Info",     u"End Info",           u"Sampling Interval",
    u"Trigger Point",  u"Text Info",          u"Text Field",
    u"Text Info End",  u"Batch Info",         u"Batch Comment",
    u"Batch Info End", u"Ch",                 u"Ch Id",
    u"Tag",            u"Unit",               u"Type",
    u"Sum Unit",       u"Kind",               u"Equip Tag",
    u"Equip TagNo.",   u"Time Zone",          u"DST",
    u"Batch Info Data", u"Text Info Data",    u"Integration Report Data",
    u"Tag Index",      u"Tag No",             u"Demand Report Data",
    u"Demand Group Index", u"Demand Group Name",
};
// Adding or removing a keyword stops the build until this number is changed too.
static_assert(std::size(kHeaderKeys) == 47);

}  // namespace

bool TSVEqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Skips `index` separators, then takes the text up to the next one or the line's end. An empty
// field and a missing one both return an empty view and differ only in `found`: in "A", TAB, TAB,
// "B", index 1 is empty with found true, index 3 is empty with found false. Field 0 exists even in
// an empty line.
std::u16string_view TSVFieldView(std::u16string_view line, int index, char16_t separator, bool* found) {
  if (found) *found = false;
  if (index < 0) return {};
  size_t pos = 0;
  for (int i = 0; i < index; ++i) {
    const size_t sep = line.find(separator, pos);
    if (sep == std::u16string_view::npos) return {};
    pos = sep + 1;
  }
  if (found) *found = true;
  const size_t end = line.find(separator, pos);
  return line.substr(pos, end == std::u16string_view::npos ? std::u16string_view::npos : end - pos);
}

CTSVFields::CTSVFields(std::u16string_view line, char16_t separator) {
  // Counting the separators first gives the exact number of fields, so the vector does not grow
  // during the split.
  fields_.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), separator)) + 1);
  for (size_t pos = 0;;) {
    const size_t sep = line.find(separator, pos);
    if (sep == std::u16string_view::npos) {
      fields_.push_back(line.substr(pos));
      return;
    }
    fields_.push_back(line.substr(pos, sep - pos));
    pos = sep + 1;
  }
}

int CTSVRecord::GetFieldCount(char16_t separator) const {
  int n = 1;
  for (char16_t c : view())
    if (c == separator) ++n;
  return n;
}

// Running out of memory gives an empty text, just as a missing field does. `out` has to be a
// string other than this record, since it is emptied before the line is read.
void CTSVRecord::GetField(int index, CString& out, char16_t separator) const {
  out.Empty();
  try {
    out = CString(TSVFieldView(view(), index, separator));
  } catch (const std::bad_alloc&) {
    out.Empty();
  }
}

CString CTSVRecord::GetField(int index, char16_t separator) const {
  CString out;
  GetField(index, out, separator);
  return out;
}

bool CTSVRecord::IsKey(const char16_t* text) const {
  // A null text is compared as an empty one, so it matches only a record whose key is empty.
  return TSVEqualsNoCase(KeyView(), text ? std::u16string_view(text) : std::u16string_view());
}

void CTSVRecord::AppendField(const CString& text, char16_t separator) {
  *this += separator;
  *this += text;
}

bool CTSVRecordList::IsHeaderKey(const CTSVRecord& record) {
  const std::u16string_view key = record.KeyView();
  for (const char16_t* k : kHeaderKeys)
    if (TSVEqualsNoCase(key, k)) return true;
  return false;
}

TSVPosition CTSVRecordList::GetTailPosition() const {
  // An empty list has no node before its end, so std::prev may not be used; the end returned here
  // counts as the null position.
  if (nodes_.empty()) return {&nodes_, nodes_.end()};
  return {&nodes_, std::prev(nodes_.end())};
}

// After the last record the position equals the list's end and is null, so the following call
// returns nullptr and a loop can stop on that. The pointer is borrowed: it holds while some list
// still shares the record.
const CTSVRecord* CTSVRecordList::GetNext(TSVPosition& pos) {
  if (!pos) return nullptr;
  const CTSVRecord* record = pos.it->get();
  ++pos.it;
  return record;
}

TSVPosition CTSVRecordList::Next(TSVPosition pos) {
  if (pos) ++pos.it;
  return pos;
}

int CTSVRecordList::ReadRecords(CTSVHandler& handler, bool headerOnly) {
  try {
    for (;;) {
      // Each line needs a record of its own, filled before it enters the list, because the list
      // holds it as const and others may share it. New records go behind those already present.
      auto record = std::make_shared<CTSVRecord>();
      const int code = record->Read(handler);
      if (code != kTSVOk) return code == kTSVEndOfFile ? kTSVOk : code;
      if (headerOnly && !IsHeaderKey(*record)) return kTSVOk;
      nodes_.push_back(std::move(record));
    }
  } catch (const std::bad_alloc&) {
    return kTSVOutOfMemory;
  }
}

int CTSVRecordList::ReadAll(CTSVHandler& handler) { return ReadRecords(handler, false); }
int CTSVRecordList::ReadHeaderRecords(CTSVHandler& handler) { return ReadRecords(handler, true); }

}  // namespace ost
