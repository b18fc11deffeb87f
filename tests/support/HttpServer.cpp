/*
 * Serves local HTTP endpoints and test pictures. HttpServer answers GET requests from a route
 * table filled by Route, and counts hits and overlapping requests as they come in. Its handlers
 * run on the server's threads while the test calls Route, Hits and MaxConcurrent from its own, so
 * one mutex guards the table and the counters. SilentServer and RefusedUrl work on bare sockets
 * for the cases where no HTTP answer comes.
 */
#include "support/HttpServer.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace dz::test {

// Defined here so that the header needs only a forward declaration; the constructor and destructor
// must therefore stay in a file that sees the full type.
struct HttpServer::Lock {
    std::mutex mutex;
};

namespace {

int BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // Asks the socket itself, since a bind to port 0 leaves the chosen number known only to the
    // kernel; it comes back in network byte order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A socket bound to 127.0.0.1 at a port the kernel picks.
int BindLoopback(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    port = BoundPort(fd);
    return fd;
}

} // namespace

HttpServer::HttpServer() : server_(std::make_unique<httplib::Server>()), lock_(std::make_unique<Lock>())
{
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer;
        {
            // Counting and lookup share one lock, so a request is counted even when its path has
            // no route.
            std::lock_guard guard(lock_->mutex);
            ++hits_[request.path];
            maxActive_ = std::max(maxActive_, ++active_);
            auto it = routes_.find(request.path);
            if (it == routes_.end()) {
                --active_;
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            // Copied out so that the delay and the reply need no lock, and a later Route cannot
            // change an answer in progress.
            answer = it->second;
        }
        // Sleeping with the mutex held would make requests queue up, and MaxConcurrent could never
        // show them overlapping.
        if (answer.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        }
        {
            std::lock_guard guard(lock_->mutex);
            --active_;
        }
        response.status = answer.status;
        if (!answer.location.empty()) {
            response.set_header("Location", answer.location);
        }
        if (answer.chunked) {
            // The provider runs after this handler has returned, when answer is gone, so the body
            // is kept alive by shared ownership.
            auto body = std::make_shared<std::string>(answer.body);
            response.set_chunked_content_provider(
                answer.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                    // Each call sends at most 65536 bytes: a body of 100000 goes out as 65536,
                    // then 34464, and the call at offset 100000 ends the stream. An empty body
                    // ends at once.
                    if (offset < body->size()) {
                        std::size_t n = std::min<std::size_t>(64 * 1024, body->size() - offset);
                        sink.write(body->data() + offset, n);
                    } else {
                        sink.done();
                    }
                    return true;
                });
        } else {
            response.set_content(answer.body, answer.contentType);
        }
    });
    // One request per connection: a kept-alive client connection would hold stop() for the keep-alive time.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind the test HTTP server");
    }
    // The socket already listens, so requests made before the loop runs wait in its backlog.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be lost and the join would wait for ever.
    while (!server_->is_running()) {
        std::this_thread::yield();
    }
}

HttpServer::~HttpServer()
{
    // Stopping makes the listening loop return; without it the join would never finish. The join
    // comes before the members are destroyed, because the handlers use them.
    server_->stop();
    thread_.join();
}

void HttpServer::Route(const std::string& path, Answer answer)
{
    std::lock_guard guard(lock_->mutex);
    // A second call for the same path replaces the earlier answer.
    routes_[path] = std::move(answer);
}

std::string HttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpServer::Hits(const std::string& path) const
{
    std::lock_guard guard(lock_->mutex);
    // Looked up with find so that asking about a path never requested adds no entry. Hits rise
    // before the delay, so a request still being held is already included.
    auto it = hits_.find(path);
    return it != hits_.end() ? it->second : 0;
}

int HttpServer::MaxConcurrent() const
{
    std::lock_guard guard(lock_->mutex);
    return maxActive_;
}

SilentServer::SilentServer()
{
    fd_ = BindLoopback(port_);
    listen(fd_, 16);
}

SilentServer::~SilentServer()
{
    close(fd_);
}

std::string SilentServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string RefusedUrl(const std::string& path)
{
    // Bound and closed again without listening: nothing answers on that port afterwards.
    int port = 0;
    int fd = BindLoopback(port);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

const std::string& TinyPng()
{
    // The length is given because the data holds zero bytes, at which a string built from the
    // pointer alone would end.
    static const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00"
        "\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xc0\xf0\x9f\x01\x00\x07\xff"
        "\x01\xff\x01\x7f\x89\xa7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        72);
    return png;
}

std::string GreyPng(int width, int height)
{
    // One byte per pixel, so the row stride passed to the writer equals the width.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 128);
    std::string png;
    // Appends, so the picture comes out whole however many pieces the writer delivers.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 1, pixels.data(), width) == 0) {
        throw std::runtime_error("cannot write a PNG picture");
    }
    return png;
}

} // namespace dz::test
