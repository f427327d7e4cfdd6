// Writes source files of the integration made by the fixture builder into the folder given as
// the argument: the starting corpus of the integration load fuzz target (days of a report file,
// two days far apart, an integration report file with its groups).
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/SummationFolderBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::string> seeds;
  SummationFileBuilder day;
  day.Channels(3);
  for (int h = 1; h <= 23; ++h) day.Hour(SummationStamp(2021, 3, 5, h), {u"1.5", u"2", u"3E1"});
  day.Hour(SummationStamp(2021, 3, 6, 0), {u"1", u"", u"-4"});
  seeds.push_back(day.Bytes());
  seeds.push_back(SummationTwoDays(2, 2021, 3, 5, 2021, 4, 30).Bytes());
  seeds.push_back(SummationTwoDays(2, 1990, 1, 2, 9999, 12, 30).Bytes());
  SummationFileBuilder tri(SummationKind::kIntegration);
  tri.Channels(2).Group(u"G1", u"1", {u"CH001", u"CH002"}, {u"255", u"65280"});
  tri.Hour(SummationStamp(2021, 3, 5, 1), {u"1", u"2"}).Hour(SummationStamp(2021, 3, 5, 2), {u"3", u"4"});
  seeds.push_back(tri.Bytes());
  int n = 0;
  for (const std::string& text : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(),
                   std::vector<uint8_t>(text.begin(), text.end())))
      return 1;
  return 0;
}
