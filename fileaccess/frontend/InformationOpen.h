// The information open: a reader of a data file that answers every query but the samples, the
// alarms and the lists, for the readers of many files that want what a file says of itself and
// none of its recording (the data-file search, the Open dialog's preview).
//
// The file is identified by its content and read through one open, as ReadFileHeader reads it.
// The block files (NKT, NL, Zy) are parsed by their readers' information reads, which pass the
// sample bodies (and the NKT alarm blocks) over without reading them, so the bytes read do not
// grow with the recording; a KTA file is read by its reader's header-only open, from the file's
// first bytes when they hold its header and sample information; a KT file longer than those
// first bytes by its reader's header-blocks open, which reads and keeps its header, sections,
// channel table, alarm, group and info records and messages and never keeps or parses its
// records (their bytes are read in stretches for the body's CRC alone); the other older kinds
// (PL, KT-P), the secured KTA files and the loggers are read whole from that same open and
// parsed as their readers' Open parses them.
//
// Every query a whole-file reader answers from what was read answers the same; the sample,
// status, alarm and list queries answer as for a file without them. The damage state of
// GetDeviceInfo covers the blocks read: a damaged sample body that was passed over is not seen.
// That of a KT file is the whole-file reader's: its records are summed for the body's CRC.
// The reader is for reading: the blocks it passed over cannot be written, so a signature added
// through its signature side is never saved (the rewrite fails and leaves the file as it was).
// The reader belongs to the caller until CloseFileAccess; nothing is thrown.
#pragma once

#include "fileaccess/FileKind.h"
#include "fileaccess/IFileAccess.h"

namespace ost {

// The open information reader of the file, or null: for a null path, a missing, unreadable or
// unknown file, a kind without a reader, or when the reader's open fails.
IFileAccess* OpenFileAccessForInformation(const char16_t* path);
// The same over a file already open (a file in memory, a source that counts its reads); the
// source is read only during the call.
IFileAccess* OpenFileAccessForInformation(const FileKindSource& file);
// The open's result for a file already open: the reader's own code when it is made and its
// open fails (the reader is then deleted and *reader is null), kFaBadArgument for a file of no
// known kind or a reader that cannot be made.
int32_t OpenFileAccessForInformation(const FileKindSource& file, IFileAccess** reader);
// The reader of a file already open whose kind IdentifyFile gave (kFileKindUnknown when it
// recognised none), so that the file is not identified again; null as above.
IFileAccess* OpenFileAccessForInformationOfKind(const FileKindSource& file, int kind);

}  // namespace ost
