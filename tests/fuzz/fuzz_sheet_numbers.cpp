// Random texts through the sheet's number reader, its number formatting and the line column's
// format check. The first 16 bytes give the range (two doubles, any bits); the rest is UTF-16
// text. A read number is never NaN and, for an ordered range, always in it; a text that passes
// the format check formats one 64-bit number without reading further arguments.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CString.h"
#include "platform/WideFormat.h"
#include "ui/sheet/Line.h"
#include "ui/sheet/Values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  double range[2] = {-1e6, 1e6};
  if (size >= sizeof range) {
    std::memcpy(range, data, sizeof range);
    data += sizeof range;
    size -= sizeof range;
  }
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  const CString typed(text);

  for (auto [minimum, maximum] : {std::pair{range[0], range[1]}, std::pair{-10.0, 10.0}}) {
    const double value = CGSheetReadNumber(typed, minimum, maximum);
    if (!std::isnan(minimum) && !std::isnan(maximum) && minimum <= maximum) {
      if (std::isnan(value) || value < minimum || value > maximum) std::abort();
    }
    CString shown;
    CGSheetFormatNumber(value, static_cast<int>(size % 40) - 5, static_cast<int>(size & 1), &shown);
  }

  // The format check: only a text that takes exactly one 64-bit integer is ever used.
  const std::u16string format(text.c_str());
  if (CGIsRowNumberFormat(format.c_str())) {
    const std::u16string out = FormatWide(format.c_str(), static_cast<long long>(size));
    (void)out;
  }
  return 0;
}
