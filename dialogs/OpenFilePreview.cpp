#include "dialogs/OpenFilePreview.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFileStrings.h"
#include "dialogs/PreviewText.h"
#include "dialogs/TlogPreview.h"
#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/frontend/InformationOpen.h"
#include "foundation/RecorderText.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/params/AppSettings.h"
#include "platform/TimeZone.h"
#include "reports/text/TSVFormat.h"
#include "reports/text/TSVHandler.h"
#include "reports/text/TSVRecord.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The text of a fixed-size UTF-16 field: up to its first NUL, never past its end.
template <size_t N>
std::u16string_view FieldView(const char16_t (&field)[N]) {
  return std::u16string_view(field, FieldLength(field, N));
}

// FieldView after `prefix`, written into the text's own storage (a text the preview keeps
// between files takes no new allocation).
template <size_t N>
void SetFieldText(CString& to, std::u16string_view prefix, const char16_t (&field)[N]) {
  const size_t n = FieldLength(field, N);
  const int length = static_cast<int>(prefix.size() + n);
  to.Empty();
  if (length == 0) return;
  char16_t* out = to.GetBuffer(length);
  std::copy(prefix.begin(), prefix.end(), out);
  std::copy(field, field + n, out + prefix.size());
  to.ReleaseBuffer(length);
}

// "[%i]" with "%i" replaced by the text of a string id.
CString Bracketed(const CString& word) { return CString(u"[") + word + u"]"; }
CString Bracketed(unsigned id) { return Bracketed(LoadLangString(id)); }

// The keys of the texts the dialog keeps made (COpenFileDialog::MadeText), by kind of text.
constexpr uint64_t kBracketedKey = uint64_t{1} << 62;
constexpr uint64_t kCaptionKey = uint64_t{2} << 62;
constexpr uint64_t kModeTextKey = uint64_t{3} << 62;

// The cause and mode texts, which are made of language texts alone when no user name goes in:
// kept made for values of 16 bits (any other is made each time).
enum EModeText : uint64_t { kStartCauseText, kStopCauseText, kStartModeText, kStopModeText };

bool Fits16(int32_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

const CString& ModeText(const COpenFileDialog& dialog, EModeText which, bool present, int32_t a, int32_t b = 0) {
  const uint64_t key = kModeTextKey | uint64_t{which} << 56 | uint64_t{present} << 40 |
                       uint64_t{static_cast<uint16_t>(a)} << 16 | static_cast<uint16_t>(b);
  return dialog.MadeText(key, [](const COpenFileDialog&, uint64_t k) {
    const bool isPresent = (k >> 40 & 1) != 0;
    const int first = static_cast<int16_t>(k >> 16 & 0xFFFF), second = static_cast<int16_t>(k & 0xFFFF);
    // The cause texts are made with the argument character as the user name, which is put in
    // when the text is used.
    const char16_t user[] = {kTemplateArgument, 0};
    switch (static_cast<EModeText>(k >> 56 & 0x3F)) {
      case kStartCauseText: return StartCauseText(isPresent, first, user, false);
      case kStopCauseText: return StartCauseTextByType(isPresent, first, second, user, false);
      case kStartModeText: return StartModeText(first, false);
      case kStopModeText: break;
    }
    return StopModeText(first, false);
  });
}

// A kept cause text with each argument character replaced by the user name, written into the
// text's own storage.
void PutUserName(const CString& made, std::u16string_view user, CString& text) {
  const std::u16string_view v = made.view();
  const size_t marks = static_cast<size_t>(std::count(v.begin(), v.end(), kTemplateArgument));
  if (marks == 0) {
    text = made;
    return;
  }
  const size_t length = v.size() - marks + marks * user.size();
  text.Empty();
  if (length == 0) return;
  char16_t* out = text.GetBuffer(static_cast<int>(length));
  for (const char16_t c : v) {
    if (c == kTemplateArgument)
      out = std::copy(user.begin(), user.end(), out);
    else
      *out++ = c;
  }
}

const CString& Bracketed(const COpenFileDialog& dialog, unsigned id) {
  return dialog.MadeText(kBracketedKey | id, [](const COpenFileDialog& d, uint64_t key) {
    return Bracketed(d.LangText(static_cast<unsigned>(key & 0xFFFFFFFFu)));
  });
}

CString ThreeLines(const CString& a, const CString& b, const CString& c) {
  CString text;
  FormatLangString(&text, kStrThreeLines, a.c_str(), b.c_str(), c.c_str());
  return text;
}

// The three-line format with the argument characters for its three texts.
bool MakeThreeLinesTemplate(CString* text) {
  const char16_t a[] = {kTemplateArgument, 0}, b[] = {kTemplateArgument + 1, 0}, c[] = {kTemplateArgument + 2, 0};
  return FormatLangString(text, kStrThreeLines, a, b, c) && text->GetLength() < static_cast<int>(kLangFormatLimit) &&
         HoldsEachArgumentOnce(*text, 3);
}

// The three lines written into `text` (which none of them is).
void ThreeLines(const COpenFileDialog& dialog, std::u16string_view a, std::u16string_view b, std::u16string_view c,
                CString& text) {
  if (const CString* format = dialog.FormatTemplate(kStrThreeLines, &MakeThreeLinesTemplate))
    FillTemplate(*format, {a, b, c}, text);
  else
    text = ThreeLines(CString(a), CString(b), CString(c));
}

// The seconds format with the argument character where its number goes: the format is filled
// with a value whose text cannot be mistaken, which is then replaced.
bool MakeSecondsTemplate(CString* text) {
  constexpr std::u16string_view kProbe = u"1234567.125";
  if (!FormatLangString(text, kStrSecondsFormat, 1234567.125)) return false;
  const size_t at = text->view().find(kProbe);
  if (at == std::u16string_view::npos || text->view().find(kProbe, at + 1) != std::u16string_view::npos) return false;
  std::u16string made(text->view());
  made.replace(at, kProbe.size(), 1, kTemplateArgument);
  *text = CString(std::move(made));
  return text->GetLength() < static_cast<int>(kLangFormatLimit) && HoldsEachArgumentOnce(*text, 1);
}

// The sampling interval's text: the seconds format of milliseconds / 1000.
void SecondsText(const COpenFileDialog& dialog, int32_t milliseconds, CString& text) {
  if (const CString* format = dialog.FormatTemplate(kStrSecondsFormat, &MakeSecondsTemplate)) {
    char16_t seconds[kSecondsTextMax];
    FillTemplate(*format, {std::u16string_view(seconds, WriteSecondsOfMilliseconds(seconds, milliseconds))}, text);
    return;
  }
  FormatLangString(&text, kStrSecondsFormat, milliseconds / 1000.0);
}

// Milliseconds of an exact time's fraction; 0 for a denominator that is not positive.
int FractionMilliseconds(const SFATime& time) {
  if (time.denominator <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(time.numerator) * 1000 / time.denominator);
}

// The PC's local date and time, written into the text's own storage; empty for a time the C
// library cannot convert.
void LocalDateTime(int64_t seconds, int milliseconds, CString& text) {
  try {
    CGFormatDateTimeMs(static_cast<time_t>(seconds), milliseconds, &text);
  } catch (const CGException&) {
    text.Empty();
  }
}

const CString& CaptionOf(const COpenFileDialog& dialog, uint32_t flags, int32_t damageState) {
  const unsigned caption = (flags & kFamilyDisplayData) ? kStrDisplayFileCaption
                           : (flags & kFamilyEventData) ? kStrEventFileCaption
                                                        : kStrUnknownFileCaption;
  const unsigned damage = damageState == 0 ? kStrNotDamaged : damageState == 1 ? kStrDamaged : kStrUnknown;
  // Both ids are string ids of the language pack, well below 2^31.
  return dialog.MadeText(kCaptionKey | uint64_t{caption} << 31 | damage, [](const COpenFileDialog& d, uint64_t key) {
    CString text = d.LangText(static_cast<unsigned>(key >> 31 & 0x7FFFFFFFu));
    text.Replace(u"%i", d.LangText(static_cast<unsigned>(key & 0x7FFFFFFFu)).c_str());
    return text;
  });
}

bool IsZyFamily(uint32_t familyByte) { return familyByte >= 0x17 && familyByte <= 0x20; }

// `value` as printf's "%<width>d" or "%0<width>d" writes it (a width of at most 20), written
// into the text's own storage.
void SetDecimalText(CString& text, int64_t value, int width = 0, bool zeroPad = false) {
  char16_t digits[kDecimalTextMax];
  AssignText(text, std::u16string_view(digits, WriteDecimal(digits, value, width, zeroPad)));
}

// The lot number zero-padded to the file's digit count (at most the digits an int32 has, so a
// hostile count cannot make a huge text).
void SetPaddedLotNumber(CString& text, int32_t lotNumber, int32_t digits) {
  if (digits <= 0)
    text.Empty();
  else
    SetDecimalText(text, lotNumber, std::min(digits, 10), true);
}

struct SReaderRecords {
  _SFAFileHeader header;
  _SFADeviceInfo device;
  _SFAChannelCounts counts;
  _SFABatchInfo batch;
  int32_t batchResult = kFaNotSupported;
  _SFAStartStopCause cause;
  int32_t causeResult = kFaNotSupported;
};

void FillBatchState(COpenFileDialog& dialog, IFileAccess& reader, const _SFABatchInfo& batch) {
  SOpenPreviewTexts& t = dialog.Texts();
  SetFieldText(t.stateBatchName, {}, batch.batchName);
  SetPaddedLotNumber(t.stateLotNumber, batch.lotNumber, batch.lotDigits);
  bool described = false;
  int32_t count = 0;
  if (reader.GetTextFieldCount(&count) == kFaOk) {
    for (int32_t i = 0; i < count && !described; ++i) {
      _SFATextField field;
      ClearRecord(field);
      reader.GetTextField(i, &field);
      described = field.title[0] != 0 || field.text[0] != 0;
    }
  }
  t.descriptionState = Bracketed(dialog, described ? kStrWrittenState : kStrNoneState);
  bool commented = false;
  count = 0;
  if (reader.GetBatchCommentCount(&count) == kFaOk) {
    for (int32_t i = 0; i < count && !commented; ++i) {
      _SFABatchComment comment;
      ClearRecord(comment);
      reader.GetBatchComment(i, &comment);
      commented = comment.comment[0] != 0;
    }
  }
  t.commentState = Bracketed(dialog, commented ? kStrWrittenComment : kStrNoneComment);
}

void FillIneffectiveBatchState(COpenFileDialog& dialog) {
  SOpenPreviewTexts& t = dialog.Texts();
  t.stateBatchName = t.stateLotNumber = t.descriptionState = t.commentState = Bracketed(dialog, kStrIneffective);
}

void FillSingleBatchTexts(COpenFileDialog& dialog, unsigned wordId) {
  SOpenPreviewTexts& t = dialog.Texts();
  const CString& word = Bracketed(dialog, wordId);
  t.application = t.supervisor = t.manager = t.batchNumber = t.lotNumber = t.commentUser = t.commentTime = word;
  ThreeLines(dialog, word.view(), word.view(), word.view(), t.comment);
}

void SummarizeComments(IFileAccess& reader, const COpenFileDialog* dialog, CString& user, CString& time,
                       CString& comment);

void FillTextFieldBatch(COpenFileDialog& dialog, IFileAccess& reader, const _SFABatchInfo& batch) {
  SOpenPreviewTexts& t = dialog.Texts();
  CString* targets[3] = {&t.application, &t.supervisor, &t.manager};
  for (int32_t i = 0; i < 3; ++i) {
    _SFATextField field;
    ClearRecord(field);
    reader.GetTextField(i, &field);
    SetFieldText(*targets[i], {}, field.text);
  }
  SetFieldText(t.batchNumber, {}, batch.batchName);
  if (batch.lotDigits > 0)
    SetDecimalText(t.lotNumber, batch.lotNumber, 4, true);
  else
    t.lotNumber = u" ";
  SummarizeComments(reader, &dialog, t.commentUser, t.commentTime, t.comment);
}

void FillFileComments(COpenFileDialog& dialog, IFileAccess& reader) {
  SOpenPreviewTexts& t = dialog.Texts();
  int32_t count = 0;
  if (reader.GetFileCommentCount(&count) != kFaOk) count = 0;
  for (int i = 0; i < kOpenFileComments; ++i) {
    CString& title = t.commentTitles[static_cast<size_t>(i)];
    CString& text = t.commentTexts[static_cast<size_t>(i)];
    title.Empty();
    text.Empty();
    if (i >= count) continue;
    _SFAFileComment comment;
    ClearRecord(comment);
    reader.GetFileComment(i, &comment);
    // "1. " and the title.
    char16_t number[kDecimalTextMax + 2];
    size_t digits = WriteDecimal(number, i + 1);
    number[digits++] = u'.';
    number[digits++] = u' ';
    SetFieldText(title, std::u16string_view(number, digits), comment.title);
    SetFieldText(text, {}, comment.text);
  }
}

// The counts "%2d", joined by " / ", written into the text's own storage.
void CountsText(CString& text, std::initializer_list<int32_t> counts) {
  // Four counts at most, each of an int's digits and sign, and three joins.
  char16_t out[4 * 11 + 3 * 3];
  size_t n = 0;
  for (const int32_t count : counts) {
    if (n != 0) out[n++] = u' ', out[n++] = u'/', out[n++] = u' ';
    n += WriteDecimal(out + n, count, 2);
  }
  AssignText(text, std::u16string_view(out, n));
}

void ChannelCountText(EOpenPreview kind, uint32_t familyByte, const int32_t (&c)[kFaChannelGroupCount], CString& text) {
  switch (kind) {
    case EOpenPreview::kLogger:
      if (c[3] != -1) return CountsText(text, {c[0], c[1], c[3]});
      if (c[2] != -1) return CountsText(text, {c[0], c[1], c[2]});
      if (c[1] != -1) return CountsText(text, {c[0], c[1]});
      return CountsText(text, {c[0]});
    case EOpenPreview::kRecorder:
      if (familyByte == 0x05 || familyByte == 0x06) return CountsText(text, {c[0], c[1], c[4], c[5]});
      if (c[3] == -1) return CountsText(text, {c[0], c[1]});
      return CountsText(text, {c[0], c[1], c[3]});
    default:
      if (c[3] == -1 && c[2] == -1) return CountsText(text, {c[0], c[1]});
      return CountsText(text, {c[0], c[1], c[3] != -1 ? c[3] : c[2]});
  }
}

// The reader-based preview on the information open of the path, or of the file already open
// for its identification (so that the file is opened once).
TIME_ZONE_INFORMATION FileTimeZone(IFileAccess& reader, const COpenFileDialog* dialog = nullptr);
// The wall time of an instant, as FormatDateTimeText writes it, in a zone UsableTimeZone gave.
void FormatUsableZoneTime(const TIME_ZONE_INFORMATION& usable, int64_t seconds, int milliseconds, CString& text);

void ShowReaderPreviewOf(COpenFileDialog& dialog, EOpenPreview kind, const FileKindSource* file = nullptr,
                         int fileKind = kFileKindUnknown) {
  IFileAccess* reader = file ? OpenFileAccessForInformationOfKind(*file, fileKind)
                             : OpenFileAccessForInformation(dialog.GetSelectedPath().c_str());
  if (!reader) {
    dialog.ClearPreview();
    return;
  }
  ShowReaderPreview(dialog, *reader, kind);
  CloseFileAccess(reader);
}

}  // namespace

EOpenPreview ChooseOpenPreview(uint32_t familyFlags) {
  const uint32_t flags = familyFlags & 0xFFFF0007u;
  const uint32_t family = flags >> 24;
  const uint32_t rest = flags & 0x00FF0007u;
  const bool plainData = rest == 0x10001 || rest == 0x10002;
  const bool securedData = rest == 0x40001 || rest == 0x40002;
  const bool blockContainer = rest == 0x10000 || rest == 0x40000;
  if (((family >= 0x01 && family <= 0x06) || family == 0x09 || family == 0x10) && plainData)
    return EOpenPreview::kRecorder;
  if ((family == 0x07 || family == 0x08) && securedData) return EOpenPreview::kRecorder;
  if ((family == 0x17 || family == 0x18 || family == 0x19 || family == 0x20) && rest == 0x10001)
    return EOpenPreview::kRecorder;
  if (((family >= 0x01 && family <= 0x09) || family == 0x10) && rest == 0x10004) return EOpenPreview::kTlog;
  if ((family == 0x0a || family == 0x0b) && (plainData || securedData)) return EOpenPreview::kBlock;
  if (family >= 0x0c && family <= 0x0f && plainData) return EOpenPreview::kBlock;
  if (((family >= 0x11 && family <= 0x14) || family == 0x16 || family == 0x22 || family == 0x23) && blockContainer)
    return EOpenPreview::kBlock;
  if ((family == 0x15 || family == 0x21) && blockContainer) return EOpenPreview::kLogger;
  return EOpenPreview::kTextReport;
}

void RefreshPreview(COpenFileDialog& dialog) {
  const CString& path = dialog.GetSelectedPath();
  CFileKindSource file;
  // The family chooses the preview and the kind the reader: both found in one pass.
  SFileDetection identity;
  const bool opened = !path.IsEmpty() && file.Open(path.c_str());
  if (opened) identity = DetectFileKindAndFamily(file);
  const EOpenPreview preview = ChooseOpenPreview(identity.family);
  switch (preview) {
    case EOpenPreview::kRecorder:
    case EOpenPreview::kLogger:
    case EOpenPreview::kBlock: ShowReaderPreviewOf(dialog, preview, opened ? &file : nullptr, identity.kind); return;
    case EOpenPreview::kTlog: ShowTlogFilePreview(dialog); return;
    case EOpenPreview::kTextReport: break;
  }
  if (!opened) {
    dialog.ClearPreview();
    return;
  }
  // A TLOG file is told by its own head, which the family test does not know.
  if (IsTlogPreviewHead(file.HeldAt(0))) {
    ShowTlogFilePreview(dialog);
    return;
  }
  CTSVHandlerFile handler(path);
  handler.SetReadLimit(kReportPreviewReadLimit);
  CTSVFormatData data;
  if (data.ReadHeader(handler) != kTSVOk) {
    dialog.ClearPreview();
    return;
  }
  ShowTextReportPreview(dialog, data);
}

void ShowLoggerFilePreview(COpenFileDialog& dialog) { ShowReaderPreviewOf(dialog, EOpenPreview::kLogger); }
void ShowRecorderFilePreview(COpenFileDialog& dialog) { ShowReaderPreviewOf(dialog, EOpenPreview::kRecorder); }
void ShowBlockFilePreview(COpenFileDialog& dialog) { ShowReaderPreviewOf(dialog, EOpenPreview::kBlock); }

void ShowReaderPreview(COpenFileDialog& dialog, IFileAccess& reader, EOpenPreview kind) {
  const bool logger = kind == EOpenPreview::kLogger;
  const bool recorder = kind == EOpenPreview::kRecorder;
  SReaderRecords r;
  ClearRecord(r.header);
  ClearRecord(r.device);
  ClearRecord(r.counts);
  ClearRecord(r.batch);
  ClearRecord(r.cause);
  reader.GetFileHeader(&r.header);
  reader.GetDeviceInfo(&r.device);
  if (logger) {
    reader.GetChannelCounts(&r.counts);
    r.batchResult = reader.GetBatchInfo(&r.batch);
  } else {
    r.batchResult = reader.GetBatchInfo(&r.batch);
    reader.GetChannelCounts(&r.counts);
  }
  const bool hasBatch = r.batch.present != 0 && (kind != EOpenPreview::kBlock || r.batchResult == kFaOk);
  const uint32_t familyByte = FamilyByte(r.header.familyCode);

  // The tab control of the layout.
  if (logger) {
    SOpenPanelTabs* three = dialog.Tabs(IDC_OPEN_TAB_THREE);
    three->visible = true;
    if (hasBatch && three->items.size() != 3) {
      three->items.push_back(kStrBatchInfoTab);
    } else if (!hasBatch && three->items.size() == 3) {
      three->items.pop_back();
      if (three->current >= static_cast<int>(three->items.size())) three->current = -1;
      dialog.m_page = 0;
      three->SetCurSel(1);
      three->SetCurSel(0);
    }
  } else {
    dialog.Tabs(IDC_OPEN_TAB_TWO)->visible = hasBatch;
    dialog.Tabs(IDC_OPEN_TAB_ADDITIONAL)->visible = !hasBatch;
    dialog.Tabs(IDC_OPEN_TAB_THREE)->visible = false;
  }

  // Each value is written into its control's own text.
  const CString& caption = CaptionOf(dialog, r.header.familyCode, r.device.damageState);
  dialog.SetPreviewRow(-1, 0, &caption);
  AssignText(dialog.PreviewValue(0, kStrDeviceTypeLabel), FieldView(r.device.modelName));
  AssignText(dialog.PreviewValue(1, kStrSerialNoLabel), FieldView(r.header.serialNumber));
  CString& message = dialog.PreviewValue(2, kStrFileMessageLabel);
  AssignText(message, FieldView(r.device.fileMessage));
  dialog.FitTextToControl(IDC_OPEN_VALUE_FIRST + 2, message);
  ChannelCountText(kind, familyByte, r.counts.counts, dialog.PreviewValue(3, kStrChCountLabel));
  SetDecimalText(dialog.PreviewValue(4, kStrDataCountLabel), r.device.dataCount);

  CString& start = dialog.PreviewValue(5, kStrStartTimeLabel);
  CString& stop = dialog.PreviewValue(6, kStrStopTimeLabel);
  start.Empty();
  // The zone of the logger and block times, found once for the three of them.
  TIME_ZONE_INFORMATION zone{};
  if (!recorder) zone = UsableTimeZone(FileTimeZone(reader, &dialog));
  // The trigger time is most often the first or the last scan's: an instant already written is
  // not written again.
  struct SInstant {
    int64_t seconds;
    int milliseconds;
    bool operator==(const SInstant&) const = default;
  };
  std::optional<SInstant> startAt, stopAt;
  if (recorder) {
    startAt = SInstant{r.header.firstScanTime.seconds, FractionMilliseconds(r.header.firstScanTime)};
    stopAt = SInstant{r.header.lastScanTime.seconds, FractionMilliseconds(r.header.lastScanTime)};
    LocalDateTime(startAt->seconds, startAt->milliseconds, start);
    if (*stopAt == *startAt)
      stop = start;
    else
      LocalDateTime(stopAt->seconds, stopAt->milliseconds, stop);
  } else {
    // The first sample's time from the last one's, the numerator read as milliseconds (no
    // text for values whose milliseconds a 64-bit count cannot hold).
    int64_t last = 0, first = 0;
    const int64_t span = (static_cast<int64_t>(r.device.dataCount) - 1) * r.device.scanIntervalMs;
    if (!__builtin_mul_overflow(r.header.lastScanTime.seconds, int64_t{1000}, &last) &&
        !__builtin_add_overflow(last, int64_t{r.header.lastScanTime.numerator}, &last) &&
        !__builtin_sub_overflow(last, span, &first)) {
      startAt = SInstant{first / 1000, static_cast<int>(first % 1000)};
      FormatUsableZoneTime(zone, startAt->seconds, startAt->milliseconds, start);
    }
    stopAt = SInstant{r.header.lastScanTime.seconds, r.header.lastScanTime.numerator};
    FormatUsableZoneTime(zone, stopAt->seconds, stopAt->milliseconds, stop);
  }

  r.causeResult = reader.GetStartStopCause(&r.cause);
  const bool causeRead = r.causeResult == kFaOk;
  CString& startedBy = dialog.PreviewValue(7, kStrStartedByLabel);
  CString& stoppedBy = dialog.PreviewValue(8, kStrStoppedByLabel);
  StartedByText(dialog, causeRead, r.cause.startCause, FieldView(r.cause.startUser), startedBy);
  StoppedByText(dialog, causeRead, r.cause.stopCause, r.header.stopMode, FieldView(r.cause.stopUser), stoppedBy);
  if (!recorder) {
    dialog.FitTextToControl(IDC_OPEN_VALUE_FIRST + 7, startedBy);
    dialog.FitTextToControl(IDC_OPEN_VALUE_FIRST + 8, stoppedBy);
  }

  // Additional Info.
  SOpenPreviewTexts& t = dialog.Texts();
  if (recorder)
    t.timeCorrection = Bracketed(dialog, r.header.timeCorrected == 0   ? kStrNone
                                         : r.header.timeCorrected == 1 ? kStrDone
                                                                       : kStrUnknown);
  else
    t.timeCorrection = Bracketed(dialog, r.header.timeCorrected != 0 ? kStrDone : kStrNone);
  SecondsText(dialog, r.device.scanIntervalMs, t.samplingInterval);
  CGApplyDecimalSeparator(&t.samplingInterval);
  const SInstant triggerAt{r.device.triggerTime.seconds, FractionMilliseconds(r.device.triggerTime)};
  if (stopAt && triggerAt == *stopAt)
    t.triggerTime = stop;
  else if (startAt && triggerAt == *startAt)
    t.triggerTime = start;
  else if (recorder)
    LocalDateTime(triggerAt.seconds, triggerAt.milliseconds, t.triggerTime);
  else
    FormatUsableZoneTime(zone, triggerAt.seconds, triggerAt.milliseconds, t.triggerTime);
  SetDecimalText(t.triggerNumber, r.device.triggerScan);
  if (Fits16(r.header.startMode))
    t.startCondition = ModeText(dialog, kStartModeText, false, r.header.startMode);
  else
    t.startCondition = StartModeText(r.header.startMode, false);
  if (Fits16(r.header.stopMode))
    t.stopCondition = ModeText(dialog, kStopModeText, false, r.header.stopMode);
  else
    t.stopCondition = StopModeText(r.header.stopMode, false);

  // Batch texts.
  if (!recorder) {
    if (hasBatch)
      FillBatchState(dialog, reader, r.batch);
    else
      FillIneffectiveBatchState(dialog);
  } else if (IsZyFamily(familyByte)) {
    // Those readers supply no start/stop cause: the batch state only then, and only with a batch.
    if (!causeRead && hasBatch) FillBatchState(dialog, reader, r.batch);
  } else if (!causeRead) {
    FillSingleBatchTexts(dialog, kStrNone);
  } else if (hasBatch) {
    FillTextFieldBatch(dialog, reader, r.batch);
  } else {
    FillSingleBatchTexts(dialog, kStrIneffective);
  }
  if (logger) FillFileComments(dialog, reader);

  const int layout = logger                   ? kOpenLayoutThreePages
                     : !recorder              ? kOpenLayoutBatchState
                     : IsZyFamily(familyByte) ? kOpenLayoutBatchState
                                              : kOpenLayoutTextFieldBatch;
  dialog.SetLayout(layout);
  if (layout == kOpenLayoutThreePages)
    dialog.PaintThreeTabPage();
  else
    dialog.PaintTwoTabPage();
}

void StartedByText(const COpenFileDialog& dialog, bool present, int32_t cause, std::u16string_view user,
                   CString& text) {
  if (Fits16(cause))
    PutUserName(ModeText(dialog, kStartCauseText, present, cause), user, text);
  else
    text = StartCauseText(present, cause, CString(user).c_str(), false);
}

void StoppedByText(const COpenFileDialog& dialog, bool present, int32_t cause, int32_t stopMode,
                   std::u16string_view user, CString& text) {
  if (Fits16(cause) && Fits16(stopMode))
    PutUserName(ModeText(dialog, kStopCauseText, present, cause, stopMode), user, text);
  else
    text = StartCauseTextByType(present, cause, stopMode, CString(user).c_str(), false);
}

void ShowTextReportPreview(COpenFileDialog& dialog, const CTSVFormatData& data) {
  for (int id : {IDC_OPEN_TAB_ADDITIONAL, IDC_OPEN_TAB_TWO, IDC_OPEN_TAB_THREE}) dialog.Tabs(id)->visible = false;
  const CString kind = data.GetFileKind();
  dialog.SetPreviewRow(-1, 0, &kind);
  CString modelLine;
  data.GetFormatHeader().GetModel(&modelLine);
  const CString model = CTSVRecord(modelLine).GetField(1);
  dialog.SetPreviewRow(0, kStrDeviceTypeLabel, &model);
  CString version = data.GetVersion();
  const int blank = version.Find(u' ');
  if (blank >= 0) version = version.Mid(blank + 1);
  dialog.SetPreviewRow(1, kStrVersionLabel, &version);
  CString statusLine;
  data.GetInfoHeader().GetFileStatus(&statusLine);
  const CString status = CTSVRecord(statusLine).GetField(1);
  dialog.SetPreviewRow(2, kStrDamageCheckLabel, &status);
  CString chLine;
  data.GetTableHeader().GetChRow(&chLine);
  CString channels;
  channels.Format(u"%d", CTSVRecord(chLine).GetFieldCount() - 1);
  dialog.SetPreviewRow(3, kStrChCountLabel, &channels);
  for (int row = 4; row < kOpenPreviewRows; ++row) dialog.SetPreviewRow(row, 0, nullptr);
}

namespace {

// SummarizeBatchComments with the dialog's texts and formats when a dialog is given.
void SummarizeComments(IFileAccess& reader, const COpenFileDialog* dialog, CString& user, CString& time,
                       CString& comment) {
  // The first comment with a time gives the user and the time: the comments after it are read
  // for their texts alone.
  _SFABatchComment comments[3];
  const _SFABatchComment* timed = nullptr;
  for (int32_t i = 0; i < 3; ++i) {
    _SFABatchComment& c = comments[i];
    ClearRecord(c);
    if (timed) {
      reader.GetBatchCommentTexts(i, &c);
      continue;
    }
    reader.GetBatchComment(i, &c);
    if (c.time.seconds > 0 || FractionMilliseconds(c.time) > 0) timed = &c;
  }
  // The comment is written into its text (which no line is).
  const auto threeLines = [&](std::u16string_view a, std::u16string_view b, std::u16string_view c) {
    if (dialog)
      ThreeLines(*dialog, a, b, c, comment);
    else
      comment = ThreeLines(CString(a), CString(b), CString(c));
  };
  if (timed) {
    AssignText(user, FieldView(timed->title));
    LocalDateTime(timed->time.seconds, FractionMilliseconds(timed->time), time);
    threeLines(FieldView(comments[0].comment), FieldView(comments[1].comment), FieldView(comments[2].comment));
    return;
  }
  if (dialog)
    user = Bracketed(*dialog, kStrNone);
  else
    user = Bracketed(kStrNone);
  time = user;
  threeLines(user.view(), user.view(), user.view());
}

}  // namespace

void SummarizeBatchComments(IFileAccess& reader, CString& user, CString& time, CString& comment) {
  SummarizeComments(reader, nullptr, user, time, comment);
}

namespace {

// The zone FormatFileTime shows a file's times in; the PC's as the dialog keeps it, if given.
TIME_ZONE_INFORMATION FileTimeZone(IFileAccess& reader, const COpenFileDialog* dialog) {
  TIME_ZONE_INFORMATION zone{};
  _SFATimeZone record;
  ClearRecord(record);
  if (GetTimeZoneMode() == 2 || reader.GetTimeZone(&record) != kFaOk) {
    if (dialog)
      zone = dialog->PcTimeZone();
    else
      GetTimeZoneInformation(&zone);
  } else {
    zone = TimeZoneFromRecord(record);
  }
  return zone;
}

void FormatUsableZoneTime(const TIME_ZONE_INFORMATION& usable, int64_t seconds, int milliseconds, CString& text) {
  // FormatDateTimeText's text of the zone's wall time, written in one pass; a date order the
  // setting should not hold leaves the date out.
  WriteDateTimeText(UtcSecondsToLocalTimeInUsable(usable, seconds), CGGetDateOrder(), CGGetMonthStyle(), milliseconds,
                    text);
}

}  // namespace

void FormatFileTime(IFileAccess& reader, int64_t seconds, int milliseconds, CString& text) {
  FormatUsableZoneTime(UsableTimeZone(FileTimeZone(reader)), seconds, milliseconds, text);
}

}  // namespace ost
