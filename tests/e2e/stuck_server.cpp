// A server that has hung, for the tests of a desktop whose services stop answering: listens
// on the Unix socket PATH and takes every connection made to it, reads what the client sends
// and never answers, as a session bus or a sound server stuck in a loop would. Writes "ready"
// to standard output once it listens, "connected N" as it takes its Nth connection and
// "closed N" once the client has given that one up. It runs until it is killed.
// Usage: brambleward-stuck-server PATH
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brambleward-stuck-server PATH\n");
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "brambleward-stuck-server: the path is too long: %s\n", argv[1]);
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    unlink(argv[1]);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        listen(listener, 16) < 0) {
        std::perror("brambleward-stuck-server");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The listener first, then each connection taken (its number the place in the list).
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    for (;;) {
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0) continue;
            char block[4096];
            if (read(watched[i].fd, block, sizeof block) > 0) continue; // heard, not answered
            close(watched[i].fd);
            watched[i].fd = -1;
            std::printf("closed %zu\n", i);
            std::fflush(stdout);
        }
        if (watched[0].revents & POLLIN) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            watched.push_back({connection, POLLIN, 0});
            std::printf("connected %zu\n", watched.size() - 1);
            std::fflush(stdout);
        }
    }
}
