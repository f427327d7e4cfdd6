// Files holding one block of each NKT class of the file-level, channel, group, display, data,
// sample, alarm, mark, message, image, ZEP, reboot and setting kinds, with bodies laid by the
// body builders, in both byte orders and scrambled where a file may scramble them (key
// 0x12345678): fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

std::vector<std::vector<uint8_t>> NktRecordBlockSeeds();

}  // namespace ost::test
