// Reads bytes through the NL block factory and asks every NL block found, at any depth, each of
// its accessors with indexes around the edges of what it holds: the block side of the NL reader's
// fuzz target and damaged-file tests. Answers are not checked, only survived.
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

void ExerciseNlBlocks(const std::vector<uint8_t>& file);

}  // namespace ost::test
