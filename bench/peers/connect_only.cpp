// The floor of a second viewer start's hand-over: a program that connects to the running
// viewer's socket (the path its one argument names), closes and ends.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un{}.sun_path)) return 2;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, argv[1]);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return 1;
  const int connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  close(fd);
  return connected == 0 ? 0 : 1;
}
