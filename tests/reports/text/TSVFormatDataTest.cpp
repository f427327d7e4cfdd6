/*
 * Writes small report files byte for byte, reads each with a new CTSVFormatData and compares the
 * return code and the Model line of the format header. The cases cover a repeated key, a missing
 * key and files that are refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/TextCodec.h"
#include "reports/text/TSVFormat.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(TSVFormatData, ModelLineOfAReportFile) {
  test::TempFolder folder("tsv");
  ASSERT_TRUE(folder.ok());
  struct Case {
    const char* what;
    const char* text;
    int code;
    const char16_t* model;
  };
  // The line comes back whole, key included: HB1000 followed by KT100 gives "MODEL", a tab and
  // "KT100". A refused file leaves the default model even when it has a Model line.
  const Case cases[] = {
      {"model line", "QOMB\r\nReport Data\tVersion 1.00.00\r\nModel\tKT2000\r\nSerial No.\tS1\r\n", 0,
       u"Model\tKT2000"},
      {"key in other case, the last one counts", "QOMB\r\nReport Data\tV\r\nmodel\tHB1000\r\nMODEL\tKT100\r\n", 0,
       u"MODEL\tKT100"},
      {"no model line: the default", "QOMB\r\nManual Sample Data\tV\r\nDate Format\tx\r\n", 0, u"Model\t "},
      {"no tab", "QOMBX\r\nReport Data\tV\r\nModel\r\n", 0, u"Model"},
      {"magic in lower case", "qomb\r\nReport Data\tV\r\nModel\tKT2000\r\n", kTSVNotReportFile, u"Model\t "},
      {"only the magic line", "QOMB\r\n", kTSVNotReportFile, u"Model\t "},
  };
  for (const auto& c : cases) {
    const std::string path = folder.path() + "/f.kar";
    // The temporary stream closes at the semicolon, so the bytes are in the file before Read opens
    // it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    CTSVFormatData data;
    CTSVHandlerFile file(CString(Utf8ToUtf16(path)));
    EXPECT_EQ(data.Read(file), c.code) << c.what;
    CString line;
    data.GetFormatHeader().GetModel(&line);
    EXPECT_EQ(line, c.model) << c.what;
  }
  CTSVFormatData missing;
  CTSVHandlerFile none(CString(Utf8ToUtf16(folder.path() + "/none.kar")));
  EXPECT_EQ(missing.Read(none), kTSVCannotOpen);
}

}  // namespace
}  // namespace ost
