// What the superimposed-display file exchanges with the rest of the viewer: the superimposed
// document's values (IDualDoc), a data document as one of its sources (IDualSourceDoc), and the
// application's services it calls (IDualDocumentPort). The superimposed document, the data
// document and the application implement them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace ost {

// A data document as the source of a superimposed display.
class IDualSourceDoc {
 public:
  virtual ~IDualSourceDoc() = default;
  // The drive and folder of the document's files, without a trailing separator.
  virtual CString GetFolder() const = 0;
  // Name and extension of each file of the document, in chain order (one for a single file).
  virtual std::vector<CString> GetFileNames() const = 0;
  // Display data (true) or event data.
  virtual bool IsDisplayData() const = 0;
  // The text that names the document's files in a list: the first file's name and extension;
  // "first, second" for two files; "first,...,last" for more. Empty without files.
  virtual CString GetFilesText() const { return DualFilesText(GetFileNames()); }
  // The name of display group 0-199 and whether it has channels; false when the document has
  // no such group.
  virtual bool GetGroupInfo(int group, CString& name, bool& hasChannels) const { return false; }
  // The document's current display group, -1 when it has none.
  virtual int GetCurrentGroupIndex() const { return -1; }

  // The files text of a list of names (see GetFilesText).
  static CString DualFilesText(const std::vector<CString>& names);
};

// One source of a superimposed display: its data document, its file number (1-based position
// of the document in the display's list, 0 none) and the group shown (-1 none).
struct SDualSource {
  IDualSourceDoc* document = nullptr;
  int fileNumber = 0;
  int groupIndex = -1;
};

// The superimposed display's time-axis parameters that its file keeps.
struct SDualTimeAxisParam {
  uint32_t timeDisplayMode = 0x1123;  // "Time Display Mode"
  uint16_t gridDensity = 0;           // "TAxis Grid Density"
  uint16_t gridIntervalIndex = 4;     // "Index Of Grid Interval"
  uint8_t gridShow = 1;               // "TAxis Grid Show"
  friend bool operator==(const SDualTimeAxisParam&, const SDualTimeAxisParam&) = default;
};

// The superimposed display's print parameters that its file keeps.
struct SDualPrintParam {
  uint16_t range = 0;        // "Print range"
  uint16_t pageMode = 0;     // "Print Page Mode"
  uint16_t lineWidth = 2;    // "Print Line Width"
  uint16_t yAxisNumber = 1;  // "Print YAxis Number"
  uint16_t grid = 16;        // "Print Grid"
  uint16_t subGrid = 0;      // "Print SubGrid"
  uint32_t recordMarkColor = 0x0200B4FF;
  uint32_t viewerMarkColor = 0x0200FF00;
  uint8_t colorMode = 0;
  int64_t rangeStart = 0;  // whole seconds
  int64_t rangeEnd = 0;
  int32_t fontHeight = 2;
  int32_t legendPosition = 3;
  std::u16string text;
  friend bool operator==(const SDualPrintParam&, const SDualPrintParam&) = default;
};

// The superimposed document.
class IDualDoc {
 public:
  virtual ~IDualDoc() = default;

  // Its data documents, in order.
  virtual std::vector<IDualSourceDoc*> GetDocuments() const = 0;
  // The two sources (document and group of each); setting them resets the cursors and the
  // alignment when a document changes.
  virtual void GetSources(SDualSource sources[2]) const = 0;
  virtual void SetSources(const SDualSource sources[2]) = 0;
  // The data document of source 0 or 1, or null.
  virtual IDualSourceDoc* GetSourceDoc(int source) const = 0;

  // Cursor times ({-1, 0}: not placed).
  virtual SPreciseTime GetCursorA() const = 0;
  virtual SPreciseTime GetCursorB() const = 0;
  virtual void SetCursorA(const SPreciseTime& time) = 0;
  virtual void SetCursorB(const SPreciseTime& time) = 0;

  // The display values.
  virtual uint8_t GetLegendMode(int source) const = 0;
  virtual void SetLegendMode(int source, uint8_t mode) = 0;
  virtual uint16_t GetWaveThickness() const = 0;
  virtual void SetWaveThickness(uint16_t thickness) = 0;
  virtual uint8_t GetShowAlarm() const = 0;
  virtual void SetShowAlarm(uint8_t show) = 0;
  virtual uint8_t GetShowCursorValue() const = 0;
  virtual void SetShowCursorValue(uint8_t show) = 0;
  virtual uint8_t GetShowLegend() const = 0;
  virtual void SetShowLegend(uint8_t show) = 0;
  virtual uint8_t GetCursorTransparency() const = 0;
  virtual void SetCursorTransparency(uint8_t transparency) = 0;
  virtual uint16_t GetYAxisZoomMode() const = 0;
  virtual void SetYAxisZoomMode(uint16_t mode) = 0;
  virtual uint16_t GetYAxisGridDensity() const = 0;
  virtual void SetYAxisGridDensity(uint16_t density) = 0;
  virtual uint8_t GetYAxisClip() const = 0;
  virtual void SetYAxisClip(uint8_t clip) = 0;
  virtual uint16_t GetChannelNameMode() const = 0;
  virtual void SetChannelNameMode(uint16_t mode) = 0;
  virtual SDualTimeAxisParam GetTimeAxisParam() const = 0;
  virtual void SetTimeAxisParam(const SDualTimeAxisParam& param) = 0;
  virtual SDualPrintParam GetPrintParam() const = 0;
  virtual void SetPrintParam(const SDualPrintParam& param) = 0;
  // The placement of the document's window.
  virtual WINDOWPLACEMENT GetWindowPlacement() const = 0;
  virtual void SetWindowPlacement(const WINDOWPLACEMENT& placement) = 0;

  // The document's own values that its file stores and restores: the two times of its display
  // range (0, 1), its two display values (0, 1; kept as 16 bits), a third display value (kept
  // as 16 bits), its display factor and a second time-axis value.
  virtual SPreciseTime GetDisplayRangeTime(int which) const = 0;
  virtual void SetDisplayRangeTime(int which, const SPreciseTime& time) = 0;
  virtual int GetDisplayValue(int which) const = 0;
  virtual void SetDisplayValue(int which, int value) = 0;
  virtual int GetThirdDisplayValue() const = 0;
  virtual void SetThirdDisplayValue(int value) = 0;
  virtual double GetDisplayFactor() const = 0;
  virtual void SetDisplayFactor(double factor) = 0;
  virtual uint32_t GetTimeAxisValue() const = 0;
  virtual void SetTimeAxisValue(uint32_t value) = 0;
};

// The application's services.
class IDualDocumentPort {
 public:
  virtual ~IDualDocumentPort() = default;
  // Opens a data file as a document (or activates the open document of that path); null when
  // it cannot be opened.
  virtual IDualSourceDoc* OpenDataDocument(const CString& path) = 0;
  // Gives a document the chain of joined files it is made of (full paths, in order).
  virtual void SetJoinedFiles(IDualSourceDoc* document, const std::vector<CString>& paths) = 0;
  // The first superimposed display among the main frame's windows, or null.
  virtual IDualDoc* FindOpenDualDocument() = 0;
  // The main frame's placement of the window of `document`; false when it has none.
  virtual bool GetDualWindowPlacement(const IDualDoc& document, WINDOWPLACEMENT* placement) = 0;
};

}  // namespace ost
