// A few block files of every shape the container knows, both byte orders: fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

std::vector<std::vector<uint8_t>> BlockContainerSeeds();

}  // namespace ost::test
