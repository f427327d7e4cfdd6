/*
 * Writes the data of a TLOG source as a table through a file writer and returns one result code.
 * ConvertTLog settles the output name, opens the writer, has the cell class write twelve header
 * rows and then a block for each selected timer that has records, and finally closes or aborts.
 * The cells go out row by row, and the first one that fails stops the conversion. The other
 * functions build the proposed path, choose the writer key and extension for a file type, and
 * translate writer states into result codes.
 */
#include "tlog/TLogConvert.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "export/convert/FileConvertProxy.h"
#include "foundation/lang/LangStrings.h"
#include "platform/PathCompare.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

// Texts of the conversion, by string id.
constexpr unsigned kTextFamily = 801, kTextProduct = 802;
constexpr unsigned kTextDeviceType = 1730, kTextSerial = 1731, kTextMessage = 1732;
constexpr unsigned kTextMeasCh = 1617, kTextMathCh = 1618, kTextIntervalUp = 1784, kTextStart = 1783;
constexpr unsigned kTextDamageCheck = 1635, kTextNotDamaged = 1757, kTextDamaged = 1758, kTextUnknown = 1704;
constexpr unsigned kTextTimerNo = 1554, kTextValidMeas = 1583, kTextValidMath = 1584, kTextDataCount = 1691;
constexpr unsigned kTextCh = 1552, kTextChannelTitle = 1114, kTextTag = 1700;
constexpr unsigned kTextFlags = 1558, kTextDate = 1559, kTextTime = 1560, kTextSecond = 1566;
constexpr unsigned kTextFlagLetters = 1671;
constexpr unsigned kExtXls = 1161, kExtText = 1162, kExtXlsx = 1163;

// WriteConvertHeader fills rows up to 11 when started at row 0. A row added there has to move this
// too.
constexpr int kFirstBlockRow = 12;
// The rows of a block before its first record: one blank, four with counts, three with channel
// headings.
constexpr int kBlockExtraRows = 8;
// The largest number that fits the four digits of the "_%04d" suffix.
constexpr int kLastCounter = 9999;

// The letters of flags B, C and S.
CString FlagLetters() {
  CString letters = LoadLangString(kTextFlagLetters);
  // FlagsText takes letters 0, 1 and 2, so a shorter text is replaced as a whole.
  return letters.GetLength() < 3 ? CString(u"BCS") : letters;
}

// The flags column: "B", "C", "S" where the flag is set, "-" where it is not.
CString FlagsText(const CString& letters, int flags) {
  // Each flag keeps its position: B and S set without C gives "B-S".
  CString text;
  text += (flags & kTLogFlagB) ? letters.GetAt(0) : u'-';
  text += (flags & kTLogFlagC) ? letters.GetAt(1) : u'-';
  text += (flags & kTLogFlagS) ? letters.GetAt(2) : u'-';
  return text;
}

CString ChannelTitle(int channel) {
  CString title;
  // Channels count from 0 and titles from 1, so channel 0 falls back to "CH01". Math channels
  // arrive with their base added and are numbered from there.
  if (!FormatLangString(&title, kTextChannelTitle, channel + 1)) title.Format(u"CH%02d", channel + 1);
  return title;
}

bool PathExists(const CString& path) {
  std::string utf8;
  if (!PathToUtf8(static_cast<const char16_t*>(path), utf8)) return false;
  std::error_code error;
  // The link itself is examined, not its target, so a link that leads nowhere still occupies the
  // name.
  const auto status = std::filesystem::symlink_status(utf8, error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

// Something other than a folder is at the path (a file, or a link, which a rename replaces).
bool PathIsFile(const CString& path) {
  std::string utf8;
  if (!PathToUtf8(static_cast<const char16_t*>(path), utf8)) return false;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(utf8, error);
  return !error && status.type() != std::filesystem::file_type::not_found &&
         status.type() != std::filesystem::file_type::directory;
}

}  // namespace

uint32_t TLogWriterKeyOf(int fileType, int decimalSeparatorStyle) {
  switch (fileType) {
    case kTLogFileXls: return kWriterKeyXls;
    case kTLogFileXlsx: return kWriterKeyXlsx;
    // Only text output depends on the style: 1 selects semicolons, any other value commas.
    case kTLogFileText: return decimalSeparatorStyle == 1 ? kWriterKeySemicolon : kWriterKeyComma;
    default: return 0;
  }
}

CString TLogExtensionOf(int fileType) {
  // An unknown type gets the xlsx extension here, while TLogWriterKeyOf gives it the key 0.
  return LoadLangString(fileType == kTLogFileXls ? kExtXls : fileType == kTLogFileText ? kExtText : kExtXlsx);
}

CString MakeTLogConvertPath(const CString& tlogPath, const CString& extension) {
  const SPathParts parts = SplitPath(tlogPath.c_str());
  const CString base = parts.drive + parts.folder + parts.name + parts.extension;
  // The limit applies before the extension is added. The empty result is how callers learn that
  // the path is too long; RunTLogConvertData then shows an error.
  if (base.GetLength() > kTLogConvertPathBase) return CString();
  return base + extension;
}

int MapTLogWriterError(int writerStatus) {
  switch (writerStatus) {
    case kWriterOk: return kTLogConvertOk;
    case kWriterCannotCreate: return kTLogConvertCannotCreate;
    case kWriterWriteFailed: return kTLogConvertWriteFailed;
    case kWriterDiskFull: return kTLogConvertDiskFull;
    default: return kTLogConvertOtherFailure;
  }
}

bool CKtTLogConvertCells::Text(int row, int column, const CString& text) {
  // The text is passed as an argument and not as the format, so a percent sign in a tag or message
  // is written as it stands.
  return writer_.WriteText(row, column, u"%s", text.c_str());
}

bool CKtTLogConvertCells::Number(int row, int column, double value, int decimals) {
  // Negative decimal places of a damaged file are written as whole numbers.
  const int16_t places = static_cast<int16_t>(decimals < 0 ? 0 : decimals > 10 ? 10 : decimals);
  return writer_.WriteNumber(row, column, value, places, decimalComma_ ? 1 : 0, false);
}

// Labels go to column c and values to c + 2; rows 2 and 3 stay blank. Each test stops at the first
// cell that fails, so later cells are not attempted.
bool CKtTLogConvertCells::WriteConvertHeader(int row, int c) {
  const CString version = GetConvertVersionText();
  if (!Text(row, c, LoadLangString(kTextFamily)) || !Text(row, c + 2, version)) return false;
  if (!Text(row + 1, c, LoadLangString(kTextProduct)) || !Text(row + 1, c + 2, version)) return false;
  if (!Text(row + 4, c, LoadLangString(kTextDeviceType)) || !Text(row + 4, c + 2, source_.GetDeviceTypeText()))
    return false;
  if (!Text(row + 5, c, LoadLangString(kTextSerial)) || !Text(row + 5, c + 2, source_.GetSerialNumber())) return false;
  if (!Text(row + 6, c, LoadLangString(kTextMessage)) || !Text(row + 6, c + 2, source_.GetFileMessage())) return false;
  if (!Text(row + 7, c, LoadLangString(kTextMeasCh)) || !Number(row + 7, c + 2, source_.GetMeasChannelCount(), 0))
    return false;
  if (!Text(row + 8, c, LoadLangString(kTextMathCh)) || !Number(row + 8, c + 2, source_.GetMathChannelCount(), 0))
    return false;
  if (!Text(row + 9, c, LoadLangString(kTextIntervalUp)) || !Number(row + 9, c + 2, source_.GetRecordCount(), 0))
    return false;
  // The fraction of a second is kept in eighths: 3 gives 0.375. Three decimals show every eighth
  // exactly.
  if (!Text(row + 10, c, LoadLangString(kTextStart)) || !Text(row + 10, c + 2, source_.GetStartDateText()) ||
      !Text(row + 10, c + 3, source_.GetStartTimeText()) ||
      !Number(row + 10, c + 4, source_.GetStartEighths() * 0.125, 3))
    return false;
  const int damage = source_.GetDamageState();
  // Here 1 means undamaged and 0 damaged; any other value is shown as unknown.
  const unsigned state = damage == 1 ? kTextNotDamaged : damage == 0 ? kTextDamaged : kTextUnknown;
  return Text(row + 11, c, LoadLangString(kTextDamageCheck)) && Text(row + 11, c + 2, LoadLangString(state));
}

bool CKtTLogConvertCells::WriteTimerBlock(int r, int timer) {
  const int count = source_.GetTimerRecordCount(timer);
  const int m = source_.GetMeasChannelCount(), n = source_.GetMathChannelCount();
  // The valid channels of this timer, measurement channels first.
  std::vector<int> channels;
  int validMeas = 0, validMath = 0;
  // The bound keeps measurement indexes out of the range where math channels begin.
  for (int i = 0; i < m && i < kTLogMathChannelBase; ++i)
    if (!source_.IsChannelHidden(timer, i)) {
      channels.push_back(i);
      ++validMeas;
    }
  for (int j = 0; j < n; ++j)
    if (!source_.IsChannelHidden(timer, kTLogMathChannelBase + j)) {
      channels.push_back(kTLogMathChannelBase + j);
      ++validMath;
    }

  if (!Text(r + 1, 0, LoadLangString(kTextTimerNo)) || !Number(r + 1, 2, timer + 1, 0)) return false;
  if (!Text(r + 2, 0, LoadLangString(kTextValidMeas)) || !Number(r + 2, 2, validMeas, 0)) return false;
  if (!Text(r + 3, 0, LoadLangString(kTextValidMath)) || !Number(r + 3, 2, validMath, 0)) return false;
  if (!Text(r + 4, 0, LoadLangString(kTextDataCount)) || !Number(r + 4, 2, count, 0)) return false;

  // The writers take the cells row by row, left to right.
  if (!Text(r + 5, 3, LoadLangString(kTextCh))) return false;
  // The column comes from the position in the list and not from the channel number, so hidden
  // channels leave no gap. With channels 0 and 2 visible and 1 hidden, channel 2 stands in column
  // 5. The tag, unit and value loops use the same list and must stay in step.
  for (size_t k = 0; k < channels.size(); ++k)
    if (!Text(r + 5, 4 + static_cast<int>(k), ChannelTitle(channels[k]))) return false;
  if (!Text(r + 6, 3, LoadLangString(kTextTag))) return false;
  for (size_t k = 0; k < channels.size(); ++k)
    if (!Text(r + 6, 4 + static_cast<int>(k), source_.GetChannelTag(channels[k]))) return false;
  if (!Text(r + 7, 0, LoadLangString(kTextFlags)) || !Text(r + 7, 1, LoadLangString(kTextDate)) ||
      !Text(r + 7, 2, LoadLangString(kTextTime)) || !Text(r + 7, 3, LoadLangString(kTextSecond)))
    return false;
  // The units share this row with the headings of the flags, date, time and second columns.
  for (size_t k = 0; k < channels.size(); ++k)
    if (!Text(r + 7, 4 + static_cast<int>(k), source_.GetChannelUnit(channels[k]))) return false;

  // Loaded once for the block instead of once for each record.
  const CString letters = FlagLetters();
  for (int record = 0; record < count; ++record) {
    // A block starting at row 12 has its first record at row 20.
    const int row = r + kBlockExtraRows + record;
    if (!Text(row, 0, FlagsText(letters, source_.GetFlags(timer, record))) ||
        !Text(row, 1, source_.GetRecordDateText(timer, record)) ||
        !Text(row, 2, source_.GetRecordTimeText(timer, record)) ||
        !Number(row, 3, source_.GetRecordEighths(timer, record) * 0.125, 3))
      return false;
    for (size_t k = 0; k < channels.size(); ++k) {
      const int channel = channels[k];
      const int column = 4 + static_cast<int>(k);
      const int status = source_.GetStatus(timer, record, channel);
      // A nonzero status puts its text in the value's place, and the value is not fetched.
      const bool ok = status != 0 ? Text(row, column, source_.GetStatusText(status))
                                  : Number(row, column, source_.GetValue(timer, record, channel),
                                           source_.GetChannelDecimals(channel));
      if (!ok) return false;
    }
  }
  return true;
}

// Returns the path itself if nothing is there, otherwise the first unused numbered name:
// "run.xlsx" becomes "run_0000.xlsx", then "run_0001.xlsx". A folder at the path counts as taken.
CString FreeTLogOutputPath(const CString& path) {
  if (!PathExists(path)) return path;
  const SPathParts parts = SplitPath(path.c_str());
  for (int counter = 0; counter <= kLastCounter; ++counter) {
    CString candidate;
    candidate.Format(u"%s%s%s_%04d%s", parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str(), counter,
                     parts.extension.c_str());
    if (!PathExists(candidate)) return candidate;
  }
  // All 10,000 numbered names are in use; ConvertTLog reports this as a file that cannot be
  // created.
  return CString();
}

int ConvertTLog(const ITLogConvertSource& source, const CString& path, std::unique_ptr<IFileWriter> writer,
                bool decimalComma, CString* written, bool replace) {
  // Emptied first, so that each early return leaves no file name behind.
  if (written) written->Empty();
  if (!writer) return kTLogConvertOtherFailure;
  // Replacing needs a file at the path now. If it has gone, the path is used as a free one; if a
  // folder is there, a numbered name is taken.
  const CString target = replace && PathIsFile(path) ? path : FreeTLogOutputPath(path);
  if (target.IsEmpty()) return kTLogConvertCannotCreate;
  if (!writer->Open(target)) {
    const int result = MapTLogWriterError(writer->GetErrorCode());
    // A failed open must not be reported as success, even when the writer names no error.
    return result == kTLogConvertOk ? kTLogConvertCannotCreate : result;
  }
  if (written) *written = target;
  CKtTLogConvertCells cells(source, *writer, decimalComma);
  bool done = cells.WriteConvertHeader(0, 0);
  int row = kFirstBlockRow;
  for (int timer = 0; done && timer < 3; ++timer) {
    const int count = source.GetTimerRecordCount(timer);
    // A skipped timer does not advance the row, so the next block moves up into its place.
    if (!source.IsTimerSelected(timer) || count <= 0) continue;
    done = cells.WriteTimerBlock(row, timer);
    // A block of 100 records at row 12 puts the next one at 12 + 100 + 8 = 120.
    row += count + kBlockExtraRows;
  }
  // An unfinished output never takes the target's name.
  bool closed = false;
  if (done) {
    closed = writer->Close();
  } else {
    writer->Abort();
  }
  // A name remains only for an output that was closed. RunTLogConvertData removes the named file
  // after a failure, so it must not be given one that this conversion did not complete.
  if (!closed && written) written->Empty();
  // Asked after closing or aborting, so that an error met while closing is included.
  const int result = MapTLogWriterError(writer->GetErrorCode());
  // A failed cell or close that the writer does not name still fails the conversion.
  if (result == kTLogConvertOk && (!done || !closed)) return kTLogConvertOtherFailure;
  return result;
}

}  // namespace ost
