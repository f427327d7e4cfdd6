// The learning-model engine as the analysis sees it.
//
// IAnalysisEngine is the port: the evaluation engine's calls (make an engine, load a model,
// evaluate an input file into a result file, end the evaluation, the tag count of a model) and
// the learning run of the engine program. CAnalysisEngineProgram reaches both through one
// outside engine program, started by its absolute path with an argument vector (no shell, no
// search of the current folder or of PATH, so neither a planted program nor a quote in a path
// can change what runs):
//   ENGINE type=Train train=INPUT model=MODEL
//   ENGINE type=Evaluate model=MODEL input=INPUT result=RESULT
// A model file begins with the line "ADMF tags=N", N being the number of input channels the
// model takes; the rest is the engine's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ost {

class IAnalysisEngine {
 public:
  virtual ~IAnalysisEngine() = default;

  // ---- The evaluation engine
  // A new engine replaces the one held; false when none can be made.
  virtual bool CreateEvaluationEngine() = 0;
  // True when the model is loaded.
  virtual bool LoadEvaluationModel(const std::string& modelPath) = 0;
  // Evaluates the rows of the input file into the result file; true when the engine reports
  // success.
  virtual bool EvaluateFile(const std::string& inputPath, const std::string& resultPath) = 0;
  virtual void EndEvaluation(int64_t dataCount) = 0;
  // The number of tags (input channels) of a model file; 0 when it cannot be read.
  virtual int GetModelTagNum(const std::string& modelPath) = 0;

  // ---- The engine program
  // Learns from the input file into the model path and waits for the end. False when the
  // program cannot be started; otherwise true with its exit code (-1 when it did not exit by
  // itself).
  virtual bool RunTraining(const std::string& inputPath, const std::string& modelPath, int& exitCode) = 0;
  // The same, ended early (exit code -1) once `stop` is set; here the plain run.
  virtual bool RunTrainingUntil(const std::string& inputPath, const std::string& modelPath, int& exitCode,
                                const std::atomic<bool>& stop) {
    return RunTraining(inputPath, modelPath, exitCode);
  }
};

// The engine program's name and the first line of a model file.
inline constexpr const char* kEngineProgramName = "QRSADEngine";
inline constexpr const char* kModelTagsPrefix = "ADMF tags=";

// The tag count from the first bytes of a model file (a bounded read; a link is not followed);
// 0 when the file or its first line is not of that form.
int ReadModelTagCount(const std::string& modelPath);

class CAnalysisEngineProgram : public IAnalysisEngine {
 public:
  // The program at an absolute path; a relative or empty path starts nothing.
  explicit CAnalysisEngineProgram(std::string programPath);
  // The engine program beside the running program.
  static std::string DefaultProgramPath();

  const std::string& ProgramPath() const { return program_; }

  bool CreateEvaluationEngine() override;
  bool LoadEvaluationModel(const std::string& modelPath) override;
  bool EvaluateFile(const std::string& inputPath, const std::string& resultPath) override;
  void EndEvaluation(int64_t dataCount) override;
  int GetModelTagNum(const std::string& modelPath) override { return ReadModelTagCount(modelPath); }
  bool RunTraining(const std::string& inputPath, const std::string& modelPath, int& exitCode) override;
  // The program is ended (killed) within 50 ms of `stop` being set.
  bool RunTrainingUntil(const std::string& inputPath, const std::string& modelPath, int& exitCode,
                        const std::atomic<bool>& stop) override;

 private:
  // Runs the program with the arguments and waits for it (without a time limit, or until `stop`
  // is set, which kills it); false when it cannot be started, else its exit code (-1 for an end
  // by a signal or a stop).
  bool Run(std::vector<std::string> arguments, int& exitCode, const std::atomic<bool>* stop = nullptr) const;

  std::string program_;
  bool engine_ = false;
  std::string model_;
};

}  // namespace ost
