// Shows a CString in test failures as its UTF-8 text, TABs and line feeds escaped.
#pragma once

#include <ostream>
#include <string>

#include "platform/CString.h"
#include "platform/TextCodec.h"

namespace ost {

inline void PrintTo(const CString& s, std::ostream* os) {
  std::string text;
  for (char c : Utf16ToUtf8(s.str())) {
    if (c == '\t')
      text += "\\t";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  *os << '"' << text << '"';
}

}  // namespace ost
