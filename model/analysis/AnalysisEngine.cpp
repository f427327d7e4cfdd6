/*
 * Runs an outside program as a child process for learning and evaluation, and reads the tag count
 * at the head of a model file. Evaluation depends on call order: an engine is made, then a model
 * is accepted, and only then does evaluating a file start a process. Learning needs neither step,
 * just a usable program path.
 */
#include "model/analysis/AnalysisEngine.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "platform/PrivateFile.h"
#include "platform/Process.h"

namespace ost {

int ReadModelTagCount(const std::string& modelPath) {
  CRegularFileReader reader;
  if (!reader.Open(modelPath)) return 0;
  uint8_t head[64] = {};
  const size_t n = static_cast<size_t>(std::min<uint64_t>(reader.Size(), sizeof head));
  if (n == 0 || !reader.ReadAt(0, std::span<uint8_t>(head, n))) return 0;
  const std::string_view text(reinterpret_cast<const char*>(head), n);
  const std::string_view prefix = kModelTagsPrefix;
  if (text.substr(0, prefix.size()) != prefix) return 0;
  int tags = 0;
  const char* first = text.data() + prefix.size();
  const char* last = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(first, last, tags);
  if (error != std::errc() || ptr == first || tags < 0) return 0;
  // The digits must end the line or the bytes read, so "ADMF tags=12" followed by a line end gives
  // 12, while "ADMF tags=12x" gives 0.
  if (ptr != last && *ptr != '\n' && *ptr != '\r') return 0;
  return tags;
}

CAnalysisEngineProgram::CAnalysisEngineProgram(std::string programPath) : program_(std::move(programPath)) {
  if (program_.empty() || program_[0] != '/') program_.clear();
}

std::string CAnalysisEngineProgram::DefaultProgramPath() {
  const std::string self = GetProgramPath();
  const size_t slash = self.rfind('/');
  if (slash == std::string::npos) return std::string();
  return self.substr(0, slash + 1) + kEngineProgramName;
}

bool CAnalysisEngineProgram::Run(std::vector<std::string> arguments, int& exitCode,
                                 const std::atomic<bool>* stop) const {
  exitCode = -1;
  if (program_.empty()) return false;
  // The program's own path goes in front because the first entry of the vector names what is
  // started.
  arguments.insert(arguments.begin(), program_);
  CProcess process;
  if (!process.Start(arguments)) return false;
  int code = -1;
  ProcessWait ended = ProcessWait::kTimedOut;
  if (!stop) {
    ended = process.Wait(-1, &code);
  } else {
    while ((ended = process.Wait(50, &code)) == ProcessWait::kTimedOut) {
      if (stop->load()) {
        process.Kill();
        // This second wait collects the killed child, so that none is left behind; exitCode keeps
        // its -1.
        process.Wait(-1, &code);
        return true;
      }
    }
  }
  // The program did start, so an end by a signal still returns true, and only the -1 in exitCode
  // tells it apart.
  if (ended != ProcessWait::kExited) return true;
  exitCode = code;
  return true;
}

bool CAnalysisEngineProgram::CreateEvaluationEngine() {
  engine_ = !program_.empty();
  model_.clear();
  return engine_;
}

bool CAnalysisEngineProgram::LoadEvaluationModel(const std::string& modelPath) {
  // Cleared before the checks, so a failed load leaves no earlier model in use.
  model_.clear();
  if (!engine_ || ReadModelTagCount(modelPath) <= 0) return false;
  model_ = modelPath;
  return true;
}

bool CAnalysisEngineProgram::EvaluateFile(const std::string& inputPath, const std::string& resultPath) {
  if (!engine_ || model_.empty()) return false;
  int code = -1;
  // Nothing stays loaded between calls: each evaluation starts a new process and hands it the
  // model path again.
  return Run({"type=Evaluate", "model=" + model_, "input=" + inputPath, "result=" + resultPath}, code) && code == 0;
}

void CAnalysisEngineProgram::EndEvaluation(int64_t) {
  engine_ = false;
  model_.clear();
}

bool CAnalysisEngineProgram::RunTraining(const std::string& inputPath, const std::string& modelPath, int& exitCode) {
  return Run({"type=Train", "train=" + inputPath, "model=" + modelPath}, exitCode);
}

bool CAnalysisEngineProgram::RunTrainingUntil(const std::string& inputPath, const std::string& modelPath, int& exitCode,
                                              const std::atomic<bool>& stop) {
  return Run({"type=Train", "train=" + inputPath, "model=" + modelPath}, exitCode, &stop);
}

}  // namespace ost
