// The framework documents of the tab-separated report text files: what the manual-sample,
// report, demand-monitor and integration documents share (CGRMVDocument), the operation sets
// of the manual-sample and report documents (CGRMVManualDocument, CGRMVReportDocument), and
// the line record they keep (CRMVTSVRecord).
//
// A document is loaded once from its file through the report text readers and keeps no file
// open afterwards; the screens read its members and change only the channel-name mode and the
// labels. Paths are kept whole: a Linux path has no drive, and its parts have no fixed length.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "reports/text/TSVRecord.h"
#include "ui/framework/Core.h"
#include "ui/framework/Document.h"

namespace ost {

class CGSumBarData;

// One line of a file. Made from a text, or sharing a record of a reader's list (the report
// document keeps every data line of its file this way, without a second copy of the text).
class CRMVTSVRecord {
 public:
  CRMVTSVRecord() = default;
  CRMVTSVRecord(const CString& text) : record_(std::make_shared<const CTSVRecord>(text)) {}  // NOLINT
  explicit CRMVTSVRecord(std::shared_ptr<const CTSVRecord> record) : record_(std::move(record)) {}
  virtual ~CRMVTSVRecord() = default;

  // Field `index` into `out`; empty when the line has fewer separators.
  void GetField(int index, CString& out, char16_t separator = u'\t') const;
  CString GetField(int index, char16_t separator = u'\t') const;
  int GetFieldCount(char16_t separator = u'\t') const;
  void GetKey(CString& out) const { GetField(0, out); }
  bool IsKey(const char16_t* text) const;
  std::u16string_view View() const { return record_ ? record_->view() : std::u16string_view(); }
  CString GetText() const { return CString(View()); }

 private:
  std::shared_ptr<const CTSVRecord> record_;
};

// Indexes of the header items the screens show above their sheets.
inline constexpr int kRMVHeaderSerialNo = 0;
inline constexpr int kRMVHeaderUnitNo = 1;
inline constexpr int kRMVHeaderStartTime = 2;

// The 22 label string ids the owners of the manual-sample and report documents hand over, and
// the header-item tables of the two.
extern const int kRMVLabelIds[22];
extern const int kRMVManualHeaderItems[1];
extern const int kRMVReportHeaderItems[2];

class CGRMVDocument : public CGDocument {
  CG_CLASS(CGRMVDocument, CGDocument)
 public:
  static constexpr int kLabelCount = 20;

  CGRMVDocument(CGCore* parent, int id, IShellDocument* owner);

  // Reads the file into the document; true on success. The base reads nothing.
  virtual bool LoadFile(const CString& path) { return false; }
  // Writes the profile values; 1 (closing may go on).
  virtual int CloseFile();
  virtual void SaveSettings() {}
  virtual void LoadSettings() {}
  // Drive, folder, file name and extension joined, as a copy of the caller's own.
  virtual CString GetPathName() const;
  // The channel-name mode: 0 channel, 1 tag number, 2 tag comment. 0 here.
  virtual int GetChannelNameMode() const { return 0; }

  // Splits the path into drive (always empty on Linux), folder (with its trailing "/"), file
  // name and extension (with its point); the display name becomes the file name.
  void SplitPathName(const CString& path);
  void LoadLabels(const int* ids, int count);
  void LoadLabel(int index, int id);
  // Ignored for an index outside the table.
  void SetLabel(int index, const CString& text);
  // The entry's text; null for an index outside the table.
  const char16_t* GetLabel(int index) const;
  void SetLabelIds(const int* ids, int count) {
    labelIds_ = ids;
    labelIdCount_ = count;
  }
  void SetHeaderItems(const int* items, int count) {
    headerItems_ = items;
    headerItemCount_ = count;
  }
  int GetHeaderItems(const int** items) const {
    if (items) *items = headerItems_;
    return headerItemCount_;
  }

  // The identity texts of the file (field 1 of their header lines).
  CString m_fileKind;
  CString m_version;
  int32_t m_channelCount = 0;
  CString m_model;
  CString m_languageCode;
  int32_t m_manualSample = 0;
  CString m_serialNo;
  CString m_unitNo;
  CString m_fileStatus;
  CString m_startTime;
  // The channel rows of the table header, fields 1 onwards.
  std::vector<CString> m_channels;
  std::vector<CString> m_tags;
  std::vector<CString> m_channelIds;
  std::vector<CString> m_units;
  // The path and its parts.
  CString m_fullPath;
  CString m_drive;
  CString m_folder;
  CString m_fileName;
  CString m_extension;
  CString m_displayName;
  CString m_fileNameWithExtension;

 protected:
  // Fills the four channel lists with fields 1..count of the rows (empty texts where a row is
  // shorter).
  void FillChannelLists(int count, const CTSVRecord& ch, const CTSVRecord& chId, const CTSVRecord& tag,
                        const CTSVRecord& unit);

 private:
  std::vector<CString> labels_;
  const int* headerItems_ = nullptr;
  int headerItemCount_ = 0;
  const int* labelIds_ = nullptr;
  int labelIdCount_ = 0;
};

class CGRMVManualDocument : public CGRMVDocument {
  CG_CLASS(CGRMVManualDocument, CGRMVDocument)
 public:
  CGRMVManualDocument(CGCore* parent, int id, IShellDocument* owner) : CGRMVDocument(parent, id, owner) {
    m_manualSample = 1;
  }
  // One record per measurement line, in file order.
  std::vector<CRMVTSVRecord> m_measureRecords;
};

class CGRMVReportDocument : public CGRMVDocument {
  CG_CLASS(CGRMVReportDocument, CGRMVDocument)
 public:
  CGRMVReportDocument(CGCore* parent, int id, IShellDocument* owner);

  virtual int GetChannelCount() const { return 0; }
  // The report kinds the file declares, in its "File Data" order.
  virtual void GetReportKinds(std::vector<unsigned>& kinds) const { kinds.clear(); }
  virtual bool HasBatchInfo() const { return false; }
  virtual void GetBatchInfo(CString& a, CString& b) const {}
  virtual void GetBatchComment(int index, CString& a, CString& b, CString& c) const {}
  virtual void GetTextField(int index, CString& a, CString& b) const {}

  // The bar data of a report kind among the container's children, made when there is none.
  CGSumBarData* GetSumBarData(int kind);
  CGCore* GetBarDataContainer() const { return barData_; }

  // Data line `line` of block `block`, the block's own (empty past its end or for a block that
  // does not exist).
  CRMVTSVRecord GetBlockRecord(int block, int line) const;
  // The number of data lines of a block (0 for a block that does not exist).
  int GetBlockLineCount(int block) const;

  // The count of the last block's data lines.
  int32_t m_linesPerBlock = 0;
  int32_t m_kindsMask = 0;
  std::vector<int32_t> m_blockKinds;
  std::vector<CString> m_blockTimes;
  std::vector<int32_t> m_blockTimeKinds;
  // The data lines of all blocks, block after block; block b's lines start at
  // m_blockFirstRecord[b] and number m_blockLineCounts[b].
  std::vector<CRMVTSVRecord> m_records;
  std::vector<int32_t> m_blockFirstRecord;
  std::vector<int32_t> m_blockLineCounts;
  std::vector<CString> m_blockStatusLines;
  int32_t m_hasSum = 0;

 private:
  CGCore* barData_;
};

}  // namespace ost
