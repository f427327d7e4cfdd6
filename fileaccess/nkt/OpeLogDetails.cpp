#include "fileaccess/nkt/OpeLogDetails.h"

#include <span>

namespace ost {
namespace {

struct SOpeLogDetailKind {
  uint32_t code;
  int lines;                       // -1: counted from the detail bytes
  OpeLogDetailFormatter formatter;
  int (*countLines)(const uint8_t* detail);
};

// The detail kinds known to this program; empty until the operation-log decoding provides them.
constexpr std::span<const SOpeLogDetailKind> kDetailKinds{};

const SOpeLogDetailKind* FindKind(uint32_t code) {
  for (const SOpeLogDetailKind& k : kDetailKinds)
    if (k.code == code) return &k;
  return nullptr;
}

}  // namespace

int CountOpeLogDetailLines(uint32_t detailCode, const uint8_t* detail) {
  const SOpeLogDetailKind* k = FindKind(detailCode);
  if (!k) return 0;
  if (k->lines >= 0) return k->lines;
  return k->countLines && detail ? k->countLines(detail) : 0;
}

OpeLogDetailFormatter FindOpeLogDetailFormatter(uint32_t detailCode) {
  const SOpeLogDetailKind* k = FindKind(detailCode);
  return k ? k->formatter : nullptr;
}

}  // namespace ost
