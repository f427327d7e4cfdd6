/*
 * Turns a double click on an operation-log entry into a started configuration program. The
 * record's kind and code choose the file family. Two families share one path, which finds the
 * program, searches the folder for a file with matching serial and settings number, and builds the
 * command; the third takes the file name from the entry and the program from the application port.
 * During a search the progress dialog reads position, count and current file, so those three are
 * touched under the main frame lock. A missing program drops the availability flag, and later
 * double clicks are then refused.
 */
#include "screens/SettingComparison.h"

#include <cwctype>

#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "fileaccess/older/lib/PplParamFile.h"
#include "foundation/MainFrameServices.h"
#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/zip/ZipIo.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/opelog/GenericLog.h"
#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

constexpr uint32_t kFirstPelCode = 0x1000001;
constexpr uint32_t kLastPelCode = 0x1000007;
constexpr uint32_t kPplCodes[] = {20, 37, 38, 39, 40, 41, 58, 59};

// Folds A to Z alone, so the match does not depend on a locale; letters outside ASCII have to be
// equal as they stand.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool EndsWithNoCase(const std::u16string& name, const std::u16string& suffix) {
  if (name.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (LowerAscii(name[name.size() - suffix.size() + i]) != LowerAscii(suffix[i])) return false;
  return true;
}

// An empty folder gives the bare name, and a folder that already ends in a slash gets no second
// one: "/data/" and "a.pel" give "/data/a.pel".
CString JoinFolder(const CString& folder, const CString& name) {
  if (folder.IsEmpty() || folder.Right(1) == u"/") return folder + name;
  return folder + u"/" + name;
}

// Texts compared up to their first terminator, as wide C strings.
bool SameText(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  // The loop stops at the first difference or at a's terminator, so equality here means that both
  // texts ended together: "ab" against "abc" compares the terminator with 'c' and fails.
  return *a == *b;
}

// The command line of quoted and plain parts, within the comparison's bound.
bool Assemble(const std::vector<std::pair<CString, bool>>& parts, std::vector<CString> arguments, SCommandLine& out) {
  // Cleared before the length check, so that a refused line leaves no arguments of an earlier
  // command behind.
  out = SCommandLine{};
  CString line;
  for (const auto& [text, quoted] : parts) {
    if (!line.IsEmpty()) line += u' ';
    if (quoted) line += u'"';
    line += text;
    if (quoted) line += u'"';
  }
  // Counted with the quotes and blanks added above. One unit is kept for the terminator: a line of
  // 1,023 units passes, one of 1,024 does not.
  if (line.GetLength() > kComparisonLineUnits - 1) return false;
  out.arguments = std::move(arguments);
  out.line = line;
  return true;
}

bool ReadPelIdentity(const CString& path, CString& serial, uint32_t& number) {
  CKTADVSecFileAccess reader;
  SKtaSettingsIdentity identity{};
  if (reader.Open(path) != 0 || reader.GetSettingsIdentity(&identity) != 0) return false;
  // The view below is made from a C string and reads up to a zero, so the last byte is forced to
  // zero in case the name fills its whole array.
  identity.name[sizeof identity.name - 1] = '\0';
  serial = CString(MultiByteToWide(CP_ACP, std::string_view(identity.name)));
  number = identity.configId;
  return true;
}

bool ReadPplIdentity(const CString& path, CString& serial, uint32_t& number) {
  CPplParamFile reader;
  uint32_t family = 0;
  SKtParameterHeader header{};
  // The header is requested after a successful open; the release that follows runs on either
  // outcome, which is why the result is kept instead of returning at once.
  const bool read = reader.Open(path, &family) == 0 && reader.GetParameterHeader(&header) == 0;
  reader.Release();
  if (!read) return false;
  header.identification[sizeof header.identification - 1] = '\0';
  serial = CString(MultiByteToWide(CP_ACP, std::string_view(header.identification)));
  number = header.lookupKey;
  return true;
}

}  // namespace

// ---- Which entries compare

ESettingFile ComparableSettingFile(const _SFAOperationLog& record, const CGDataDoc& doc) {
  const uint32_t code = static_cast<uint32_t>(record.operationCode);
  if (record.recordKind == 1) {
    // The family test comes before the code ranges: code 0x1000003 means a ".pel" change in
    // another recorder's document but nothing comparable in a document of this family.
    if (doc.IsTimeZoneFamily()) return code == kTqSettingChangeCode ? ESettingFile::kTql : ESettingFile::kNone;
    return code >= kFirstPelCode && code <= kLastPelCode ? ESettingFile::kPel : ESettingFile::kNone;
  }
  if (record.recordKind == 2) {
    for (uint32_t c : kPplCodes)
      if (code == c) return ESettingFile::kPpl;
  }
  return ESettingFile::kNone;
}

bool IsComparableSettingChange(const _SFAOperationLog& record, const CGDataDoc& doc) {
  return ComparableSettingFile(record, doc) != ESettingFile::kNone;
}

int32_t SettingsNumberOf(const _SFAOperationLog& record, const CGDataDoc& doc) {
  const ESettingFile file = ComparableSettingFile(record, doc);
  // The detail area is read as a number just for the two families that are searched by number; a
  // TQL entry names its file instead.
  return file == ESettingFile::kPel || file == ESettingFile::kPpl ? record.DetailInt(0) : 0;
}

CString TqlFileNameOf(const CGGenericLog& entry) {
  // Children count from zero, so the second detail line exists from two children on.
  if (entry.GetChildCount() < 2) return CString();
  const auto* line = CGCast<CGGenericSubLog>(entry.GetChild(1));
  if (!line) return CString();
  const CString& text = line->GetRawText();
  const int tab = text.Find(u'\t');
  // Only the first tab splits the text: "x", tab, "y.z" gives "y.z", and further tabs stay in the
  // name.
  return tab < 0 ? text : text.Mid(tab + 1);
}

// ---- Files and programs

std::vector<CString> ListMatchingFiles(const CString& folder, const CString& pattern) {
  std::vector<CString> names;
  std::string utf8;
  if (!PathToUtf8(folder.view(), utf8)) return names;
  // "*.ext": any name that ends with the extension.
  const std::u16string& p = pattern.str();
  // The pattern needs the star and at least one more character; a lone "*" gives an empty list,
  // not all files.
  if (p.size() < 2 || p[0] != u'*') return names;
  const std::u16string suffix = p.substr(1);
  std::vector<zip::FolderEntry> entries;
  if (!zip::ListFolder(utf8, entries)) return names;  // sorted as Windows lists them
  for (const zip::FolderEntry& e : entries) {
    const std::u16string name = Utf8ToUtf16(e.name);
    if (!EndsWithNoCase(name, suffix)) continue;
    // A folder called "x.pel" is left out here. A link is judged by its target, which takes the
    // extra look at the joined path.
    if (e.kind == zip::PathKind::file ||
        (e.kind == zip::PathKind::link && IsRegularFile(JoinFolder(folder, CString(name)))))
      names.emplace_back(name);
  }
  return names;
}

int CountFiles(const CString& folder, const CString& pattern) {
  return static_cast<int>(ListMatchingFiles(folder, pattern).size());
}

bool FindProgramBesideViewer(const CString& name, CString& path) {
  // Emptied first, so that a false answer never leaves an old path with the caller.
  path.Empty();
  if (name.IsEmpty()) return false;
  const std::string program = GetProgramPath();
  const size_t slash = program.rfind('/');
  // The folder is what stands before the last slash: "/opt/v/app" gives "/opt/v". A program path
  // without a slash names no folder to look in.
  if (slash == std::string::npos) return false;
  const CString candidate = JoinFolder(CString(Utf8ToUtf16(program.substr(0, slash))), name);
  if (!IsRegularFile(candidate)) return false;
  path = candidate;
  return true;
}

bool BuildPelComparisonLine(const CString& program, const CString& file, SCommandLine& out) {
  const CString compare = CString(u"CMP=") + file;
  return Assemble({{program, true}, {file, true}, {compare, true}}, {program, file, compare}, out);
}

bool BuildPplComparisonLine(const CString& program, const CString& file, SCommandLine& out) {
  return Assemble({{program, true}, {file, true}}, {program, file}, out);
}

// The second part is passed as unquoted because it brings its own quotes, which enclose the path
// and not the switch. The argument vector holds the same text without quotes.
bool BuildTqlComparisonLine(const CString& program, const CString& file, SCommandLine& out) {
  // The switch and its quoted value are one argument: /File="path".
  return Assemble({{program, true}, {CString(u"/File=\"") + file + u"\"", false}}, {program, CString(u"/File=") + file},
                  out);
}

bool StartProgram(const SCommandLine& command) { return StartProgramNoWait(command); }

// ---- The list screen's comparison

bool CSettingComparison::IsAvailableFor(CGDataDoc& doc) { return doc.GetConfiguratorKind() != 0; }

// Waits here and not in the base class: the dialog calls the overrides of this class and reads its
// members, which no longer exist once this destructor has finished.
CSettingComparison::~CSettingComparison() { WaitUntilDialogReleased(); }

bool CSettingComparison::OpenSettingComparison(CGDataDoc* doc, const CGGenericLog* entry, int selectionFirst,
                                               int selectionLast) {
  // A selection of 3 to 3 passes; -1 to -1 (no row) and 3 to 5 (several rows) are refused without
  // a message.
  if (!available_ || selectionFirst < 0 || selectionFirst != selectionLast) return false;
  if (!entry || !doc) return false;
  const _SFAOperationLog& record = entry->Record();
  switch (ComparableSettingFile(record, *doc)) {
    case ESettingFile::kTql: return OpenTqlComparison(*doc, TqlFileNameOf(*entry));
    case ESettingFile::kPel: return OpenPelComparison(*doc, SettingsNumberOf(record, *doc));
    case ESettingFile::kPpl: return OpenPplComparison(*doc, SettingsNumberOf(record, *doc));
    case ESettingFile::kNone: break;
  }
  return false;
}

bool CSettingComparison::OpenPelComparison(CGDataDoc& doc, int32_t number) {
  return OpenFileComparison(doc, kConfiguratorKt, number, u"PEL");
}

bool CSettingComparison::OpenPplComparison(CGDataDoc& doc, int32_t number) {
  return OpenFileComparison(doc, kConfiguratorKtp, number, u"PPL");
}

bool CSettingComparison::OpenFileComparison(CGDataDoc& doc, int kind, int32_t number, const char16_t* familyText) {
  IDataDocApplication& app = GetDataDocApplication();
  CString program;
  // Looked up before the search, so a missing program is reported without reading a single
  // candidate.
  if (!FindProgramBesideViewer(app.GetConfiguratorProgramName(kind), program)) {
    ProgramMissing();
    return false;
  }
  const CString folder = doc.GetFolder();
  CString file;
  // The kind picks the search here and the command line below; a new kind needs a branch in both
  // places.
  const bool found = kind == kConfiguratorKt ? FindPelFile(folder, doc.GetHeaderText(), number, file)
                                             : FindPplFile(folder, doc.GetHeaderText(), number, file);
  // A cancelled search also answers false and therefore ends in this box.
  if (!found) {
    ShowNotFound(familyText);
    return false;
  }
  SCommandLine command;
  const bool built = kind == kConfiguratorKt ? BuildPelComparisonLine(program, file, command)
                                             : BuildPplComparisonLine(program, file, command);
  if (!built || !StartProgram(command)) {
    app.ShowErrorMessage(kErrorProgramStart);
    return false;
  }
  return true;
}

bool CSettingComparison::OpenTqlComparison(CGDataDoc& doc, const CString& name) {
  IDataDocApplication& app = GetDataDocApplication();
  if (!app.IsFileServerAvailable(kConfiguratorServer)) {
    ProgramMissing();
    return false;
  }
  const CString program = app.GetFileServerExePath(kConfiguratorServer);
  const CString folder = doc.GetFolder();
  if (folder.IsEmpty()) return false;
  // The name comes from the data file's own log: only a plain file name is joined to the folder.
  CString file;
  // The order counts: the joined path is filled by the plain-name check, and only then can it be
  // tested as a file.
  if (!name.IsEmpty() && JoinPlainFileName(folder, name, &file) && IsRegularFile(file)) {
    SCommandLine command;
    if (!BuildTqlComparisonLine(program, file, command) || !StartProgram(command)) {
      app.ShowErrorMessage(kErrorProgramStart);
      return false;
    }
    return true;
  }
  ShowNotFound(u"TQL");
  return false;
}

void CSettingComparison::ProgramMissing() {
  // Dropped before the box and the repaint, because the list asks this flag when it draws its
  // rows.
  available_ = false;
  GetDataDocApplication().ShowErrorMessage(kErrorProgramStart);
  if (repaint_) repaint_();
}

void CSettingComparison::ShowNotFound(const char16_t* familyText) {
  CString text;
  // The English text stands in when the language string cannot be loaded or formatted.
  if (!FormatLangString(&text, kSettingsFileNotFoundText, familyText)) text.Format(u"%s File is not found.", familyText);
  GetDataDocApplication().ShowErrorMessageText(kErrorSettingsFileNotFound, text);
}

bool CSettingComparison::FindPelFile(const CString& folder, const CString& serial, int32_t number, CString& path) {
  return FindSettingsFile(folder, u"*.pel", serial, number, ReadPelIdentity, path);
}

bool CSettingComparison::FindPplFile(const CString& folder, const CString& serial, int32_t number, CString& path) {
  return FindSettingsFile(folder, u"*.ppl", serial, number, ReadPplIdentity, path);
}

bool CSettingComparison::FindSettingsFile(const CString& folder, const CString& pattern, const CString& serial,
                                          int32_t number, const CandidateReader& read, CString& path) {
  // One listing serves the count and the search, so the bar's range is the candidates read.
  const std::vector<CString> names = ListMatchingFiles(folder, pattern);
  if (names.empty()) return false;
  {
    // Position, count and file change under one lock, before the dialog opens, so it cannot see a
    // new count with an old position. The lock is released before the dialog is shown.
    CMainFrameLockScope hold;
    position_ = 0;
    fileCount_ = static_cast<int>(names.size());
    currentFile_.Empty();
  }
  // Has to precede the dialog; reset afterwards, it could wipe out a cancel already given there.
  ResetProgressFlags();
  ShowProgressDialog(*this);
  bool found = false;
  for (size_t i = 0; i < names.size() && !IsCancelRequested(); ++i) {
    const CString candidate = JoinFolder(folder, names[i]);
    {
      // The lock covers the assignment alone. Reading the candidate below happens without it, so
      // the dialog can go on fetching its state during a slow read.
      CMainFrameLockScope hold;
      currentFile_ = candidate;
    }
    CString candidateSerial;
    uint32_t candidateNumber = 0;
    // A candidate that cannot be opened or read is skipped.
    if (read(candidate, candidateSerial, candidateNumber) && SameText(candidateSerial, serial) &&
        candidateNumber == static_cast<uint32_t>(number)) {
      path = candidate;
      found = true;
    }
    {
      CMainFrameLockScope hold;
      // A match jumps to the end: with five files and a match on the second, the position runs 0,
      // 1, 5.
      position_ = found ? fileCount_ : position_ + 1;
    }
    if (candidateHook_) candidateHook_(static_cast<int>(i));
    if (found) break;
  }
  // The dialog closes when the position reaches the count: also after a cancel.
  {
    CMainFrameLockScope hold;
    position_ = fileCount_;
  }
  return found;
}

int CSettingComparison::GetPosition() const {
  CMainFrameLockScope hold;
  return position_;
}

int CSettingComparison::GetFileCount() const {
  CMainFrameLockScope hold;
  return fileCount_;
}

CString CSettingComparison::GetCurrentFile() const {
  CMainFrameLockScope hold;
  return currentFile_;
}

void CSettingComparison::GetProgressRange(double& minimum, double& maximum) {
  CMainFrameLockScope hold;
  minimum = 0;
  maximum = fileCount_;
}

void CSettingComparison::GetProgressPosition(double& position) {
  CMainFrameLockScope hold;
  position = position_;
}

void CSettingComparison::GetProgressTitle(CString& text) {
  // Falls back to the English title when the language string is not there.
  if (!LoadLangString(kComparisonProgressTitle, &text)) text = u"Processing...";
}

void CSettingComparison::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  CMainFrameLockScope hold;
  text = currentFile_;
}

}  // namespace ost
