/*
 * Translates an errno value into a fixed kind name with one stateless switch. The returned views
 * point at string literals, so they outlive any IoError that carries them.
 */
#include "base/io_error.hpp"

#include <cerrno>

namespace vantor::capture {

std::string_view io_error_kind(int errnum) {
  switch (errnum) {
    case ENOENT:
      return "NotFound";
    // Two causes share one name here; a caller that must tell them apart reads errnum, which
    // io_error keeps beside the kind.
    case EACCES:
    case EPERM:
      return "PermissionDenied";
    case ECONNREFUSED:
      return "ConnectionRefused";
    case ECONNRESET:
      return "ConnectionReset";
    case EHOSTUNREACH:
      return "HostUnreachable";
    case ENETUNREACH:
      return "NetworkUnreachable";
    case ECONNABORTED:
      return "ConnectionAborted";
    case ENOTCONN:
      return "NotConnected";
    case EADDRINUSE:
      return "AddrInUse";
    case EADDRNOTAVAIL:
      return "AddrNotAvailable";
    case ENETDOWN:
      return "NetworkDown";
    case EPIPE:
      return "BrokenPipe";
    case EEXIST:
      return "AlreadyExists";
    // EWOULDBLOCK has the same number on Linux, so it also lands here, and a case label of its own
    // would be a duplicate that doesn't compile.
    case EAGAIN:
      return "WouldBlock";
    case ENOTDIR:
      return "NotADirectory";
    case EISDIR:
      return "IsADirectory";
    case ENOTEMPTY:
      return "DirectoryNotEmpty";
    case EROFS:
      return "ReadOnlyFilesystem";
    case ELOOP:
      return "FilesystemLoop";
    case ESTALE:
      return "StaleNetworkFileHandle";
    case EINVAL:
      return "InvalidInput";
    case ETIMEDOUT:
      return "TimedOut";
    case ENOSPC:
      return "StorageFull";
    case ESPIPE:
      return "NotSeekable";
    case EDQUOT:
      return "QuotaExceeded";
    case EFBIG:
      return "FileTooLarge";
    case EBUSY:
      return "ResourceBusy";
    case ETXTBSY:
      return "ExecutableFileBusy";
    case EDEADLK:
      return "Deadlock";
    case EXDEV:
      return "CrossesDevices";
    case EMLINK:
      return "TooManyLinks";
    case ENAMETOOLONG:
      return "InvalidFilename";
    case E2BIG:
      return "ArgumentListTooLong";
    case EINTR:
      return "Interrupted";
    case ENOSYS:
    // On Linux ENOTSUP equals EOPNOTSUPP and needs no label.
    case EOPNOTSUPP:
      return "Unsupported";
    case ENOMEM:
      return "OutOfMemory";
    case EINPROGRESS:
      return "InProgress";
    // The per-process and the system-wide descriptor limits are reported alike.
    case EMFILE:
    case ENFILE:
      return "TooManyOpenFiles";
    case EIO:
      return "InputOutputError";
    // Zero and every errno without a label end here, so the result is never an empty view.
    default:
      return "Uncategorized";
  }
}

}  // namespace vantor::capture
