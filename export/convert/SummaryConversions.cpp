// The integration data of an integration document's current group and the statistics panel's
// tables, each as one sheet. Neither shows a progress dialog.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "export/convert/ConvertPorts.h"
#include "export/convert/FileConvertProxy.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"

namespace ost {
namespace {

// Borrowed, and null until SetStatisticsPanelPort is called. The two statistics conversions test
// it before they open a file; the helpers below them use it without a test.
IStatisticsPanelPort* g_statisticsPanel = nullptr;

// Size of the heading arrays and the limit handed to GetHeadings. The count it answers is also the
// number of columns in each table row, so it must not exceed this.
constexpr int kMaxStatisticsHeadings = 6;

}  // namespace

IStatisticsPanelPort* GetStatisticsPanelPort() { return g_statisticsPanel; }
void SetStatisticsPanelPort(IStatisticsPanelPort* port) { g_statisticsPanel = port; }

// ---- Integration data

bool CFileConvertProxy::ConvertIntegrationData(const CString& path, int first, int last) {
  if (!summation_ || !writer_ || !writer_->Open(path)) return false;
  int channels = 0;
  bool ok = WriteIntegrationHeader(channels);
  // The header takes rows 0 to 15, so the first period goes to row 16 whatever its number: with
  // first = 5, period 5 is in row 16 and period 6 in row 17.
  for (int p = first, row = 16; ok && p <= last; ++p, ++row) ok = WriteIntegrationRow(row, p, channels);
  return FinishFile(ok);
}

// Also settles the number of channel columns, which WriteIntegrationRow needs, so it has to run
// before the rows. channelCount is set only once the group cells are written; after a false answer
// it is not to be used.
bool CFileConvertProxy::WriteIntegrationHeader(int& channelCount) {
  static constexpr const char16_t* kReportTypes[] = {u"Daily", u"Weekly", u"Monthly", u"Yearly"};
  const CGSummationDocPort& s = *summation_;
  const CString version = GetConvertVersionText();
  const int type = s.GetReportType();
  CString startDate, startTime, stopDate, stopTime;
  s.GetRangeTexts(startDate, startTime, stopDate, stopTime);
  if (!WriteTextCell(0, 0, u"QUMBRAX+ STANDARD") || !WriteTextCell(0, 2, version) ||
      !WriteTextCell(1, 0, u"Ostrevan") || !WriteTextCell(1, 2, version) || !WriteTextCell(4, 0, u"Model") ||
      !WriteTextCell(4, 2, s.GetModelText()) || !WriteTextCell(5, 0, u"Serial No.") ||
      !WriteTextCell(5, 2, s.GetSerialText()) || !WriteTextCell(6, 0, u"Report Type") ||
      !WriteTextCell(6, 2, type >= 0 && type <= 3 ? kReportTypes[type] : u"") ||
      !WriteTextCell(7, 0, u"Start Time") || !WriteTextCell(7, 2, startDate) || !WriteTextCell(7, 3, startTime) ||
      !WriteTextCell(8, 0, u"Stop Time") || !WriteTextCell(8, 2, stopDate) || !WriteTextCell(8, 3, stopTime)) {
    return false;
  }
  const int g = s.GetCurrentGroup();
  CString number;
  // The group number counts from 0 and is shown from 1.
  number.Format(u"%d", s.GetGroupNumber(g) + 1);
  if (!WriteTextCell(10, 0, u"Group No.") || !WriteTextCell(10, 2, number) || !WriteTextCell(11, 0, u"Group Name") ||
      !WriteTextCell(11, 2, s.GetGroupName(g))) {
    return false;
  }
  // A group past the end answers -1: such a group has no channel columns.
  channelCount = s.GetGroupChannelCount(g);
  if (channelCount < 0) channelCount = 0;
  // Pairs each sheet row with the label kind it shows. The kinds do not run in row order: row 13
  // takes kind 2 and row 14 kind 1.
  static constexpr struct {
    int row;
    int kind;
    const char16_t* label;
  } kLabelRows[] = {{12, 0, u"Ch./Tag Index"}, {13, 2, u"Tag Comment"}, {14, 1, u"Tag No."}};
  for (const auto& labels : kLabelRows) {
    if (!WriteTextCell(labels.row, 2, labels.label)) return false;
    for (int i = 0; i < channelCount; ++i) {
      if (!WriteTextCell(labels.row, 3 + i, s.GetChannelLabel(g, i, labels.kind))) return false;
    }
  }
  if (!WriteTextCell(15, 0, u"Date") || !WriteTextCell(15, 1, u"Time")) return false;
  // The unit belongs to the group, so the same text is repeated over each channel column.
  const CString unit = s.GetUnitText(g);
  for (int i = 0; i < channelCount; ++i) {
    if (!WriteTextCell(15, 3 + i, unit)) return false;
  }
  return true;
}

bool CFileConvertProxy::WriteIntegrationRow(int row, int period, int channelCount) {
  std::vector<double> values(static_cast<size_t>(channelCount), 0.0);
  CString date;
  CString time;
  // The date and time cells are written whether or not the period has data. Without data each
  // channel shows "-", so an empty period cannot be taken for one that adds up to 0.00.
  const bool hasData =
      summation_->GetPeriodRow(summation_->GetReportType(), period, channelCount, date, time, values.data());
  if (!WriteTextCell(row, 0, date) || !WriteTextCell(row, 1, time)) return false;
  for (int i = 0; i < channelCount; ++i) {
    const bool ok = hasData ? WriteNumberCell(row, 3 + i, values[static_cast<size_t>(i)], 2)
                            : WriteTextCell(row, 3 + i, u"-");
    if (!ok) return false;
  }
  return true;
}

// ---- Statistics

bool CFileConvertProxy::ConvertActiveStatistics(const CString& path) {
  // The checks come before Open, so a refused conversion does not touch a file already at that
  // path.
  if (!doc_ || !GetStatisticsPanelPort() || !GetDataDocCommandHost().IsStatisticsAvailable()) return false;
  if (!writer_ || !writer_->Open(path)) return false;
  const bool ok = WriteActiveStatistics();
  return FinishFile(ok);
}

bool CFileConvertProxy::ConvertStatistics(const CString& path, int firstGroup, int lastGroup) {
  if (!doc_ || !GetStatisticsPanelPort() || !GetDataDocCommandHost().IsStatisticsAvailable()) return false;
  if (!writer_ || !writer_->Open(path)) return false;
  const bool ok = WriteGroupStatistics(firstGroup, lastGroup);
  return FinishFile(ok);
}

bool CFileConvertProxy::WriteActiveStatistics() {
  IStatisticsPanelPort& panel = *GetStatisticsPanelPort();
  CString headings[kMaxStatisticsHeadings];
  const int n = panel.GetHeadings(headings, kMaxStatisticsHeadings);
  if (!WriteTextCell(0, 0, panel.GetCaption()) || !WriteTextCell(1, 0, panel.GetConditionText())) return false;
  for (int i = 0; i < n; ++i) {
    if (!WriteTextCell(2, i, headings[i])) return false;
  }
  const int rows = panel.GetRowCount();
  for (int j = 0; j < rows; ++j) {
    // Rows 0 to 2 hold the caption, the condition and the headings; table row 0 therefore lands in
    // sheet row 3.
    if (!WriteStatisticsRow(j + 3, n, j)) return false;
  }
  return true;
}

bool CFileConvertProxy::WriteGroupStatistics(int firstGroup, int lastGroup) {
  IStatisticsPanelPort& panel = *GetStatisticsPanelPort();
  CString title;
  title.Format(u"%s[Group%d - Group%d]", u"Statistics", firstGroup, lastGroup);
  CString headings[kMaxStatisticsHeadings];
  const int n = panel.GetHeadings(headings, kMaxStatisticsHeadings);
  if (!WriteTextCell(0, 0, title) || !WriteTextCell(1, 0, panel.GetConditionText())) return false;
  for (int i = 0; i < n; ++i) {
    if (!WriteTextCell(2, i, headings[i])) return false;
  }
  // Runs on across the groups: if the first group has 4 rows they take 3 to 6, and the next group
  // starts at 7 with no gap or headings of its own.
  int row = 3;
  // The group numbers come in counting from 1, as the title shows them, while the document's index
  // counts from 0.
  for (int g = firstGroup - 1; g <= lastGroup - 1; ++g) {
    if (CGGroupDataManager* groups = doc_->GetGroupDataManager()) groups->SetCurrentGroupIndex(g);
    panel.SetStatisticsFlag();
    panel.SetDocument(*doc_);
    panel.Hide();
    // The row count is read again for each group, after the panel was given the document with that
    // group current; one read before the loop would not follow the groups.
    const int rows = panel.GetRowCount();
    for (int j = 0; j < rows; ++j) {
      if (!WriteStatisticsRow(row++, n, j)) return false;
    }
  }
  return true;
}

bool CFileConvertProxy::WriteStatisticsRow(int row, int columns, int tableRow) {
  IStatisticsPanelPort& panel = *GetStatisticsPanelPort();
  const bool comma = GetDecimalPointType() == 1;
  for (int i = 0; i < columns; ++i) {
    CString text = panel.GetCellText(tableRow, i);
    // The first column stays text even when it reads as a number, and an empty cell stays empty
    // instead of becoming 0.
    if (i == 0 || text.IsEmpty()) {
      if (!WriteTextCell(row, i, text)) return false;
      continue;
    }
    // The panel's text may use a decimal comma, but the number reader below knows only the point.
    if (comma) text.Replace(u',', u'.');
    // A status word or any other text that does not read whole as a number stays text; the
    // reading is the C locale's whatever the process locale is.
    CString trimmed = text;
    trimmed.Trim();
    std::string ascii;
    bool number = !trimmed.IsEmpty();
    for (char16_t ch : trimmed.str()) {
      // One character outside ASCII rules the number out. The narrowed copy is then wrong for that
      // character, but it is not read.
      number = number && ch < 0x80;
      ascii.push_back(static_cast<char>(ch));
    }
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+1.5" reads
    // as 1.5.
    const char* begin = ascii.data() + (!ascii.empty() && ascii[0] == '+' ? 1 : 0);
    double value = 0.0;
    if (number) {
      const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), value);
      // The number has to reach the end of the text. "12 h" stops after 12 and stays text, as does
      // a value outside the range of a double.
      number = error == std::errc() && end == ascii.data() + ascii.size();
    }
    if (!number) {
      // Fetched again because the commas in `text` may have been replaced by now; the cell should
      // show the panel's own wording.
      if (!WriteTextCell(row, i, panel.GetCellText(tableRow, i))) return false;
      continue;
    }
    const bool exponent = text.Find(u'E') >= 0 || text.Find(u'e') >= 0;
    int decimals = 4;
    if (!exponent) {
      const int dot = text.Find(u'.');
      // Keeps the decimals the panel shows, up to 5: "12.345" has length 6 and its point at 2, so
      // 6 - 2 - 1 = 3. Without a point there are none, and an exponent form keeps the 4 set above.
      decimals = dot < 0 ? 0 : std::min(text.GetLength() - dot - 1, 5);
    }
    if (!writer_->WriteNumber(row, i, value, static_cast<int16_t>(decimals), comma ? 1 : 0, exponent)) return false;
  }
  return true;
}

}  // namespace ost
