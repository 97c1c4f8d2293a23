#include "driver/protocol_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// The bytes not yet written are [start, used): a trap that interrupts a
// write-out finds only what is still to go.
struct HeldProtocol {
  static constexpr std::size_t kCapacity = 64 * 1024;
  int fd = -1;
  bool failed = false;
  std::size_t start = 0;
  std::size_t used = 0;
  char bytes[kCapacity];
};

// The open protocol stream and its buffer, for the trap handler.
std::FILE* g_stream = nullptr;
HeldProtocol* g_held = nullptr;

// Writes out what is held; only write(2), so a signal handler may call it.
// A failed write drops the bytes and is remembered for the close.
void write_out(HeldProtocol& h) {
  while (h.start < h.used) {
    const ssize_t w = ::write(h.fd, h.bytes + h.start, h.used - h.start);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      h.failed = true;
      break;
    }
    h.start += static_cast<std::size_t>(w);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  h.used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  h.start = 0;
}

ssize_t hold(void* cookie, const char* text, std::size_t size) {
  HeldProtocol& h = *static_cast<HeldProtocol*>(cookie);
  for (std::size_t done = 0; done < size;) {
    if (h.used == HeldProtocol::kCapacity) write_out(h);
    const std::size_t n = std::min(size - done, HeldProtocol::kCapacity - h.used);
    std::memcpy(h.bytes + h.used, text + done, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    h.used += n;
    done += n;
  }
  return static_cast<ssize_t>(size);
}

int finish(void* cookie) {
  HeldProtocol* h = static_cast<HeldProtocol*>(cookie);
  write_out(*h);
  if (g_held == h) {
    g_stream = nullptr;
    g_held = nullptr;
  }
  const bool closed = ::close(h->fd) == 0;
  const bool ok = closed && !h->failed;
  delete h;
  return ok ? 0 : -1;
}

}  // namespace

std::FILE* protocol_stream_open(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return nullptr;
  HeldProtocol* h = new (std::nothrow) HeldProtocol;
  std::FILE* stream = h ? fopencookie(h, "w", cookie_io_functions_t{nullptr, hold, nullptr, finish}) : nullptr;
  if (!stream) {
    const int e = h ? errno : ENOMEM;
    delete h;
    ::close(fd);
    errno = e;
    return nullptr;
  }
  h->fd = fd;
  // The stream keeps nothing: every byte goes straight into the held buffer.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  g_stream = stream;
  g_held = h;
  return stream;
}

int protocol_stream_write_out_at_trap(std::FILE* stream) {
  if (!stream) return -1;
  if (stream != g_stream || !g_held) return fileno(stream);
  write_out(*g_held);
  return g_held->fd;
}
