#include "tests/support/ReportTextBuilder.h"

#include <cstdio>
#include <fstream>

#include "platform/CodePage.h"

namespace ost::test {

ReportTextBuilder::ReportTextBuilder(std::u16string_view kind, std::u16string_view version, std::u16string_view magic) {
  Line({magic});
  if (!kind.empty()) Line({kind, version});
}

ReportTextBuilder& ReportTextBuilder::CodePage(uint32_t codePage) {
  codePage_ = codePage;
  return *this;
}

ReportTextBuilder& ReportTextBuilder::Line(std::initializer_list<std::u16string_view> fields) {
  std::u16string text;
  bool first = true;
  for (std::u16string_view f : fields) {
    if (!first) text += u'\t';
    text += f;
    first = false;
  }
  bytes_ += WideToMultiByte(codePage_, text);
  bytes_ += "\r\n";
  return *this;
}

ReportTextBuilder& ReportTextBuilder::Line(const Fields& fields) {
  std::u16string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) text += u'\t';
    text += fields[i];
  }
  bytes_ += WideToMultiByte(codePage_, text);
  bytes_ += "\r\n";
  return *this;
}

ReportTextBuilder& ReportTextBuilder::Raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

ReportTextBuilder& ReportTextBuilder::Channels(int n, std::u16string_view unit) {
  Fields ch{u"Ch"}, id{u"Ch Id"}, tag{u"Tag"}, units{u"Unit"};
  for (int i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    std::u16string wide(number.begin(), number.end());
    ch.push_back(u"CH" + std::u16string(3 - std::min<size_t>(3, wide.size()), u'0') + wide);
    id.push_back(u"ID" + wide);
    tag.push_back(u"Tag" + wide);
    units.push_back(std::u16string(unit));
  }
  return Line(ch).Line(id).Line(tag).Line(units);
}

ReportTextBuilder& ReportTextBuilder::Block(std::u16string_view dataType, std::u16string_view time,
                                            std::u16string_view status, const std::vector<Fields>& kindLines) {
  Line({u"Data Type", dataType});
  if (!time.empty()) Line({u"Time", time});
  if (!status.empty()) Line({u"Status", status});
  for (const Fields& k : kindLines) Line(k);
  return *this;
}

ReportTextBuilder& ReportTextBuilder::Group(std::u16string_view name, std::u16string_view index, const Fields& channels,
                                            const Fields& colors) {
  Line({u"Integration Group Name", name});
  Fields ch{u"Integration Group Ch"};
  ch.insert(ch.end(), channels.begin(), channels.end());
  Line(ch);
  Fields co{u"Integration Group Color"};
  co.insert(co.end(), colors.begin(), colors.end());
  Line(co);
  return Line({u"Integration Group Index", index});
}

bool ReportTextBuilder::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  return static_cast<bool>(out);
}

std::vector<std::string> ReportTextSeeds() {
  using F = ReportTextBuilder::Fields;
  std::vector<std::string> seeds;
  ReportTextBuilder report(u"Report Data");
  report.Line({u"Model", u"KT2000"})
      .Line({u"File Data", u"Daily+Hourly"})
      .Line({u"Math Set", u"Ave", u"Sum"})
      .Channels(3)
      .Line({u"Sum Unit", u"MWh", u"MWh", u"m3"})
      .Block(u"Hourly", u"2024/03/05 01:00:00_000", u"Er\tPwCg\t", {F{u"Ave", u"1", u"2", u"3"}, F{u"Sum", u"1,5", u"-2", u"9.999999E+99"}})
      .Block(u"Daily", u"2024/03/05 00:00:00_000", u"Bo", {F{u"Sum", u"4", u"5", u"6"}})
      .Line({u"Batch Info Data", u"B", u"1"})
      .Line({u"Batch Comment", u"a", u"b", u"c"})
      .Line({u"Text Field", u"t", u"v"});
  seeds.push_back(report.Bytes());
  seeds.push_back(ReportTextBuilder(u"Manual Sample Data")
                      .Line({u"Language Code", u"UTF-8"})
                      .CodePage(65001)
                      .Line({u"Model", u"\u00B0C"})
                      .Channels(2)
                      .Line({u"2024/01/01 00:00:00", u"1", u"2"})
                      .Bytes());
  seeds.push_back(ReportTextBuilder(u"Demand Report Data")
                      .Line({u"Demand Group Name", u"G1", u"G2"})
                      .Line({u"Unit", u"kW"})
                      .Block(u"Free", u"2024/01/01 00:00:00", u"s", {F{u"Ave", u"1", u"2"}})
                      .Bytes());
  seeds.push_back(ReportTextBuilder(u"Integration Report Data")
                      .Channels(2)
                      .Group(u"G", u"1", {u"CH001", u"CH002"}, {u"12", u"3"})
                      .Block(u"Hourly", u"2024/01/01 01:00:00", u"s", {F{u"Sum", u"1", u"2"}})
                      .Bytes());
  return seeds;
}

std::string WideReportText(int channels, int blocks, int sumFields, std::string_view value) {
  ReportTextBuilder b(u"Report Data");
  b.Line({u"Model", u"KT2000"}).Line({u"File Data", u"Hourly"}).Line({u"Math Set", u"Sum"});
  b.Channels(channels);
  std::string bytes = b.Bytes();
  std::string sum = sumFields < 0 ? "Ave" : "Sum";
  for (int i = 0; i < sumFields; ++i) (sum += '\t') += value;
  sum += "\r\n";
  for (int i = 0; i < blocks; ++i) {
    char head[96];
    std::snprintf(head, sizeof head, "Data Type\tHourly\r\nTime\t2024/01/%02d %02d:00:00_000\r\nStatus\r\n",
                  1 + i / 24 % 28, i % 24);
    bytes += head;
    bytes += sum;
  }
  return bytes;
}

std::string LargeReportText(int channels, int hourly, int daily) {
  ReportTextBuilder b(u"Report Data");
  b.Line({u"Model", u"KT2000"})
      .Line({u"File Data", u"Daily+Hourly"})
      .Line({u"Math Set", u"Inst", u"Ave", u"Max", u"Min", u"Sum"});
  b.Channels(channels);
  std::string bytes = b.Bytes();
  auto block = [&](const char* type, int index) {
    char time[64];
    std::snprintf(time, sizeof time, "2024/01/%02d %02d:00:00_000", 1 + index / 24 % 28, index % 24);
    bytes += std::string("Data Type\t") + type + "\r\nTime\t" + time + "\r\nStatus";
    for (int c = 0; c < channels; ++c) bytes += c % 7 ? "\t" : "\tEr";
    bytes += "\r\n";
    for (const char* kind : {"Inst", "Ave", "Max", "Min", "Sum"}) {
      bytes += kind;
      for (int c = 0; c < channels; ++c) {
        char value[32];
        std::snprintf(value, sizeof value, "\t%d.%04d", (index * 31 + c * 7) % 100000, (c * 13 + index) % 10000);
        bytes += value;
      }
      bytes += "\r\n";
    }
  };
  for (int i = 0; i < hourly; ++i) block("Hourly", i);
  for (int i = 0; i < daily; ++i) block("Daily", i);
  return bytes;
}

}  // namespace ost::test
