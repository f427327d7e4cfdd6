// SFATime values compared in tests. The type's own comparisons bring both operands into normal
// form in place, so they take no const or temporary operand; these compare copies and say what
// differed.
#pragma once

#include <gtest/gtest.h>

#include "fileaccess/FATime.h"

namespace ost::test {

// The same value, in any form ({1, 500, 1000} equals {1, 1, 2}).
inline ::testing::AssertionResult EqualTimes(SFATime got, SFATime want) {
  const SFATime shownGot = got, shownWant = want;
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << shownGot.seconds << ", " << shownGot.numerator << ", "
                                       << shownGot.denominator << "} is not {" << shownWant.seconds << ", "
                                       << shownWant.numerator << ", " << shownWant.denominator << "}";
}

}  // namespace ost::test
