// The Windows error numbers that the C library's errno values are logged as: each cause its own.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/LastError.h"

namespace ost {
namespace {

TEST(LastError, EachCauseOfAFailureHasItsOwnWindowsNumber) {
  struct Case {
    int error;
    uint32_t windows;
  };
  const Case cases[] = {
      {0, ERROR_SUCCESS},
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {ENAMETOOLONG, ERROR_PATH_NOT_FOUND},
      {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EISDIR, ERROR_ACCESS_DENIED},
      {EBADF, ERROR_INVALID_HANDLE},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {EROFS, ERROR_WRITE_PROTECT},
      {ENXIO, ERROR_NOT_READY},
      {EXDEV, ERROR_NOT_SAME_DEVICE},
      {EIO, ERROR_GEN_FAILURE},
      {EBUSY, ERROR_SHARING_VIOLATION},
      {EAGAIN, ERROR_SHARING_VIOLATION},
      {ENOTCONN, ERROR_UNEXP_NET_ERR},
      {ESTALE, ERROR_NETNAME_DELETED},
      {EEXIST, ERROR_FILE_EXISTS},
      {EINVAL, ERROR_INVALID_PARAMETER},
      {ENOSPC, ERROR_DISK_FULL},
      {EDQUOT, ERROR_DISK_FULL},
      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {ENOEXEC, ERROR_BAD_EXE_FORMAT},
      {EFBIG, ERROR_FILE_TOO_LARGE},
      {ETIMEDOUT, ERROR_TIMEOUT},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsErrorOfErrno(c.error), c.windows) << "errno " << c.error;

  // The general failure is left for an input/output error and for what has no nearer number:
  // the causes a program meets on files and folders each keep a number of their own.
  for (int error : {ENOENT, ENOTDIR, EMFILE, EACCES, EBADF, ENOMEM, EROFS, ENXIO, EXDEV, EBUSY, ENOTCONN, ESTALE,
                    EEXIST, EINVAL, ENOSPC, ENOTEMPTY, ENOEXEC, EFBIG, ETIMEDOUT, EINTR, ENOSYS, EOPNOTSUPP})
    EXPECT_NE(WindowsErrorOfErrno(error), ERROR_GEN_FAILURE) << "errno " << error;
  EXPECT_EQ(WindowsErrorOfErrno(EPROTO), ERROR_GEN_FAILURE);
}

}  // namespace
}  // namespace ost
