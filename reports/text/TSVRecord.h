// One line of a report text file (CTSVRecord) and the lists of lines the format readers parse
// (CTSVRecordList).
//
// A record is the line's text without its line end; fields are the texts between separator
// characters (TAB unless a caller names another), field 0 being the line's key. Keys compare
// without regard to letter case.
//
// A record list owns its records. Once in a list a record is not changed, so the lists that keep
// "copies" of another list's lines (a block's kind lines, the measurement lines) share the
// record instead of duplicating its text: a 50 MB report is held once, not three times.
// A position names one record of a list; the null position (TSVPosition{} or the end of the
// list) stands past the last record.
#pragma once

#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "reports/text/TSVHandler.h"

namespace ost {

// True when the two texts are equal without regard to case (the letters of ASCII and Latin-1,
// as CString::CompareNoCase folds them).
bool TSVEqualsNoCase(std::u16string_view a, std::u16string_view b);

// The field `index` of a line, as a view into it; `found` tells whether the field exists.
std::u16string_view TSVFieldView(std::u16string_view line, int index, char16_t separator = u'\t',
                                 bool* found = nullptr);

// The fields of a line, split in one walk: field i is then at hand without scanning the line
// from its start, so that reading every field of a row of many thousand channels costs one pass
// over the row, not one per field. The views point into the line, which must outlive this.
class CTSVFields {
 public:
  explicit CTSVFields(std::u16string_view line, char16_t separator = u'\t');
  // As GetFieldCount counts them: one more than the separators.
  int Count() const { return static_cast<int>(fields_.size()); }
  // Field `index` (from 0); empty when the line has no such field.
  std::u16string_view operator[](int index) const {
    return index >= 0 && index < Count() ? fields_[static_cast<size_t>(index)] : std::u16string_view();
  }
  CString Get(int index) const { return CString((*this)[index]); }

 private:
  std::vector<std::u16string_view> fields_;
};

class CTSVRecord : public CString {
 public:
  CTSVRecord() = default;
  CTSVRecord(const char16_t* text) : CString(text) {}  // NOLINT: a missing text gives an empty record
  CTSVRecord(const CString& text) : CString(text) {}   // NOLINT
  virtual ~CTSVRecord() = default;

  // The handler's next line into this record.
  virtual int Read(CTSVHandler& handler) { return handler.ReadLine(*this); }

  int GetFieldCount(char16_t separator = u'\t') const;
  // Field `index` (from 0) into `out`; empty when the line has no such field.
  void GetField(int index, CString& out, char16_t separator = u'\t') const;
  CString GetField(int index, char16_t separator = u'\t') const;
  void GetKey(CString& out) const { GetField(0, out); }
  std::u16string_view KeyView() const { return TSVFieldView(view(), 0); }
  bool IsKey(const char16_t* text) const;
  void AppendField(const CString& text, char16_t separator = u'\t');
};

using TSVRecordNodes = std::list<std::shared_ptr<const CTSVRecord>>;

struct TSVPosition {
  const TSVRecordNodes* list = nullptr;
  TSVRecordNodes::const_iterator it{};

  bool IsNull() const { return list == nullptr || it == list->end(); }
  explicit operator bool() const { return !IsNull(); }
  friend bool operator==(const TSVPosition& a, const TSVPosition& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    return a.list == b.list && a.it == b.it;
  }
};

class CTSVRecordList {
 public:
  CTSVRecordList() = default;
  virtual ~CTSVRecordList() = default;
  CTSVRecordList(const CTSVRecordList&) = delete;
  CTSVRecordList& operator=(const CTSVRecordList&) = delete;

  // Reads every line of the open handler: 0 (also when the end of the file ended the reading),
  // 3 on a read error, 5 when memory runs out (the records read so far stay).
  virtual int ReadAll(CTSVHandler& handler);
  // Reads lines while their key is a header keyword; the first other line is consumed and
  // dropped, and the reading ends with 0.
  virtual int ReadHeaderRecords(CTSVHandler& handler);

  // One of the 47 header keywords of the format.
  static bool IsHeaderKey(const CTSVRecord& record);

  void RemoveAllRecords() { nodes_.clear(); }
  int GetCount() const { return static_cast<int>(nodes_.size()); }
  bool IsEmpty() const { return nodes_.empty(); }

  void AddTail(const CString& text) { nodes_.push_back(std::make_shared<const CTSVRecord>(text)); }
  // Shares the record of another list (a copy that costs no text).
  void AddTail(std::shared_ptr<const CTSVRecord> record) { nodes_.push_back(std::move(record)); }

  TSVPosition GetHeadPosition() const { return {&nodes_, nodes_.begin()}; }
  TSVPosition GetTailPosition() const;
  // The record at the position; null for the null position.
  static const CTSVRecord* GetAt(TSVPosition pos) { return pos ? pos.it->get() : nullptr; }
  static std::shared_ptr<const CTSVRecord> GetShared(TSVPosition pos) { return pos ? *pos.it : nullptr; }
  // The record at the position, moving the position to the next one.
  static const CTSVRecord* GetNext(TSVPosition& pos);
  // The position after `pos` (null stays null).
  static TSVPosition Next(TSVPosition pos);

  const TSVRecordNodes& Nodes() const { return nodes_; }

 private:
  int ReadRecords(CTSVHandler& handler, bool headerOnly);

  TSVRecordNodes nodes_;
};

}  // namespace ost
