#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace dz::test {

// A real HTTP server on 127.0.0.1 at a free port, serving fixed answers by path from its own thread. Routes are
// set before the first request; unknown paths answer 404.
class HttpServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        // A redirect target for 3xx answers.
        std::string location;
        // Sent without a Content-Length, in chunks, so the size is known only as it arrives.
        bool chunked = false;
        // Held this long before answering, as a slow server would, so that requests overlap.
        int delayMs = 0;
    };

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Route(const std::string& path, Answer answer);
    void Route(const std::string& path, int status, std::string body, std::string contentType = "application/json")
    {
        Answer answer;
        answer.status = status;
        answer.body = std::move(body);
        answer.contentType = std::move(contentType);
        Route(path, std::move(answer));
    }
    void Redirect(const std::string& path, int status, std::string location)
    {
        Answer answer;
        answer.status = status;
        answer.location = std::move(location);
        Route(path, std::move(answer));
    }
    void RouteChunked(const std::string& path, std::string body)
    {
        Answer answer;
        answer.body = std::move(body);
        answer.chunked = true;
        Route(path, std::move(answer));
    }
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }
    // Requests answered so far, by path.
    int Hits(const std::string& path) const;
    // The most requests the server was answering at one time.
    int MaxConcurrent() const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::map<std::string, Answer> routes_;
    mutable std::map<std::string, int> hits_;
    int active_ = 0;
    int maxActive_ = 0;
    struct Lock;
    std::unique_ptr<Lock> lock_;
};

// A listening socket on 127.0.0.1 that never accepts: connections complete in the kernel's backlog and no answer
// ever comes, as from a server that hangs.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Url(const std::string& path) const;

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 with nothing listening: connections are refused.
std::string RefusedUrl(const std::string& path);

// A small valid PNG picture (2 x 1 pixels) and bytes that are not a picture.
const std::string& TinyPng();
// A grey PNG picture of width x height pixels; a uniform picture compresses to a small body however large it is.
std::string GreyPng(int width, int height);

} // namespace dz::test
