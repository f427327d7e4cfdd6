// The settings comparison of the operation-log list: an entry that records a settings change
// opens the maker's configuration program on the settings file of that change, found beside the
// data file.
//
// Three families: secured settings files ".pel" of the KTADV recorders (KtConfigure), parameter
// files ".ppl" of the KT-P recorders (KTPConfig), and the settings files of the TQ, TN and TV
// recorders that the entry names (the hardware configurator's server program). A ".pel" or
// ".ppl" file is the one whose recorder serial number and settings number equal the document's
// serial number and the entry's settings number; the candidates are read in name order (letters
// compared without case), under a progress dialog that may cancel the search.
//
// Programs are started from an argument vector, never a command string: a quote or a blank in a
// path stays inside its argument. The command line the arguments stand for must still fit the
// program's 1,024 units; a longer one is refused (error 35), never cut. A settings file name
// taken from the log is joined to the data file's folder only when it is a plain file name.
//
// CSettingComparison is what the operation-log list screen keeps: the comparison-available flag
// (its bold rows and double clicks), the search state that the progress dialog reads (under the
// main frame lock) and the operations of a double click.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/Progress.h"
#include "model/document/CommandLines.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;
class CGGenericLog;

// Error box codes of the comparison.
inline constexpr int kErrorSettingsFileNotFound = 27;  // string 6018 "%s File is not found."
inline constexpr unsigned kSettingsFileNotFoundText = 6018;
inline constexpr unsigned kComparisonProgressTitle = 2907;  // "Processing..."

// The detail code of the TQ, TN and TV settings-change entry (MakeDetailCode(2, 3, 49)).
inline constexpr uint32_t kTqSettingChangeCode = 0x310302;

enum class ESettingFile { kNone, kPel, kPpl, kTql };

// Which settings file an operation-log record's change compares, in a document: kind 1 of the
// TQ, TN or TV family with code 0x310302 a TQL file; kind 1 of another family with a code in
// 0x1000001-0x1000007 a ".pel" file; kind 2 with code 20, 37-41, 58 or 59 a ".ppl" file.
ESettingFile ComparableSettingFile(const _SFAOperationLog& record, const CGDataDoc& doc);
// The rows drawn bold by the list: a change that can be compared.
bool IsComparableSettingChange(const _SFAOperationLog& record, const CGDataDoc& doc);
// The settings number of the record: the detail area's first int for a ".pel" or ".ppl" change,
// 0 otherwise.
int32_t SettingsNumberOf(const _SFAOperationLog& record, const CGDataDoc& doc);
// The settings file that a TQ family entry names: the text of its second detail line after the
// first tab, or the whole text without a tab; empty without a second detail line.
CString TqlFileNameOf(const CGGenericLog& entry);

// The regular files (symbolic links to regular files included) of a folder whose names match a
// pattern "*.ext" (the extension compared without case), in name order, letters compared
// without case. Empty when the folder cannot be listed.
std::vector<CString> ListMatchingFiles(const CString& folder, const CString& pattern);
// How many entries ListMatchingFiles gives.
int CountFiles(const CString& folder, const CString& pattern);

// The program of that name in the folder of the viewer's own executable; found when the path
// names a regular file.
bool FindProgramBesideViewer(const CString& name, CString& path);

// The command lines of the three cases: PEL {program, file, "CMP=" + file} as
// "program" "file" "CMP=file"; PPL {program, file} as "program" "file"; TQL
// {program, "/File=" + file} as "program" /File="file". False (out empty) when the line needs
// more than 1,023 units.
bool BuildPelComparisonLine(const CString& program, const CString& file, SCommandLine& out);
bool BuildPplComparisonLine(const CString& program, const CString& file, SCommandLine& out);
bool BuildTqlComparisonLine(const CString& program, const CString& file, SCommandLine& out);

// Starts the program without waiting for it.
bool StartProgram(const SCommandLine& command);

class CSettingComparison : public CProgressHolderBase {
 public:
  // The flag's source: whether the document's configuration program is installed.
  static bool IsAvailableFor(CGDataDoc& doc);

  explicit CSettingComparison(bool available = false) : available_(available) {}
  ~CSettingComparison() override;

  // The comparison-available flag: false after a missing program, until the list is made again.
  bool IsAvailable() const { return available_; }
  void SetAvailable(bool available) { available_ = available; }
  // Called when the flag drops, so that the list repaints its rows without bold.
  void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }
  // For tests: called after each candidate file was examined, with its index.
  void SetCandidateHook(std::function<void(int)> hook) { candidateHook_ = std::move(hook); }

  // A double click: the entry of the row when exactly one row is selected (first == last >= 0).
  // True when a program was started.
  bool OpenSettingComparison(CGDataDoc* doc, const CGGenericLog* entry, int selectionFirst, int selectionLast);

  // The settings file of the serial number and settings number among the folder's candidates.
  // False when there is none, no candidate, or the search was cancelled.
  bool FindPelFile(const CString& folder, const CString& serial, int32_t number, CString& path);
  bool FindPplFile(const CString& folder, const CString& serial, int32_t number, CString& path);

  // The search state (taken under the main frame lock).
  int GetPosition() const;
  int GetFileCount() const;
  CString GetCurrentFile() const;

  // IProgressHolder
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  using CandidateReader = std::function<bool(const CString& path, CString& serial, uint32_t& number)>;

  bool OpenPelComparison(CGDataDoc& doc, int32_t number);
  bool OpenPplComparison(CGDataDoc& doc, int32_t number);
  bool OpenFileComparison(CGDataDoc& doc, int kind, int32_t number, const char16_t* familyText);
  bool OpenTqlComparison(CGDataDoc& doc, const CString& name);
  bool FindSettingsFile(const CString& folder, const CString& pattern, const CString& serial, int32_t number,
                        const CandidateReader& read, CString& path);
  void ProgramMissing();
  void ShowNotFound(const char16_t* familyText);

  bool available_;
  std::function<void()> repaint_;
  std::function<void(int)> candidateHook_;
  // Read by the progress dialog; under the main frame lock.
  int position_ = 0;
  int fileCount_ = 0;
  CString currentFile_;
};

}  // namespace ost
