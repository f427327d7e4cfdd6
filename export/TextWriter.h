// CTextWriter: comma-, semicolon- or tab-separated UTF-8 text through a text-write handler.
#pragma once

#include <memory>

#include "export/FileWriter.h"
#include "reports/text/TextWriteHandler.h"

namespace ost {

class CTextWriter : public IFileWriter {
 public:
  explicit CTextWriter(uint32_t key) : key_(key) {}
  // The handler kind (0 comma, 1 semicolon, 2 tab) a writer key chooses.
  static int HandlerKindOf(uint32_t key);

  bool Open(const CString& path) override;
  bool WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool exponent) override;
  bool WriteDateTime(int row, int column, int64_t time, int kind) override;
  bool Close() override;
  void Abort() override;
  int GetErrorCode() const override;

 protected:
  bool WriteFormattedText(int row, int column, const CString& text) override;

 private:
  std::unique_ptr<CTextWriteHandler> handler_;
  uint32_t key_;
};

}  // namespace ost
