// The report and manual-sample files as the runner prints them: print-only views over the
// file's document that build the same screen as the viewer's window (CGRMVReportRoot,
// CGRMVManualRoot) and print through its unattended entries. The report view prints the
// chosen report items one tab page after another, numbering the pages of the whole job
// (BeginZezaDurar, PrintAutoPage) and offering the items the file has (GetPresentReportItems);
// the manual-sample view prints its sheet (PrintWithParam, PrintContentsWithParam). Both label
// the channels by the job's channel-name mode and head every page with the window's title
// ("Report File[T1.kar]").
#pragma once

#include "platform/CString.h"
#include "runner/PrintViews.h"

namespace ost {

class CGRMVDocument;
class CGRMVManualRoot;
class CGRMVReportRoot;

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

class CTextFileViewZezaDurar : public CZrViewZezaDurar {
 public:
  // The title's string (1426 report, 1425 manual sample) formatted with the document's file
  // name and extension.
  CTextFileViewZezaDurar(unsigned titleId, CGRMVDocument* doc);
  // The serial number the output name may start with; empty without a document.
  CString GetSerialNo() const;
  CGRMVDocument* GetDocument() const { return document_; }
  const CString& GetTitle() const { return title_; }

 protected:
  CGRMVDocument* document_;
  CString title_;
};

class CKtvwTSVReportViewZezaDurar : public CTextFileViewZezaDurar {
 public:
  explicit CKtvwTSVReportViewZezaDurar(CGRMVDocument* doc) : CTextFileViewZezaDurar(1426, doc) {}
  ~CKtvwTSVReportViewZezaDurar() override;
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override;
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) override;
  // The report items the file can print; 0 without a screen.
  virtual int GetReportKinds() const;
  CGRMVReportRoot* GetReportRoot() const { return root_; }
  CGRoot* GetRoot() const override;

 protected:
  bool CreateZezaDurarRoot() override;

 private:
  CGRMVReportRoot* root_ = nullptr;
};

class CKtvwTSVManualViewZezaDurar : public CTextFileViewZezaDurar {
 public:
  explicit CKtvwTSVManualViewZezaDurar(CGRMVDocument* doc) : CTextFileViewZezaDurar(1425, doc) {}
  ~CKtvwTSVManualViewZezaDurar() override;
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override;
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) override;
  CGRMVManualRoot* GetManualRoot() const { return root_; }
  CGRoot* GetRoot() const override;

 protected:
  bool CreateZezaDurarRoot() override;

 private:
  CGRMVManualRoot* root_ = nullptr;
};

}  // namespace ost
