// What the signature side of the secured older formats (KTA and KT-P) shares: the summary of a
// file for the signing screen, and the texts that screen hands over, as multi-byte text of the
// ANSI code page of the thread's language cut to a stored field.
#pragma once

#include <cstddef>
#include <string>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/IFileAccess.h"

namespace ost {

// The record from the reader's own device information and file header, cleared first: the
// first of those queries that fails gives its result, the record then left cleared.
int32_t GetSignTargetInfoOf(IFileAccess& reader, _SFASignTargetInfo* info);

// The text (at most maxChars units, up to its first 0) in the thread's ANSI code page, cut so
// that it fits a field of `fieldBytes` with its terminating 0 and never inside a two-byte
// character.
std::string ToThreadAnsiField(const char16_t* text, size_t maxChars, size_t fieldBytes);

}  // namespace ost
