// Checks the delaying relay against an echo server on a Unix socket: 200 exchanges of 100
// bytes through a relay that holds each chunk 500 us each way, then through one that holds
// nothing, then straight to the server. Ends non-zero when an echo comes back wrong or the
// turns do not match the exchanges.
//
//   build/bench/velmora_relay_check
#include "DelayRelay.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::sendAll;

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr int exchanges = 200;
constexpr std::size_t messageSize = 100;

bool receiveAll(int fd, char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Serves the given number of clients one after the other, sending back what each sends.
void echo(int listenFd, int clients)
{
    std::vector<char> buffer(64 * 1024);
    for (int i = 0; i < clients; ++i) {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        for (;;) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || !sendAll(fd, buffer.data(), static_cast<std::size_t>(n)))
                break;
        }
        ::close(fd);
    }
}

int connectTo(const sockaddr *address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, address, length) != 0) {
        ::close(fd);
        return -1;
    }
    if (address->sa_family == AF_INET) {
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

int connectRelay(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return connectTo(reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

// The median round trip in milliseconds, or a negative number when an echo went wrong.
double exchange(int fd)
{
    std::vector<double> times;
    std::array<char, messageSize> request{};
    std::array<char, messageSize> response{};
    for (int i = 0; i < exchanges; ++i) {
        for (std::size_t j = 0; j < messageSize; ++j)
            request[j] = static_cast<char>((static_cast<std::size_t>(i) * 7 + j) & 0xff);
        const Clock::time_point begin = Clock::now();
        if (!sendAll(fd, request.data(), request.size()) ||
            !receiveAll(fd, response.data(), response.size()))
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (request != response)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One run through a relay with the given delay each way; false when it went wrong.
bool throughRelay(const std::string &socketPath, microseconds delay, const char *label)
{
    bench::DelayRelay relay(bench::RelayTarget::unixSocket(socketPath), delay, delay);
    std::string reason;
    if (!relay.start(&reason)) {
        std::fprintf(stderr, "relay: %s\n", reason.c_str());
        return false;
    }
    const int fd = connectRelay(relay.port());
    if (fd < 0) {
        std::fprintf(stderr, "cannot connect to the relay: %s\n", std::strerror(errno));
        return false;
    }
    const double median = exchange(fd);
    ::close(fd);
    if (median < 0) {
        std::fprintf(stderr, "an echo through the relay (%s) came back wrong\n", label);
        return false;
    }
    const std::uint64_t turns = relay.turns();
    if (delay.count() > 0)
        std::printf("relay turns: %llu\n", static_cast<unsigned long long>(turns));
    std::printf("relay round trip median (%s): %.3f ms\n", label, median);
    if (turns != exchanges) {
        std::fprintf(stderr, "%llu turns for %d exchanges (%s)\n",
                     static_cast<unsigned long long>(turns), exchanges, label);
        return false;
    }
    return true;
}

} // namespace

int main()
{
    char folder[] = "/tmp/velmora-relay-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string socketPath = std::string(folder) + "/echo.sock";

    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (listenFd < 0 ||
        ::bind(listenFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listenFd, 4) != 0) {
        std::perror("echo server");
        ::rmdir(folder);
        return 1;
    }
    std::thread server(echo, listenFd, 3);

    bool ok = throughRelay(socketPath, microseconds(500), "1 ms");
    ok = throughRelay(socketPath, microseconds(0), "no delay") && ok;

    // The floor the relay adds to: the same exchanges straight to the server.
    const int fd = connectTo(reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const double direct = fd < 0 ? -1 : exchange(fd);
    if (fd >= 0)
        ::close(fd);
    if (direct < 0) {
        std::fprintf(stderr, "the echo without the relay went wrong\n");
        ok = false;
    } else {
        std::printf("echo round trip median (no relay): %.3f ms\n", direct);
    }

    // A run that failed leaves the server waiting for a client that never comes.
    if (ok)
        server.join();
    else
        server.detach();
    ::close(listenFd);
    ::unlink(socketPath.c_str());
    ::rmdir(folder);
    return ok ? 0 : 1;
}
