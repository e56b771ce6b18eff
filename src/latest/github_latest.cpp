/*
 * Works out the newest version of a package from its GitHub repository through a chain of
 * requests. The branch gives a commit and a tree, the tree listing gives the .toc to read, and the
 * latest release gives a tag to fall back on. Failures on the way to the .toc end the lookup, but
 * having no .toc or no release does not, because branch and commit can still form a version.
 */
#include "latest/github_latest.hpp"

#include "addon_scanner/toc_header.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"
#include "install/sources/github_api.hpp"
#include "install/sources/payload_name.hpp"
#include "latest/toc_choice.hpp"
#include "latest/version_text.hpp"

namespace qm::latest {
namespace {

constexpr std::string_view kMissingCommitText = "GitHub branch response missing commit.";

// The add-on folder whose .toc describes the package: that of its first add-on target, else
// its id.
std::string addon_folder(const ManagedPackage& package) {
  // The first target of type addon decides, even if it names no folder: the package id is used
  // then and later targets are not tried.
  for (const InstallTarget& target : package.install_targets) {
    if (equals_ignoring_ascii_case(target.type, "addon")) return target.addon_folder.value_or(package.id);
  }
  return package.id;
}

// Where a branch stands: the commit names the fallback version, and the tree reference addresses
// the file listing.
struct BranchHead {
  std::string commit_sha;
  std::string tree_ref;
};

Result<BranchHead> branch_head(const std::string& repo_path, const std::string& branch, const http::Client& client) {
  const auto answer = QM_TRY(install::get_answer<install::GitHubBranch>(
      client, install::github_api_address(repo_path + "/branches/" + install::encode_url_path(branch, true))));
  // Tests for the key and not for its kind: only an answer without a commit fails here, while one
  // of another kind goes on as a default record.
  if (!answer.commit.present) return Failure{std::string(kMissingCommitText)};
  const install::GitHubCommit commit = json::value_or(answer.commit, install::GitHubCommit{});
  BranchHead head{json::value_or(commit.sha, std::string()), {}};
  const auto detail = json::value_or(commit.commit, install::GitHubCommitDetail{});
  const auto tree = json::value_or(detail.tree, install::GitHubTreeRef{});
  // Falls back to the commit's own sha when the nested tree sha can't be read; GitHub's tree
  // address takes that too.
  head.tree_ref = json::value_or(tree.sha, head.commit_sha);
  return head;
}

}  // namespace

Result<LatestLookup> resolve_github_latest(const ManagedPackage& package, const install::GitHubRepoRef& ref,
                                           const http::Client& client) {
  const std::string repo_path = "repos/" + ref.owner + "/" + ref.repo;

  std::string branch;
  if (ref.branch) {
    // A branch named in the package's address saves the repository request, which serves only to
    // learn the default branch.
    branch = *ref.branch;
  } else {
    const auto repository =
        QM_TRY(install::get_answer<install::GitHubRepository>(client, install::github_api_address(repo_path)));
    branch = json::value_or(repository.default_branch, std::string("main"));
  }

  const auto head = QM_TRY(branch_head(repo_path, branch, client));

  // The recursive flag makes GitHub list files in subfolders as well; without it a .toc inside an
  // add-on folder would not appear.
  const auto tree = QM_TRY(install::get_answer<install::GitHubTree>(
      client, install::github_api_address(repo_path + "/git/trees/" + head.tree_ref + "?recursive=1")));
  const std::vector<std::string> candidates = toc_blob_paths(tree);

  const std::string folder = addon_folder(package);
  addon_scanner::TocHeader toc;
  // When no .toc is found, toc keeps its defaults and the version comes from the release tag or
  // the commit.
  if (const auto toc_path = pick_toc_path(candidates, folder, folder + ".toc")) {
    const auto file = QM_TRY(client.get(install::github_raw_address(ref.owner + "/" + ref.repo + "/" +
                                                                    install::encode_url_path(branch, true) + "/" +
                                                                    install::encode_url_path(*toc_path, true))));
    // Checked before parsing, so that the body of an error answer is never read as a .toc header.
    if (auto status = file.status_error()) return Failure{*status};
    toc = addon_scanner::parse_toc_header(utf8_lossy(file.body));
  }

  std::optional<std::string> release_tag;
  // Not wrapped in QM_TRY, so a lookup that yields no release just leaves release_tag empty.
  if (const auto release = install::latest_release(client, ref.owner, ref.repo)) {
    if (const auto& tag = release->tag_name.value) release_tag = clean_version_text(*tag);
  }

  // A .toc version that is blank or holds "@" counts as none, and the release tag is next. If that
  // fails too, branch main at commit abcdef0123 gives main-abcdef0; a shorter sha is used whole.
  std::optional<std::string> version = toc.version ? clean_version_text(*toc.version) : std::nullopt;
  if (!version) version = release_tag;
  if (!version) version = branch + "-" + head.commit_sha.substr(0, 7);

  // The CurseForge fields stay absent, so applying this lookup leaves those of the package as they
  // were.
  return LatestLookup{
      .version = *std::move(version),
      .source_label = "GitHub " + ref.owner + "/" + ref.repo + "@" + branch,
      .project_id = std::nullopt,
      .file_id = std::nullopt,
      .release_asset = std::nullopt,
      .interface = toc.interface,
  };
}

}  // namespace qm::latest
