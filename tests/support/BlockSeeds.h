// A few block files of every shape the container knows, both byte orders: fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

std::vector<std::vector<uint8_t>> BlockContainerSeeds();
// Files holding NKT blocks with bodies laid by the body builders (operation log, sign-in,
// login, units, input correction, control and backfill blocks), both byte orders, scrambled
// where the format scrambles, with the key 0x12345678.
std::vector<std::vector<uint8_t>> NktBlockSeeds();

}  // namespace ost::test
