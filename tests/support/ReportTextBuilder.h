// Builds the bytes of a report text file line by line, as the recorders write them: each line's
// fields joined by TAB and ended by CR LF, encoded in the code page chosen for it (CP_ACP unless
// told), so that tests read like the format's sections.
//
//   ReportTextBuilder b(u"Report Data");
//   b.Line({u"Model", u"KT2000"}).Channels(3).Block(u"Hourly", u"2024/03/05 07:00:00", u"Er\t\t",
//                                                   {{u"Sum", u"1", u"2", u"3"}});
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ost::test {

class ReportTextBuilder {
 public:
  using Fields = std::vector<std::u16string>;

  // The signature block: the magic line, then the kind and version line. An empty kind writes
  // no second line.
  explicit ReportTextBuilder(std::u16string_view kind = u"Report Data", std::u16string_view version = u"Version 1.00.00",
                             std::u16string_view magic = u"QOMB");

  // The code page of the lines written after this call.
  ReportTextBuilder& CodePage(uint32_t codePage);
  // One line of fields joined by TAB, ended by CR LF.
  ReportTextBuilder& Line(std::initializer_list<std::u16string_view> fields);
  ReportTextBuilder& Line(const Fields& fields);
  // Bytes as they stand (no line end added).
  ReportTextBuilder& Raw(std::string_view bytes);
  // The channel rows of n channels: "Ch" CH001.., "Ch Id" ID1.., "Tag" Tag1.., "Unit" unit.
  ReportTextBuilder& Channels(int n, std::u16string_view unit = u"kWh");
  // A data block: "Data Type", a "Time" line (none when empty), a "Status" line (none when
  // empty), then the kind lines.
  ReportTextBuilder& Block(std::u16string_view dataType, std::u16string_view time, std::u16string_view status,
                           const std::vector<Fields>& kindLines);
  // A display group of an integration file.
  ReportTextBuilder& Group(std::u16string_view name, std::u16string_view index, const Fields& channels,
                           const Fields& colors);

  const std::string& Bytes() const { return bytes_; }
  // Writes the bytes to the path; false on failure.
  bool WriteTo(const std::string& path) const;

 private:
  uint32_t codePage_ = 0;
  std::string bytes_;
};

// Small files of the four kinds (blocks, batch and text information, groups, a UTF-8 part): the
// fuzz targets' starting corpus.
std::vector<std::string> ReportTextSeeds();

// A report file ("Sum" in its math set) of `channels` channels and `blocks` hourly blocks, each
// with an empty status line and a "Sum" line of `sumFields` fields of the text `value` (an empty
// "Ave" line instead when `sumFields` is negative): the shapes that once cost channels x blocks at open (or, with many channels,
// a scan of the channel row per channel).
std::string WideReportText(int channels, int blocks, int sumFields, std::string_view value = {});

// A report file of `channels` channels with `hourly` hourly and `daily` daily blocks (time,
// status and Inst, Ave, Max, Min and Sum lines), as the benchmarks read it.
std::string LargeReportText(int channels, int hourly, int daily);

}  // namespace ost::test
