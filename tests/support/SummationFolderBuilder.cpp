/*
 * The setters collect header texts, channel rows, groups and data blocks in memory; Bytes lays
 * them out as lines through ReportTextBuilder, and WriteTo puts that result into a file. Bytes
 * fixes the order of the sections, so the setters can be called in any order, except that Units
 * must follow Channels and that groups and blocks keep their call order. Values are not checked
 * against each other: dates, value counts and group channels go out as given, so a test can also
 * make files that contradict themselves. The free functions make the matching file names and time
 * stamps.
 */
#include "tests/support/SummationFolderBuilder.h"

#include <cstdio>
#include <fstream>

#include "platform/CodePage.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost::test {

namespace {

// Widens byte by byte, which is enough for the ASCII that snprintf yields here. The step through
// unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

// Only the last two digits of the year enter the name: code ABC123, stem XYZ and 2021/03/05
// 01:00:00 give ABC123_XYZ210305_010000HD.tre.
std::u16string SummationReportName(std::u16string_view code, std::u16string_view stem, int year, int month, int day,
                                   int hour, int minute, int second, std::u16string_view extension) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%02d%02d%02d_%02d%02d%02dHD", year % 100, month, day, hour, minute, second);
  return std::u16string(code) + u"_" + std::u16string(stem) + Widen(digits) + std::u16string(extension);
}

// Here the year keeps four digits and the code comes last: stem XYZ, code ABC and 2021/03/05
// 01:00:00 give XYZ20210305_010000HD-ABC.tri.
std::u16string SummationTriName(std::u16string_view stem, int year, int month, int day, int hour, int minute,
                                int second, std::u16string_view code, std::u16string_view extension) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d_%02d%02d%02dHD", year, month, day, hour, minute, second);
  std::u16string name = std::u16string(stem) + Widen(digits);
  if (!code.empty()) name += u"-" + std::u16string(code);
  return name + std::u16string(extension);
}

std::u16string SummationStamp(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return Widen(text);
}

SummationFileBuilder::SummationFileBuilder(SummationKind kind)
    : kindText_(kind == SummationKind::kReport ? u"Report Data" : u"Integration Report Data") {}

SummationFileBuilder& SummationFileBuilder::KindText(std::u16string_view text) {
  kindText_ = text;
  return *this;
}
SummationFileBuilder& SummationFileBuilder::Serial(std::u16string_view text) {
  serial_ = text;
  return *this;
}
SummationFileBuilder& SummationFileBuilder::Model(std::u16string_view text) {
  model_ = text;
  return *this;
}
SummationFileBuilder& SummationFileBuilder::MathSet(const Fields& fields) {
  mathSet_ = fields;
  return *this;
}
SummationFileBuilder& SummationFileBuilder::FileData(std::u16string_view text) {
  fileData_ = text;
  return *this;
}

// Refills units_ along with the names, so it undoes an earlier Units call.
SummationFileBuilder& SummationFileBuilder::Channels(const Fields& names, std::u16string_view unit) {
  names_ = names;
  units_.assign(names.size(), std::u16string(unit));
  return *this;
}

SummationFileBuilder& SummationFileBuilder::Units(const Fields& units) {
  units_ = units;
  return *this;
}

// The number is padded to three digits but not cut: 7 gives CH007 and 1000 gives CH1000. With n =
// 0 the channel rows hold only their keys.
SummationFileBuilder& SummationFileBuilder::Channels(int n, std::u16string_view unit) {
  Fields names;
  for (int i = 1; i <= n; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "CH%03d", i);
    names.push_back(Widen(text));
  }
  return Channels(names, unit);
}

// Each call appends four lines, so several groups follow one another. The file's kind plays no
// part: a report file given a group holds its lines too.
SummationFileBuilder& SummationFileBuilder::Group(std::u16string_view name, std::u16string_view index,
                                                  const Fields& channels, const Fields& colors) {
  groupLines_.push_back({u"Integration Group Name", std::u16string(name)});
  Fields ch{u"Integration Group Ch"};
  ch.insert(ch.end(), channels.begin(), channels.end());
  groupLines_.push_back(ch);
  Fields co{u"Integration Group Color"};
  co.insert(co.end(), colors.begin(), colors.end());
  groupLines_.push_back(co);
  groupLines_.push_back({u"Integration Group Index", std::u16string(index)});
  return *this;
}

SummationFileBuilder& SummationFileBuilder::Hour(std::u16string_view stamp, const Fields& inst) {
  Fields line{u"Inst"};
  line.insert(line.end(), inst.begin(), inst.end());
  return Block(u"Hourly", u"Time", stamp, {line});
}

// An empty timeKey leaves out the time line and the stamp with it. The status line is written in
// every case, with an empty value.
SummationFileBuilder& SummationFileBuilder::Block(std::u16string_view dataType, std::u16string_view timeKey,
                                                  std::u16string_view stamp, const std::vector<Fields>& kindLines) {
  blockLines_.push_back({u"Data Type", std::u16string(dataType)});
  if (!timeKey.empty()) blockLines_.push_back({std::u16string(timeKey), std::u16string(stamp)});
  blockLines_.push_back({u"Status", u""});
  for (const Fields& k : kindLines) blockLines_.push_back(k);
  return *this;
}

std::string SummationFileBuilder::Bytes() const {
  ReportTextBuilder b(kindText_);
  b.Line({u"Model", model_});
  b.Line({u"Serial No.", serial_});
  b.Line({u"File Data", fileData_});
  Fields math{u"Math Set"};
  math.insert(math.end(), mathSet_.begin(), mathSet_.end());
  b.Line(math);
  Fields ch{u"Ch"}, id{u"Ch Id"}, tag{u"Tag"}, unit{u"Unit"};
  for (size_t i = 0; i < names_.size(); ++i) {
    ch.push_back(names_[i]);
    id.push_back(u"ID" + names_[i]);
    tag.push_back(u"Tag" + names_[i]);
    // A Units list shorter than the names leaves the remaining channels with an empty unit;
    // surplus units are dropped.
    unit.push_back(i < units_.size() ? units_[i] : u"");
  }
  b.Line(ch).Line(id).Line(tag).Line(unit);
  for (const Fields& line : groupLines_) b.Line(line);
  for (const Fields& line : blockLines_) b.Line(line);
  return b.Bytes();
}

// Replaces a file of the same name. If the folder does not exist the open fails, the write does
// nothing and the stream's state gives false.
bool SummationFileBuilder::WriteTo(const std::string& folder, std::u16string_view name) const {
  std::ofstream out(folder + "/" + SummationNarrow(name), std::ios::binary | std::ios::trunc);
  const std::string bytes = Bytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Only the two hours are stored, so the file stays small however far apart the days are.
SummationFileBuilder SummationTwoDays(int channels, int y1, int m1, int d1, int y2, int m2, int d2) {
  SummationFileBuilder b;
  b.Channels(channels);
  const SummationFileBuilder::Fields values(static_cast<size_t>(channels), u"1");
  b.Hour(SummationStamp(y1, m1, d1, 1), values).Hour(SummationStamp(y2, m2, d2, 1), values);
  return b;
}

std::string SummationNarrow(std::u16string_view text) { return WideToMultiByte(65001, std::u16string(text)); }

}  // namespace ost::test
