// The reader front end: the free functions through which the rest of the suite obtains, uses and
// releases recorder file readers. It is the one place that knows every reader class.
//
// OpenFileAccess identifies a file by its content (IdentifyFileKind), creates the reader of that
// kind from its row of the table of formats (FileFormats.h) and opens it; the caller owns the
// open reader until CloseFileAccess. ReadFileHeader fills
// a file header without keeping a reader. GetSigninInterface reaches the signature side of the
// readers that have one, and the GetNkt... functions the queries only NKT files answer.
//
// The front end keeps no state: the factory context is one constant object that CreateFileAccess
// ignores. Every function is reentrant and none throws.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/ISignin.h"

namespace ost {

// What OpenFileAccess hands to CreateFileAccess; it carries nothing.
struct SFileAccessFactoryContext {};

// The open reader of the file, or null: for a missing, unreadable or unknown file, for a kind
// without a reader, when the reader cannot be made, or when its Open fails (the reader is then
// deleted; its result is not passed on).
IFileAccess* OpenFileAccess(const char16_t* path);

// A new, unopened reader of a reader kind (FileKind.h): 1 KT, 2 PL, 3 KT-P, 4 KTA, 5 NKT, 6 NL,
// 7 Zy, 8 FENLOGGER, 9 FEN32Plus. Null for any other kind, and when the reader cannot be made.
IFileAccess* CreateFileAccess(const SFileAccessFactoryContext* context, int kind);

// Closes and deletes a reader; nothing for null.
void CloseFileAccess(IFileAccess* reader);

// The signature side of a reader (NKT, KT-P and KTA readers), or null.
ISignin* GetSigninInterface(IFileAccess* reader);

// The header of a file without keeping a reader: -1 for a null argument or a file of no known
// kind, else the result of the kind's header read in the table of formats (the quick readers of
// QuickHeaderReaders.h for kinds 1-4, the NKT and NL readers' own for 5 and 6, a reader opened
// for the call and asked GetFileHeader for 7-9). The header is cleared first.
int32_t ReadFileHeader(const char16_t* path, _SFAFileHeader* header);

// The input correction of an NKT channel: the on flag, setting and point count, then the four
// values of each point, at most kNktInputCorrectionPoints of them.
inline constexpr int kNktInputCorrectionPoints = 12;
struct SNktInputCorrection {
  int32_t on;
  int32_t setting;
  int32_t pointCount;
  int32_t points[kNktInputCorrectionPoints][4];
};

// Queries of NKT files; 1 for any other reader. The input correction record is the caller's,
// cleared to zero; the result is 0 or the first failing one of the reader's.
int32_t GetNktInputCorrection(IFileAccess* reader, int32_t channel, SNktInputCorrection* correction);
// Units and modules of an NKT file's system architecture; -1 when the file has none.
int32_t GetNktUnitCount(IFileAccess* reader, int32_t* count);
int32_t GetNktModuleCount(IFileAccess* reader, int32_t unit, int32_t* count);
int32_t GetNktModuleInfo(IFileAccess* reader, int32_t unit, int32_t module, int32_t values[3], char16_t texts[4][40]);

}  // namespace ost
