#include "tests/support/ReportTextBuilder.h"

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

}  // namespace ost::test
