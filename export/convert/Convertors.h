// The convertors: each turns one kind of content of an open document into output files. The
// Excel convertor writes .xls or .xlsx and cuts large conversions into numbered files that keep
// within the sheet limits of the format; the text convertor writes one file. For every file a
// convertor calls a CFileConvertProxy with the path and its share of the content and keeps the
// writer's status code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "export/FileWriter.h"
#include "platform/CString.h"

namespace ost {

class CGChannel;
class CGDataDoc;
class CGSummationDocPort;
class CFileConvertProxy;
class IDocConvertor;

// Every conversion answers non-zero when its last file was written and closed.
class IConvertor {
 public:
  virtual ~IConvertor() = default;
  // selectionMode 0 groups, 1 channels; mode the additional information. The Excel convertor
  // uses `channels` as its working buffer for the group selection.
  virtual int ConvertData(const CString& path, int selectionMode, int mode, int64_t first, int64_t last, int64_t step,
                          int channelCount, std::vector<const CGChannel*>& channels, int firstGroup, int lastGroup) = 0;
  virtual int ConvertAlarmList(const CString& path) = 0;
  virtual int ConvertMarkList(const CString& path) = 0;
  virtual int ConvertImageMarkList(const CString& path) = 0;
  virtual int ConvertEventList(const CString& path) = 0;
  virtual int ConvertCtrlList(const CString& path) = 0;
  virtual int ConvertOperationLog(const CString& path) = 0;
  virtual int ConvertCtrlAlarmList(const CString& path) = 0;
  virtual int ConvertActiveStatistics(const CString& path) = 0;
  virtual int ConvertIntegrationData(const CString& path) = 0;
  // The writer status of the last file written; -1 before any.
  virtual int GetErrorCode() const = 0;
  virtual int ConvertStatistics(const CString& path, int firstGroup, int lastGroup) = 0;
};

// The entry counts of the lists, as the convertors cut them.
enum class EConvertList { kAlarm, kMark, kImageMark, kEvent, kCtrlMode, kCtrlAct, kOperationLog, kCtrlAlarm };

class CConvertorBase : public IConvertor {
 public:
  CConvertorBase(CGDataDoc* doc, CGSummationDocPort* summation) : doc_(doc), summation_(summation) {}
  int GetErrorCode() const override { return lastStatus_; }

 protected:
  // Entries of a list; -1 when the document cannot have it (no image data).
  int CountEntries(EConvertList list) const;
  CGDataDoc* doc_;
  CGSummationDocPort* summation_;
  int lastStatus_ = -1;
};

class CExcelConvertor : public CConvertorBase {
 public:
  // format 0 .xls, 1 .xlsx; another format leaves both limits 0 and no writer.
  CExcelConvertor(CGDataDoc* doc, int format);
  CExcelConvertor(CGSummationDocPort* summation, int format);
  ~CExcelConvertor() override;

  // Rows a file, header and headings included: .xls at most 65,536, .xlsx at most `maximum`.
  void SetMaxRows(int rows, int minimum, int maximum);
  int GetRowLimit() const { return rowLimit_; }
  int GetColumnLimit() const { return columnLimit_; }

  // The path itself for one file; otherwise ".%04d" of the running number before the
  // extension, the number then counted on. A path of more than 254 units gives an empty path.
  static CString MakePartPath(const CString& path, int& number, int64_t fileCount);

  int ConvertData(const CString& path, int selectionMode, int mode, int64_t first, int64_t last, int64_t step,
                  int channelCount, std::vector<const CGChannel*>& channels, int firstGroup, int lastGroup) override;
  int ConvertAlarmList(const CString& path) override;
  int ConvertMarkList(const CString& path) override;
  int ConvertImageMarkList(const CString& path) override;
  int ConvertEventList(const CString& path) override;
  int ConvertCtrlList(const CString& path) override;
  int ConvertOperationLog(const CString& path) override;
  int ConvertCtrlAlarmList(const CString& path) override;
  int ConvertActiveStatistics(const CString& path) override;
  int ConvertIntegrationData(const CString& path) override;
  int ConvertStatistics(const CString& path, int firstGroup, int lastGroup) override;

 private:
  void Init(int format);
  // Cuts `count` entries into files of at most the list budget and converts each.
  template <class Convert>
  int ConvertCut(const CString& path, int count, int budget, Convert convert);

  std::unique_ptr<IFileWriter> writer_;
  int rowLimit_ = 0;
  int columnLimit_ = 0;
  int format_ = 0;
};

class CTextConvertor : public CConvertorBase {
 public:
  explicit CTextConvertor(CGDataDoc* doc) : CConvertorBase(doc, nullptr) {}
  explicit CTextConvertor(CGSummationDocPort* summation) : CConvertorBase(nullptr, summation) {}

  // A writer by the decimal point setting: comma-, semicolon- or tab-separated.
  static std::unique_ptr<IFileWriter> CreateWriter();

  int ConvertData(const CString& path, int selectionMode, int mode, int64_t first, int64_t last, int64_t step,
                  int channelCount, std::vector<const CGChannel*>& channels, int firstGroup, int lastGroup) override;
  int ConvertAlarmList(const CString& path) override;
  int ConvertMarkList(const CString& path) override;
  int ConvertImageMarkList(const CString& path) override;
  int ConvertEventList(const CString& path) override;
  int ConvertCtrlList(const CString& path) override;
  int ConvertOperationLog(const CString& path) override;
  int ConvertCtrlAlarmList(const CString& path) override;
  int ConvertActiveStatistics(const CString& path) override;
  int ConvertIntegrationData(const CString& path) override;
  int ConvertStatistics(const CString& path, int firstGroup, int lastGroup) override;

 private:
  // One file through a fresh writer and proxy.
  template <class Convert>
  int ConvertOne(Convert convert);
};

// The convertor of a file type (0 .xls, 1 .xlsx, 2 text) over a data document; null for another.
std::unique_ptr<IConvertor> CreateConvertor(CGDataDoc& doc, int fileType);

// The data document's side of a convertor (model/document/DocumentCommands.h): the host's
// CreateConvertor answers this.
IDocConvertor* CreateDocConvertor(CGDataDoc& doc, int fileType);

}  // namespace ost
