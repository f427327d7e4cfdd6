// Builds the source files of the integration: report files (".tre", kind "Report Data" with
// hourly "Inst" reports) and integration report files (".tri", kind "Integration Report Data"
// with their groups), named as the recorders name them, into a folder.
//
//   SummationFileBuilder(SummationKind::kReport).Serial(u"S1").Channels({u"CH001", u"CH002"})
//       .Hour(u"2021/03/05 01:00:00", {u"1.5", u"2"})
//       .WriteTo(folder, SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
#pragma once

#include <string>
#include <vector>

namespace ost::test {

enum class SummationKind { kReport, kIntegration };

// code "_" stem YYMMDD "_" HHMMSS "HD" extension.
std::u16string SummationReportName(std::u16string_view code, std::u16string_view stem, int year, int month, int day,
                                   int hour, int minute, int second, std::u16string_view extension = u".tre");
// stem YYYYMMDD "_" HHMMSS "HD", "-" and the code when one is given, extension.
std::u16string SummationTriName(std::u16string_view stem, int year, int month, int day, int hour, int minute,
                                int second, std::u16string_view code = u"", std::u16string_view extension = u".tri");
// "YYYY/MM/DD hh:mm:ss".
std::u16string SummationStamp(int year, int month, int day, int hour, int minute = 0, int second = 0);

class SummationFileBuilder {
 public:
  using Fields = std::vector<std::u16string>;

  explicit SummationFileBuilder(SummationKind kind = SummationKind::kReport);

  // The file's kind text in place of the builder kind's own.
  SummationFileBuilder& KindText(std::u16string_view text);
  SummationFileBuilder& Serial(std::u16string_view text);
  SummationFileBuilder& Model(std::u16string_view text);
  // "Math Set" fields (default "Inst", "Ave", "Sum") and the "File Data" text (default
  // "Daily+Hourly").
  SummationFileBuilder& MathSet(const Fields& fields);
  SummationFileBuilder& FileData(std::u16string_view text);
  // The channel rows: names with ids "ID<name>", tags "Tag<name>" and one unit for all, or one
  // unit per channel.
  SummationFileBuilder& Channels(const Fields& names, std::u16string_view unit = u"kWh");
  SummationFileBuilder& Units(const Fields& units);
  // n channels CH001, CH002, ...
  SummationFileBuilder& Channels(int n, std::u16string_view unit = u"kWh");
  SummationFileBuilder& Group(std::u16string_view name, std::u16string_view index, const Fields& channels,
                              const Fields& colors);
  // An "Hourly" block stamped so, with an "Inst" line of the values.
  SummationFileBuilder& Hour(std::u16string_view stamp, const Fields& inst);
  // Any block: data type, time line key ("Time" or "Elapsed Time"), stamp and kind lines.
  SummationFileBuilder& Block(std::u16string_view dataType, std::u16string_view timeKey, std::u16string_view stamp,
                              const std::vector<Fields>& kindLines);

  std::string Bytes() const;
  // Writes the file into the folder under the name; false on failure.
  bool WriteTo(const std::string& folder, std::u16string_view name) const;

 private:
  std::u16string kindText_;
  std::u16string serial_ = u"S0001";
  std::u16string model_ = u"KT2000";
  Fields mathSet_{u"Inst", u"Ave", u"Sum"};
  std::u16string fileData_ = u"Daily+Hourly";
  Fields names_;
  Fields units_;
  std::vector<Fields> groupLines_;
  std::vector<Fields> blockLines_;
};

// A report file of `channels` channels with one hour at 01:00 of each of the two days: a span the
// integration once filled day by day (1990/01/02 and 9999/12/30 cost 857 MB in 285 bytes).
SummationFileBuilder SummationTwoDays(int channels, int y1, int m1, int d1, int y2, int m2, int d2);

// UTF-8 of a file name.
std::string SummationNarrow(std::u16string_view text);

}  // namespace ost::test
