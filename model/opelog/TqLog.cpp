#include "model/opelog/TqLog.h"

#include <optional>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/opelog/OpeLogRecord.h"
#include "model/opelog/TqLogTexts.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The raw texts of an entry's detail lines in order, as the text callbacks read them.
class CTqLines {
 public:
  explicit CTqLines(const CGTqLogVX1& entry) : record_(entry.Record()) {
    const int n = entry.GetChildCount();
    lines_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      if (const auto* line = CGCast<CGGenericSubLog>(entry.GetChild(i))) lines_.push_back(line->GetRawText().view());
  }
  STqLogView View() const { return STqLogView{record_, lines_}; }

 private:
  const _SFAOperationLog& record_;
  std::vector<std::u16string_view> lines_;
};

// The data document above a detail line, as its time texts ask it.
class CDocumentTimes final : public ITqDetailDocument {
 public:
  explicit CDocumentTimes(const CGDataDoc& doc) : doc_(doc) {}
  void GetTimeZoneInformation(TIME_ZONE_INFORMATION& zone) const override { doc_.GetTimeZoneInformation(zone); }
  void FormatTimeFull(int dateOrder, int monthStyle, const SYSTEMTIME& time, int milliseconds,
                      CString& out) const override {
    doc_.FormatTimeFull(dateOrder, monthStyle, time, milliseconds, out);
  }
  int GetDateOrder() const override { return CGGetDateOrder(); }
  int GetMonthStyle() const override { return CGGetMonthStyle(); }

 private:
  const CGDataDoc& doc_;
};

// The document above a node, found anew on every request (the line may have moved).
class CDocumentAbove {
 public:
  explicit CDocumentAbove(const CGCore& node) {
    if (const auto* doc = CGCast<CGDataDoc>(CGFindAncestor(const_cast<CGCore*>(&node), &CGDataDoc::kClassDesc)))
      times_.emplace(*doc);
  }
  const ITqDetailDocument* get() const { return times_ ? &*times_ : nullptr; }

 private:
  std::optional<CDocumentTimes> times_;
};

}  // namespace

// --- entries ----------------------------------------------------------------------------------

void CGTqLogVX1::GetFactorText(CString& out) const { GetTqFactorText(OpeLogFactor(Record()), out); }

void CGTqLogVX1::GetOperationText(CString& out) const { GetTqOperationText(CTqLines(*this).View(), out); }

int CGTqLogVX1::GetBatchNumber() const { return GetTqBatchNumber(CTqLines(*this).View()); }

int CGTqLogVX1::CompareNumber(const CGGenericLog& other) const {
  return CompareLogNumbers(GetLogNumber(), other.GetLogNumber());
}

bool CGTqLogVX1::HasBatchNumber(uint32_t code) const { return TqHasBatchNumber(CTqLines(*this).View(), code); }

CGTqLogVX1* CreateTqLogVX1(CGCore* parent, int id, const _SFAOperationLog* record) {
  CGTqLogVX1* entry = CGTakeOrNew<CGTqLogVX1>(parent, id, u" (CreateTqLogVX1)", record);
  if (entry) entry->SetRecord(record);
  return entry;
}

// --- detail lines -----------------------------------------------------------------------------

void PrepareTqDetail(const CGTqSubLogVX1& line) {
  const CDocumentAbove document(line);
  line.prepared_.document = document.get();
  PrepareTqDetail(line.raw_, line.prepared_);
  line.prepared_.document = nullptr;
}

void CGTqSubLogVX1::SetRawText(const char16_t* text) { raw_ = text ? text : u""; }

void CGTqSubLogVX1::GetColumnText(CString& out, int form) const {
  PrepareTqDetail(*this);
  if (form == 0) {
    out = prepared_.display;
  } else if (form == 1) {
    out = prepared_.display;
    out.Replace(u'\n', u' ');
    out.Replace(u'\t', u' ');
  }
}

// The count PrepareTqDetail gives, without building the texts.
int CGTqSubLogVX1::GetLineCount() const { return CountTqDetailLines(raw_, CDocumentAbove(*this).get()); }

void CGTqSubLogVX1::GetLine(int index, CString& out) const {
  PrepareTqDetail(*this);
  out.Empty();
  if (index >= 0 && static_cast<size_t>(index) < prepared_.lines.size())
    out = prepared_.lines[static_cast<size_t>(index)];
}

CGTqSubLogVX1* CreateTqSubLogVX1(CGCore* entry, int id, const char16_t* text) {
  CGTqSubLogVX1* line = CGTakeOrNew<CGTqSubLogVX1>(entry, id, u" (CreateTqSubLogVX1)");
  if (line) line->SetRawText(text);
  return line;
}

}  // namespace ost
