// CDisplayRecord: the 2,354,000-byte display record of a settings file, held as its stored
// byte image (one read and one write of the whole record) and reached field by field through
// the field constants of SettingLayout.h.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/WinTypes.h"
#include "settings/RecordImage.h"
#include "settings/SettingLayout.h"

namespace ost {

class CDisplayRecord {
 public:
  // A record holding the defaults of a new settings file.
  CDisplayRecord();
  CDisplayRecord(const CDisplayRecord&) = delete;
  CDisplayRecord& operator=(const CDisplayRecord&) = delete;

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  static constexpr uint32_t size() { return display_record::kSize; }

  // The whole record, one group (0..199), one channel place (0..49) of a group, the window
  // layout; an empty span for an index out of range.
  CRecordSpan Span() const { return CRecordSpan(bytes_.get(), display_record::kSize); }
  CRecordSpan Group(uint32_t group) const;
  CRecordSpan Channel(uint32_t group, uint32_t place) const;
  CRecordSpan WindowLayout() const;

  // The shorthand of Span().Get / Set.
  template <class T>
  T Get(SField<T> f) const {
    return Span().Get(f);
  }
  template <class T>
  void Set(SField<T> f, T v) {
    Span().Set(f, v);
  }

  // Window placement i (0..3) of the window layout.
  WINDOWPLACEMENT GetWindowPlacement(uint32_t window) const;
  void SetWindowPlacement(uint32_t window, const WINDOWPLACEMENT& placement);

  // Every field at its default.
  void SetDefaults();
  // Every field before the analysis block at its default; the analysis block is kept.
  void SetDefaultsBeforeAnalysis();

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

// Whether one of the first count (at most 4) windows of a window layout is a graph (kind 0).
bool WindowLayoutHasGraph(const CRecordSpan& layout);

// Writes the defaults of a display record into `record`, which holds its first record.size()
// bytes (fields beyond it are left out): zeros, then each field's default value, every group
// named by the "GROUP %d" text of the current language.
void FillDefaultDisplayRecord(CRecordSpan record);

}  // namespace ost
