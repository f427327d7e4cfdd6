// The report and manual-sample files as the runner prints them: the file's lines read with the
// tab-separated reader's handler, its "Model" and "Serial No." from its headers, and a print-only
// view whose root lays the lines out as pages under the window title ("Report File[T1.kar]").
// A report's root offers the Free report kind.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "runner/PrintViews.h"

namespace ost {

// The report kind bits (ReportKinds of a task, the kinds a report offers).
inline constexpr int kReportHourly = 1;
inline constexpr int kReportDaily = 2;
inline constexpr int kReportWeekly = 4;
inline constexpr int kReportMonthly = 8;
inline constexpr int kReportBatch = 16;
inline constexpr int kReportDailyCustom = 32;
inline constexpr int kReportFree = 64;
inline constexpr int kReportAll = 128;
inline constexpr int kReportColumnBar = 256;

struct STextFileContent {
  CString model;
  CString serial;
  std::vector<CString> lines;
};
// False when the file is not a tab-separated report or manual-sample file.
bool ReadTextFileContent(const CString& path, STextFileContent& out);

// The least root of a text file: its lines in pages under a title.
class CTextPagesRoot {
 public:
  CTextPagesRoot(CString title, std::vector<CString> lines) : title_(std::move(title)), lines_(std::move(lines)) {}
  // Lays the lines out for the DC's page and sets the print range to the pages.
  void BeginPrint(CDC* dc, CPrintInfo* info);
  void PrintPage(CDC* dc, int page);
  int GetPageCount() const { return pages_; }

 private:
  CString title_;
  std::vector<CString> lines_;
  int linesPerPage_ = 1;
  int lineHeight_ = 1;
  int margin_ = 0;
  int pages_ = 0;
};

class CTextFileViewZezaDurar : public CZrViewZezaDurar {
 public:
  // The title's string (1426 report, 1425 manual sample) and the file's name parts.
  CTextFileViewZezaDurar(unsigned titleId, const CString& path, const STextFileContent& content);
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override;
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) override;
  const CString& GetSerialNo() const { return serial_; }
  const CTextPagesRoot* GetTextRoot() const { return root_.get(); }

 protected:
  bool CreateZezaDurarRoot() override;

 private:
  unsigned titleId_;
  CString path_;
  CString serial_;
  std::vector<CString> lines_;
  std::unique_ptr<CTextPagesRoot> root_;
};

class CKtvwTSVReportViewZezaDurar : public CTextFileViewZezaDurar {
 public:
  CKtvwTSVReportViewZezaDurar(const CString& path, const STextFileContent& content)
      : CTextFileViewZezaDurar(1426, path, content) {}
  // The kinds the report offers; 0 without a root.
  virtual int GetReportKinds() const { return GetTextRoot() ? kReportFree : 0; }
};

class CKtvwTSVManualViewZezaDurar : public CTextFileViewZezaDurar {
 public:
  CKtvwTSVManualViewZezaDurar(const CString& path, const STextFileContent& content)
      : CTextFileViewZezaDurar(1425, path, content) {}
};

}  // namespace ost
