// Feeds random bytes to the evaluation as the result file the engine wrote: the file is read
// back bounded and every row gets a value, whatever the bytes are.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/analysis/DocumentAnalysis.h"

namespace {

using namespace ost;

// An engine whose every evaluation leaves the fuzzer's bytes as the result file.
class CBytesEngine : public IAnalysisEngine {
 public:
  explicit CBytesEngine(const CAnalysisWorkFolder& work) : work_(work) {}
  bool CreateEvaluationEngine() override { return true; }
  bool LoadEvaluationModel(const std::string&) override { return true; }
  bool EvaluateFile(const std::string&, const std::string&) override {
    return work_.WriteFile("analyze-ret.csv", bytes);
  }
  void EndEvaluation(int64_t) override {}
  int GetModelTagNum(const std::string&) override { return 2; }
  bool RunTraining(const std::string&, const std::string&, int& exitCode) override {
    exitCode = 1;
    return false;
  }
  std::string_view bytes;

 private:
  const CAnalysisWorkFolder& work_;
};

class CRowsData : public IAnalysisData {
 public:
  int64_t rows = 0;
  std::string folder;
  int64_t GetDataCount() const override { return rows; }
  int GetTotalChannelCount() const override { return 2; }
  int GetPlaceChannel(int, int place) const override { return place < 2 ? place : -1; }
  void GetValue(int channel, int64_t row, double& value, int& status) const override {
    value = static_cast<double>(row);
    status = row % 97 == 50 ? 2 : 0;
  }
  void SetResultValue(int, int64_t row, double value, int status) override {
    if (row < 0 || row >= rows || (status != 0 && status != kResultStatusInvalid)) std::abort();
    ++written;
  }
  void SetResultSelectable(int, bool) override {}
  std::string GetDocumentFolder() const override { return folder; }
  int GetRowGroup(int row) const override { return table.GetGroup(row); }
  void SetRowGroup(int row, int group) override { table.SetGroup(row, group); }
  CString GetRowModel(int row) const override { return table.GetModel(row); }
  void SetRowModel(int row, const CString& name) override { table.SetModel(row, name); }
  int GetRowState(int row) const override { return table.GetState(row); }
  void SetRowState(int row, int state) override { table.SetState(row, state); }
  CAnalysisRowTable table;
  int64_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CAnalysisWorkFolder work;
  static bool made = work.Create() && work.WriteFile("m.admf", "ADMF tags=2\n");
  if (!made || size < 2) return 0;
  CBytesEngine engine(work);
  CRowsData rows;
  rows.rows = (data[0] | (data[1] << 8)) % 700;
  rows.folder = work.Path() + "/";
  engine.bytes = std::string_view(reinterpret_cast<const char*>(data + 2), size - 2);
  CDocumentAnalysis analysis(rows, engine, work);
  analysis.SetTagCountWaitMs(0);
  analysis.SetResultModel(0, u"m");
  if (analysis.EvaluateModel(0, 0) != kAnalysisShown || rows.written != rows.rows) std::abort();
  return 0;
}
