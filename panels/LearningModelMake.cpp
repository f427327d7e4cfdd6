// The two actions of the learning-model window: making the model here and asking the logging
// program to take the periods over.
//
// A model is trained into a temporary file beside its place and renamed into place only when
// the engine has finished with success, so an existing model is never replaced by a half
// written one and a failed training leaves no file of the model's name behind.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "foundation/lang/LangStrings.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/LearningModelDialog.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"
#include "platform/window/MessageQueue.h"
#include "screens/DisplayHelpers.h"
#include "ui/framework/TextEntry.h"

namespace ost {

namespace {

int64_t RowSamples(const SLearningPeriod& p) { return p.start >= 0 && p.end >= 0 ? p.end - p.start + 1 : 0; }

bool Counts(const SLearningPeriod& p) { return p.start >= 0 && p.end >= 0; }

std::array<uint8_t, 16> HandOverBytes(const SYSTEMTIME& t) {
  const uint16_t fields[8] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 8; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
  }
  return bytes;
}

}  // namespace

LRESULT ILearningModelHost::SendReflectRequest(HWND logger, const std::array<uint8_t, 16>& handOver, int32_t group,
                                               HWND view) {
  if (!logger) return 0;
  return SendTimePositionCopyData(logger, kLmReflectCode, handOver, group, 0,
                                  static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)));
}

int CGCreateLearningModelExRoot::Ask(unsigned stringId, const CString& text) {
  const CString shown = text.GetLength() ? text : LoadLangString(stringId);
  return MessageBoxEx(host_ ? host_->GetMainWindow() : nullptr, shown, LoadLangString(kLmProductName),
                      MB_OKCANCEL | MB_ICONWARNING, LANGIDFROMLCID(GetThreadLocale()));
}

int CGCreateLearningModelExRoot::CheckSampleCount(const std::array<SLearningPeriod, 3>& ranges, int64_t& samples) {
  samples = 0;
  for (const SLearningPeriod& p : ranges) samples += RowSamples(p);
  IDataDocApplication& app = GetDataDocApplication();
  if (samples == 0) {
    app.ShowErrorMessage(kLmErrorNoPeriod);
    return 3;
  }
  if (samples < kLmMinSamples) {
    app.ShowErrorMessage(kLmErrorTooFew);
    return 1;
  }
  if (samples > kLmMaxSamples) {
    app.ShowErrorMessage(kLmErrorTooMany);
    return 2;
  }
  return 0;
}

int CGCreateLearningModelExRoot::ConfirmOverlappingPeriods(const std::array<SLearningPeriod, 3>& ranges) {
  for (size_t i = 0; i < ranges.size(); ++i)
    for (size_t j = 0; j < ranges.size(); ++j) {
      if (i == j || !Counts(ranges[i]) || !Counts(ranges[j])) continue;
      const SLearningPeriod& a = ranges[i];
      const SLearningPeriod& b = ranges[j];
      const bool overlap = (a.start >= b.start && a.start <= b.end) || (a.end >= b.start && a.end <= b.end);
      if (overlap) return Ask(kLmAskOverlap, CString()) == IDOK ? 0 : 8;
    }
  return 0;
}

std::string CGCreateLearningModelExRoot::GetModelFilePath() const {
  if (!doc_ || !host_) return std::string();
  CDocumentAnalysis* analysis = host_->GetAnalysis(*doc_);
  CString name;
  if (auto* field = CGCast<CGTextEdit>(Control(kLmModelNameId))) field->GetEditText(&name);
  std::string path;
  if (!analysis || !analysis->GetModelFilePath(name, path)) return std::string();
  return path;
}

int CGCreateLearningModelExRoot::ConfirmOverwriteModel(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return 0;
  return Ask(kLmAskOverwrite, CString()) == IDOK ? 0 : 4;
}

int CGCreateLearningModelExRoot::ConfirmTrainingTime(int64_t samples) {
  if (!doc_ || !host_) return 0;
  CDocumentAnalysis* analysis = host_->GetAnalysis(*doc_);
  if (!analysis) return 0;
  const int channels = analysis->CountGroupChannels(analysis->GetLearningGroup());
  const int seconds = host_->EstimateTrainingSeconds(channels, samples);
  if (seconds < 31) return 0;
  const int minutes = (seconds + 59) / 60;
  const CString text(FormatWide(LoadLangString(kLmAskTime).c_str(), minutes));
  return Ask(kLmAskTime, text) == IDCANCEL ? 5 : 0;
}

void CGCreateLearningModelExRoot::ShowStatusPanel(bool shown) {
  CGPrimitive* panel = Control(kLmStatusPanelId);
  if (!panel) return;
  panel->SetState(shown ? CG_STATE_ACTIVE : 0);
  if (shown) {
    panel->Redraw();
  } else {
    Redraw();
  }
}

int CGCreateLearningModelExRoot::Train(CDocumentAnalysis& analysis, const std::string& part) {
  // The learning input is written here, from the document; the engine program is then waited
  // for on a thread of its own while this thread goes on dispatching its messages, so the
  // windows repaint. The wait holds the engine and the work folder, which outlive documents.
  const int written = analysis.WriteTrainingData(analysis.GetLearningGroup(), analysis.GetLearningPeriods());
  if (written == -2) return -2;
  if (written != 0) return 1;
  if (!CanWriteModelFile(part)) return -1;
  IAnalysisEngine& engine = analysis.GetEngine();
  const CAnalysisWorkFolder& work = analysis.GetWorkFolder();
  std::atomic<bool> done{false};
  int result = 1;
  busy_ = true;
  stop_.store(false);
  std::thread worker([&] {
    result = RunTrainingProgram(engine, work, part, &stop_);
    done.store(true);
  });
  bool quit = false;
  WPARAM quitCode = 0;
  while (!done.load()) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!done.load()) ::usleep(2000);
  }
  worker.join();
  busy_ = false;
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

int CGCreateLearningModelExRoot::MakeModel() {
  if (!doc_ || !host_) return 3;
  CDocumentAnalysis* analysis = host_->GetAnalysis(*doc_);
  IDataDocApplication& app = GetDataDocApplication();
  const std::array<SLearningPeriod, 3> ranges = GetPeriodRanges();
  int64_t samples = 0;
  if (const int r = CheckSampleCount(ranges, samples)) return r;
  if (const int r = ConfirmOverlappingPeriods(ranges)) return r;
  const std::string path = GetModelFilePath();
  if (!analysis || path.empty()) {
    // A name that cannot be a file of the model folder has no model file to write.
    app.ShowErrorMessage(kLmErrorReadOnly);
    return 6;
  }
  if (const int r = ConfirmOverwriteModel(path)) return r;
  if (const int r = ConfirmTrainingTime(samples)) return r;
  ShowStatusPanel(true);
  analysis->SetLearningPeriods(ranges.data(), static_cast<int>(ranges.size()));
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%ld.part", static_cast<long>(::getpid()));
  const std::string part = path + suffix;
  ::unlink(part.c_str());
  int answer = 0;
  const int trained = Train(*analysis, part);
  // The document may have closed while the engine ran: from here on only the files are touched.
  if (trained == 0) {
    if (::rename(part.c_str(), path.c_str()) != 0) {
      app.ShowErrorMessage(kLmErrorReadOnly);
      answer = 6;
    }
  } else if (trained == -1) {
    app.ShowErrorMessage(kLmErrorReadOnly);
    answer = 6;
  } else if (trained == -2) {
    app.ShowErrorMessage(kErrorNoGoodLearningData);
  } else {
    // The engine did not start or left no model (also a learning input that could not be
    // written): nothing was made.
    app.ShowErrorMessage(kLmErrorWriteFile);
  }
  ::unlink(part.c_str());
  ShowStatusPanel(false);
  return answer;
}

int CGCreateLearningModelExRoot::RequestReflect() {
  if (!doc_ || !host_) return 3;
  CDocumentAnalysis* analysis = host_->GetAnalysis(*doc_);
  if (!analysis) return 7;
  const HWND logger = analysis->GetRequesterWindow();
  const std::array<uint8_t, 16> handOver = HandOverBytes(analysis->GetAnalysisTime());
  analysis->SetLearningGroup(doc_->GetCurrentGroupIndex());
  const std::array<SLearningPeriod, 3> ranges = GetPeriodRanges();
  int64_t samples = 0;
  if (const int r = CheckSampleCount(ranges, samples)) return r;
  if (const int r = ConfirmOverlappingPeriods(ranges)) return r;
  analysis->SetLearningPeriods(ranges.data(), static_cast<int>(ranges.size()));
  if (host_->SendReflectRequest(logger, handOver, analysis->GetLearningGroup(), view_) == 0) {
    GetDataDocApplication().ShowErrorMessage(kLmErrorNotTaken);
    return 7;
  }
  host_->OnReflectRequested(*doc_);
  return 0;
}

}  // namespace ost
