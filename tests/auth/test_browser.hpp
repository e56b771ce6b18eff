#pragma once
// Stands in for the desktop's browser: opening an address fetches it on a thread of its own and
// follows redirects as a browser would, so the web service's login page sends it back to the
// app's listener. Told which link to click, it follows that link of a page it lands on.
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"
#include "support/page_links.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace auth_tests {

struct Page {
  int status = 0;
  std::optional<std::string> location;
  std::string body;
};

class TestBrowser final : public qm::Opener {
 public:
  ~TestBrowser() override {
    for (std::thread& visit : visits_) visit.join();
  }

  qm::MaybeFailure open(const std::string& target) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(target);
    opened_changed_.notify_all();
    if (refuse_) return qm::Failure{"no browser could be started"};
    if (!follow_) return std::nullopt;
    visits_.emplace_back([this, target] { visit(target); });
    return std::nullopt;
  }
  qm::MaybeFailure reveal(const std::string&) override { return qm::Failure{"not supported"}; }

  // The browser never comes back (the user closed the tab).
  void stay_away() { follow_ = false; }
  // On a page with a link whose tag holds `marker`, the user clicks it.
  void click_link(std::string marker) { link_marker_ = std::move(marker); }
  // The desktop has no browser to start.
  void refuse() { refuse_ = true; }

  std::vector<std::string> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  // Returns once the app has asked the browser to open an address.
  void wait_until_opened() const {
    std::unique_lock lock(mutex_);
    opened_changed_.wait(lock, [this] { return !opened_.empty(); });
  }
  // The page the browser ended on, once a visit has finished.
  std::optional<Page> last_page() const {
    std::lock_guard lock(mutex_);
    return last_page_;
  }
  void wait_for_visits() {
    for (std::thread& visit : visits_) visit.join();
    visits_.clear();
  }

 private:
  // Follows redirects itself over plain sockets and sends each address exactly as written, as a
  // browser does (an HTTP library here would decode "%2B" in a Location into "+").
  void visit(std::string address) {
    for (int hop = 0; hop < 10; ++hop) {
      std::optional<Page> page = fetch(address);
      if (!page) return;
      if (page->status >= 300 && page->status < 400 && page->location) {
        address = *page->location;
        continue;
      }
      const std::optional<std::string> link =
          link_marker_.empty() ? std::nullopt : test_support::link_target(page->body, link_marker_);
      if (page->status == 200 && link) {
        // The page's links are paths on its own host.
        address = address.substr(0, address.find('/', address.find("//") + 2)) + *link;
        continue;
      }
      std::lock_guard lock(mutex_);
      last_page_ = std::move(*page);
      return;
    }
  }

  static std::optional<Page> fetch(const std::string& address) {
    const std::size_t host_start = address.find("//") + 2;
    const std::size_t path_start = address.find('/', host_start);
    const std::string authority = address.substr(host_start, path_start - host_start);
    const std::size_t colon = authority.rfind(':');
    const int port = std::stoi(authority.substr(colon + 1));

    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, authority.substr(0, colon).c_str(), &peer.sin_addr);
    if (connect(socket_fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
      close(socket_fd);
      return std::nullopt;
    }
    const std::string request = "GET " + address.substr(path_start) + " HTTP/1.1\r\nHost: " + authority +
                                "\r\nUser-Agent: test-browser\r\nConnection: close\r\n\r\n";
    send(socket_fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t received;
    while ((received = recv(socket_fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, received);
    close(socket_fd);

    const std::size_t head_end = answer.find("\r\n\r\n");
    if (answer.size() < 12 || head_end == std::string::npos) return std::nullopt;
    Page page;
    page.status = std::stoi(answer.substr(9, 3));
    page.body = answer.substr(head_end + 4);
    std::istringstream head(answer.substr(0, head_end));
    std::string line;
    while (std::getline(head, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 10 && strncasecmp(line.c_str(), "location: ", 10) == 0) page.location = line.substr(10);
    }
    return page;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable opened_changed_;
  bool follow_ = true;
  bool refuse_ = false;
  std::string link_marker_;
  std::vector<std::string> opened_;
  std::optional<Page> last_page_;
  std::vector<std::thread> visits_;
};

}  // namespace auth_tests
