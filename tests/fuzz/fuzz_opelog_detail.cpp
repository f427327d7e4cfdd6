// Runs the detail dump of operation-log entries over arbitrary codes, detail areas and line
// indexes, and the display texts of the lines it makes. Input: byte 0 picks a code of the detail
// kind table (a value past the table takes the code from bytes 1-4), byte 5 is a line index,
// the rest is the detail area (zero-filled). The area lies in a heap block of exactly its size,
// so a read past byte 95 is a sanitizer report. Byte 0 of 0xFF instead makes a detail line of
// its own: the field of the detail-field table picked by byte 1, a TAB, and the rest of the
// input as UTF-16 units, for the value texts to read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/opelog/TqDetailFields.h"
#include "platform/TextCodec.h"

namespace {

// The display texts of a line, and the count a list asks for, which must agree.
void Prepare(const ost::CString& raw) {
  ost::STqDetailText text;
  ost::PrepareTqDetail(raw, text);
  if (ost::CountTqDetailLines(raw, nullptr) != static_cast<int>(text.lines.size())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  if (size < 6) return 0;
  if (data[0] == 0xFF) {
    const auto fields = TqDetailFieldTable();
    std::u16string value;
    for (size_t i = 2; i + 1 < size; i += 2) value.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    Prepare(CString(fields[data[1] % fields.size()].name) + u'\t' + CString(value));
    return 0;
  }
  const auto table = DetailKindTable();
  uint32_t code = 0;
  if (data[0] < table.size())
    code = table[data[0]].code;
  else
    std::memcpy(&code, data + 1, 4);
  const int32_t index = static_cast<int8_t>(data[5]);
  auto area = std::make_unique<uint8_t[]>(kDetailAreaSize);
  std::memset(area.get(), 0, kDetailAreaSize);
  std::memcpy(area.get(), data + 6, std::min(size - 6, kDetailAreaSize));
  const DetailArea detail(area.get(), kDetailAreaSize);

  const int32_t count = GetDetailLineCount(code, detail);
  if (count < 0 || count > 16) __builtin_trap();
  const DetailLineFormatter format = FindDetailFormatter(code);
  if (!format) {
    if (count != 0) __builtin_trap();
    return 0;
  }
  std::string line;
  for (int32_t j = -1; j <= count + 1; ++j) {
    format(line, detail, j);
    if ((j < 0 || j >= count) && !line.empty()) __builtin_trap();
    if (!line.empty() && line.compare(0, 13, "SNKTOpeDetail") != 0) __builtin_trap();
    Prepare(CString(Utf8ToUtf16(line)));
  }
  format(line, detail, index);
  return 0;
}
