// The display form of logger text fields against its steps done one by one (the zeroed
// 256-byte copy, the recorder text conversion with the logger options, the widening), under an
// English and a Japanese thread locale, for empty fields, fields that end at once and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/logger/LoggerText.h"
#include "foundation/RecorderText.h"
#include "platform/Locale.h"
#include "tests/fileaccess/logger/LoggerTestSupport.h"

namespace ost {
namespace {

std::u16string Stepwise(const std::vector<uint8_t>& field, size_t capacity, bool degreeSign) {
  std::array<uint8_t, 256> buffer{};
  std::copy_n(field.begin(), std::min(field.size(), buffer.size() - 1), buffer.begin());
  ConvertRecorderText(buffer.data(), static_cast<int>(buffer.size()), kLoggerTextOptions);
  std::vector<char16_t> out(capacity + 1, u'#');
  WidenLoggerText(buffer, out.data(), capacity, degreeSign);
  return std::u16string(out.data(), out.size());
}

std::u16string Displayed(const std::vector<uint8_t>& field, size_t capacity, bool degreeSign) {
  std::vector<char16_t> out(capacity + 1, u'#');
  DisplayLoggerText(field, out.data(), capacity, degreeSign);
  return std::u16string(out.data(), out.size());
}

TEST(LoggerText, TheDisplayFormIsItsStepsDoneOneByOne) {
  const std::vector<std::vector<uint8_t>> fields = {
      {},
      {0},
      {0, 'A', 'B'},
      {0, 0xE1, 0x83},
      {'A'},
      {' ', ' '},
      {'T', '^', '{', '|', '}', '~', ' '},
      {0x83, 0x65, 0xE1, 'x'},
      {'S', 'h', 'i', 'f', 't', ' ', 'B', 0, 'z'},
  };
  for (const uint16_t language : {LANG_ENGLISH, LANG_JAPANESE}) {
    test::ScopedThreadLocale locale(language);
    for (size_t i = 0; i < fields.size(); ++i)
      for (const size_t capacity : {size_t{1}, size_t{3}, size_t{24}})
        for (const bool degree : {false, true})
          EXPECT_EQ(Displayed(fields[i], capacity, degree), Stepwise(fields[i], capacity, degree))
              << language << " field " << i << " capacity " << capacity << " " << degree;
  }
  // No room: nothing is written.
  char16_t untouched = u'#';
  DisplayLoggerText(std::vector<uint8_t>{0}, &untouched, 0, false);
  EXPECT_EQ(untouched, u'#');
  DisplayLoggerText(std::vector<uint8_t>{}, nullptr, 8, false);
}

}  // namespace
}  // namespace ost
