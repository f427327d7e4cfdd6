#include "model/analysis/DocumentAnalysis.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <thread>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

bool ValidResult(int i) { return i >= 0 && i < kAnalysisResultChannels; }

const std::string kModelExtension = ".admf";

// The modification time of a regular, non-empty file (a link is not followed).
bool GetNonEmptyFileTime(const std::string& path, timespec& time) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  time = st.st_mtim;
  return true;
}

bool NotBefore(const timespec& a, const timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// Whether a file can be written at the path: its folder takes new files and a file there now
// is a regular file that may be written.
bool CanWriteFileAt(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

bool IsModelExtensionAt(const std::string& entry, size_t at) {
  if (entry.size() != at + kModelExtension.size()) return false;
  for (size_t k = 0; k < kModelExtension.size(); ++k) {
    char c = entry[at + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kModelExtension[k]) return false;
  }
  return true;
}

// The entry of the folder named  stem + an extension matching ".admf" without case, first in
// name order; empty for none. Only the folder's own entries are looked at.
std::string FindModelEntry(const std::string& folder, const std::string& stem) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::string();
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, stem.size(), stem) != 0 || !IsModelExtensionAt(name, stem.size())) continue;
    if (best.empty() || name < best) best = name;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

std::string GetCommonModelFolder() { return GetCommonAppDataFolder() + "/Ostrevan/AIModel/"; }

CDocumentAnalysis::CDocumentAnalysis(IAnalysisData& data, IAnalysisEngine& engine, const CAnalysisWorkFolder& work)
    : data_(data), engine_(engine), work_(work), modelName_(u"<None>") {}

CAnalysisRowTable::CAnalysisRowTable() {
  for (int i = 0; i < kAnalysisResultChannels; ++i) group_[i] = i;
}
int CAnalysisRowTable::GetGroup(int row) const { return ValidResult(row) ? group_[row] : -1; }
void CAnalysisRowTable::SetGroup(int row, int group) {
  if (ValidResult(row)) group_[row] = group;
}
CString CAnalysisRowTable::GetModel(int row) const { return ValidResult(row) ? model_[row] : CString(); }
void CAnalysisRowTable::SetModel(int row, const CString& name) {
  if (ValidResult(row)) model_[row] = CString(name.view().substr(0, kResultModelNameUnits));
}
int CAnalysisRowTable::GetState(int row) const { return ValidResult(row) ? state_[row] : 0; }
void CAnalysisRowTable::SetState(int row, int state) {
  if (ValidResult(row)) state_[row] = state;
}

void CDocumentAnalysis::SetAnalysisModelName(const CString& name) {
  modelName_ = CString(name.view().substr(0, kRequestModelNameChars));
}

int CDocumentAnalysis::GetResultGroup(int i) const { return ValidResult(i) ? data_.GetRowGroup(i) : -1; }
void CDocumentAnalysis::SetResultGroup(int i, int group) {
  if (ValidResult(i)) data_.SetRowGroup(i, group);
}
CString CDocumentAnalysis::GetResultModel(int i) const { return ValidResult(i) ? data_.GetRowModel(i) : CString(); }
void CDocumentAnalysis::SetResultModel(int i, const CString& name) {
  if (ValidResult(i)) data_.SetRowModel(i, CString(name.view().substr(0, kResultModelNameUnits)));
}
int CDocumentAnalysis::GetResultState(int i) const { return ValidResult(i) ? data_.GetRowState(i) : 0; }
void CDocumentAnalysis::SetResultState(int i, int state) {
  if (ValidResult(i)) data_.SetRowState(i, state);
}

// ---- Models

std::string CDocumentAnalysis::GetModelFolder() const {
  return requester_ ? GetCommonModelFolder() : data_.GetDocumentFolder();
}

bool CDocumentAnalysis::GetModelFilePath(const CString& name, std::string& path) const {
  path.clear();
  if (!IsSafeModelName(name.view())) return false;
  std::string utf8;
  if (!PathToUtf8(name.view(), utf8)) return false;
  // Model files are only ever looked for in a folder named in full.
  const std::string folder = GetModelFolder();
  if (folder.empty() || folder[0] != '/') return false;
  path = folder + utf8 + kModelExtension;
  // The extension matches without case: "B.ADMF" is model "B". The lower-case name, which a new
  // model is written under, stands when it exists or no other spelling does.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return true;
  const std::string entry = FindModelEntry(folder, utf8);
  if (!entry.empty()) path = folder + entry;
  return true;
}

bool CDocumentAnalysis::ModelExists(const CString& name) const {
  std::string path;
  struct stat st;
  return GetModelFilePath(name, path) && ::stat(path.c_str(), &st) == 0;
}

int CDocumentAnalysis::GetModelTagCount(const CString& name) {
  std::string path;
  const int tags = GetModelFilePath(name, path) ? engine_.GetModelTagNum(path) : 0;
  if (tagCountWaitMs_ > 0) {
    if (pauseWaiter_)
      pauseWaiter_(tagCountWaitMs_);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(tagCountWaitMs_));
  }
  return tags;
}

// ---- Evaluation

int CDocumentAnalysis::CountGroupChannels(int group) const {
  const int total = data_.GetTotalChannelCount();
  int n = 0;
  for (int place = 0; place < kAnalysisGroupPlaces; ++place) {
    const int channel = data_.GetPlaceChannel(group, place);
    n += channel >= 0 && channel < total;
  }
  return n;
}

std::vector<int> CDocumentAnalysis::GetAnalysisChannels(int group, int capacity) const {
  std::vector<int> channels;
  const size_t limit = static_cast<size_t>(std::clamp(capacity, 0, kAnalysisGroupPlaces));
  const int total = data_.GetTotalChannelCount();
  for (int place = 0; place < kAnalysisGroupPlaces && channels.size() < limit; ++place) {
    const int channel = data_.GetPlaceChannel(group, place);
    if (channel >= 0 && channel < total) channels.push_back(channel);
  }
  return channels;
}

int CDocumentAnalysis::CheckAnalysisChannel(int state, int group, const CString& name) {
  if (state == kAnalysisShown) return kAnalysisShown;
  if (name.GetLength() == 0) return kAnalysisNoModelName;
  if (!ModelExists(name)) return kAnalysisNoModelFile;
  const int tags = GetModelTagCount(name);
  return CountGroupChannels(group) < tags ? kAnalysisTooFewChannels : kAnalysisToEvaluate;
}

int CDocumentAnalysis::EvaluateAnalysisChannel(int i, int group, const CString& name) {
  int state;
  if (name.GetLength() == 0)
    state = kAnalysisNoModelName;
  else if (!ModelExists(name))
    state = kAnalysisNoModelFile;
  else
    state = EvaluateModel(i, group);
  data_.SetResultSelectable(i, state == kAnalysisShown);
  return state;
}

int CDocumentAnalysis::EvaluateModel(int i, int group) {
  if (!ValidResult(i)) return kAnalysisTooFewChannels;
  const CString name = data_.GetRowModel(i);
  const std::vector<int> inputs = GetAnalysisChannels(group, GetModelTagCount(name));
  if (inputs.empty()) return kAnalysisTooFewChannels;

  engine_.CreateEvaluationEngine();
  std::string model;
  if (!ModelExists(name) || !GetModelFilePath(name, model)) return kAnalysisNoModelFile;
  // A model the engine does not take evaluates nothing: the channel is not analysed.
  if (!engine_.LoadEvaluationModel(model)) return kAnalysisNoModelFile;

  const int64_t count = data_.GetDataCount();
  const int channels = static_cast<int>(inputs.size());
  std::vector<double> values;
  values.reserve(static_cast<size_t>(kEvaluationBatchRows) * inputs.size());
  for (int64_t r = 0; r < count;) {
    values.clear();
    int rows = 0;
    bool badRow = false;
    while (rows < kEvaluationBatchRows && r + rows < count && !badRow) {
      const size_t mark = values.size();
      for (int channel : inputs) {
        double value = 0.0;
        int status = 0;
        data_.GetValue(channel, r + rows, value, status);
        if (status != 0) {
          badRow = true;
          break;
        }
        values.push_back(value);
      }
      if (badRow)
        values.resize(mark);
      else
        ++rows;
    }
    data_.SetProgress(static_cast<int>((r + rows) * 100 / count));
    if (rows > 0 && !EvaluateBatch(i, r, rows, channels, values)) {
      for (int k = 0; k < rows; ++k)
        data_.SetResultValue(i, r + k, std::numeric_limits<double>::quiet_NaN(), kResultStatusInvalid);
    }
    r += rows;
    if (badRow) {
      data_.SetResultValue(i, r, 0.0, kResultStatusInvalid);
      ++r;
    }
  }
  engine_.EndEvaluation(count);
  return kAnalysisShown;
}

bool CDocumentAnalysis::EvaluateBatch(int i, int64_t first, int rows, int channels, const std::vector<double>& values) {
  // The result of the batch before must never be taken for this one's.
  if (!work_.RemoveFile(kEvaluationResultName)) return false;
  batchText_.clear();
  AppendEvaluationHeader(batchText_, channels);
  for (int k = 0; k < rows; ++k)
    AppendWorkRow(batchText_, std::span<const double>(values.data() + static_cast<size_t>(k) * channels, channels));
  if (!work_.WriteFile(kEvaluationInputName, batchText_)) return false;
  if (!engine_.EvaluateFile(work_.EvaluationInputPath(), work_.EvaluationResultPath())) return false;
  if (!work_.ReadFile(kEvaluationResultName, ResultFileReadLimit(rows), resultBytes_)) return false;
  resultValues_.assign(static_cast<size_t>(rows), 0.0);
  ParseEvaluationResult(resultBytes_, resultValues_);
  for (int k = 0; k < rows; ++k) data_.SetResultValue(i, first + k, resultValues_[k], 0);
  return true;
}

// ---- Learning

void CDocumentAnalysis::SetLearningPeriods(const SLearningPeriod* periods, int count) {
  if (!periods || count <= 0) return;
  for (int k = 0; k < kLearningPeriodCount; ++k) periods_[k] = k < count ? periods[k] : SLearningPeriod{};
}

int CDocumentAnalysis::WriteTrainingData(int group, const LearningPeriods& periods) {
  const std::vector<int> channels = GetAnalysisChannels(group, kAnalysisGroupPlaces);
  const LearningPeriods normal = NormaliseLearningPeriods(periods);
  // Only data numbers that exist are written.
  const int64_t count = data_.GetDataCount();
  std::vector<SLearningPeriod> spans;
  for (const SLearningPeriod& p : normal) {
    const int64_t start = std::max<int64_t>(p.start, 0), end = std::min(p.end, count - 1);
    if (p.start >= 0 && start <= end) spans.push_back({start, end});
  }
  // Each channel starts from its first good value in the periods.
  std::vector<double> last(channels.size(), 0.0);
  for (size_t c = 0; c < channels.size(); ++c) {
    bool found = false;
    for (const SLearningPeriod& p : spans) {
      for (int64_t n = p.start; n <= p.end && !found; ++n) {
        int status = 0;
        data_.GetValue(channels[c], n, last[c], status);
        found = status == 0;
      }
      if (found) break;
    }
    if (!found) return -2;
  }

  CWorkFileWriter writer;
  if (!writer.Begin(work_, kLearningInputName)) return -3;
  std::string text;
  AppendLearningHeader(text, static_cast<int>(channels.size()));
  for (const SLearningPeriod& p : spans) {
    for (int64_t n = p.start; n <= p.end; ++n) {
      for (size_t c = 0; c < channels.size(); ++c) {
        double value = 0.0;
        int status = 0;
        data_.GetValue(channels[c], n, value, status);
        if (status == 0) last[c] = value;
      }
      AppendWorkRow(text, last);
      if (text.size() >= (1u << 16)) {
        if (!writer.Append(text)) return -3;
        text.clear();
      }
    }
  }
  if (!writer.Append(text) || !writer.Commit()) return -3;
  return 0;
}

int CDocumentAnalysis::TrainModel(const std::string& modelPath) {
  const int r = WriteTrainingData(learningGroup_, periods_);
  if (r == -2) {
    data_.ShowError(kErrorNoGoodLearningData);
    return -2;
  }
  if (r != 0) return r;
  if (!CanWriteFileAt(modelPath)) return -1;
  return RunEngineProgram(modelPath);
}

int CDocumentAnalysis::TrainRequestedModel(int64_t number) {
  char name[48];
  std::snprintf(name, sizeof name, "/AIModel%08lld.admf", static_cast<long long>(number));
  const std::string folder = data_.GetDownloadFolder();
  const int r = WriteTrainingData(learningGroup_, periods_);
  if (r != 0) return r;
  // Without a download folder named in full there is no place for the model.
  if (folder.empty() || folder[0] != '/') return 1;
  return RunEngineProgram(folder + name);
}

int CDocumentAnalysis::RunEngineProgram(const std::string& modelPath) {
  return RunTrainingProgram(engine_, work_, modelPath);
}

bool CanWriteModelFile(const std::string& path) { return CanWriteFileAt(path); }

int RunTrainingProgram(IAnalysisEngine& engine, const CAnalysisWorkFolder& work, const std::string& modelPath,
                       const std::atomic<bool>* stop) {
  // File times come from the coarse clock; a model written after this moment is not older.
  timespec start{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &start);
  int exitCode = -1;
  const bool started = stop ? engine.RunTrainingUntil(work.LearningInputPath(), modelPath, exitCode, *stop)
                            : engine.RunTraining(work.LearningInputPath(), modelPath, exitCode);
  if (!started || exitCode != 0 || (stop && stop->load())) return 1;
  timespec written{};
  return GetNonEmptyFileTime(modelPath, written) && NotBefore(written, start) ? 0 : 1;
}

}  // namespace ost
