// Helpers of the front-end tests: built files written into a private folder, wide texts of
// record fields, and the comparison of two file headers field by field.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost::test {

class FrontEndFolder {
 public:
  FrontEndFolder() : folder_("frontend") {}
  // Writes the bytes as a file of the folder; answers its path.
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(WriteFile(path.c_str(), bytes)) << path;
    return Utf8ToUtf16(path);
  }
  std::u16string Path(const std::string& name) const { return Utf8ToUtf16(folder_.path() + "/" + name); }

 private:
  TempFolder folder_;
};

// A wide field of a record up to its zero.
template <size_t N>
std::u16string Text(const char16_t (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

inline void ExpectSameTime(const SFATime& a, const SFATime& b, const char* what) {
  EXPECT_EQ(a.seconds, b.seconds) << what;
  EXPECT_EQ(a.numerator, b.numerator) << what;
  EXPECT_EQ(a.denominator, b.denominator) << what;
}

// The bits of the family codes compared as given by the mask.
inline void ExpectSameHeader(const _SFAFileHeader& a, const _SFAFileHeader& b, uint32_t familyMask = ~0u) {
  EXPECT_EQ(a.recordingValue, b.recordingValue);
  EXPECT_EQ(a.familyCode & familyMask, b.familyCode & familyMask);
  EXPECT_TRUE(a.recordingId == b.recordingId);
  EXPECT_TRUE(a.fileId == b.fileId);
  EXPECT_EQ(Text(a.serialNumber), Text(b.serialNumber));
  EXPECT_EQ(a.timeCorrected, b.timeCorrected);
  EXPECT_EQ(a.linkFlag, b.linkFlag);
  EXPECT_TRUE(a.firstLinkId == b.firstLinkId);
  EXPECT_TRUE(a.secondLinkId == b.secondLinkId);
  EXPECT_EQ(a.firstScan, b.firstScan);
  EXPECT_EQ(a.lastScan, b.lastScan);
  ExpectSameTime(a.firstScanTime, b.firstScanTime, "first scan time");
  ExpectSameTime(a.lastScanTime, b.lastScanTime, "last scan time");
  EXPECT_EQ(a.startMode, b.startMode);
  EXPECT_EQ(a.stopMode, b.stopMode);
  EXPECT_EQ(a.startStopSecondValue, b.startStopSecondValue);
}

}  // namespace ost::test
