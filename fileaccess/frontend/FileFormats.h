// The table of file formats: one row per reader kind, with how a file of the kind is recognised,
// the reader made for it and its quick header read. Detection walks the rows in their order and
// the front end finds a kind's reader and header read in its row, so a new format is one row and
// one reader class.
//
// IdentifyFileKind gives the reader kind (1-9) from which the front end creates the matching
// reader; IdentifyFileFamily gives the recorder file family code that the readers report and the
// operation-log decoder is chosen by. Both take a path, or the file's bytes already in memory,
// and walk the same rows: the first whose test recognises the file decides. Rows of one format
// family share a test (KT, PL and KT-P; NKT and NL; the two logger formats), which is run once
// and whose family byte names the kind.
#pragma once

#include <cstdint>
#include <span>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/IFileAccess.h"

namespace ost {

struct SFileFormat {
  FileKind kind;
  // The family test: true, with the file's family code, when the file is of the format family.
  bool (*identify)(const FileKindSource& file, uint32_t& family);
  // Where kind detection recognises the kind without the family test: true when the file is of
  // this kind. Null: the family test's family byte names the kind.
  bool (*recognise)(const FileKindSource& file);
  // A new, unopened reader of the kind; null when it cannot be made.
  IFileAccess* (*create)();
  // The file header without keeping a reader; the header is cleared first.
  int32_t (*readHeader)(const char16_t* path, _SFAFileHeader* header);
  // The same from the file detection opened, with the family code detection gave it, so that a
  // header costs one open; null where the kind's header read opens the file itself.
  int32_t (*readHeaderOf)(const FileKindSource& file, uint32_t family, _SFAFileHeader* header) = nullptr;
};

// The rows in the order detection walks them.
std::span<const SFileFormat> FileFormats();
// The row of a reader kind; null for a kind without a reader.
const SFileFormat* FileFormatOfKind(int kind);

// True when a test recognised the file; *kind is 0 when no reader exists for it (or nothing
// recognised it). A file that cannot be opened is not recognised.
bool IdentifyFileKind(const char16_t* path, int* kind);
bool IdentifyFileKind(std::span<const uint8_t> bytes, int* kind);
// True when a test recognised the file; *family is 0 when none did.
bool IdentifyFileFamily(const char16_t* path, uint32_t* family);
bool IdentifyFileFamily(std::span<const uint8_t> bytes, uint32_t* family);
bool IdentifyFileFamily(const FileKindSource& file, uint32_t* family);
// Both at once from a file already open: the kind as IdentifyFileKind gives it and the family
// code of the family test that recognised the file; 0 when none did, or when a kind's own test
// recognised it without its family test (a report-style KTA file), so that detection reads the
// file once. The KT rows, whose header read takes the family code, always have it.
bool IdentifyFile(const FileKindSource& file, int* kind, uint32_t* family);

// IdentifyFileFamily and IdentifyFile of a file already open at once, each family test run on
// the file once: what each answers, as each answers it (a kind test that throws: no kind, as the
// information open answers then).
struct SFileDetection {
  bool familyFound = false;  // IdentifyFileFamily's answer
  uint32_t family = 0;       // and its family code
  bool kindFound = false;    // IdentifyFile's answer
  int kind = kFileKindUnknown;
  uint32_t kindFamily = 0;  // and its family code
};
SFileDetection DetectFileKindAndFamily(const FileKindSource& file);

}  // namespace ost
