// A scripted document for the analysis, and the fake engine program that stands for the
// learning-model engine (fake_engine.py beside this file, run by /usr/bin/python3).
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/analysis/DocumentAnalysis.h"

namespace ost::test {

// The fake engine's absolute path in the source tree.
inline std::string FakeEnginePath() {
  // The environment variable wins over the compiled-in OST_SOURCE_DIR whenever it is set, so one
  // test binary can use a source tree at another path.
  const char* root = std::getenv("OST_TEST_SOURCE_DIR");
  return std::string(root ? root : OST_SOURCE_DIR) + "/tests/model/analysis/fake_engine.py";
}

// Channel c holds c + row / 8 at each row; the listed (channel, row) pairs have status 2.
class CScriptedAnalysisData : public IAnalysisData {
 public:
  CScriptedAnalysisData(int64_t rows, int channels) : rows_(rows), channels_(channels) {
    // Minus one means an empty place. The member's own initialiser leaves zeros, and zero is a
    // real channel, so without this loop every place would look filled.
    for (auto& group : places) group.fill(-1);
    // Status -1 marks a row nobody has written, so a test can tell it from a row evaluated with
    // status 0.
    for (auto& result : results) result.assign(static_cast<size_t>(rows), {-1.0, -1});
  }

  // Eighths are exact in a double, so a test can work out the expected value itself: channel 3 at
  // row 300 holds 3 + 37.5 = 40.5.
  static double ValueOf(int channel, int64_t row) { return channel + static_cast<double>(row) / 8.0; }

  int64_t GetDataCount() const override { return rows_; }
  int GetTotalChannelCount() const override { return channels_; }
  int GetPlaceChannel(int group, int place) const override {
    return group >= 0 && group < 200 && place >= 0 && place < 50 ? places[group][place] : -1;
  }
  void GetValue(int channel, int64_t row, double& value, int& status) const override {
    ++reads;
    value = ValueOf(channel, row);
    // A bad pair still yields its usual value; only the status tells the caller not to use it.
    status = bad.count({channel, row}) ? 2 : 0;
  }
  void SetResultValue(int i, int64_t row, double value, int status) override {
    // Checked access: a result index or row out of range throws std::out_of_range instead of
    // writing past the arrays.
    results.at(static_cast<size_t>(i)).at(static_cast<size_t>(row)) = {value, status};
  }
  void SetResultSelectable(int i, bool selectable) override {
    this->selectable.at(static_cast<size_t>(i)) = selectable;
  }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void ShowError(int code) override { errors.push_back(code); }
  std::string GetDocumentFolder() const override { return folder; }
  std::string GetDownloadFolder() const override { return download; }
  int GetRowGroup(int row) const override { return table.GetGroup(row); }
  void SetRowGroup(int row, int group) override { table.SetGroup(row, group); }
  CString GetRowModel(int row) const override { return table.GetModel(row); }
  void SetRowModel(int row, const CString& name) override { table.SetModel(row, name); }
  int GetRowState(int row) const override { return table.GetState(row); }
  void SetRowState(int row, int state) override { table.SetState(row, state); }
  // The row getters and setters above forward here, so the rows belong to this object and stay
  // when an analysis over it ends.
  CAnalysisRowTable table;

  std::array<std::array<int, 50>, 200> places{};
  std::set<std::pair<int, int64_t>> bad;
  std::array<std::vector<std::pair<double, int>>, 200> results;
  std::array<bool, 200> selectable{};
  std::vector<int> progress;
  std::vector<int> errors;
  std::string folder;
  std::string download;
  mutable int64_t reads = 0;

 private:
  int64_t rows_;
  int channels_;
};

}  // namespace ost::test
