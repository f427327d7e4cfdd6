#include "fileaccess/blocks/BlockErrors.h"

#include "fileaccess/IFileAccess.h"
#include "fileaccess/blocks/FileBlock.h"

namespace ost {

int32_t MapNktBlockError(int32_t blockError) {
  switch (blockError) {
    case kBlockOk: return kFaOk;
    case kBlockNoObject: return kFaNoObject;
    case kBlockReadFailure:
    case kBlockSizeMismatch: return kFaReadFailure;
    case kBlockMissing: return kFaBlockMissing;
    case kBlockVersion:
    case kBlockNotAvailable: return kFaNotSupported;
    case kBlockIndex: return kFaIndexOutOfRange;
    default: return kFaBadArgument;  // kBlockBadArgument
  }
}

}  // namespace ost
