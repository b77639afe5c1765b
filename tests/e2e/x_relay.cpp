// A relay between X clients and the X server of DISPLAY, as a remote desktop or `ssh -X` puts
// one between a game and its screen: it listens on a TCP port of this machine's loopback
// (display 127.0.0.1:N, the first N from 100 whose port 6000 + N is free, written on standard
// output once it listens) and forwards every connection to the real server's socket, each
// chunk of bytes in either direction held back by the delay given. So a round trip to the X
// server costs twice the delay, and a client that waits on one a frame slows down by that.
//
// With --log, it also writes down every reply the server sends (the answer to a request the
// client waits on: a round trip), one line each, as the reply is passed on:
//   NS CONNECTION MAJOR MINOR
// NS the steady clock's time then (CLOCK_MONOTONIC, in nanoseconds: the clock of the game's
// pacing log), CONNECTION the number of the client's connection (1, 2 ... in their order),
// MAJOR the opcode of the request answered and MINOR its second byte (an extension's request;
// for the core protocol's, a field of the request).
//
// Usage: brambleward-x-relay [--delay MS] [--log FILE]
// It runs until it is stopped (SIGTERM, SIGINT).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

volatile std::sig_atomic_t stopping = 0;
void stop(int) {
    stopping = 1;
}

std::FILE* replyLog = nullptr;

// What one connection's two streams are saying: the requests the client sends, numbered as
// the server numbers them, and the server's replies, matched to them by that number.
struct Protocol {
    int connection = 0;
    bool bigEndian = false;
    std::array<std::uint16_t, 65536> requests{}; // by sequence number: major << 8 | minor
    std::uint16_t sequence = 0;

    std::uint32_t read16(const unsigned char* p) const {
        return bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    }
    std::uint32_t read32(const unsigned char* p) const {
        return bigEndian ? (std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3])
                         : (std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    }
};

std::uint32_t padded(std::uint32_t n) {
    return (n + 3) & ~3u;
}

// Follows one direction of the X protocol over the bytes as they pass: gathers each message's
// head, then skips its body.
class Follower {
  public:
    Follower(Protocol& protocol, bool fromClient) : protocol_(protocol), fromClient_(fromClient) {}

    void pass(const unsigned char* bytes, std::size_t n) {
        while (n > 0) {
            if (skip_ > 0) {
                const std::size_t take = n < skip_ ? n : skip_;
                skip_ -= take;
                bytes += take;
                n -= take;
                continue;
            }
            head_[have_++] = *bytes++;
            --n;
            if (have_ == need()) {
                take();
            }
        }
    }

  private:
    std::size_t need() const {
        if (!setUp_) return fromClient_ ? 12 : 8;
        if (fromClient_) {
            // A request's length is in its second half-word; 0 there means BIG-REQUESTS' 32-bit
            // length follows.
            if (have_ < 4) return 4;
            return protocol_.read16(head_ + 2) == 0 ? 8 : 4;
        }
        return 8;
    }

    void take() {
        Protocol& p = protocol_;
        const std::size_t gathered = have_;
        std::size_t total = 0;
        if (!setUp_) {
            setUp_ = true;
            if (fromClient_) {
                p.bigEndian = head_[0] == 'B';
                total = 12 + padded(p.read16(head_ + 6)) + padded(p.read16(head_ + 8));
            } else {
                total = 8 + 4 * std::size_t(p.read16(head_ + 6));
            }
        } else if (fromClient_) {
            const std::uint32_t length = p.read16(head_ + 2);
            total = 4 * std::size_t(length != 0 ? length : p.read32(head_ + 4));
            ++p.sequence;
            p.requests[p.sequence] = static_cast<std::uint16_t>(head_[0] << 8 | head_[1]);
        } else {
            const unsigned type = head_[0] & 0x7f;
            if (type == 1 || type == 35) {
                total = 32 + 4 * std::size_t(p.read32(head_ + 4)); // a reply, a generic event
            } else {
                total = 32; // an error or an event
            }
            if (type == 1 && replyLog) {
                const std::uint16_t request = p.requests[p.read16(head_ + 2)];
                std::fprintf(replyLog, "%lld %d %u %u\n", static_cast<long long>(nowNs()),
                             p.connection, request >> 8, request & 0xffu);
            }
        }
        have_ = 0;
        skip_ = total > gathered ? total - gathered : 0;
    }

    Protocol& protocol_;
    bool fromClient_;
    bool setUp_ = false;
    unsigned char head_[12]{};
    std::size_t have_ = 0;
    std::size_t skip_ = 0;
};

struct Chunk {
    std::int64_t due = 0;
    std::string bytes;
    bool followed = false; // its messages taken note of
};

// Bytes from one socket to the other, each chunk held until its time.
struct Direction {
    int from = -1;
    int to = -1;
    std::deque<Chunk> queue;
    std::size_t sent = 0; // of the front chunk
    std::unique_ptr<Follower> follower;
    bool closed = false; // `from` has ended: close `to` once the queue is empty

    bool ready(std::int64_t now) const { return !queue.empty() && queue.front().due <= now; }
};

struct Connection {
    Protocol protocol;
    Direction up;   // client to server
    Direction down; // server to client
    bool done = false;
};

void nonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int connectToServer(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads what `d.from` has; false when it has ended.
bool readInto(Direction& d, std::int64_t delayNs) {
    char buffer[65536];
    const ssize_t n = read(d.from, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    if (n > 0) d.queue.push_back({nowNs() + delayNs, std::string(buffer, std::size_t(n)), false});
    return true;
}

// Writes what is due; false when the other side has gone.
bool writeOut(Direction& d) {
    const std::int64_t now = nowNs();
    while (d.ready(now)) {
        Chunk& chunk = d.queue.front();
        if (!chunk.followed) {
            chunk.followed = true;
            d.follower->pass(reinterpret_cast<const unsigned char*>(chunk.bytes.data()),
                             chunk.bytes.size());
        }
        const ssize_t n = write(d.to, chunk.bytes.data() + d.sent, chunk.bytes.size() - d.sent);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        d.sent += std::size_t(n);
        if (d.sent < chunk.bytes.size()) return true;
        d.sent = 0;
        d.queue.pop_front();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long delayMs = 0;
    const char* logPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--delay") == 0 && i + 1 < argc) {
            delayMs = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            logPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: brambleward-x-relay [--delay MS] [--log FILE]\n");
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') {
        std::fprintf(stderr, "brambleward-x-relay: DISPLAY must name a local display (:N)\n");
        return 2;
    }
    const std::string serverPath =
        "/tmp/.X11-unix/X" + std::to_string(std::strtol(display + 1, nullptr, 10));
    if (logPath) {
        replyLog = std::fopen(logPath, "w");
        if (!replyLog) {
            std::fprintf(stderr, "brambleward-x-relay: cannot write %s\n", logPath);
            return 2;
        }
        setvbuf(replyLog, nullptr, _IOLBF, 0);
    }

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int number = 100;
    for (;; ++number) {
        if (number > 999) {
            std::fprintf(stderr, "brambleward-x-relay: no free display port\n");
            return 1;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    }
    listen(listener, 16);
    nonBlocking(listener);
    std::printf("%d\n", number);
    std::fflush(stdout);

    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    std::signal(SIGPIPE, SIG_IGN);
    const std::int64_t delayNs = delayMs * 1000000;
    std::vector<std::unique_ptr<Connection>> connections;
    int connectionCount = 0;
    while (!stopping) {
        std::vector<pollfd> fds;
        std::vector<Direction*> reading;
        fds.push_back({listener, POLLIN, 0});
        const std::int64_t now = nowNs();
        std::int64_t nextDue = -1;
        for (auto& c : connections) {
            for (Direction* d : {&c->up, &c->down}) {
                if (d->closed) continue;
                fds.push_back({d->from, POLLIN, 0});
                reading.push_back(d);
            }
        }
        // Bytes due but not taken yet: woken when the other side can take more.
        for (auto& c : connections) {
            for (Direction* d : {&c->up, &c->down}) {
                if (d->ready(now)) {
                    fds.push_back({d->to, POLLOUT, 0});
                } else if (!d->queue.empty()) {
                    const std::int64_t due = d->queue.front().due;
                    if (nextDue < 0 || due < nextDue) nextDue = due;
                }
            }
        }
        const int timeout = nextDue < 0 ? -1 : int((nextDue - now + 999999) / 1000000);
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;

        if (fds[0].revents & POLLIN) {
            const int client = accept(listener, nullptr, nullptr);
            if (client >= 0) {
                const int server = connectToServer(serverPath);
                if (server < 0) {
                    close(client);
                } else {
                    const int one = 1;
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    nonBlocking(client);
                    nonBlocking(server);
                    auto c = std::make_unique<Connection>();
                    c->protocol.connection = ++connectionCount;
                    c->up.from = client;
                    c->up.to = server;
                    c->up.follower = std::make_unique<Follower>(c->protocol, true);
                    c->down.from = server;
                    c->down.to = client;
                    c->down.follower = std::make_unique<Follower>(c->protocol, false);
                    connections.push_back(std::move(c));
                }
            }
        }
        std::size_t i = 1;
        for (Direction* d : reading) {
            if (fds[i++].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!readInto(*d, delayNs)) d->closed = true;
            }
        }
        for (auto& c : connections) {
            for (Direction* d : {&c->up, &c->down}) {
                if (!writeOut(*d)) c->done = true;
                if (d->closed && d->queue.empty()) c->done = true;
            }
        }
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->done) {
                close((*it)->up.from);
                close((*it)->down.from);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (replyLog) std::fclose(replyLog);
    return 0;
}
