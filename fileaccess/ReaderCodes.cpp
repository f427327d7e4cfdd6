#include "fileaccess/ReaderCodes.h"

#include "fileaccess/IFileAccess.h"

namespace ost {

int32_t MapNktBlockError(int32_t blockError) {
    switch (blockError) {
        case 0: return kFaOk;
        case 1: return kFaNoObject;
        case 2:
        case 4: return kFaReadFailure;
        case 3: return kFaBlockMissing;
        case 5:
        case 7: return kFaNotSupported;
        case 6: return kFaIndexOutOfRange;
        default: return kFaBadArgument;
    }
}

}  // namespace ost
