#include "fake-service/sample_packages.hpp"

#include "common/http/url.hpp"
#include "common/sha256_text.hpp"
#include "common/text/text.hpp"
#include "fake-service/sample_addon_archive.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/zip_archive.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/github_address.hpp"
#include "install/sources/source_download.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fake_service {
namespace {

constexpr std::string_view kGitHubHost = "github.com";
constexpr std::string_view kCurseForgeHost = "www.curseforge.com";
constexpr std::string_view kDirectDownloadHost = "downloads.example.org";
constexpr const char* kSampleBranch = "main";

// The path segments of an address on `host`, or nothing when it names another host.
std::optional<std::vector<std::string>> segments_on(const std::string& address, std::string_view host) {
  const std::optional<qm::Url> url = qm::parse_url(address);
  if (!url || url->host != host) return std::nullopt;
  return qm::install::url_path_segments(*url);
}

std::string joined_path(const std::vector<std::string>& segments) {
  std::string path;
  for (const std::string& segment : segments) path += "/" + segment;
  return path;
}

// "/owner/repo", "/owner/repo/tree/{branch}" or "/owner/repo/releases".
void host_github_package(PackageHostRoutes& hosts, qm::ManagedPackage& package,
                         const std::vector<std::string>& segments) {
  if (segments.size() < 2) return;
  const std::string& owner = segments[0];
  const std::string& repo = segments[1];
  const bool names_branch = segments.size() >= 4 && qm::equals_ignoring_ascii_case(segments[2], "tree");
  const std::string branch = names_branch ? segments[3] : kSampleBranch;
  package.source.url = hosts.github_web_url() + joined_path(segments);

  // The repository as the update check reads it: its default branch, the head's tree and the .toc.
  const std::string commit = qm::sha256_hex(owner + "/" + repo).substr(0, 40);
  hosts.set_repository(owner, repo, branch);
  hosts.set_branch(owner, repo, branch, commit, "tree-" + commit, {{package.id + ".toc"}, {package.id + ".lua"}});
  hosts.set_raw_file(owner, repo, branch, package.id + ".toc", sample_addon_toc(package));

  if (package.source.type == "githubReleaseAsset") {
    const std::string asset = package.source.release_asset.value_or(package.id + ".zip");
    hosts.set_latest_release(owner, repo, "v" + package.version, {{asset, hosts.release_download_url(asset)}});
    hosts.set_download(asset, sample_addon_zip(package, package.id + "/"), /*via_redirect=*/true);
    return;
  }
  // GitHub's branch archives hold the tree under one "{repo}-{branch}" folder.
  hosts.set_answer(std::string(kGithubCodeloadPrefix) + "/" + owner + "/" + repo + "/zip/refs/heads/" + branch, 200,
                   sample_addon_zip(package, repo + "-" + qm::replace_all(branch, "/", "-") + "/"), "application/zip");
}

// "/wow/addons/{slug}": the project page links the file page, which names the ZIP on the CDN.
void host_curseforge_package(PackageHostRoutes& hosts, qm::ManagedPackage& package,
                             const std::vector<std::string>& segments) {
  if (segments.size() < 3 || segments[0] != "wow" || segments[1] != "addons") return;
  const std::string project = "/wow/addons/" + segments[2];
  const std::string file_id = package.source.file_id.value_or("1000001");
  const std::optional<int> number = qm::install::parse_curseforge_file_id(file_id);
  if (!number) return;
  const std::string file_name = package.id + "-" + package.version + ".zip";
  package.source.url = hosts.curseforge_web_url() + project;

  hosts.set_page(project, "<a href=\"" + project + "/files/" + file_id + "\">" + file_name + "</a>");
  hosts.set_page(project + "/files/" + file_id, "<h2>" + file_name + "</h2><p>Game version 11.2.0</p>");
  char remainder[8];
  std::snprintf(remainder, sizeof remainder, "%03d", *number % 1000);
  hosts.set_answer(std::string(kCurseforgeCdnPrefix) + "/files/" + std::to_string(*number / 1000) + "/" + remainder +
                       "/" + file_name,
                   200, sample_addon_zip(package, package.id + "/"), "application/zip");
}

bool has_icons_target(const qm::ManagedPackage& package) {
  for (const qm::InstallTarget& target : package.install_targets) {
    if (qm::equals_ignoring_ascii_case(target.type, "icons")) return true;
  }
  return false;
}

// A 1x1 uncompressed 32-bit TGA, the format the game reads icons in.
std::string sample_icon_tga(unsigned char blue, unsigned char green, unsigned char red) {
  std::string image(18, '\0');
  image[2] = 2;      // uncompressed true colour
  image[12] = 1;     // width
  image[14] = 1;     // height
  image[16] = 32;    // bits per pixel
  image[17] = 0x28;  // eight alpha bits, top-left origin
  image += {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), static_cast<char>(0xff)};
  return image;
}

// An icon pack lands file by file in Interface/ICONS, whatever folder the archive holds them in.
std::string sample_icon_zip(const qm::ManagedPackage& package) {
  return zip_archive({
      {package.id + "/" + package.id + "_Skull.tga", sample_icon_tga(0xf0, 0xf0, 0xf0)},
      {package.id + "/" + package.id + "_Cross.tga", sample_icon_tga(0x20, 0x20, 0xe0)},
  });
}

// What the direct road places: an archive goes through the install targets (icon files or an
// add-on folder), anything else lands as the one file it is.
std::string direct_payload(const qm::ManagedPackage& package, bool is_zip) {
  if (!is_zip) return "-- " + package.name + " " + package.version + "\n" + package.id + "Data = {}\n";
  if (has_icons_target(package)) return sample_icon_zip(package);
  return sample_addon_zip(package, package.id + "/");
}

// An address on the direct-download host is served from the payload store under its last
// segment, pinned to the bytes published.
void host_direct_package(PayloadRoutes& payloads, qm::ManagedPackage& package,
                         const std::vector<std::string>& segments) {
  if (segments.empty() || segments.back().empty()) return;
  const std::string& file_name = segments.back();
  std::string bytes = direct_payload(package, qm::install::source_is_zip(package.source.type, file_name));
  package.source.url = payloads.address(file_name);
  package.sha256 = qm::sha256_hex(bytes);
  payloads.publish(file_name, std::move(bytes));
}

void host_direct_packages(PayloadRoutes& payloads, qm::ToolkitSnapshot& snapshot) {
  for (qm::ManagedPackage& package : snapshot.packages) {
    if (const auto direct = segments_on(package.source.url, kDirectDownloadHost)) {
      host_direct_package(payloads, package, *direct);
    }
  }
}

}  // namespace

void host_sample_packages(PackageHostRoutes& hosts, qm::ToolkitSnapshot& snapshot) {
  for (qm::ManagedPackage& package : snapshot.packages) {
    if (const auto github = segments_on(package.source.url, kGitHubHost)) {
      host_github_package(hosts, package, *github);
    } else if (const auto curseforge = segments_on(package.source.url, kCurseForgeHost)) {
      host_curseforge_package(hosts, package, *curseforge);
    }
  }
}

void serve_sample_packages(ToolkitRoutes& toolkit, PayloadRoutes& payloads, PackageHostRoutes& hosts) {
  qm::ToolkitSnapshot snapshot = sample_toolkit();
  payloads.host_server_hosted(snapshot);
  host_sample_packages(hosts, snapshot);
  host_direct_packages(payloads, snapshot);
  sign_toolkit(snapshot);
  toolkit.set_toolkit(std::move(snapshot));
}

}  // namespace fake_service
