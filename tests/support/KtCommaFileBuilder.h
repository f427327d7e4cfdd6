// Builds the bytes of the older recorders' comma-separated manual-sample (.kmn) and report
// (.khr, .kdr, .kwr, .kmr) files line by line, as the recorders write them: fields joined by
// commas, lines ended by CR LF, texts in the code page chosen for them (1252 unless told), so
// that tests read like the two layouts.
//
// Line and DatedLine write their fields as they stand; the layout helpers (headers, blocks,
// samples, records) quote a text that holds a blank, a comma or a line end (KtField), as the
// recorders do, unless it already starts with a double quote.
//
//   KtCommaFileBuilder m;
//   m.ManualHeader(u"Line 1", u"S0001", u"Boiler").Block({u"TAG1", u"TAG2"}, {u"degC", u"%"})
//       .Sample(u"2024/03/05", u"10:00:00", {u"12.5", u"40"});
//   KtCommaFileBuilder r;
//   r.ReportHeader(u"Daily Report", u"2024/03/05", u"00:00:00", u"S0001", u"Boiler")
//       .Channels({u"TAG1"}, {u"degC"})
//       .Record(u"2024/03/05", u"01:00:00", {u"E"}, {{u"AVE", {u"1"}}, {u"MAX", {u"2"}},
//                                                    {u"MIN", {u"0"}}, {u"INST", {u"1"}}});
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ost::test {

// The text as a field: quoted when it holds a blank, a comma, CR or LF and does not start with
// a double quote already.
std::u16string KtField(std::u16string_view text);

class KtCommaFileBuilder {
 public:
  using Fields = std::vector<std::u16string>;
  // A value row of a report record: its kind label and one value per channel.
  using Row = std::pair<std::u16string, Fields>;

  // The code page of the texts written after this call.
  KtCommaFileBuilder& CodePage(uint32_t codePage);
  // One line of fields joined by commas, ended by CR LF. Fields are written as they stand.
  KtCommaFileBuilder& Line(const Fields& fields);
  KtCommaFileBuilder& Line(std::initializer_list<std::u16string_view> fields);
  // "date time" followed by the fields (each as KtField makes it), ended by CR LF (a sample or
  // status line).
  KtCommaFileBuilder& DatedLine(std::u16string_view date, std::u16string_view time, const Fields& fields);
  KtCommaFileBuilder& EmptyLine() { return Raw("\r\n"); }
  // Bytes as they stand.
  KtCommaFileBuilder& Raw(std::string_view bytes);
  // Drops the CR LF that ends the bytes so far (a file whose last line is cut).
  KtCommaFileBuilder& CutLastLineEnd();

  // A manual-sample file's three header lines: the title, "Serial No.," and "File Message,".
  KtCommaFileBuilder& ManualHeader(std::u16string_view title, std::u16string_view serialNo,
                                   std::u16string_view fileMessage);
  // A manual-sample block's "CH/TAG" and "UNIT" lines; no names writes the line "CH/TAG" alone
  // and no units the line "UNIT" alone.
  KtCommaFileBuilder& Block(const Fields& names, const Fields& units);
  KtCommaFileBuilder& Sample(std::u16string_view date, std::u16string_view time, const Fields& values) {
    return DatedLine(date, time, values);
  }
  // The empty line that ends a block before the next one.
  KtCommaFileBuilder& EndBlock() { return EmptyLine(); }

  // A report file's three header lines: "title,Start,date time", "Serial No.," and "File
  // Message,".
  KtCommaFileBuilder& ReportHeader(std::u16string_view title, std::u16string_view startDate,
                                   std::u16string_view startTime, std::u16string_view serialNo,
                                   std::u16string_view fileMessage);
  // A report file's "CH/TAG" and "UNIT" lines.
  KtCommaFileBuilder& Channels(const Fields& names, const Fields& units);
  // One record: the empty line before it, the status line and the value rows.
  KtCommaFileBuilder& Record(std::u16string_view date, std::u16string_view time, const Fields& statuses,
                             const std::vector<Row>& rows);

  const std::string& Bytes() const { return bytes_; }
  // Writes the bytes to the path; false on failure.
  bool WriteTo(const std::string& path) const;

 private:
  std::string Encode(std::u16string_view text) const;

  uint32_t codePage_ = 1252;
  std::string bytes_;
};

// A manual-sample file of two blocks (two channels with three samples, then one channel with
// two samples).
std::string SampleKtManualFile();
// A report file of three channels and `records` records with statuses and the four kinds AVE,
// MAX, MIN and INST; `title` heads it ("Daily Report" and so on).
std::string SampleKtReportFile(int records = 3, std::u16string_view title = u"Daily Report");
// Writes sample.kmn, sample.khr, sample.kdr, sample.kwr and sample.kmr into the folder; false
// when one cannot be written.
bool WriteKtSampleFiles(const std::string& folder);
// Small files of both kinds, well formed and damaged: the fuzz target's starting corpus.
std::vector<std::string> KtCommaFileSeeds();

}  // namespace ost::test
