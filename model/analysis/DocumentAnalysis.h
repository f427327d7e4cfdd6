// CDocumentAnalysis: the AI analysis of one data document.
//
// It keeps the analysis request handed over with the file, the learning group and periods,
// and the settings of the 200 analysis result channels (group, model name, state). Learning
// writes the chosen periods of the learning group to the learning input file and runs the
// engine program on it; evaluation hands the rows of a result channel's group to the
// evaluation engine in batches of at most 256 rows and reads one value a row back into the
// result channel. The document supplies the data through IAnalysisData and the engine is
// reached through IAnalysisEngine; the work files live in a CAnalysisWorkFolder.
//
// A model name becomes the model file  model folder + name + ".admf"  only when it can name
// nothing but a file of that folder (IsSafeModelName): another name has no model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/AnalysisFiles.h"
#include "platform/CString.h"
#include "platform/MessageBox.h"
#include "platform/SystemTime.h"

namespace ost {

inline constexpr int kAnalysisResultChannels = 200;
inline constexpr int kAnalysisGroupPlaces = 50;
// Rows handed to the evaluation engine at once.
inline constexpr int kEvaluationBatchRows = 256;
// The model name of a request holds at most this many characters.
inline constexpr int kRequestModelNameChars = 23;
// Model names are taken from the screen up to this length.
inline constexpr int kResultModelNameUnits = 32;
// The pause after each tag-count query, which gives the evaluation engine time to let the
// model file go.
inline constexpr int kTagCountWaitMs = 15000;
// The status of a result row that could not be evaluated.
inline constexpr int kResultStatusInvalid = 3;

// States of a result channel.
enum EAnalysisChannelState : int32_t {
  kAnalysisToEvaluate = 0,
  kAnalysisShown = 1,
  kAnalysisNoModelName = 2,
  kAnalysisGroupChanged = 3,
  kAnalysisLinkAdded = 4,
  kAnalysisNoModelFile = 100,
  kAnalysisTooFewChannels = 101,
};

// Error codes the analysis shows.
inline constexpr int kErrorNoGoodLearningData = 47;

// What the analysis needs of its document.
class IAnalysisData {
 public:
  virtual ~IAnalysisData() = default;
  virtual int64_t GetDataCount() const = 0;
  // The file's channels (the analysis result channels not counted).
  virtual int GetTotalChannelCount() const = 0;
  // The channel number bound to a place 0-49 of a display group 0-199; -1 for none.
  virtual int GetPlaceChannel(int group, int place) const = 0;
  virtual void GetValue(int channel, int64_t row, double& value, int& status) const = 0;
  // Writes a row of analysis result channel 0-199.
  virtual void SetResultValue(int resultChannel, int64_t row, double value, int status) = 0;
  virtual void SetResultSelectable(int resultChannel, bool selectable) = 0;
  // The evaluation's progress, 0-100, on the analysis screen's indicator.
  virtual void SetProgress(int percent) {}
  virtual void ShowError(int code) {}
  // The folder of the document's file, with a trailing separator.
  virtual std::string GetDocumentFolder() const = 0;
  // The data-server download folder of a requested learning (no trailing separator).
  virtual std::string GetDownloadFolder() const { return std::string(); }
  // The document's analysis rows 0-199: target group, model name, state. Another row answers
  // -1, an empty name and 0, and takes nothing.
  virtual int GetRowGroup(int row) const = 0;
  virtual void SetRowGroup(int row, int group) = 0;
  virtual CString GetRowModel(int row) const = 0;
  virtual void SetRowModel(int row, const CString& name) = 0;
  virtual int GetRowState(int row) const = 0;
  virtual void SetRowState(int row, int state) = 0;
};

// Analysis rows kept in memory, for data without a document of their own.
class CAnalysisRowTable {
 public:
  CAnalysisRowTable();
  int GetGroup(int row) const;
  void SetGroup(int row, int group);
  CString GetModel(int row) const;
  void SetModel(int row, const CString& name);
  int GetState(int row) const;
  void SetState(int row, int state);

 private:
  std::array<int32_t, 200> group_{};
  std::array<CString, 200> model_{};
  std::array<int32_t, 200> state_{};
};

class CDocumentAnalysis {
 public:
  CDocumentAnalysis(IAnalysisData& data, IAnalysisEngine& engine, const CAnalysisWorkFolder& work);

  // ---- The request of the program that handed the file over
  HWND GetRequesterWindow() const { return requester_; }
  void SetRequesterWindow(HWND window) { requester_ = window; }
  const SYSTEMTIME& GetAnalysisTime() const { return analysisTime_; }
  void SetAnalysisTime(const SYSTEMTIME& time) { analysisTime_ = time; }
  const CString& GetAnalysisModelName() const { return modelName_; }
  void SetAnalysisModelName(const CString& name);

  // ---- The result channels
  // The rows are the document's (IAnalysisData); the analysis keeps no copy.
  int GetResultGroup(int i) const;
  void SetResultGroup(int i, int group);
  CString GetResultModel(int i) const;
  // At most 32 characters are kept.
  void SetResultModel(int i, const CString& name);
  int GetResultState(int i) const;
  void SetResultState(int i, int state);

  // ---- Models
  // The model folder, with a trailing separator: for a requested analysis the common model
  // folder, otherwise the folder of the document's file.
  std::string GetModelFolder() const;
  // The model file of a name; false for a name that is not safe.
  bool GetModelFilePath(const CString& name, std::string& path) const;
  bool ModelExists(const CString& name) const;
  // The model's tag count, answered after the pause of TagCountWaitMs.
  int GetModelTagCount(const CString& name);
  int GetTagCountWaitMs() const { return tagCountWaitMs_; }
  void SetTagCountWaitMs(int ms) { tagCountWaitMs_ = ms; }
  // How the pause is waited (a screen keeps its windows repainting); none: the thread sleeps.
  void SetPauseWaiter(std::function<void(int ms)> waiter) { pauseWaiter_ = std::move(waiter); }

  // ---- Evaluation
  // Places 0-49 of the group bound to a file channel.
  int CountGroupChannels(int group) const;
  // The file channels of the group's places in place order, at most min(capacity, 50).
  std::vector<int> GetAnalysisChannels(int group, int capacity) const;
  // The new state of a result channel: 1 stays; 2 without a name; 100 without a model file;
  // 101 when the group has fewer channels than the model's tags; else 0.
  int CheckAnalysisChannel(int state, int group, const CString& name);
  // Evaluates result channel i from the group; its new state (1 when evaluated). The channel
  // is selectable exactly when the state is 1.
  int EvaluateAnalysisChannel(int i, int group, const CString& name);
  int EvaluateModel(int i, int group);

  // ---- Learning
  int GetLearningGroup() const { return learningGroup_; }
  void SetLearningGroup(int group) { learningGroup_ = group; }
  const LearningPeriods& GetLearningPeriods() const { return periods_; }
  // Takes up to three periods; nothing for a count of 0 or less.
  void SetLearningPeriods(const SLearningPeriod* periods, int count);
  // Writes the learning input file from the periods' data numbers that exist: 0; -2 when a
  // channel has no good value in the periods; -3 when the file cannot be written.
  int WriteTrainingData(int group, const LearningPeriods& periods);
  // Learns into the model path: 0 done; -2 no good data (error 47 shown); -3 no input file; -1
  // the model path cannot be written; 1 the engine failed.
  int TrainModel(const std::string& modelPath);
  // Learns for the requesting program into "AIModel%08d.admf" of the download folder; 1
  // without a download folder.
  int TrainRequestedModel(int64_t number);
  // Runs the engine program: 0 when it exited with 0 and left a non-empty model file written
  // after it started, else 1.
  int RunEngineProgram(const std::string& modelPath);
  // The engine and the work folder, which outlive the analysis (a learning waited for off the
  // UI thread holds them, not the analysis).
  IAnalysisEngine& GetEngine() const { return engine_; }
  const CAnalysisWorkFolder& GetWorkFolder() const { return work_; }

 private:
  bool EvaluateBatch(int i, int64_t first, int rows, int channels, const std::vector<double>& values);

  IAnalysisData& data_;
  IAnalysisEngine& engine_;
  const CAnalysisWorkFolder& work_;
  HWND requester_ = nullptr;
  SYSTEMTIME analysisTime_{};
  CString modelName_;
  int learningGroup_ = -1;
  LearningPeriods periods_{};
  int tagCountWaitMs_ = kTagCountWaitMs;
  std::function<void(int ms)> pauseWaiter_;
  std::string batchText_;
  std::vector<uint8_t> resultBytes_;
  std::vector<double> resultValues_;
};

// The model folder of requested analyses: the common "Ostrevan/AIModel/" folder.
std::string GetCommonModelFolder();

// Whether a model file can be written at the path: its folder takes new files and a file there
// now is a regular file that may be written.
bool CanWriteModelFile(const std::string& path);
// The engine program's learning from the work folder's learning input into the model path, as
// CDocumentAnalysis::RunEngineProgram runs it: 0 when it exited with 0 and left a non-empty model
// file written after it started, else 1 (also when `stop` was set and the program ended early).
// Touches no analysis; any thread.
int RunTrainingProgram(IAnalysisEngine& engine, const CAnalysisWorkFolder& work, const std::string& modelPath,
                       const std::atomic<bool>* stop = nullptr);

}  // namespace ost
