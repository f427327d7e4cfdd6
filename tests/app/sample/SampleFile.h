// The sample display file of a fresh build: three groups of four channels, twelve channels of
// min/max data, an hour at one-second scans from 2026-01-01 00:00:00 UTC, with alarms and marks.
#pragma once

#include "tests/support/NktFileBuilder.h"

namespace ost::test {

NktFileSpec SampleDisplayFile();

}  // namespace ost::test
