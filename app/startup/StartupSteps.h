// The viewer's start-up steps around the language pack, the folders of the AI analysis, the
// disk-speed probe and the automatic-print settings.
//
// The private data folder is the user's own: <user maker folder>/Ostrevan/<version>/, mode
// 0700, never a folder others can write (the language pack is unpacked there and its text read
// back as the program's strings). A folder that is a link, or not ours, is not used.
//
// The AI work folder is the analysis's per-run CAnalysisWorkFolder (made new, 0700, removed at
// the end of the run); the disk-speed probe writes its file there, so the probe can neither
// follow a planted link nor write where another user reads.
#pragma once

#include <string>

#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/AnalysisFiles.h"
#include "platform/CString.h"

namespace ost {

inline constexpr const char16_t* kViewerVersionText = u"R3.18.01";
inline constexpr const char* kLanguagePackName = "Ostrevan.lang";
inline constexpr const char* kLanguageTextName = "Ostrevan.txt";
inline constexpr const char* kLanguagePackStampName = "Ostrevan.lang.stamp";
inline constexpr const char* kDiskProbeFileName = "~peformance.temp";
inline constexpr int kDiskProbeLines = 50000;

// The private data folder with its trailing "/", made level by level when missing; empty when
// it cannot be made or is not a folder of this user's own (a link, another owner). A folder of
// ours that others may enter is closed to them (0700).
std::string GetPrivateDataFolder();

struct SLanguagePack {
  std::string archivePath;  // <program folder>/Ostrevan.lang
  std::string textPath;     // what the language manager is given
  bool unpacked = false;    // the private data folder holds the archive's text, unpacked now or before
  bool installed = false;   // there is an archive, or a text an earlier run unpacked
};

// Unpacks the language pack of the program folder into the private folder and gives the
// language manager the text path: the unpacked "Ostrevan.txt", or one a previous run left
// there when this unpacking failed, else the archive path itself (which the manager refuses,
// keeping the built-in texts). Without a private folder nothing is unpacked anywhere.
// A pack is unpacked once: while it and its unpacked text are still the very files of the last
// unpacking (the stamp "Ostrevan.lang.stamp" beside the text holds their inodes, sizes and
// times), the text is used as it stands; a pack replaced or touched, or a text changed or gone,
// is unpacked again.
// `installed` tells a pack that is not there from one that is there but cannot be read.
SLanguagePack LoadLanguagePack(const std::string& programFolder, const std::string& privateFolder);

// Writes kDiskProbeLines lines ("%lf\r\n" of 0, 1, ...) into the probe file of the folder and
// reads them back line by line, each converted to a number; answers the milliseconds it took.
// Without the folder (or when the file cannot be made) nothing is written and the time of that
// attempt is answered.
int ProbeDiskSpeed(const CAnalysisWorkFolder& workFolder);

// The late start-up steps: the AI work folder made, the disk probed in it, the AI model folder
// levels made, the automatic-print settings read (defaults when missing or not valid). The
// state also holds the analysis engine of the run: the engine program beside the viewer, which
// makes no engine until the analysis asks for one.
struct SLateStartup {
  CAnalysisEngineProgram engine{CAnalysisEngineProgram::DefaultProgramPath()};
  CAnalysisWorkFolder workFolder;
  int diskSpeedMs = 0;
  bool modelFolderMade = false;
  bool settingsFileUsed = false;
};
void RunLateStartupSteps(SLateStartup& state);

}  // namespace ost
