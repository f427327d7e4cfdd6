// The work files of the AI analysis and the small calculations around them.
//
// The evaluation input file and the learning input file are comma-separated ASCII texts with
// CR LF line ends, written whole into the per-user work folder; the evaluation result file is
// written by the engine and read back here with every length bounded. The learning periods are
// normalised into ascending, non-overlapping periods before they are written, and the time a
// learning will take is estimated from measured times.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/PrivateFolder.h"

namespace ost {

inline constexpr int kLearningPeriodCount = 3;

// A learning period: the first and last data number, both included; (-1, -1) is none.
struct SLearningPeriod {
  int64_t start = -1;
  int64_t end = -1;
  bool operator==(const SLearningPeriod&) const = default;
};
using LearningPeriods = std::array<SLearningPeriod, kLearningPeriodCount>;

// Up to three periods sorted by start and cut short where the next one begins; of two with the
// same start only the later-ending one is kept, and a period whose start is -1 is dropped. With
// fewer than two periods the first is taken as it is. Unused entries are (-1, -1).
LearningPeriods NormaliseLearningPeriods(std::span<const SLearningPeriod> periods);

// The expected seconds of an analysis of `channels` channels and `dataCount` data on a machine
// whose disk probe took `probeMs` (984 ms on the machine of the measured times).
int EstimateAnalysisSeconds(int channels, int64_t dataCount, int probeMs);

// A model name that can become a file name in the model folder: not empty, and no separator,
// "..", quote or control character.
bool IsSafeModelName(std::u16string_view name);

// ---- The texts of the work files
// The fixed time text of every data line.
inline constexpr std::string_view kWorkFileTimeText = "2020/10/31 00:00";

// Appends ", %lf" of the value (six decimals, as the C library writes them in the C locale).
void AppendWorkValue(std::string& text, double value);
// "Time,value0,value1,..." and CR LF.
void AppendEvaluationHeader(std::string& text, int channels);
// "Time,Tag0001,Tag0002,..." and CR LF.
void AppendLearningHeader(std::string& text, int channels);
// The time text, a value for each channel, CR LF.
void AppendWorkRow(std::string& text, std::span<const double> values);

// The evaluation result: the first line is skipped; line k + 1 gives the value of row k, the
// text after its first comma (the whole line without one) read as a number; a missing or
// unreadable line gives 0. Lines end at LF (a CR before it is dropped). At most `rows` values
// are taken; a line's text beyond kResultLineLimit bytes is not read.
inline constexpr size_t kResultLineLimit = 256;
void ParseEvaluationResult(std::span<const uint8_t> bytes, std::span<double> values);
// The most bytes of a result file read for `rows` rows.
uint64_t ResultFileReadLimit(int64_t rows);

class CAnalysisWorkFolder;

// Writes one work file in pieces: a new file under a temporary name, renamed into place by
// Commit; a writer that fails or is dropped before Commit leaves neither file behind.
class CWorkFileWriter {
 public:
  CWorkFileWriter() = default;
  ~CWorkFileWriter() { Abort(); }
  CWorkFileWriter(const CWorkFileWriter&) = delete;
  CWorkFileWriter& operator=(const CWorkFileWriter&) = delete;

  // The file of the name is replaced only by Commit (the rename); until then it stays as it was.
  bool Begin(const CAnalysisWorkFolder& folder, const std::string& name);
  bool Append(std::string_view bytes);
  bool Commit();
  void Abort();

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string part_;
  std::string path_;
};

// ---- The per-user work folder
// The names of the work files in it.
inline constexpr const char* kEvaluationInputName = "analyze.csv";
inline constexpr const char* kEvaluationResultName = "analyze-ret.csv";
inline constexpr const char* kLearningInputName = "csvDataFile.csv";

// A folder of mode 0700 of this user's own, made once for the program's run (the system's
// common folder is shared by every user, so no work file goes there). Every file in it is made
// new, exclusively and without following a link, under a temporary name and renamed into place,
// so a reader never sees half a file.
class CAnalysisWorkFolder {
 public:
  // Makes the folder; false (errno set) when it cannot be made.
  bool Create();
  bool IsCreated() const { return folder_.IsCreated(); }
  const std::string& Path() const { return folder_.Path(); }

  std::string EvaluationInputPath() const { return folder_.PathOf(kEvaluationInputName); }
  std::string EvaluationResultPath() const { return folder_.PathOf(kEvaluationResultName); }
  std::string LearningInputPath() const { return folder_.PathOf(kLearningInputName); }

  // Replaces the named file of the folder by the bytes; false when any step fails (the file is
  // then as it was).
  bool WriteFile(const std::string& name, std::string_view bytes) const;
  // Removes the named file; true when none is left.
  bool RemoveFile(const std::string& name) const;
  // Reads at most `limit` bytes of the named regular file (a link is not followed); false when
  // there is no such file or it cannot be read.
  bool ReadFile(const std::string& name, uint64_t limit, std::vector<uint8_t>& bytes) const;
  // Creates a new file of the folder exclusively, without following a link; -1 when it cannot.
  int CreateFile(const std::string& name) const { return IsCreated() ? folder_.CreateFile(name) : -1; }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

 private:
  CPrivateFolder folder_;
};

}  // namespace ost
