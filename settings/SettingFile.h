// CSettingFile: the viewer's settings file of a data file (".vkt"), a link file of joined data
// files (".lkt") or a template (".tkt"), in memory and on disk.
//
// File layout: a 256-byte header, a 536-byte link header for the link kinds, the
// 2,354,000-byte display record, and, for every kind but the template, the mark, mark-note,
// range-comment and image-mark lists whose counts the display record holds. Files of the
// earlier versions of this program and of the maker's older products are read as well
// (SettingFormats.h lists how each is taken); files are written only in the current format.
//
// The lists are held as arrays of decoded entries; the four counts of the display record
// always equal their sizes after a load or a Set*, and Save writes them from the sizes.
// Saving writes a temporary file beside the target and renames it over the old one, so a
// failed save leaves the old file whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CFile.h"
#include "settings/DisplayRecord.h"
#include "settings/SettingFormats.h"
#include "settings/SettingLists.h"
#include "settings/SettingStreams.h"

namespace ost {

class CSettingFile {
 public:
  // The defaults of a new file: the default display record, empty lists, no link header,
  // kind 0, the current format word, and the code page of the thread locale for 8-bit texts.
  CSettingFile();
  virtual ~CSettingFile();
  CSettingFile(const CSettingFile&) = delete;
  CSettingFile& operator=(const CSettingFile&) = delete;

  // Reads the file named by `path` with `extension` (may be null) appended. What was read
  // before a failure stays in the object.
  // Load and Save are virtual so that tests can record and fail them.
  virtual int Load(const char16_t* path, const char16_t* extension = nullptr);
  // The same over bytes in memory.
  int LoadBytes(std::span<const uint8_t> bytes);
  // Writes the object as a file of `kind`; 0 when the path with its extension (4 units when
  // none) reaches 260 units or any step of the rewrite fails (the old file is then unchanged).
  virtual int Save(uint32_t kind, const char16_t* path, const char16_t* extension = nullptr);
  // The bytes Save writes.
  std::vector<uint8_t> SaveBytes(uint32_t kind);
  // Closes the file if it is open; Load and Save close it themselves.
  void Close();

  // The header's kind and the format word of the file as read (the link header's when it
  // replaced the file's).
  uint32_t Kind() const { return kind_; }
  uint32_t FormatWord() const { return formatWord_; }
  uint32_t CodePage() const { return codePage_; }
  void SetCodePage(uint32_t codePage) { codePage_ = codePage; }
  // Whether a graph window (kind 0) is in the window layout last stored or read; Load sets it
  // from the file, the document when it stores its windows.
  bool GraphFlag() const { return graphFlag_; }
  void SetGraphFlag(bool set) { graphFlag_ = set; }

  CDisplayRecord& Record() { return record_; }
  const CDisplayRecord& Record() const { return record_; }

  const SSettingLinkHeader& LinkHeader() const { return link_; }
  void SetLinkHeader(const SSettingLinkHeader& link) { link_ = link; }

  const std::vector<SSettingMark>& Marks() const { return marks_; }
  const std::vector<SSettingMarkNote>& MarkNotes() const { return notes_; }
  const std::vector<SSettingRangeComment>& RangeComments() const { return comments_; }
  const std::vector<SSettingImageMark>& ImageMarks() const { return images_; }
  void SetMarks(std::vector<SSettingMark> marks);
  void SetMarkNotes(std::vector<SSettingMarkNote> notes);
  void SetRangeComments(std::vector<SSettingRangeComment> comments);
  void SetImageMarks(std::vector<SSettingImageMark> images);

  // For tests: make steps of the next saves fail.
  void SetSaveFailureHook(CAtomicFile::FailureHook hook) { failureHook_ = std::move(hook); }

 private:
  int LoadFrom(ISettingInput& in);
  int ReadLists(ISettingInput& in, const SSettingFormat& format);
  bool WriteTo(uint32_t kind, ISettingOutput& out);
  void StoreCounts();

  CFile file_;
  SSettingLinkHeader link_;
  CDisplayRecord record_;
  uint32_t kind_ = 0;
  uint32_t formatWord_;
  uint32_t codePage_;
  bool graphFlag_ = false;
  std::vector<SSettingMark> marks_;
  std::vector<SSettingMarkNote> notes_;
  std::vector<SSettingRangeComment> comments_;
  std::vector<SSettingImageMark> images_;
  CAtomicFile::FailureHook failureHook_;
};

}  // namespace ost
