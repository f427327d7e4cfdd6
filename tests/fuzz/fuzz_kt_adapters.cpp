// Opens arbitrary bytes through the KT, PL and KT-P adapters, each from memory: an adapter that
// opens them is asked every question of the reader interface (and the KT-P adapter every one of
// the signature interface), with indexes around the edges of what it reports and scan ranges
// that run past the data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "tests/support/NktReaderExercise.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  const std::span<const uint8_t> bytes(data, size);
  CKTFileAccessAdapter kt;
  if (kt.OpenBytes(bytes) == kFaOk) test::ExerciseFileAccessOrAbort(kt);
  CPLFileAccessAdapter pl;
  if (pl.OpenBytes(bytes) == kFaOk) test::ExerciseFileAccessOrAbort(pl);
  CKTPFileAccessAdapter ktp;
  if (ktp.OpenBytes(bytes) == kFaOk) {
    test::ExerciseFileAccessOrAbort(ktp);
    test::ExerciseEventsAndSignin(ktp, ktp);
  }
  return 0;
}
