#include "settings/SettingFile.h"

#include <array>
#include <new>

#include "foundation/RecorderText.h"
#include "platform/CString.h"
#include "settings/SettingFormats.h"
#include "settings/SettingLayout.h"
#include "settings/SettingTexts.h"

namespace ost {
namespace {

// A current header is accepted when its title, kind text and product name are this program's
// and its version is not newer than the one written.
bool CheckCurrentHeader(const std::array<uint8_t, setting_header::kSize>& bytes, uint32_t* kind, uint32_t* formatWord) {
  namespace sh = setting_header;
  const CRecordSpan h = ReadSpan(bytes.data(), bytes.size());
  const uint32_t storedKind = h.Get(sh::kKind);
  if (h.GetText(sh::kTitle) != kSettingFileTitle) return false;
  if (h.GetText(sh::kKindText) != SettingKindText(storedKind)) return false;
  if (h.GetText(sh::kProductName) != kSettingProductName) return false;
  if (static_cast<int32_t>(h.Get(sh::kHeaderVersion)) > static_cast<int32_t>(kSettingHeaderVersion)) return false;
  *kind = storedKind;
  *formatWord = h.Get(sh::kFormatWord);
  return true;
}

int ShortRead(const ISettingInput& in) { return in.Failed() ? kSettingLoadPartial : kSettingLoadRefused; }

// Reads `count` entries of `size` bytes and decodes each; false on a short read. The count is
// checked against the bytes that remain before anything is allocated.
template <class Entry, size_t Size, class Decode>
bool ReadEntries(ISettingInput& in, int32_t count, Decode decode, std::vector<Entry>& out) {
  std::vector<Entry> entries;
  if (count > 0) {
    if (static_cast<uint64_t>(count) > in.Remaining() / Size) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * Size);
    if (!in.Read(bytes.data(), bytes.size())) return false;
    entries.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
      entries.push_back(decode(std::span<const uint8_t, Size>(bytes.data() + i * Size, Size)));
  }
  out = std::move(entries);
  return true;
}

template <class Entry, size_t Size, class Encode>
bool WriteEntries(ISettingOutput& out, const std::vector<Entry>& entries, Encode encode) {
  if (entries.empty()) return true;
  std::vector<uint8_t> bytes(entries.size() * Size, 0);
  for (size_t i = 0; i < entries.size(); ++i)
    encode(entries[i], std::span<uint8_t, Size>(bytes.data() + i * Size, Size));
  return out.Write(bytes.data(), bytes.size());
}

}  // namespace

CSettingFile::CSettingFile() : formatWord_(kSettingFormatWord), codePage_(CodePageOfLanguage(0)) {}

CSettingFile::~CSettingFile() { Close(); }

void CSettingFile::Close() {
  if (file_.IsOpen()) file_.Close();
}

int CSettingFile::Load(const char16_t* path, const char16_t* extension) {
  Close();
  if (!path) return kSettingLoadRefused;
  CString full(path);
  if (extension) full += extension;
  if (static_cast<size_t>(full.GetLength()) >= kSettingMaxPath) return kSettingLoadRefused;
  return LoadSettingPath(file_, full, [this](ISettingInput& in) { return LoadFrom(in); });
}

int CSettingFile::LoadBytes(std::span<const uint8_t> bytes) {
  CByteSettingInput in(bytes);
  return LoadFrom(in);
}

int CSettingFile::LoadFrom(ISettingInput& in) {
  try {
    std::array<uint8_t, setting_header::kSize> header;
    if (!in.Read(header.data(), header.size())) return ShortRead(in);
    uint32_t kind = 0, formatWord = 0;
    if (!CheckCurrentHeader(header, &kind, &formatWord)) {
      std::array<uint8_t, kOlderHeaderSize> older;
      if (!in.Rewind() || !in.Read(older.data(), older.size())) return ShortRead(in);
      if (!CheckOlderSettingHeader(older, codePage_, &kind, &formatWord)) return kSettingLoadRefused;
    }
    kind_ = kind;
    formatWord_ = formatWord;

    if (SettingKindHasLinkHeader(kind_)) {
      const SSettingFormat* format = FindSettingFormat(formatWord_);
      if (!format) return kSettingLoadRefused;
      if (format->olderProduct) {
        std::array<uint8_t, kOlderLinkHeaderSize> bytes;
        if (!in.Read(bytes.data(), bytes.size())) return ShortRead(in);
        link_ = DecodeOlderLinkHeader(bytes, codePage_, &formatWord_);
      } else {
        std::array<uint8_t, kSettingLinkHeaderSize> bytes;
        if (!in.Read(bytes.data(), bytes.size())) return ShortRead(in);
        link_ = DecodeSettingLinkHeader(bytes);
      }
    }

    const SSettingFormat* format = FindSettingFormat(formatWord_);
    if (!format) return kSettingLoadRefused;
    switch (format->record) {
      case SettingRecordRule::kRefused: return kSettingLoadRefused;
      case SettingRecordRule::kCurrent:
        if (!in.Read(record_.data(), record_.size())) return ShortRead(in);
        record_.Set(display_record::kFormatWord, kSettingFormatWord);
        break;
      case SettingRecordRule::kCopied:
      case SettingRecordRule::kConverted: {
        std::vector<uint8_t> older(format->displayRecordSize);
        if (!in.Read(older.data(), older.size())) return ShortRead(in);
        if (!ConvertOlderDisplayRecord(*format, older, record_.Span())) return kSettingLoadRefused;
        break;
      }
    }
    graphFlag_ = WindowLayoutHasGraph(record_.WindowLayout());
    const int result = SettingKindHasLists(kind_) ? ReadLists(in, *format) : kSettingLoadDone;
    StoreCounts();
    return result;
  } catch (const std::bad_alloc&) {
    return kSettingLoadPartial;
  }
}

int CSettingFile::ReadLists(ISettingInput& in, const SSettingFormat& format) {
  namespace dr = display_record;
  const int32_t markCount = record_.Get(dr::kMarkCount);
  const int32_t noteCount = record_.Get(dr::kMarkNoteCount);
  const int32_t commentCount = format.rangeComments ? record_.Get(dr::kRangeCommentCount) : 0;
  const int32_t imageCount = record_.Get(dr::kImageMarkCount);

  bool marksLeftOut = false;
  bool ok = true;
  switch (format.marks) {
    case SettingMarkRule::kCurrent:
      ok = ReadEntries<SSettingMark, kSettingMarkSize>(
          in, markCount, [](auto b) { return DecodeSettingMark(b); }, marks_);
      break;
    case SettingMarkRule::kWidened:
      ok = ReadEntries<SSettingMark, kMarkRecordSize>(
          in, markCount, [](auto b) { return DecodeMarkRecord(b); }, marks_);
      break;
    case SettingMarkRule::kSkipped:
      marks_.clear();
      if (markCount > 0) {
        ok = static_cast<uint64_t>(markCount) <= in.Remaining() / format.markRecordSize &&
             in.Skip(static_cast<uint64_t>(markCount) * format.markRecordSize);
        marksLeftOut = true;
      }
      break;
  }
  ok = ok && ReadEntries<SSettingMarkNote, kSettingMarkNoteSize>(
                 in, noteCount, [](auto b) { return DecodeSettingMarkNote(b); }, notes_);
  if (format.rangeComments) {
    ok = ok && ReadEntries<SSettingRangeComment, kSettingRangeCommentSize>(
                   in, commentCount, [](auto b) { return DecodeSettingRangeComment(b); }, comments_);
  } else {
    comments_.clear();
  }
  ok = ok && ReadEntries<SSettingImageMark, kSettingImageMarkSize>(
                 in, imageCount, [](auto b) { return DecodeSettingImageMark(b); }, images_);
  if (!ok) return ShortRead(in);
  return marksLeftOut ? kSettingLoadPartial : kSettingLoadDone;
}

void CSettingFile::StoreCounts() {
  namespace dr = display_record;
  record_.Set(dr::kMarkCount, static_cast<int32_t>(marks_.size()));
  record_.Set(dr::kMarkNoteCount, static_cast<int32_t>(notes_.size()));
  record_.Set(dr::kRangeCommentCount, static_cast<int32_t>(comments_.size()));
  record_.Set(dr::kImageMarkCount, static_cast<int32_t>(images_.size()));
}

void CSettingFile::SetMarks(std::vector<SSettingMark> marks) {
  marks_ = std::move(marks);
  StoreCounts();
}
void CSettingFile::SetMarkNotes(std::vector<SSettingMarkNote> notes) {
  notes_ = std::move(notes);
  StoreCounts();
}
void CSettingFile::SetRangeComments(std::vector<SSettingRangeComment> comments) {
  comments_ = std::move(comments);
  StoreCounts();
}
void CSettingFile::SetImageMarks(std::vector<SSettingImageMark> images) {
  images_ = std::move(images);
  StoreCounts();
}

bool CSettingFile::WriteTo(uint32_t kind, ISettingOutput& out) {
  namespace sh = setting_header;
  const bool hasLink = SettingKindHasLinkHeader(kind);
  std::vector<uint8_t> head(sh::kSize + (hasLink ? kSettingLinkHeaderSize : 0), 0);
  const CRecordSpan h(head.data(), sh::kSize);
  h.SetText(sh::kTitle, kSettingFileTitle);
  h.Set(sh::kHeaderVersion, kSettingHeaderVersion);
  h.Set(sh::kKind, kind);
  h.SetText(sh::kKindText, SettingKindText(kind));
  h.Set(sh::kFormatWord, kSettingFormatWord);
  h.SetText(sh::kProductName, kSettingProductName);
  h.Set(sh::kTrailer, kSettingHeaderTrailer);
  if (hasLink)
    EncodeSettingLinkHeader(
        link_, std::span<uint8_t, kSettingLinkHeaderSize>(head.data() + sh::kSize, kSettingLinkHeaderSize));
  if (!out.Write(head.data(), head.size())) return false;

  const bool lists = SettingKindHasLists(kind);
  record_.Set(display_record::kFormatWord, kSettingFormatWord);
  if (lists) {
    StoreCounts();
  } else {
    for (auto count : {display_record::kMarkCount, display_record::kMarkNoteCount, display_record::kRangeCommentCount,
                       display_record::kImageMarkCount})
      record_.Set(count, int32_t{0});
  }
  const bool written = out.Write(record_.data(), record_.size());
  StoreCounts();
  if (!written) return false;
  if (!lists) return true;
  return WriteEntries<SSettingMark, kSettingMarkSize>(out, marks_, EncodeSettingMark) &&
         WriteEntries<SSettingMarkNote, kSettingMarkNoteSize>(out, notes_, EncodeSettingMarkNote) &&
         WriteEntries<SSettingRangeComment, kSettingRangeCommentSize>(out, comments_, EncodeSettingRangeComment) &&
         WriteEntries<SSettingImageMark, kSettingImageMarkSize>(out, images_, EncodeSettingImageMark);
}

int CSettingFile::Save(uint32_t kind, const char16_t* path, const char16_t* extension) {
  if (!path || SettingPathLength(path, extension) >= kSettingMaxPath) return kSettingSaveFailed;
  CString full(path);
  if (extension) full += extension;
  return SaveSettingPath(full, failureHook_, [&](ISettingOutput& out) { return WriteTo(kind, out); });
}

std::vector<uint8_t> CSettingFile::SaveBytes(uint32_t kind) {
  std::vector<uint8_t> bytes;
  CByteSettingOutput out(bytes);
  WriteTo(kind, out);
  return bytes;
}

}  // namespace ost
