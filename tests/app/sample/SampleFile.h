// The sample display files: the screen tests' fixture (three groups of four channels, twelve
// channels of min/max data, an hour at one-second scans from 2026-01-01 00:00:00 UTC, with alarms
// and marks, laid by the builders' formula) and the plant recording a fresh build shows.
#pragma once

#include <string>

#include "tests/support/NktFileBuilder.h"

namespace ost::test {

NktFileSpec SampleDisplayFile();

// The sample a fresh build shows: a boiler house over an hour and 20 minutes (08:00 to 09:20 UTC
// on 2026-01-01, one-second min/max scans) in three groups of four channels (the boiler: drum
// level, drum pressure, steam and flue gas temperatures; the feed: feed water temperature, feed
// flow, the feed pump's on/off state and header pressure; the cooling water), smooth values with
// noise, the level's high and low alarms where it crosses its trip lines, operators' messages as
// marks, a message and a camera picture as an image mark.
NktFileSpec PlantSampleFile();
// Writes the plant sample to `path` and, beside it, the settings file of the display work a user
// keeps with it (the whole recording at 20 minutes a division, the trip lines, a mark note and a
// range comment), saved by the viewer's own data document. False with `why` on a failure.
bool WritePlantSample(const std::string& path, std::string& why);

}  // namespace ost::test
