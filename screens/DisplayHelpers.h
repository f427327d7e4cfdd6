// Free helpers of the display screens: the message pump of a long trend-graph operation, the
// legend's all-channels button, and the 40-byte time-position record sent by WM_COPYDATA.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/Window.h"

namespace ost {

class CGPrimitive;

// Called by the trend engine while it draws or scrolls for a long time: one pending
// WM_LBUTTONUP is translated and dispatched (a drag ends), then every queued key message
// (WM_KEYDOWN to WM_UNICHAR), mouse message (WM_LBUTTONDOWN to WM_MOUSEHWHEEL, the button-up just
// dispatched among them) and WM_TIMER is removed unhandled. Answers 0.
int PumpBusyMessages();

// The click handler of the all-channels button of the viewer's legend: shows every channel of
// the current display group when not all are shown, hides them all when all are; the group's
// axis selection becomes (-1, -1) when all were shown, (-1, 0) when none was, else the waveform
// area's selection. Every root of the document and the superimposed display are told (4).
// Nothing unless the button lies in a waveform area under a root of a data document.
void ToggleAllChannelsOfGroup(CGPrimitive* button);

// The time-position record: bytes 0-15 the time value, 16-19 `first`, 20-23 padding, 24-31 the
// sender, 32-35 the low 32 bits of `second`, 36-39 padding; little-endian.
inline constexpr size_t kTimePositionRecordBytes = 40;
std::vector<uint8_t> BuildTimePositionRecord(const std::array<uint8_t, 16>& value, int32_t first, int64_t second,
                                             uint64_t sender);

// How long a time-position record waits for an outside program's window.
inline constexpr uint32_t kTimePositionSendTimeoutMs = 10000;

// Sends the record by WM_COPYDATA (dwData = code, wParam = sender) and answers the receiver's
// result. A window of another thread or process is waited for at most `timeoutMs`; a time-out or
// a window that is gone answers 0.
LRESULT SendTimePositionCopyData(HWND window, int code, const std::array<uint8_t, 16>& value, int32_t first,
                                 int64_t second, uint64_t sender, uint32_t timeoutMs = kTimePositionSendTimeoutMs);

// How a record reaches a window that is none of this process's (the handle a logging program
// handed over): true and its answer when that program took it. Without a route such a window
// takes nothing (answer 0). An empty route removes it.
using ForeignCopyDataRoute =
    std::function<bool(HWND window, int code, uint64_t sender, const std::vector<uint8_t>& record, LRESULT& answer)>;
void InstallForeignCopyDataRoute(ForeignCopyDataRoute route);

}  // namespace ost
