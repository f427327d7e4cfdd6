/*
 * Gives the writers their shared front end. Formatted text goes from WriteText through WriteTextV
 * to the WriteFormattedText of the concrete writer, and the factory picks that writer from the
 * bytes of a key.
 */
#include "export/FileWriter.h"

#include "export/ExcelWriters.h"
#include "export/TextWriter.h"
#include "platform/WideFormat.h"

namespace ost {

bool IFileWriter::WriteText(int row, int column, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool written = WriteTextV(row, column, format, args);
  va_end(args);
  return written;
}

// A null format is taken as an empty one, so the cell is still written, with empty text.
bool IFileWriter::WriteTextV(int row, int column, const char16_t* format, va_list args) {
  return WriteFormattedText(row, column, CString(FormatWideV(format ? format : u"", args)));
}

CFileWriterFactory& CFileWriterFactory::GetInstance() {
  static CFileWriterFactory factory;
  return factory;
}

// 0x02020000 gives family 2, format 2, the .xlsx writer. Text keys are not checked further here,
// since CTextWriter reads the separator itself.
std::unique_ptr<IFileWriter> CFileWriterFactory::CreateWriter(uint32_t key) const {
  switch (key >> 24) {
    case 0x01: return std::make_unique<CTextWriter>(key);
    case 0x02:
      switch ((key >> 16) & 0xFF) {
        case 1: return std::make_unique<CExcelBiff8Writer>();
        case 2: return std::make_unique<CExcelXmlWriter>();
        default: return nullptr;
      }
    default: return nullptr;
  }
}

void FormatExponentText(CString& text) {
  text.TrimLeft();
  text.MakeUpper();
  const int e = text.Find(u'E');
  if (e < 0) return;
  const auto digit = [&](int i) { return text[i] >= u'0' && text[i] <= u'9'; };
  const bool signed_ = text[e + 1] == u'+' || text[e + 1] == u'-';
  if (signed_ && text[e + 2] == u'0' && digit(e + 2) && digit(e + 3) && digit(e + 4)) text.Delete(e + 2);
}

}  // namespace ost
