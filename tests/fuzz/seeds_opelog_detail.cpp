// Writes one input per row of the detail kind table, with a random detail area, and detail lines
// for the value texts, into the folder given as the argument: the starting corpus of the detail
// dump's fuzz target.
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/DetailAreas.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::mt19937 rng(11);
  const auto table = ost::DetailKindTable();
  for (size_t row = 0; row < table.size(); ++row) {
    std::vector<uint8_t> input = {static_cast<uint8_t>(row), 0, 0, 0, 0, static_cast<uint8_t>(row % 10)};
    const auto area = ost::test::RandomDetailArea(rng);
    input.insert(input.end(), area.begin(), area.end());
    if (!ost::test::WriteFile((std::string(argv[1]) + "/row" + std::to_string(row)).c_str(), input)) return 1;
  }
  // Detail lines of their own: a value for a field of each kind of value text.
  const char16_t* values[] = {u"129/6", u"0\t>\t1", u"202", u"1700000000:5:1000", u"All", u"5"};
  for (size_t field = 0; field < 151; field += 7) {
    std::vector<uint8_t> input = {0xFF, static_cast<uint8_t>(field)};
    for (const char16_t* p = values[field % std::size(values)]; *p; ++p) {
      input.push_back(static_cast<uint8_t>(*p));
      input.push_back(static_cast<uint8_t>(*p >> 8));
    }
    if (!ost::test::WriteFile((std::string(argv[1]) + "/line" + std::to_string(field)).c_str(), input)) return 1;
  }
  return 0;
}
