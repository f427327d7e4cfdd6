// The Excel writers: CExcelXmlWriter (.xlsx through CXlsxWorkbook) and CExcelBiff8Writer (.xls
// through CXlsWorkbook, one worksheet per file). Both turn the 0-based rows and columns into
// their engine's 1-based ones, store numbers as numbers (the decimal comma is not used) and map
// the engine's results to the common status codes. The sheet is named by MakeSheetName.
#pragma once

#include <memory>

#include "export/FileWriter.h"
#include "export/xls/XlsWorkbook.h"
#include "export/xlsx/XlsxWorkbook.h"

namespace ost {

class CExcelXmlWriter : public IFileWriter {
 public:
  CExcelXmlWriter();
  bool Open(const CString& path) override;
  bool WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool exponent) override;
  bool WriteDateTime(int row, int column, int64_t time, int kind) override;
  bool Close() override;
  void Abort() override;
  int GetErrorCode() const override;

 protected:
  bool WriteFormattedText(int row, int column, const CString& text) override;

 private:
  std::unique_ptr<CXlsxWorkbook> book_;
};

class CExcelBiff8Writer : public IFileWriter {
 public:
  ~CExcelBiff8Writer() override;  // an unfinished workbook is discarded
  bool Open(const CString& path) override;
  bool WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool exponent) override;
  bool WriteDateTime(int row, int column, int64_t time, int kind) override;
  bool Close() override;
  void Abort() override;
  int GetErrorCode() const override { return status_; }

  // The status code of an engine result.
  static int StatusOf(uint32_t engineResult);

 protected:
  bool WriteFormattedText(int row, int column, const CString& text) override;

 private:
  bool Done(uint32_t engineResult);

  SXlsWorkbook* book_ = nullptr;
  int sheet_ = -1;
  int status_ = kWriterOtherFailure;
};

}  // namespace ost
