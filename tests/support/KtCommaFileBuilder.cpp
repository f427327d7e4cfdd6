#include "tests/support/KtCommaFileBuilder.h"

#include <fstream>

#include "platform/CodePage.h"

namespace ost::test {
namespace {

std::u16string Number(int n, int width = 0) {
  std::string digits = std::to_string(n);
  while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string KtField(std::u16string_view text) {
  if (text.starts_with(u'"') || text.find_first_of(u" ,\r\n") == std::u16string_view::npos) return std::u16string(text);
  return u"\"" + std::u16string(text) + u"\"";
}

KtCommaFileBuilder::Fields KtFields(std::initializer_list<std::u16string_view> texts) {
  KtCommaFileBuilder::Fields f;
  for (auto t : texts) f.push_back(KtField(t));
  return f;
}

KtCommaFileBuilder::Fields KtFields(const KtCommaFileBuilder::Fields& texts) {
  KtCommaFileBuilder::Fields f;
  for (const auto& t : texts) f.push_back(KtField(t));
  return f;
}

KtCommaFileBuilder& KtCommaFileBuilder::CodePage(uint32_t codePage) {
  codePage_ = codePage;
  return *this;
}

std::string KtCommaFileBuilder::Encode(std::u16string_view text) const { return WideToMultiByte(codePage_, text); }

KtCommaFileBuilder& KtCommaFileBuilder::Line(const Fields& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) bytes_ += ',';
    bytes_ += Encode(fields[i]);
  }
  bytes_ += "\r\n";
  return *this;
}

KtCommaFileBuilder& KtCommaFileBuilder::Line(std::initializer_list<std::u16string_view> fields) {
  Fields f;
  for (auto field : fields) f.emplace_back(field);
  return Line(f);
}

KtCommaFileBuilder& KtCommaFileBuilder::DatedLine(std::u16string_view date, std::u16string_view time,
                                                  const Fields& fields) {
  Fields f{std::u16string(date) + u" " + std::u16string(time)};
  const Fields quoted = KtFields(fields);
  f.insert(f.end(), quoted.begin(), quoted.end());
  return Line(f);
}

KtCommaFileBuilder& KtCommaFileBuilder::Raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

KtCommaFileBuilder& KtCommaFileBuilder::CutLastLineEnd() {
  if (bytes_.ends_with("\r\n")) bytes_.resize(bytes_.size() - 2);
  return *this;
}

KtCommaFileBuilder& KtCommaFileBuilder::ManualHeader(std::u16string_view title, std::u16string_view serialNo,
                                                     std::u16string_view fileMessage) {
  return Line(KtFields({title})).Line(KtFields({u"Serial No.", serialNo})).Line(KtFields({u"File Message", fileMessage}));
}

KtCommaFileBuilder& KtCommaFileBuilder::Block(const Fields& names, const Fields& units) {
  Fields ch{u"CH/TAG"};
  const Fields quotedNames = KtFields(names);
  ch.insert(ch.end(), quotedNames.begin(), quotedNames.end());
  Fields unit{u"UNIT"};
  const Fields quotedUnits = KtFields(units);
  unit.insert(unit.end(), quotedUnits.begin(), quotedUnits.end());
  return Line(ch).Line(unit);
}

KtCommaFileBuilder& KtCommaFileBuilder::ReportHeader(std::u16string_view title, std::u16string_view startDate,
                                                     std::u16string_view startTime, std::u16string_view serialNo,
                                                     std::u16string_view fileMessage) {
  const std::u16string start = std::u16string(startDate) + u" " + std::u16string(startTime);
  return Line({KtField(title), u"Start", start})
      .Line(KtFields({u"Serial No.", serialNo}))
      .Line(KtFields({u"File Message", fileMessage}));
}

KtCommaFileBuilder& KtCommaFileBuilder::Channels(const Fields& names, const Fields& units) {
  return Block(names, units);
}

KtCommaFileBuilder& KtCommaFileBuilder::Record(std::u16string_view date, std::u16string_view time,
                                               const Fields& statuses, const std::vector<Row>& rows) {
  EmptyLine().DatedLine(date, time, statuses);
  for (const Row& row : rows) {
    Fields f{KtField(row.first)};
    const Fields values = KtFields(row.second);
    f.insert(f.end(), values.begin(), values.end());
    Line(f);
  }
  return *this;
}

bool KtCommaFileBuilder::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  return static_cast<bool>(out);
}

std::string SampleKtManualFile() {
  KtCommaFileBuilder b;
  b.ManualHeader(u"Manual Sample", u"S0001234", u"Boiler house")
      .Block({u"TAG-001", u"TAG-002"}, {u"degC", u"%"})
      .Sample(u"2024/03/05", u"10:00:00", {u"12.5", u"40.0"})
      .Sample(u"2024/03/05", u"10:05:00", {u"12.7", u"41.5"})
      .Sample(u"2024/03/05", u"10:10:00", {u"-3.25", u"39.0"})
      .EndBlock()
      .Block({u"FLOW"}, {u"m3/h"})
      .Sample(u"2024/03/06", u"08:00:00", {u"100"})
      .Sample(u"2024/03/06", u"08:30:00", {u"105"});
  return b.Bytes();
}

std::string SampleKtReportFile(int records, std::u16string_view title) {
  KtCommaFileBuilder b;
  b.ReportHeader(title, u"2024/03/05", u"00:00:00", u"S0001234", u"Boiler house")
      .Channels({u"TAG-001", u"TAG-002", u"TAG-003"}, {u"degC", u"%", u"kPa"});
  const char16_t* statuses[] = {u"", u"E", u"O", u"P", u"C", u"B", u"EO"};
  for (int r = 0; r < records; ++r) {
    const std::u16string hour = Number(r % 24, 2);
    auto v = [&](int base) {
      KtCommaFileBuilder::Fields f;
      for (int c = 0; c < 3; ++c) {
        f.push_back(Number(base + r + c * 10) + u".5");
      }
      return f;
    };
    b.Record(u"2024/03/05", hour + u":00:00", {statuses[r % 7], u"", statuses[(r + 1) % 7]},
             {{u"AVE", v(10)}, {u"MAX", v(20)}, {u"MIN", v(0)}, {u"INST", v(15)}});
  }
  return b.Bytes();
}

bool WriteKtSampleFiles(const std::string& folder) {
  struct File {
    const char* name;
    const char16_t* title;
  };
  const File reports[] = {{"sample.khr", u"Hourly Report"},
                          {"sample.kdr", u"Daily Report"},
                          {"sample.kwr", u"Weekly Report"},
                          {"sample.kmr", u"Monthly Report"}};
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  };
  if (!write("sample.kmn", SampleKtManualFile())) return false;
  for (const File& f : reports) {
    if (!write(f.name, SampleKtReportFile(3, f.title))) return false;
  }
  return true;
}

std::vector<std::string> KtCommaFileSeeds() {
  std::vector<std::string> seeds{SampleKtManualFile(), SampleKtReportFile(2)};
  KtCommaFileBuilder noChannels;
  noChannels.ManualHeader(u"T", u"S", u"M").Block({}, {}).Sample(u"2024/01/01", u"00:00:00", {});
  seeds.push_back(noChannels.Bytes());
  KtCommaFileBuilder quoted;
  quoted.ManualHeader(u"\"Quoted, title\"", u"S", u"\"two\r\nlines\"")
      .Block({u"\"A,B\"", u"C^"}, {u"u^", u"\"v\""})
      .Sample(u"2024/01/01", u"00:00:00", {u"\"1,5\"", u"2"});
  seeds.push_back(quoted.Bytes());
  KtCommaFileBuilder cut;
  cut.ReportHeader(u"Hourly Report", u"2024/01/01", u"00:00:00", u"S", u"M")
      .Channels({u"A", u"B"}, {u"u", u"v"})
      .Record(u"2024/01/01", u"01:00:00", {u"EOPCB", u"x"},
              {{u"AVERAGE", {u"1", u"2"}}, {u"MAX", {u"3", u"4"}}, {u"X", {u"5"}}, {u"INSTANT", {u"6", u"7"}}})
      .Record(u"2024/01/01", u"02:00:00", {u"E"}, {{u"SUM", {u"8", u"9"}}})
      .CutLastLineEnd();
  seeds.push_back(cut.Bytes());
  return seeds;
}

}  // namespace ost::test
