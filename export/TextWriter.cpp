/*
 * Writes cells as separated text by turning each value into a string and handing it to a handler.
 * Open creates that handler from the writer key, so it has to come before any cell. Until then the
 * write calls and Close return false, and the status is kWriterOtherFailure.
 */
#include "export/TextWriter.h"

#include <ctime>

#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace ost {
namespace {

// The latest time the local calendar form is made for: 3000-12-31 23:59:59 UTC.
constexpr int64_t kLastConvertibleTime = 32535215999;

}  // namespace

// Key 0x01010200 has 1 in the second byte and 2 in the third, so it gives 1. Any other combination
// falls back to tab.
int CTextWriter::HandlerKindOf(uint32_t key) {
  if (((key >> 16) & 0xFF) != 1) return 2;
  switch ((key >> 8) & 0xFF) {
    case 1: return 0;
    case 2: return 1;
    default: return 2;
  }
}

bool CTextWriter::Open(const CString& path) {
  handler_ = CreateTextWriteHandler(HandlerKindOf(key_));
  return handler_ && handler_->Open(path);
}

bool CTextWriter::WriteFormattedText(int row, int column, const CString& text) {
  return handler_ && handler_->WriteCell(row, column, text, true);
}

bool CTextWriter::WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool exponent) {
  if (!handler_) return false;
  CString text;
  if (exponent) {
    // The width of 9 pads short numbers on the left. FormatExponentText strips that padding, while
    // the fixed form keeps it: 1.5 with two decimals becomes five blanks and "1.50".
    text = FormatWide(u"%9.*E", static_cast<int>(decimals), value);
    FormatExponentText(text);
  } else {
    text = FormatWide(u"%9.*f", static_cast<int>(decimals), value);
  }
  if (decimalComma == 1) text.Replace(u'.', u',');
  return handler_->WriteCell(row, column, text, false);
}

bool CTextWriter::WriteDateTime(int row, int column, int64_t time, int kind) {
  // Times before 1970 or past the limit are refused before the calendar conversion, and no cell is
  // written.
  if (!handler_ || time < 0 || time > kLastConvertibleTime) return false;
  const char* format;
  switch (kind) {
    case kDateOnly: format = "%Y/%m/%d"; break;
    case kTimeOfDay: format = "%H:%M:%S"; break;
    case kDateAndTime: format = "%Y/%m/%d %H:%M:%S"; break;
    default: return false;
  }
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return false;
  char text[128];
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return handler_->WriteCell(row, column, CString(Utf8ToUtf16(std::string_view(text, n))), true);
}

bool CTextWriter::Close() { return handler_ && handler_->Close(); }

void CTextWriter::Abort() {
  if (handler_) handler_->Abort();
}

int CTextWriter::GetErrorCode() const {
  if (!handler_) return kWriterOtherFailure;
  switch (handler_->GetLastError()) {
    case CTextWriteHandler::kOk: return kWriterOk;
    case CTextWriteHandler::kCannotCreate: return kWriterCannotCreate;
    case CTextWriteHandler::kWriteFailed: return kWriterWriteFailed;
    case CTextWriteHandler::kDiskFull: return kWriterDiskFull;
    default: return kWriterOtherFailure;
  }
}

}  // namespace ost
