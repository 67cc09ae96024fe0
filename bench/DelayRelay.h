// A TCP relay on 127.0.0.1 that holds every chunk for a fixed time before passing it on, so
// that a benchmark can talk to a local server as if across an office network. It runs on its
// own threads: the caller's thread may block in a client library meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Where the relay forwards its clients: a TCP port on an IPv4 address, or a Unix socket.
struct RelayTarget {
    std::string host; // IPv4 address; empty for a Unix socket
    std::uint16_t port = 0;
    std::string path; // Unix socket, when host is empty

    static RelayTarget tcp(std::uint16_t port, std::string host = "127.0.0.1");
    static RelayTarget unixSocket(std::string path);
};

class DelayRelay {
public:
    // toServer holds what the client sends, toClient what the server answers; a round trip
    // costs both. Zero passes the chunks on at once.
    DelayRelay(RelayTarget target, std::chrono::microseconds toServer,
               std::chrono::microseconds toClient);
    ~DelayRelay();

    DelayRelay(const DelayRelay &) = delete;
    DelayRelay &operator=(const DelayRelay &) = delete;

    // Listens on a free port of 127.0.0.1; false, with the reason, when it cannot.
    bool start(std::string *reason = nullptr);
    // Closes the listening socket and every connection, and waits for the threads.
    void stop();

    std::uint16_t port() const { return port_; }

    // The times a conversation passed from the server talking (or from its start) to the
    // client talking, over all connections: the request/response round trips.
    std::uint64_t turns() const { return turns_.load(std::memory_order_relaxed); }
    void resetTurns() { turns_.store(0, std::memory_order_relaxed); }

private:
    struct Connection;

    void acceptLoop();
    void reapFinished();
    int connectTarget(std::string *reason) const;

    const RelayTarget target_;
    const std::chrono::microseconds toServer_;
    const std::chrono::microseconds toClient_;

    int listenFd_ = -1;
    int wakeFd_ = -1; // eventfd: stop() and ending connections wake the accepting thread
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> turns_{0};
    std::thread acceptThread_;

    std::mutex connectionsMutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

// Sends every byte, going on after interruptions; false when the peer is gone.
bool sendAll(int fd, const char *data, std::size_t size);

} // namespace bench
