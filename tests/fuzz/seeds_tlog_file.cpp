// Writes TLOG files made by the fixture builder into the folder given as the argument: the
// starting corpus of the TLOG fuzz target. Small files of every shape the reader tells apart:
// no channels, only math channels, 30 channels, damaged CRCs, counts the file cannot hold, no
// tags, a bad year.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TLogFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<TLogSpec> specs;
  specs.push_back(TLogSpec());
  specs.push_back(SampleTLog(3, 2, 6));
  specs.push_back(SampleTLog(0, 2, 4));
  specs.push_back(SampleTLog(30, 0, 3));
  TLogSpec damaged = SampleTLog(2, 1, 3);
  damaged.swapHeaderCrc = true;
  damaged.breakBodyCrc = true;
  specs.push_back(damaged);
  TLogSpec past = SampleTLog(2, 1, 3);
  past.countR = 4;
  specs.push_back(past);
  TLogSpec noTag = SampleTLog(2, 2, 2);
  noTag.noTag = 1;
  noTag.family = 0x78;
  noTag.group = 0x30;
  noTag.model = 0x80;
  specs.push_back(noTag);
  TLogSpec year = SampleTLog(1, 1, 3);
  year.records[1].time = TLogTimeOf(50, 1, 1, 0, 0, 0);
  specs.push_back(year);
  int n = 0;
  for (const TLogSpec& spec : specs)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), BuildTLogFile(spec))) return 1;
  return 0;
}
