#include "DelayRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <system_error>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

std::string failure(const char *what, int err)
{
    return std::string(what) + ": " + std::system_category().message(err);
}

void setNoDelay(int fd)
{
    // Nagle would hold the small messages of a request/response protocol for an ACK.
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void wake(int eventFd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

// A sleeping thread wakes some 20 to 60 us after its time, even with no timer slack, on an
// idle machine most of all: the sender sleeps until this much before a chunk is due and
// spins the rest, which costs a little CPU per chunk and takes that lateness off every hop.
constexpr std::chrono::microseconds spinBeforeDue{50};

// A chunk read from one side, to be sent to the other at its due time; no bytes means the
// side it came from has closed.
struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
};

} // namespace

RelayTarget RelayTarget::tcp(std::uint16_t port, std::string host)
{
    RelayTarget t;
    t.host = std::move(host);
    t.port = port;
    return t;
}

RelayTarget RelayTarget::unixSocket(std::string path)
{
    RelayTarget t;
    t.path = std::move(path);
    return t;
}

// One client and its server. Each direction has a thread that reads; with a delay, a second
// thread sends each chunk when it falls due, so that reading never waits on the clock.
struct DelayRelay::Connection {
    struct Direction {
        int from = -1;
        int to = -1;
        std::chrono::microseconds delay{0};
        bool fromClient = false;

        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Chunk> queue;
        bool aborted = false;
    };

    Connection(DelayRelay &relay, int clientFd, int serverFd)
        : relay(relay), clientFd(clientFd), serverFd(serverFd)
    {
        up.from = clientFd;
        up.to = serverFd;
        up.delay = relay.toServer_;
        up.fromClient = true;
        down.from = serverFd;
        down.to = clientFd;
        down.delay = relay.toClient_;
    }

    ~Connection()
    {
        ::close(clientFd);
        ::close(serverFd);
    }

    void start()
    {
        try {
            for (Direction *d : {&up, &down}) {
                running.fetch_add(1);
                threads.emplace_back(&Connection::readLoop, this, d);
                if (d->delay.count() > 0) {
                    running.fetch_add(1);
                    threads.emplace_back(&Connection::sendLoop, this, d);
                }
            }
        } catch (const std::system_error &) {
            // A thread that never started still counts as running: the connection is then
            // never reaped as finished, only closed by stop().
            closeBoth();
        }
    }

    // Ends both directions; the descriptors stay open until the threads are joined, so that
    // no thread can touch a number the system has meanwhile given to another socket.
    void closeBoth()
    {
        ::shutdown(clientFd, SHUT_RDWR);
        ::shutdown(serverFd, SHUT_RDWR);
        for (Direction *d : {&up, &down}) {
            std::lock_guard lock(d->mutex);
            d->aborted = true;
            d->ready.notify_all();
        }
    }

    void join()
    {
        for (std::thread &t : threads)
            t.join();
        threads.clear();
    }

    void readLoop(Direction *d)
    {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::recv(d->from, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (d->fromClient) {
                if (serverSpoke.exchange(false, std::memory_order_relaxed))
                    relay.turns_.fetch_add(1, std::memory_order_relaxed);
            } else {
                serverSpoke.store(true, std::memory_order_relaxed);
            }
            const auto size = static_cast<std::size_t>(n);
            if (d->delay.count() == 0) {
                if (!sendAll(d->to, buffer.data(), size))
                    break;
                continue;
            }
            enqueue(d, Chunk{Clock::now() + d->delay,
                             std::vector<char>(buffer.data(), buffer.data() + size)});
        }
        if (d->delay.count() == 0)
            closeBoth();
        else
            enqueue(d, Chunk{Clock::now() + d->delay, {}}); // the close, after the data
        finished();
    }

    void enqueue(Direction *d, Chunk chunk)
    {
        std::lock_guard lock(d->mutex);
        const bool wasEmpty = d->queue.empty();
        d->queue.push_back(std::move(chunk));
        // A sender waiting for an earlier chunk's due time needs no call.
        if (wasEmpty)
            d->ready.notify_one();
    }

    void sendLoop(Direction *d)
    {
        // The default slack of 50 us would leave the wake-up past the spinning window.
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        std::unique_lock lock(d->mutex);
        for (;;) {
            d->ready.wait(lock, [d] { return d->aborted || !d->queue.empty(); });
            if (d->aborted)
                break;
            const Clock::time_point due = d->queue.front().due;
            if (d->ready.wait_until(lock, due - spinBeforeDue, [d] { return d->aborted; }))
                break;
            Chunk chunk = std::move(d->queue.front());
            d->queue.pop_front();
            lock.unlock();
            while (Clock::now() < chunk.due) {
            }
            const bool sent =
                !chunk.bytes.empty() && sendAll(d->to, chunk.bytes.data(), chunk.bytes.size());
            if (!sent)
                closeBoth();
            lock.lock();
            if (!sent)
                break;
        }
        lock.unlock();
        finished();
    }

    void finished()
    {
        if (running.fetch_sub(1) == 1) {
            done.store(true);
            wake(relay.wakeFd_);
        }
    }

    DelayRelay &relay;
    const int clientFd;
    const int serverFd;
    Direction up;                        // client to server
    Direction down;                      // server to client
    std::atomic<bool> serverSpoke{true}; // so the client's first words make a turn
    std::atomic<int> running{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
};

DelayRelay::DelayRelay(RelayTarget target, std::chrono::microseconds toServer,
                       std::chrono::microseconds toClient)
    : target_(std::move(target)), toServer_(std::max(toServer, std::chrono::microseconds(0))),
      toClient_(std::max(toClient, std::chrono::microseconds(0)))
{
}

DelayRelay::~DelayRelay()
{
    stop();
}

bool DelayRelay::start(std::string *reason)
{
    if (acceptThread_.joinable()) {
        if (reason)
            *reason = "the relay is already running";
        return false;
    }
    auto fail = [&](std::string message) {
        if (listenFd_ >= 0)
            ::close(listenFd_);
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
        listenFd_ = wakeFd_ = -1;
        port_ = 0;
        if (reason)
            *reason = std::move(message);
        return false;
    };

    if (target_.host.empty()) {
        if (target_.path.empty())
            return fail("no target: neither a host and port nor a Unix socket");
        if (target_.path.size() >= sizeof(sockaddr_un::sun_path))
            return fail("the target's Unix socket path is too long: " + target_.path);
    } else {
        in_addr address{};
        if (::inet_pton(AF_INET, target_.host.c_str(), &address) != 1)
            return fail("the target's host is no IPv4 address: " + target_.host);
    }

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return fail(failure("socket", errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // the system picks a free port
    if (::bind(listenFd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return fail(failure("bind 127.0.0.1", errno));
    if (::listen(listenFd_, SOMAXCONN) != 0)
        return fail(failure("listen", errno));
    socklen_t length = sizeof address;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return fail(failure("getsockname", errno));
    port_ = ntohs(address.sin_port);

    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0)
        return fail(failure("eventfd", errno));

    stopping_.store(false);
    try {
        acceptThread_ = std::thread(&DelayRelay::acceptLoop, this);
    } catch (const std::system_error &e) {
        return fail(std::string("thread: ") + e.what());
    }
    return true;
}

void DelayRelay::stop()
{
    if (!acceptThread_.joinable())
        return;
    stopping_.store(true);
    wake(wakeFd_);
    acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;

    std::lock_guard lock(connectionsMutex_);
    for (auto &c : connections_)
        c->closeBoth();
    for (auto &c : connections_)
        c->join();
    connections_.clear();
    ::close(wakeFd_);
    wakeFd_ = -1;
}

void DelayRelay::acceptLoop()
{
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (!stopping_.load()) {
        if (::poll(fds, 2, -1) < 0)
            continue; // EINTR; nothing else can fail with these two descriptors
        if (stopping_.load())
            break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
            reapFinished();
        }
        if (!(fds[0].revents & POLLIN))
            continue;
        const int clientFd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (clientFd < 0)
            continue;
        setNoDelay(clientFd);
        std::string why;
        const int serverFd = connectTarget(&why);
        if (serverFd < 0) {
            // The client sees the connection close at once; the reason goes to the log.
            std::fprintf(stderr, "relay: %s\n", why.c_str());
            ::close(clientFd);
            continue;
        }
        auto connection = std::make_unique<Connection>(*this, clientFd, serverFd);
        std::lock_guard lock(connectionsMutex_);
        connection->start();
        connections_.push_back(std::move(connection));
    }
}

void DelayRelay::reapFinished()
{
    std::lock_guard lock(connectionsMutex_);
    auto finished = std::partition(connections_.begin(), connections_.end(),
                                   [](const auto &c) { return !c->done.load(); });
    for (auto it = finished; it != connections_.end(); ++it)
        (*it)->join();
    connections_.erase(finished, connections_.end());
}

int DelayRelay::connectTarget(std::string *reason) const
{
    const bool local = target_.host.empty();
    const int fd = ::socket(local ? AF_UNIX : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (reason)
            *reason = failure("socket", errno);
        return -1;
    }
    int result;
    if (local) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, target_.path.c_str(), target_.path.size() + 1);
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(target_.port);
        ::inet_pton(AF_INET, target_.host.c_str(), &address.sin_addr);
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    if (result != 0) {
        const int err = errno;
        if (reason) {
            const std::string where =
                local ? target_.path : target_.host + ":" + std::to_string(target_.port);
            *reason = failure(("connect " + where).c_str(), err);
        }
        ::close(fd);
        return -1;
    }
    if (!local)
        setNoDelay(fd);
    return fd;
}

bool sendAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace bench
