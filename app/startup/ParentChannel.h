// Messages to the parent program that started the viewer ("PWH="), over its endpoint in the
// viewers' channel folder. Posting never waits long: a parent that does not take the message at
// once is left alone. Asking waits for the answer, but only up to kParentAnswerBound, so that a
// parent that hangs cannot freeze the viewer; no answer in time counts as none.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/DisplayHelpers.h"

namespace ost {

inline constexpr std::chrono::milliseconds kParentPostBound{200};
inline constexpr std::chrono::milliseconds kParentAnswerBound{2000};

// Nothing without a parent or a folder.
void PostToParentProgram(const std::string& folder, uint64_t parent, uint32_t message, uint32_t wParam,
                         uint32_t lParam);
// True with the parent's answer; false (answer 0) when there is no parent or no answer came in
// time.
bool AskParentProgram(const std::string& folder, uint64_t parent, uint32_t message, std::vector<uint8_t> bytes,
                      int32_t& answer, std::chrono::milliseconds bound = kParentAnswerBound);

// The route of copy-data records to a program known by the window handle it handed over (the
// logging program): asked at that handle's endpoint as a parent is, the record's code as the
// message, waiting at most as long as a record waits for an outside window.
ForeignCopyDataRoute ProgramWindowRoute(const std::string& folder);

}  // namespace ost
