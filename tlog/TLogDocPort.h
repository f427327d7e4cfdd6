// What Convert Data and File Information read and change of a CGKtTLogDoc: the document's
// conversion (Convert, with the proposed path of MakeConvertPath) and its File Information items
// (GetInfo, SetInfo), over the document's own accessors.
#pragma once

#include "tlog/TLogCommands.h"
#include "tlog/TLogDoc.h"

namespace ost {

class CKtTLogDocPort : public ITLogDocumentPort {
 public:
  explicit CKtTLogDocPort(CGKtTLogDoc& doc) : doc_(doc) {}

  // The document's proposed output for an extension: its full path + the extension; empty when
  // drive, folder, name and extension of the TLOG file exceed 240 units.
  CString MakeConvertPath(const CString& extension) const;
  // Converts the selected timers into `path`; takes and deletes the writer. `written` (may be
  // null) receives the path actually written.
  int Convert(const CString& path, std::unique_ptr<IFileWriter> writer, CString* written = nullptr) const;

  // ---- ITLogConvertSource
  CString GetDeviceTypeText() const override { return doc_.GetDeviceTypeText(); }
  CString GetSerialNumber() const override { return doc_.GetSerialNo(); }
  CString GetFileMessage() const override { return doc_.GetFileMessage(); }
  int GetMeasChannelCount() const override { return doc_.GetMeasCount(); }
  int GetMathChannelCount() const override { return doc_.GetMathCount(); }
  int GetRecordCount() const override { return doc_.GetIntervalUp(); }
  CString GetStartDateText() const override;
  CString GetStartTimeText() const override;
  int GetStartEighths() const override { return doc_.GetStartEighths(); }
  int GetDamageState() const override { return doc_.GetDamageState(); }
  int GetTimerRecordCount(int timer) const override { return doc_.GetTimer(timer).GetCount(); }
  bool IsTimerSelected(int timer) const override { return doc_.IsTimerSelected(timer); }
  bool IsChannelHidden(int timer, int channel) const override { return doc_.IsChannelHidden(timer, channel) != 0; }
  CString GetChannelTag(int channel) const override;
  CString GetChannelUnit(int channel) const override;
  int GetChannelDecimals(int channel) const override;
  int GetFlags(int timer, int record) const override { return doc_.GetFlags(record, timer); }
  CString GetRecordDateText(int timer, int record) const override;
  CString GetRecordTimeText(int timer, int record) const override;
  int GetRecordEighths(int timer, int record) const override;
  double GetValue(int timer, int record, int channel) const override;
  int GetStatus(int timer, int record, int channel) const override;
  CString GetStatusText(int status) const override { return CKtTLogScanData::GetStatusText(status); }

  // ---- ITLogDocumentPort
  CString GetPathName() const override { return doc_.GetFullPath(); }
  int GetFileType() const override { return doc_.GetFileType(); }
  void SetFileType(int type) override { doc_.SetFileType(type); }
  void SetTimerSelected(int timer, bool selected) override { doc_.SetTimerSelected(timer, selected); }
  void GetInfo(STLogFileInfo& info) const override;
  void SetInfo(const STLogFileInfo& info) override;
  void SetModifiedFlag(bool modified) override { doc_.SetModifiedFlag(modified); }
  CGCommonDoc* GetCommonDoc() const override { return &doc_; }

 private:
  CGKtTLogDoc& doc_;
  // The date text of the last record's minute.
  mutable struct {
    bool valid = false;
    int64_t minute = 0;
    CString text;
  } dateCache_;
};

}  // namespace ost
