/*
 * Parses the two text formats token by token, steering by the delimiter that ReadToken reports
 * after each token: comma, blank, end of line or end of file. Entries are created directly under
 * root_, so a refused file is cleaned up by deleting one node, and a caller that wants the tree
 * must detach it before the reader goes. A manual-sample file is accepted or refused as a whole. A
 * report file needs a valid header, names and units, but its record section may stop early without
 * failing the read.
 */
#include "reports/kt/KtManRptFile.h"

#include <climits>
#include <new>

#include "foundation/RecorderText.h"
#include "platform/CodePage.h"

namespace ost {
namespace {

constexpr std::string_view kChannelLineLabel = "CH/TAG";
constexpr std::string_view kUnitLineLabel = "UNIT";

// The token up to its first 0 byte, as C text ends.
std::string_view UpToZero(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

// For titles, names and units, which go through the recorder's character conversion before they
// become wide text. The bytes are copied because that conversion works on a writable,
// zero-terminated buffer.
std::u16string CKtManRptFile::ConvertText(std::string_view source) {
  const uint32_t codePage = CodePageOfLanguage(0);
  source = UpToZero(source);
  std::vector<uint8_t> copy(source.begin(), source.end());
  copy.push_back(0);
  ConvertRecorderTextEx(copy.data(), static_cast<int>(copy.size()), kOlderRecorderTextOptions, GetSystemUiLanguage(),
                        RecorderTextKindOfCodePage(codePage));
  std::u16string wide = FieldToWide(codePage, copy.data(), copy.size());
  // Done on the wide text because in a code page such as Shift-JIS the byte of '^' can also be the
  // second half of a character.
  for (char16_t& c : wide) {
    if (c == u'^') c = u'\uFF9F';
  }
  return wide;
}

// For dates, times, row labels and values: no recorder conversion, and '^' stays as it is.
std::u16string CKtManRptFile::PlainText(std::string_view source) {
  return MultiByteToWide(CodePageOfLanguage(0), UpToZero(source));
}

bool CKtManRptFile::ReadManualHeader() {
  std::string token;
  if (file_.ReadToken(token) != kKtTokenEndOfLine) return false;
  title_.Set(ConvertText(token));
  return ReadSerialAndMessage();
}

bool CKtManRptFile::ReadSerialAndMessage() {
  std::string value;
  if (!ReadLabeledValue(value)) return false;
  serialNo_.Set(ConvertText(value));
  if (!ReadLabeledValue(value)) return false;
  fileMessage_.Set(ConvertText(value));
  return true;
}

// The first read puts the label into value and the second overwrites it, so "No,123" gives "123".
// The label's wording is not checked, but a further comma refuses the line.
bool CKtManRptFile::ReadLabeledValue(std::string& value) {
  return file_.ReadToken(value) == kKtTokenComma && file_.ReadToken(value) == kKtTokenEndOfLine;
}

// Reads the channel line and the unit line of a block. A first line without any comma is accepted
// as a block of no channels.
bool CKtManRptFile::ReadBlockHeader(CGKtManualBlock& block) {
  std::string token;
  bool ok = true;
  std::vector<std::u16string> names;
  int code = file_.ReadToken(token);
  if (code == kKtTokenComma && token.starts_with(kChannelLineLabel)) {
    int count = 0;
    // A comma promises another field, so the label followed by a comma and nothing else gives one
    // channel with an empty name.
    do {
      code = file_.ReadToken(token);
      if (count < kKtMaxBlockChannels) names.push_back(ConvertText(token));
      if (count <= kKtMaxBlockChannels) ++count;  // one past the limit is enough to refuse
    } while (code == kKtTokenComma);
    // A line of more names than a block holds is refused whole.
    ok = code == kKtTokenEndOfLine && count <= kKtMaxBlockChannels;
  } else if (code != kKtTokenEndOfLine) {
    ok = false;
  }
  // The arrays must be sized before the names go in, since SetChannelName drops a channel outside
  // them.
  if (!block.Init(static_cast<int>(names.size()))) return false;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) block.SetChannelName(i, names[i]);

  // The unit line is read even after a failed channel line.
  const int channels = block.GetChannelCount();
  code = file_.ReadToken(token);
  // A unit line without a comma is accepted and leaves the units empty; the result then depends on
  // the channel line alone.
  if (code == kKtTokenEndOfLine) return ok;
  if (code != kKtTokenComma || !token.starts_with(kUnitLineLabel)) return false;
  // The number of units must equal the number of channels. With three channels, two units end the
  // line at n = 2 and a fourth leaves a comma at n = 3; both are refused. With no channels,
  // SetUnit ignores the one unit read and n = 1 fails the test.
  for (int n = 0;;) {
    code = file_.ReadToken(token);
    block.SetUnit(n, ConvertText(token));
    ++n;
    if (code == kKtTokenComma && n < channels) continue;
    return ok && code == kKtTokenEndOfLine && n == channels;
  }
}

// ---- Manual-sample file

CKtManualFile::~CKtManualFile() { delete root_; }

CGCore* CKtManualFile::DetachBlocks() {
  CGCore* root = root_;
  root_ = nullptr;
  return root;
}

int CKtManualFile::Read(const char16_t* path) {
  // Frees a tree from an earlier read that was never detached, so the reader can be used again.
  delete root_;
  root_ = nullptr;
  if (!file_.Open(path)) return 0;
  bool ok = ReadManualHeader();
  if (ok) {
    root_ = CGNew<CGCore>(nullptr, 0);
    ok = root_ && ReadBlocks();
  }
  file_.Close();
  if (!ok) {
    // The samples made before the file proved malformed go with the whole tree.
    delete root_;
    root_ = nullptr;
  }
  return ok ? 1 : 0;
}

// After the file header at least one block header must follow. An empty line after the samples
// starts the next block, and only a clean end of file ends the loop with success.
bool CKtManualFile::ReadBlocks() {
  for (;;) {
    auto* block = CGNew<CGKtManualBlock>(root_, 0);
    if (!block || !ReadBlockHeader(*block)) return false;
    SampleEnd end;
    do {
      end = ReadSampleLine(*block);
    } while (end == kSampleRead);
    if (end == kFileEnd) return true;
    if (end == kSampleFailed) return false;
  }
}

CKtManualFile::SampleEnd CKtManualFile::ReadSampleLine(CGKtManualBlock& block) {
  std::string token;
  // The delimiter after the first token tells what the line is: a blank means the token is a date,
  // while an empty token means the end of the block or of the file. Text that runs straight into
  // either end is a broken sample.
  switch (file_.ReadToken(token)) {
    case kKtTokenEndOfFile: return token.empty() ? kFileEnd : kSampleFailed;
    case kKtTokenEndOfLine: return token.empty() ? kBlockEnd : kSampleFailed;
    case kKtTokenBlank: break;
    default: return kSampleFailed;
  }
  const int channels = block.GetChannelCount();
  auto* sample = CGNew<CGKtManualData>(&block, 0);
  if (!sample || !sample->Init(channels)) return kSampleFailed;
  sample->SetDate(PlainText(token));
  int code = file_.ReadToken(token);
  sample->SetTime(PlainText(token));
  if (channels == 0) return code == kKtTokenEndOfLine ? kSampleRead : kSampleFailed;
  if (code != kKtTokenComma) return kSampleFailed;
  for (int k = 0; k < channels; ++k) {
    code = file_.ReadToken(token);
    sample->SetValue(k, PlainText(token));
  }
  // Only the delimiter after the last expected value is tested: with two channels, a third value
  // leaves a comma here and the sample fails.
  return code == kKtTokenEndOfLine ? kSampleRead : kSampleFailed;
}

// ---- Report file

CKtReportFile::~CKtReportFile() { delete root_; }

CGCore* CKtReportFile::DetachRecords() {
  CGCore* root = root_;
  root_ = nullptr;
  return root;
}

const char16_t* CKtReportFile::GetChannelName(int channel) const {
  return channel >= 0 && channel < GetChannelCount() ? names_[channel].c_str() : u"";
}

const char16_t* CKtReportFile::GetUnit(int channel) const {
  return channel >= 0 && channel < GetChannelCount() ? units_[channel].c_str() : u"";
}

// A first pass with its own file object, needed because the arrays are sized before the real read.
// Each comma on the channel line announces one name: "CH/TAG,A,B" gives 2, the label alone gives
// 0, and a line not closed by an end of line gives -1.
int CKtReportFile::CountChannels(const char16_t* path) {
  CKtTextFile file;
  if (!file.Open(path)) return -1;
  std::string token;
  int code;
  for (;;) {
    code = file.ReadToken(token);
    if (token.starts_with(kChannelLineLabel)) break;
    if (code == kKtTokenMalformed || code == kKtTokenEndOfFile) return -1;
  }
  int count = 0;
  while (code == kKtTokenComma) {
    // Stops before the increment could overflow the signed counter.
    if (count == INT_MAX) return -1;
    code = file.ReadToken(token);
    ++count;
  }
  return code == kKtTokenEndOfLine ? count : -1;
}

int CKtReportFile::Read(const char16_t* path) {
  delete root_;
  root_ = nullptr;
  names_.clear();
  units_.clear();
  const int count = CountChannels(path);
  // Covers both a failed count and a channel line without names.
  if (count <= 0) return 0;
  try {
    names_.assign(count, {});
    units_.assign(count, {});
  } catch (const std::bad_alloc&) {
    names_.clear();
    units_.clear();
    return 0;
  }
  root_ = CGNew<CGCore>(nullptr, 0);
  if (!root_ || !file_.Open(path)) {
    delete root_;
    root_ = nullptr;
    return 0;
  }
  const bool ok = ReadHeader() && ReadNamesAndUnits();
  // The outcome of the records does not enter ok: the file counts as read once its names and units
  // are in.
  if (ok) ReadRecords();
  file_.Close();
  if (!ok) {
    delete root_;
    root_ = nullptr;
  }
  return ok ? 1 : 0;
}

// The first line is title, a field that is read but not kept, then date and time parted by a
// blank. The serial number and message lines follow.
bool CKtReportFile::ReadHeader() {
  std::string token;
  if (file_.ReadToken(token) != kKtTokenComma) return false;
  title_.Set(ConvertText(token));
  if (file_.ReadToken(token) != kKtTokenComma) return false;
  if (file_.ReadToken(token) != kKtTokenBlank) return false;
  startDate_.Set(PlainText(token));
  if (file_.ReadToken(token) != kKtTokenEndOfLine) return false;
  startTime_.Set(PlainText(token));
  return ReadSerialAndMessage();
}

bool CKtReportFile::ReadNamesAndUnits() {
  std::string token;
  if (file_.ReadToken(token) != kKtTokenComma) return false;
  // The loop takes one token per entry, so names_ must already have the counted size. Of the
  // delimiters only a malformed one stops it.
  for (KtNameText& name : names_) {
    if (file_.ReadToken(token) == kKtTokenMalformed) return false;
    name.Set(ConvertText(token));
  }
  if (file_.ReadToken(token) != kKtTokenComma) return false;
  for (KtUnitText& unit : units_) {
    if (file_.ReadToken(token) == kKtTokenMalformed) return false;
    unit.Set(ConvertText(token));
  }
  return true;
}

void CKtReportFile::ReadRecords() {
  std::string token;
  // An empty line must part the units from the records. With two channels and three units, the
  // third unit is still waiting here, so the file opens without records.
  if (file_.ReadToken(token) != kKtTokenEndOfLine || !token.empty()) return;
  for (;;) {
    auto* record = CGNew<CGKtReportData>(root_, 0);
    if (!record) return;
    if (!record->Init(GetChannelCount())) {
      // A record whose arrays could not all be made is taken out again; the records before it
      // stay.
      delete record;
      return;
    }
    if (!ReadRecord(*record)) return;
    // One more line end must follow the four value rows before another record is tried; anything
    // else, such as the end of the file, ends the list.
    if (file_.ReadToken(token) != kKtTokenEndOfLine) return;
  }
}

bool CKtReportFile::ReadRecord(CGKtReportData& record) {
  const int channels = GetChannelCount();
  std::string token;
  if (file_.ReadToken(token) != kKtTokenBlank) return false;
  record.SetDate(PlainText(token));
  if (file_.ReadToken(token) != kKtTokenComma) return false;
  record.SetTime(PlainText(token));
  int code;
  int n = 0;
  // A short line is accepted, a long one is not. With three channels, two tokens leave the third
  // status 0, while a fourth token leaves a comma as the last delimiter and fails the record.
  do {
    code = file_.ReadToken(token);
    record.SetStatus(n++, KtStatusBits(token));
  } while (code == kKtTokenComma && n < channels);
  if (code != kKtTokenEndOfLine) return false;
  for (int row = 0; row < CGKtReportData::kRowCount; ++row) {
    if (file_.ReadToken(token) != kKtTokenComma) return false;
    const int kind = record.SetRowKind(row, PlainText(token));
    n = 0;
    do {
      code = file_.ReadToken(token);
      // Values under an unknown label are still read, to reach the end of the row, but are not
      // stored.
      if (kind != kKtKindNone) record.SetValueText(kind, n, PlainText(token));
      ++n;
    } while (code == kKtTokenComma && n < channels);
    if (code != kKtTokenEndOfLine) return false;
  }
  return true;
}

}  // namespace ost
