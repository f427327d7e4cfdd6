// Builders of the conversion tests: scripted data documents with channels whose samples a
// table gives, and readers of the text files the conversions write.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/Channel.h"

namespace ost::test {

// A channel whose samples, statuses and alarms come from functions of the data number.
class ScriptedChannel : public CGChannel {
 public:
  explicit ScriptedChannel(std::u16string name) : name_(std::move(name)) {}

  // By default a sample equals its data number, so a cell such as 4.00 tells which data number its
  // row came from. Tests may replace these functions after construction.
  std::function<double(int64_t)> value = [](int64_t n) { return static_cast<double>(n); };
  std::function<int(int64_t)> status = [](int64_t) { return CG_SAMPLE_VALID; };
  std::function<uint8_t(int64_t)> alarm = [](int64_t) { return uint8_t{0}; };
  int decimals = 2;
  int exponent = 0;
  int twoValued = 0;
  std::u16string unit = u"V";
  std::u16string text0;
  std::u16string text1;

  int GetDecimals() const override { return decimals; }
  int IsLogScale() const override { return exponent; }
  int IsStepLine() const override { return twoValued; }
  void GetSample(int64_t n, double* v, int* s) const override {
    *v = value(n);
    *s = status(n);
  }
  // One below the value, and the maximum one above, so that swapped columns show: data number 0
  // gives -1 and 1.
  void GetSampleMin(int64_t n, double* v, int* s) const override {
    *v = value(n) - 1.0;
    *s = status(n);
  }
  void GetSampleMax(int64_t n, double* v, int* s) const override {
    *v = value(n) + 1.0;
    *s = status(n);
  }
  // Shares the status function with the samples, so a data number scripted as invalid is invalid
  // for its alarm too.
  void GetAlarm(int64_t n, uint8_t* a, int* s) const override {
    *a = alarm(n);
    *s = status(n);
  }
  // The texts derive from the name (CH1, TAG-CH1, Comment CH1). Other kinds empty the caller's
  // text so that nothing old stays in it.
  void GetLabel(int kind, CString* text) const override {
    switch (kind) {
      case CG_LABEL_NAME: *text = CString(name_); break;
      case CG_LABEL_TAG_NO: *text = CString(u"TAG-" + name_); break;
      case CG_LABEL_COMMENT: *text = CString(u"Comment " + name_); break;
      default: text->Empty();
    }
  }
  void GetUnit(CString* text) const override { *text = CString(unit); }
  void GetExtraText1(CString* text) const override { *text = CString(text0); }
  void GetExtraText2(CString* text) const override { *text = CString(text1); }

 private:
  std::u16string name_;
};

// A scripted document: event data (kind bit 0) or display data (bit 1), relative or absolute
// time, `groups` groups of `perGroup` channels from place 0 on, no header item selected.
struct ScriptedDoc {
  explicit ScriptedDoc(int groups = 1, int perGroup = 2, bool display = false, int64_t firstSeconds = 1'700'000'000,
                       double interval = 1.0) {
    SDataDocScript& s = doc.Script();
    s.fileKindCode = display ? 0x2 : 0x1;
    s.samplingInterval = interval;
    s.triggerSeconds = static_cast<double>(firstSeconds);
    s.timeAxis.SetTimeDisplayMode(0x2000);
    for (int g = 0; g < groups; ++g) {
      for (int p = 0; p < perGroup; ++p) {
        std::u16string name = u"CH";
        // Numbers start at 1 and run on across groups: with two groups of two, the second group
        // holds CH3 and CH4.
        const std::string digits = std::to_string(g * perGroup + p + 1);
        name += std::u16string(digits.begin(), digits.end());
        channels.push_back(std::make_unique<ScriptedChannel>(name));
        // The document gets plain pointers. The channels are held by unique_ptr, so their
        // addresses stay the same while the vector grows.
        s.groups[static_cast<size_t>(g)].SetChannelSetting(p, channels.back().get());
        s.channels.push_back(channels.back().get());
      }
    }
    s.channelCounts = {static_cast<int32_t>(channels.size()), 0, -1, -1, -1, -1};
    uint8_t none[kConvertHeaderItemCount] = {};
    doc.SetHeaderItems(none);
  }
  // The index starts at 0, so channel(0) is CH1.
  ScriptedChannel& channel(size_t i) { return *channels[i]; }
  void SetAbsolute() { doc.Script().timeAxis.SetTimeDisplayMode(0x1000); }

  CGDataDoc doc;
  std::vector<std::unique_ptr<ScriptedChannel>> channels;
};

// The rows of a text conversion split at the separator (the BOM removed, CR LF line ends).
inline std::vector<std::vector<std::string>> ReadCells(const std::filesystem::path& path, char separator = ',') {
  std::string text = ReadWholeFile(path);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  // The final CR LF brings start to the end of the text, so it adds no empty row; a last line
  // without one is still read. Lines are split before quotes are looked at, so a quoted cell must
  // not contain CR LF. An empty line becomes a row with one empty cell.
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    bool inQuotes = false;
    auto take = [&]() {
      // Unquoted cells lose the leading spaces that align numbers, so "     1.50" reads as 1.50.
      // Quoted texts keep theirs, and a cell of spaces alone becomes empty.
      const size_t first = quoted ? 0 : cell.find_first_not_of(' ');
      cells.push_back(first == std::string::npos ? std::string() : cell.substr(first));
      cell.clear();
      quoted = false;
    };
    for (size_t i = start; i < end; ++i) {
      const char ch = text[i];
      if (inQuotes) {
        // A backslash inside quotes makes the next character literal, so an escaped quote does not
        // end the cell.
        if (ch == '\\' && i + 1 < end) {
          cell += text[++i];
        } else if (ch == '"') {
          inQuotes = false;
        } else {
          cell += ch;
        }
      } else if (ch == '"') {
        inQuotes = quoted = true;
      } else if (ch == separator) {
        take();
      } else {
        cell += ch;
      }
    }
    // No separator follows the last cell of a line, so it is taken here.
    take();
    rows.push_back(cells);
    start = end + 2;
  }
  return rows;
}

inline std::string Cell(const std::vector<std::vector<std::string>>& rows, size_t r, size_t c) {
  // A marker instead of an empty text, so that a test can tell a missing cell from an empty one.
  if (r >= rows.size() || c >= rows[r].size()) return "<none>";
  return rows[r][c];
}

}  // namespace ost::test
