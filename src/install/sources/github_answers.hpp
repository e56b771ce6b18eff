/*
 * Pairs plain structs for GitHub's answers with the `Layout` specialisations that tie JSON keys to
 * their members. The structs nest as the answers do, so a branch leads through its commit and the
 * commit's detail to the id of a tree. Each member is wrapped in `When`, and readers must expect
 * its `value` to be empty at any level. A member added to a struct needs an entry in its layout as
 * well.
 */
#pragma once
// What the app reads from GitHub's REST API answers, and nothing more: each member is taken when
// it holds the kind of value GitHub documents, any other value is passed over, and the answer
// itself is read strictly (see json/when_kind.hpp).
#include "json/when_kind.hpp"

#include <string>
#include <tuple>
#include <vector>

namespace qm::install {

template <class T>
using When = json::WhenKind<T>;

// zip_release_assets needs both members and passes over an asset that lacks either.
struct GitHubReleaseAsset {
  When<std::string> name;
  When<std::string> browser_download_url;
};

// The latest release of a repository.
struct GitHubRelease {
  // Wrapped twice, the list and each element, so one unfit element does not cost the others.
  When<std::vector<When<GitHubReleaseAsset>>> assets;
  When<std::string> tag_name;
};

struct GitHubRepository {
  // Without a usable value the download lookup takes "main".
  When<std::string> default_branch;
};

struct GitHubTreeRef {
  When<std::string> sha;
};

// The inner "commit" object of a commit answer; the tree's id is reached as commit.tree.sha.
struct GitHubCommitDetail {
  When<GitHubTreeRef> tree;
};

struct GitHubCommit {
  // The id of the commit itself, not that of its tree.
  When<std::string> sha;
  When<GitHubCommitDetail> commit;
};

// A branch with its head commit.
struct GitHubBranch {
  When<GitHubCommit> commit;
};

struct GitHubTreeEntry {
  // GitHub writes "blob" for a file and "tree" for a folder.
  When<std::string> type;
  When<std::string> path;
};

// A git tree listing.
struct GitHubTree {
  When<std::vector<When<GitHubTreeEntry>>> tree;
};

}  // namespace qm::install

namespace qm::json {

// The specialisations stand in qm::json because a template can only be specialised in a namespace
// that encloses it.
template <>
struct Layout<install::GitHubReleaseAsset> {
  static constexpr std::string_view name = "GitHubReleaseAsset";
  // The strings are GitHub's own keys and must stay as they are, even if a C++ member is renamed.
  static constexpr auto fields = std::tuple{
      field("name", &install::GitHubReleaseAsset::name),
      field("browser_download_url", &install::GitHubReleaseAsset::browser_download_url),
  };
};

template <>
struct Layout<install::GitHubRelease> {
  static constexpr std::string_view name = "GitHubRelease";
  static constexpr auto fields = std::tuple{
      field("assets", &install::GitHubRelease::assets),
      field("tag_name", &install::GitHubRelease::tag_name),
  };
};

template <>
struct Layout<install::GitHubRepository> {
  static constexpr std::string_view name = "GitHubRepository";
  static constexpr auto fields = std::tuple{field("default_branch", &install::GitHubRepository::default_branch)};
};

template <>
struct Layout<install::GitHubTreeRef> {
  static constexpr std::string_view name = "GitHubTreeRef";
  static constexpr auto fields = std::tuple{field("sha", &install::GitHubTreeRef::sha)};
};

template <>
struct Layout<install::GitHubCommitDetail> {
  static constexpr std::string_view name = "GitHubCommitDetail";
  static constexpr auto fields = std::tuple{field("tree", &install::GitHubCommitDetail::tree)};
};

// The key "commit" occurs at two levels: in a branch it leads to this struct, and here to
// GitHubCommitDetail.
template <>
struct Layout<install::GitHubCommit> {
  static constexpr std::string_view name = "GitHubCommit";
  static constexpr auto fields = std::tuple{
      field("sha", &install::GitHubCommit::sha),
      field("commit", &install::GitHubCommit::commit),
  };
};

template <>
struct Layout<install::GitHubBranch> {
  static constexpr std::string_view name = "GitHubBranch";
  static constexpr auto fields = std::tuple{field("commit", &install::GitHubBranch::commit)};
};

template <>
struct Layout<install::GitHubTreeEntry> {
  static constexpr std::string_view name = "GitHubTreeEntry";
  static constexpr auto fields = std::tuple{
      field("type", &install::GitHubTreeEntry::type),
      field("path", &install::GitHubTreeEntry::path),
  };
};

// Here "tree" holds a list of entries, whereas in GitHubCommitDetail the same key holds a single
// object.
template <>
struct Layout<install::GitHubTree> {
  static constexpr std::string_view name = "GitHubTree";
  static constexpr auto fields = std::tuple{field("tree", &install::GitHubTree::tree)};
};

}  // namespace qm::json
