// Recording fakes of the superimposed document, of data documents as its sources and of the
// application's services, for the superimposed-display file's tests.
#pragma once

#include <string>
#include <vector>

#include "settings/DualDocument.h"

namespace ost::test {

// A data document whose answers are fixed at construction. The class itself never fills path and
// joined; FakeDualPort writes them, so a test reads from them what the port did with this
// document.
class FakeSourceDoc : public IDualSourceDoc {
 public:
  FakeSourceDoc(CString folder, std::vector<CString> names, bool display = true)
      : folder_(std::move(folder)), names_(std::move(names)), display_(display) {}
  CString GetFolder() const override { return folder_; }
  std::vector<CString> GetFileNames() const override { return names_; }
  bool IsDisplayData() const override { return display_; }

  CString path;                 // the path it was opened with
  std::vector<CString> joined;  // the chain it was given

 private:
  CString folder_;
  std::vector<CString> names_;
  bool display_;
};

// A superimposed document made of plain public fields: each setter stores into the field its
// getter returns, without clamping, so a test can preset a field, run the code and compare the
// field directly. SetSources also counts its calls.
class FakeDualDoc : public IDualDoc {
 public:
  // Independent of sources: SetSources adds nothing here, so a test that needs both fills both.
  // The pointers are not owned and must outlive their use.
  std::vector<IDualSourceDoc*> GetDocuments() const override { return documents; }
  void GetSources(SDualSource out[2]) const override { out[0] = sources[0], out[1] = sources[1]; }
  void SetSources(const SDualSource in[2]) override {
    sources[0] = in[0], sources[1] = in[1];
    // One call replaces both sources and counts once, so a test can tell an untouched pair from
    // one written again with equal values.
    ++setSourcesCalls;
  }
  // An index other than 0 or 1 gives nullptr. The indexed getters and setters further down use i
  // on their two-element arrays directly, so it must be 0 or 1 there.
  IDualSourceDoc* GetSourceDoc(int i) const override { return i == 0 || i == 1 ? sources[i].document : nullptr; }
  SPreciseTime GetCursorA() const override { return cursorA; }
  SPreciseTime GetCursorB() const override { return cursorB; }
  void SetCursorA(const SPreciseTime& t) override { cursorA = t; }
  void SetCursorB(const SPreciseTime& t) override { cursorB = t; }
  uint8_t GetLegendMode(int i) const override { return legendMode[i]; }
  void SetLegendMode(int i, uint8_t v) override { legendMode[i] = v; }
  uint16_t GetWaveThickness() const override { return waveThickness; }
  void SetWaveThickness(uint16_t v) override { waveThickness = v; }
  uint8_t GetShowAlarm() const override { return showAlarm; }
  void SetShowAlarm(uint8_t v) override { showAlarm = v; }
  uint8_t GetShowCursorValue() const override { return showCursorValue; }
  void SetShowCursorValue(uint8_t v) override { showCursorValue = v; }
  uint8_t GetShowLegend() const override { return showLegend; }
  void SetShowLegend(uint8_t v) override { showLegend = v; }
  uint8_t GetCursorTransparency() const override { return transparency; }
  void SetCursorTransparency(uint8_t v) override { transparency = v; }
  uint16_t GetYAxisZoomMode() const override { return zoom; }
  void SetYAxisZoomMode(uint16_t v) override { zoom = v; }
  uint16_t GetYAxisGridDensity() const override { return yGridDensity; }
  void SetYAxisGridDensity(uint16_t v) override { yGridDensity = v; }
  uint8_t GetYAxisClip() const override { return yClip; }
  void SetYAxisClip(uint8_t v) override { yClip = v; }
  uint16_t GetChannelNameMode() const override { return channelNameMode; }
  void SetChannelNameMode(uint16_t v) override { channelNameMode = v; }
  SDualTimeAxisParam GetTimeAxisParam() const override { return timeAxis; }
  void SetTimeAxisParam(const SDualTimeAxisParam& v) override { timeAxis = v; }
  SDualPrintParam GetPrintParam() const override { return print; }
  void SetPrintParam(const SDualPrintParam& v) override { print = v; }
  WINDOWPLACEMENT GetWindowPlacement() const override { return placement; }
  void SetWindowPlacement(const WINDOWPLACEMENT& v) override { placement = v; }
  SPreciseTime GetDisplayRangeTime(int i) const override { return range[i]; }
  void SetDisplayRangeTime(int i, const SPreciseTime& t) override { range[i] = t; }
  int GetDisplayValue(int i) const override { return displayValue[i]; }
  void SetDisplayValue(int i, int v) override { displayValue[i] = v; }
  int GetThirdDisplayValue() const override { return thirdValue; }
  void SetThirdDisplayValue(int v) override { thirdValue = v; }
  double GetDisplayFactor() const override { return factor; }
  void SetDisplayFactor(double v) override { factor = v; }
  uint32_t GetTimeAxisValue() const override { return timeAxisValue; }
  void SetTimeAxisValue(uint32_t v) override { timeAxisValue = v; }

  std::vector<IDualSourceDoc*> documents;
  SDualSource sources[2];
  int setSourcesCalls = 0;
  // Both cursors start at -1, unlike the display range's 0, so a test can tell a cursor nobody set
  // from one set to time 0.
  SPreciseTime cursorA{-1, 0.0}, cursorB{-1, 0.0};
  uint8_t legendMode[2] = {1, 0};
  uint16_t waveThickness = 1;
  uint8_t showAlarm = 0, showCursorValue = 1, showLegend = 1, transparency = 70;
  uint16_t zoom = 1, yGridDensity = 1, channelNameMode = 0;
  uint8_t yClip = 0;
  SDualTimeAxisParam timeAxis;
  SDualPrintParam print;
  WINDOWPLACEMENT placement;
  SPreciseTime range[2] = {{0, 0.0}, {0, 0.0}};
  int displayValue[2] = {-1, -1};
  int thirdValue = 0;
  double factor = 0.0;
  uint32_t timeAxisValue = 0;
};

// Opens the paths it knows as the given documents; records every call.
class FakeDualPort : public IDualDocumentPort {
 public:
  IDualSourceDoc* OpenDataDocument(const CString& path) override {
    // Recorded before the lookup, so opened also lists the attempts that failed, in call order.
    // The first entry with an equal path wins; a second entry for the same path is never reached.
    opened.push_back(path);
    for (auto& [p, doc] : documents)
      if (p == path) {
        doc->path = path;
        return doc;
      }
    return nullptr;
  }
  void SetJoinedFiles(IDualSourceDoc* document, const std::vector<CString>& paths) override {
    // The cast is unchecked: document must be a non-null FakeSourceDoc, as OpenDataDocument
    // returns on a match.
    static_cast<FakeSourceDoc*>(document)->joined = paths;
    ++joinCalls;
  }
  IDualDoc* FindOpenDualDocument() override { return open; }
  // The document argument is ignored. While framePlacement is null the result is false and *out
  // keeps what the caller had in it.
  bool GetDualWindowPlacement(const IDualDoc&, WINDOWPLACEMENT* out) override {
    if (!framePlacement) return false;
    *out = *framePlacement;
    return true;
  }

  // Filled by the test before the run. The documents are not owned and must not be null, since a
  // match writes to its document at once.
  std::vector<std::pair<CString, FakeSourceDoc*>> documents;
  std::vector<CString> opened;
  int joinCalls = 0;
  IDualDoc* open = nullptr;
  const WINDOWPLACEMENT* framePlacement = nullptr;
};

}  // namespace ost::test
