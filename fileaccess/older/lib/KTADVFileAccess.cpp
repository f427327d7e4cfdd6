/*
 * Answers queries about one KTA file held in file_, turning its records into the reader's own
 * structures. Every way of opening ends in Finish, which drops the file again on failure and
 * otherwise keeps header_ and sampleInfo_ for later queries. Queries with an int32_t result code
 * give kNoFile until an open has succeeded. Most then fetch a record from the file, pass its code
 * through MapFileResult and let a fill helper convert it. ReadHeaderValues and ReadKindFlags work
 * on bytes alone and need no open file.
 */
#include "fileaccess/older/lib/KTADVFileAccess.h"

#include <cmath>

#include "fileaccess/older/lib/KtaFields.h"

namespace ost {
namespace {

// Codes of the file object as reader results.
int32_t MapFileResult(int32_t code) {
  switch (code) {
    case kKtaFileOk:
    // A CRC error counts as success, so a damaged file still opens and can be read; GetDeviceInfo
    // is where the damage is reported.
    case kKtaFileCrcError: return kKtaOk;
    case kKtaFileCannotOpen: return kKtaCannotOpen;
    case kKtaFileReadFailure: return kKtaReadFailure;
    case kKtaFileMissing: return kKtaNotInFile;
    case kKtaFileOutOfRange: return kKtaNoBlock;
    case kKtaFileOptionalVersion: return kKtaNotSupported;
    // The range test relies on the numeric order of the codes: whatever lies from
    // kKtaFileBadHeader to kKtaFileSampleDataVersion means not supported. A code added elsewhere
    // would fall to kKtaNoItem.
    default: return code >= kKtaFileBadHeader && code <= kKtaFileSampleDataVersion ? kKtaNotSupported : kKtaNoItem;
  }
}

constexpr int32_t kNoFile = 1;

// The header values of a plain image, the start time computed back from the last sample's.
void FillFileHeader(const KtaDataHeader& h, const KtaSampleInfo& info, SKtaFileHeaderInfo* header) {
  *header = SKtaFileHeaderInfo{};
  KtaFillHeaderValues(h, header);
  header->firstSample = info.firstSample;
  header->lastSample = info.lastSample;
  header->startTime = KtaImageView::SampleTimeOf(info, 0);
  header->lastTime = info.lastTime;
  header->fileKindFlags = KtaFileKindFlags(h.kindWord, h.dataKind, h.modelCode);
}

// The mantissa counts hundredths: 250 with exponent 3 gives 2.5 * 1000 = 2500.
double LogEnd(int16_t mantissa, int16_t exponent) { return mantissa * 0.01 * std::pow(10.0, exponent); }

}  // namespace

CKTADVFileAccess::CKTADVFileAccess() = default;

CKTADVFileAccess::~CKTADVFileAccess() = default;

int32_t CKTADVFileAccess::Open(const char16_t* path) {
  // With a file already open the call reports success and keeps that file; the new path is not
  // looked at.
  if (file_) return kKtaOk;
  // The object has to exist before it can open anything; Finish removes it again if the opening
  // fails.
  file_.emplace();
  return Finish(file_->Open(path, false));
}

int32_t CKTADVFileAccess::OpenBytes(std::vector<uint8_t> bytes) { return OpenFrom(std::move(bytes), false); }

int32_t CKTADVFileAccess::OpenHeaderBytes(std::vector<uint8_t> bytes) { return OpenFrom(std::move(bytes), true); }

int32_t CKTADVFileAccess::OpenHeaderLead(std::span<const uint8_t> bytes) {
  if (file_) return kKtaOk;
  file_.emplace();
  return Finish(file_->OpenHeaderLead(bytes));
}

int32_t CKTADVFileAccess::ReadHeaderValues(std::span<const uint8_t> bytes, SKtaFileHeaderInfo* header) {
  KtaImageLayout layout;
  bool big = false;
  KtaTimeForm form = KtaTimeForm::Epoch;
  // CheckBytes also fills layout, byte order and time form, which the view below needs. On failure
  // the caller's header is left untouched.
  if (const int32_t r = MapFileResult(CKTAFile::CheckBytes(bytes, true, layout, big, form)); r != kKtaOk) return r;
  const KtaImageView view(bytes, layout, big, form);
  FillFileHeader(view.Header(), view.SampleInfo(), header);
  return kKtaOk;
}

// Makes the same check as ReadHeaderValues but decodes only the three words the flags depend on,
// which saves decoding the header and the sample information. The flags are written only on
// success.
int32_t CKTADVFileAccess::ReadKindFlags(std::span<const uint8_t> bytes, uint32_t* flags) {
  KtaImageLayout layout;
  bool big = false;
  KtaTimeForm form = KtaTimeForm::Epoch;
  if (const int32_t r = MapFileResult(CKTAFile::CheckBytes(bytes, true, layout, big, form)); r != kKtaOk) return r;
  // The words Header() decodes as the kind word, the data kind and the model code.
  const ByteReader h = KtaRecordReader(bytes.subspan(layout.header.offset, layout.header.size), big);
  *flags = KtaFileKindFlags(h.u32At(8), h.u32At(44), h.u32At(48));
  return kKtaOk;
}

int32_t CKTADVFileAccess::OpenFrom(std::vector<uint8_t> bytes, bool headerOnly) {
  // An already open file is kept and the passed bytes are dropped unread.
  if (file_) return kKtaOk;
  file_.emplace();
  return Finish(file_->OpenBytes(std::move(bytes), headerOnly));
}

int32_t CKTADVFileAccess::Finish(int32_t fileResult) {
  const int32_t result = MapFileResult(fileResult);
  // A good code alone is not enough: a file that does not report itself open is dropped too, with
  // kKtaNoItem. Resetting file_ makes later queries give kNoFile and lets another open be tried.
  if (result != kKtaOk || !file_->IsOpen()) {
    file_.reset();
    return result != kKtaOk ? result : kKtaNoItem;
  }
  // The header's values without its texts, which the queries copy out where they lie.
  header_ = file_->View().HeaderValues();
  // Kept for the queries that need sample numbers, so they do not fetch it again. It belongs to
  // the open file and is set only here.
  file_->GetSampleInfo(&sampleInfo_);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetFileHeader(SKtaFileHeaderInfo* header) {
  if (!file_) return kNoFile;
  FillFileHeader(header_, sampleInfo_, header);
  // Must follow FillFileHeader, which clears the whole record first. The text is fetched from the
  // view because the cached header carries values only.
  file_->View().CopyHeaderText(KtaHeaderText::HeaderText, header->headerText, sizeof header->headerText);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetDeviceInfo(SKtaDeviceInfo* info) {
  if (!file_) return kNoFile;
  *info = SKtaDeviceInfo{};
  // The open file's header, read once as it opened (its bytes do not change while open), names
  // the model: the file's GetModelName would decode the whole header again for it.
  KtaCopyText(KtaModelName(header_.modelCode, true), info->modelName, sizeof info->modelName);
  KtaFillDeviceValues(header_, info);
  file_->View().CopyHeaderText(KtaHeaderText::DeviceText, info->deviceText, sizeof info->deviceText);
  info->fourthValue = 1;
  // Opening maps a CRC error to success, so this flag is how the caller learns of it.
  if (file_->GetCrcError() == kKtaFileCrcError) info->damaged = 1;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetLanguageCode(int32_t* language) {
  if (!file_) return kNoFile;
  *language = header_.languageCode;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetChannelCounts(SKtaChannelCounts* counts) {
  if (!file_) return kNoFile;
  counts->total = file_->GetChannelCount();
  file_->GetChannelKindCounts(&counts->measured, &counts->computed, &counts->external);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetGroupCounts(SKtaGroupCounts* counts) {
  if (!file_) return kNoFile;
  counts->groups = file_->GetGroupCount();
  counts->placesPerGroup = file_->GetPlacesPerGroup();
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetStartStopInfo(SKtaStartStopInfo* info) {
  if (!file_) return kNoFile;
  // The batch record is read where it lies, each query copying out only what it asks for.
  const KtaImageView view = file_->View();
  const KtaBatchValues v = view.BatchValues();
  *info = SKtaStartStopInfo{};
  info->startCause = v.startCause;
  info->stopCause = v.stopCause;
  view.CopyBatchText(KtaBatchText::StartUser, 0, info->startUser, sizeof info->startUser);
  view.CopyBatchText(KtaBatchText::StopUser, 0, info->stopUser, sizeof info->stopUser);
  info->batchFlag = v.batchFlag;
  info->constantOne = 1;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetBatchFlag(int32_t* flag) {
  if (!file_) return kNoFile;
  *flag = file_->View().BatchValues().batchFlag;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetBatchInfo(SKtaBatchInfo* info) {
  if (!file_) return kNoFile;
  const KtaImageView view = file_->View();
  const KtaBatchValues v = view.BatchValues();
  *info = SKtaBatchInfo{};
  view.CopyBatchText(KtaBatchText::BatchName, 0, info->batchName, sizeof info->batchName);
  info->lotNumber = v.lotNumber;
  info->batchValue = v.value66;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetTextFieldCount() {
  // With no file the result is 1, the same number as kNoFile, although an open file returns a
  // count here.
  if (!file_) return 1;
  const int32_t count = file_->GetTextFieldCount();
  // A file whose text section has no fields falls back to the fixed set in the batch record, which
  // CopyTextField serves for the same indexes.
  return count == 0 ? kKtaBatchTextFields : count;
}

// Takes the field from the text section if the index lies within it, otherwise from the batch
// record. An index past a short section but below kKtaBatchTextFields is therefore still answered,
// from the batch record. The caller must have checked that a file is open.
bool CKTADVFileAccess::CopyTextField(int32_t index, char* title, size_t titleCapacity, char* text,
                                     size_t textCapacity) {
  const KtaImageView view = file_->View();
  if (index >= 0 && index < file_->GetTextFieldCount()) {
    view.CopySectionTextField(uint32_t(index), title, titleCapacity, text, textCapacity);
    return true;
  }
  if (index < 0 || index >= kKtaBatchTextFields) return false;
  view.CopyBatchText(KtaBatchText::FieldTitle, uint32_t(index), title, titleCapacity);
  view.CopyBatchText(KtaBatchText::FieldText, uint32_t(index), text, textCapacity);
  return true;
}

int32_t CKTADVFileAccess::GetTextFieldRecord(int32_t index, SKtaTextFieldRecord* out) {
  if (!file_) return kNoFile;
  // Filled locally first, so a refused index leaves the caller's record as it was.
  SKtaTextFieldRecord field{};
  // This form limits title and text to buffers of 21 and 31 bytes, whereas GetTextField uses the
  // full size of its arrays.
  if (!CopyTextField(index, field.title, 21, field.text, 31)) return kKtaNoItem;
  *out = field;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetTextField(int32_t index, SKtaTextField* out) {
  if (!file_) return kNoFile;
  SKtaTextField field{};
  if (!CopyTextField(index, field.title, sizeof field.title, field.text, sizeof field.text)) return kKtaNoItem;
  *out = field;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetBatchCommentCount() { return file_ ? kKtaBatchComments : 1; }

int32_t CKTADVFileAccess::GetBatchCommentRecord(int32_t index, SKtaBatchCommentRecord* out) {
  if (!file_) return kNoFile;
  // The index is checked here because the view's calls below return no error code that could
  // report a bad one.
  if (index < 0 || index >= kKtaBatchComments) return kKtaNoItem;
  const KtaImageView view = file_->View();
  *out = SKtaBatchCommentRecord{};
  out->time = view.BatchCommentTime(uint32_t(index));
  // The capacities 21 and 51 are fixed for this record form; GetBatchComment takes the size of its
  // arrays instead.
  view.CopyBatchText(KtaBatchText::CommentTitle, uint32_t(index), out->title, 21);
  view.CopyBatchText(KtaBatchText::CommentText, uint32_t(index), out->text, 51);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetBatchComment(int32_t index, SKtaBatchComment* out) {
  if (!file_) return kNoFile;
  if (index < 0 || index >= kKtaBatchComments) return kKtaNoItem;
  const KtaImageView view = file_->View();
  *out = SKtaBatchComment{};
  out->time = view.BatchCommentTime(uint32_t(index));
  view.CopyBatchText(KtaBatchText::CommentTitle, uint32_t(index), out->title, sizeof out->title);
  view.CopyBatchText(KtaBatchText::CommentText, uint32_t(index), out->text, sizeof out->text);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetSampleInfo(SKtaSampleInfo* info) {
  if (!file_) return kNoFile;
  // The reference is a sample number of the recording, while SampleTime takes a position counted
  // from the first sample, so the distance between them is passed. With first sample 1000 and
  // reference 1200 it is 200.
  const int64_t reference = KtaSampleDistance(sampleInfo_.referenceSample, sampleInfo_.firstSample);
  KtaFillSampleInfo(sampleInfo_, file_->View().SampleTime(reference), file_->GetAlarmCount(), info);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetMessageCount(int32_t* count) {
  if (!file_) return kNoFile;
  *count = file_->GetMessageCount();
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetMessage(int32_t index, SKtaMessage* out) {
  if (!file_) return kNoFile;
  KtaMessageRecord m;
  if (const int32_t r = file_->GetMessage(index, &m); r != kKtaFileOk) return MapFileResult(r);
  // A message carries the sample number of the recording, hence AbsoluteSampleTime here and not
  // SampleTime. The first sample is passed along so that the helper can relate the two.
  KtaFillMessage(m, sampleInfo_.firstSample, file_->GetGroupMask(), file_->View().AbsoluteSampleTime(m.sample), out);
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetMessageEx(int32_t index, SKtaMessage* out) { return GetMessage(index, out); }

int32_t CKTADVFileAccess::GetGroupInfo(int32_t group, SKtaGroupInfo* info) {
  if (!file_) return kNoFile;
  KtaGroupRecord g;
  if (const int32_t r = file_->GetGroup(group, &g); r != kKtaFileOk) return MapFileResult(r);
  KtaFillGroupInfo(g, static_cast<uint32_t>(file_->GetPlacesPerGroup()), info);
  return kKtaOk;
}

// The channel's own flag is tested first, so a linear channel costs no search. The record may be
// used only when the result is true; a logarithmic channel without a record of its own gives
// false.
bool CKTADVFileAccess::LogScaleOf(const KtaChannelRecord& channel, KtaLogScaleRecord* record) {
  return channel.logarithmic() && file_->FindLogScale(channel.number, record) == kKtaFileOk;
}

int32_t CKTADVFileAccess::GetGroupChannel(int32_t group, int32_t place, SKtaGroupChannel* out) {
  if (!file_) return kNoFile;
  KtaGroupRecord g;
  if (const int32_t r = file_->GetGroup(group, &g); r != kKtaFileOk) return MapFileResult(r);
  // Must come before the place is used as an index into g.places.
  if (place < 0 || place >= file_->GetPlacesPerGroup()) return kKtaNoItem;
  // A place holds a channel number, not a position. FindChannel translates it and gives a negative
  // value when the file has no such channel.
  const int32_t position = file_->FindChannel(g.places[size_t(place)]);
  KtaChannelRecord c;
  const bool found = position >= 0 && file_->GetChannel(position, &c) == kKtaFileOk;
  // A place without a readable channel is no error: the helper gets a null channel and the call
  // still succeeds.
  KtaFillGroupChannel(found ? &c : nullptr, g, position, out);
  if (!found) return kKtaOk;
  KtaLogScaleRecord record;
  // A linear channel, or a logarithmic one without a scale record, keeps what the helper filled
  // in.
  if (LogScaleOf(c, &record)) {
    // The logarithmic-scale record places the span and the marks by its mantissas and
    // exponents (kinds 1 and 2), or by the channel's span exponents (other kinds).
    double h, g2;
    if (record.kind == 1 || record.kind == 2) {
      out->lower = LogEnd(record.lowerMantissa, record.lowerExponent);
      out->upper = LogEnd(record.upperMantissa, record.upperExponent);
      // The decimal logarithms of the two ends, between which the marks are placed. Mantissa 100
      // with exponents 0 and 3 gives ends 1 and 1000, so h = 0 and g2 = 3.
      h = std::log10(record.lowerMantissa * 0.01) + record.lowerExponent;
      g2 = std::log10(record.upperMantissa * 0.01) + record.upperExponent;
    } else {
      // Here the channel's span values are themselves exponents: -2 stands for 0.01.
      out->lower = std::pow(10.0, c.spanLower);
      out->upper = std::pow(10.0, c.spanUpper);
      h = c.spanLower;
      g2 = c.spanUpper;
    }
    for (int k = 0; k < kKtaMarkCount; ++k) {
      const KtaMark& m = g.marks[size_t(k)];
      // The values from the helper are cleared first, so a mark skipped below ends up switched
      // off.
      out->markOn[k] = 0;
      out->markValue[k] = 0;
      out->markColor[k] = 0;
      // Marks that are off or outside the channel's raw range are skipped, as is an empty raw
      // range, which would divide by zero below.
      if (m.on != 1 || m.position < c.lowestRaw || m.position > c.highestRaw || c.highestRaw == c.lowestRaw) continue;
      const double f = double(m.position - c.lowestRaw) / double(c.highestRaw - c.lowestRaw);
      // Interpolates in the exponent, always upward from the smaller one. With raw range 0 to
      // 30000, position 10000, h = 0 and g2 = 3, f is 1/3 and x is 1, so the mark's value is 10.
      // Swapping h and g2 gives the same mark.
      const double x = g2 >= h ? h + (g2 - h) * f : g2 + (h - g2) * f;
      out->markOn[k] = m.on;
      out->markValue[k] = std::pow(10.0, x);
      out->markColor[k] = m.color;
    }
  }
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetChannelInfo(int32_t channel, SKtaChannelInfo* info) {
  if (!file_) return kNoFile;
  KtaChannelRecord c;
  if (const int32_t r = file_->GetChannel(channel, &c); r != kKtaFileOk) return MapFileResult(r);
  KtaFillChannelInfo(c, info);
  KtaLogScaleRecord record;
  // Only kinds 1 and 2 carry their ends as mantissa and exponent; for other kinds the values from
  // KtaFillChannelInfo stand.
  if (LogScaleOf(c, &record) && (record.kind == 1 || record.kind == 2)) {
    info->lower = LogEnd(record.lowerMantissa, record.lowerExponent);
    info->upper = LogEnd(record.upperMantissa, record.upperExponent);
    // The conversion drops the fraction, so an end of 2.5 becomes 2.
    info->lowerInt = static_cast<int32_t>(info->lower);
    info->upperInt = static_cast<int32_t>(info->upper);
    info->scaleKind = record.kind == 1 ? 4 : 5;
  }
  return kKtaOk;
}

int32_t CKTADVFileAccess::ReadChannelValues(int32_t channel, int32_t first, int32_t which, int32_t count,
                                            uint8_t* values, int64_t* seconds, int32_t* milliseconds, bool exact) {
  if (!file_) return kNoFile;
  KtaChannelRecord c{};
  // Without a value buffer only times are wanted, so the channel is not looked up and its index is
  // not checked; the zeroed record then supplies width and offset.
  if (values != nullptr) {
    if (const int32_t r = file_->GetChannel(channel, &c); r != kKtaFileOk) return MapFileResult(r);
  }
  const int32_t width = static_cast<int32_t>(c.width());
  // With exact set, the caller's time arrays go to the read itself. Otherwise null is passed and
  // only their first element is written, further below.
  int64_t* stampSeconds = exact ? seconds : nullptr;
  int32_t* stampMs = exact ? milliseconds : nullptr;
  // Files that store value pairs need which to choose within the pair; for the others it is
  // ignored.
  const int32_t r = header_.valuePairs()
                        ? file_->ReadSamples(first, which, width, c.valueOffset, count, values, stampSeconds, stampMs)
                        : file_->ReadSampleValues(first, width, c.valueOffset, count, values, stampSeconds, stampMs);
  // Caught before the mapping, which would turn an out-of-range request into kKtaNoBlock.
  if (r == kKtaFileOutOfRange) return kKtaNoItem;
  if (r != kKtaFileOk) return MapFileResult(r);
  // Without exact times, the caller gets the computed time of the first sample alone. Nothing is
  // written for a count of 0, where the arrays may have no element.
  if (!exact && count > 0) {
    const SKtaTime t = file_->View().SampleTime(first);
    if (seconds) seconds[0] = t.seconds;
    if (milliseconds) milliseconds[0] = t.milliseconds;
  }
  return kKtaOk;
}

int32_t CKTADVFileAccess::ReadAlarmStatus(int32_t channel, int32_t first, int32_t count, uint8_t* bytes) {
  if (!file_) return kNoFile;
  // The caller passes a position, but the alarm status is looked up by channel number, so the
  // channel record is read first to get it.
  KtaChannelRecord c;
  if (const int32_t r = file_->GetChannel(channel, &c); r != kKtaFileOk) return MapFileResult(r);
  const int32_t r = file_->GetAlarmStatus(c.number, first, count, bytes);
  // As in ReadChannelValues, a sample range outside the file is reported as kKtaNoItem.
  return r == kKtaFileOutOfRange ? kKtaNoItem : MapFileResult(r);
}

int32_t CKTADVFileAccess::GetAlarm(int32_t index, SKtaAlarm* out) {
  if (!file_) return kNoFile;
  KtaAlarmRecord a;
  if (const int32_t r = file_->GetAlarm(index, &a); r != kKtaFileOk) return MapFileResult(r);
  // The alarm names its channel by number; it is translated to the position that the other queries
  // take.
  KtaFillAlarm(a, file_->FindChannel(a.channel), sampleInfo_.firstSample, out);
  return kKtaOk;
}

int32_t CKTADVFileAccess::HasChannelAltNames(int32_t* flag) {
  if (!file_) return kNoFile;
  *flag = file_->HasChannelAltNames() ? 1 : 0;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetChannelAltName(int32_t channel, char text[17]) {
  if (!file_) return kNoFile;
  return MapFileResult(file_->GetChannelAltName(channel, text));
}

int32_t CKTADVFileAccess::HasChannelComments(int32_t* flag) {
  if (!file_) return kNoFile;
  *flag = file_->HasChannelComments() ? 1 : 0;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetChannelComment(int32_t channel, char text[33]) {
  if (!file_) return kNoFile;
  return MapFileResult(file_->GetChannelComment(channel, text));
}

int32_t CKTADVFileAccess::GetFreeText(std::vector<uint8_t>* text) {
  if (!file_) return kNoFile;
  return MapFileResult(file_->GetFreeText(text));
}

int32_t CKTADVFileAccess::GetExtraValue(int32_t index, uint32_t* value) {
  if (!file_) return kNoFile;
  // Read into a local so that the caller's value stays untouched on failure. Only the low 24 bits
  // are handed out: 0x12345678 gives 0x00345678.
  uint32_t v = 0;
  if (const int32_t r = file_->GetFourValue(index, &v); r != kKtaFileOk) return MapFileResult(r);
  *value = v & 0x00FFFFFF;
  return kKtaOk;
}

int32_t CKTADVFileAccess::GetExtraSampleNumber(int64_t* number) {
  if (!file_) return kNoFile;
  *number = sampleInfo_.extraSample;
  return kKtaOk;
}

}  // namespace ost
