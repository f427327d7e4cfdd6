// The documents' application of a view's tests: it records the errors it is asked to show.
#pragma once

#include <vector>

#include "model/document/DocumentPorts.h"

namespace ost::test {

class ErrorRecordingApplication : public IDataDocApplication {
 public:
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  std::vector<int> errors;
};

}  // namespace ost::test
