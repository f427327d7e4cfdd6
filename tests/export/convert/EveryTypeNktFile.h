// An NKT file with a channel of each value format in one group, for the conversion tests, made
// apart from the export headers (the block file writer's status names are the export's too).
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

// A normal sample of the file: the channel's place, the scan, the engineering value written and
// the channel's decimals.
struct SEveryTypeSample {
  int position;
  int scan;
  double value;
  int decimals;
};

// The file's bytes: channels of one byte a value, 16-bit, 32-bit, float and 64-bit values, one
// value a scan; `normal` gets every sample whose status is normal.
std::vector<uint8_t> EveryTypeNktFile(std::vector<SEveryTypeSample>& normal);

}  // namespace ost::test
