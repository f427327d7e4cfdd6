// The compare button of an operation-log entry that records a settings change: the hardware
// configurator's server program is started with "/diff", the two settings texts of the entry,
// the document's header text and the entry's comparison number, each as one argument.
#pragma once

namespace ost {

class CGDataDoc;
class CGGenericLog;

// The document's StartSettingsComparison with the entry's first two detail lines and its
// comparison number: 1 when the program was started. Nothing (0) without an entry or without a
// file block. When the program is not installed the list window's compare flag is cleared
// (through the command host) and error 35 shown; error 35 also when the line is too long or the
// program cannot be started.
int StartSettingsComparison(CGDataDoc& doc, const CGGenericLog* entry);

}  // namespace ost
