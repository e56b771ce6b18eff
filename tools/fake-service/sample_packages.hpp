#pragma once
// The sample toolkit served whole by this one service, so the sample run installs every package
// offline: the server-hosted add-on and the direct downloads from the payload store, and each
// package whose address names GitHub or CurseForge from the package hosts, over the road its
// source kind takes.
#include "fake-service/package_host_routes.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "model/toolkit_snapshot.hpp"

namespace fake_service {

// Points the GitHub and CurseForge packages of `snapshot` at `hosts` and publishes for each a
// small add-on of its version: a latest-release asset (via a download redirect), a branch
// archive, the repository's documents with its .toc (which the update check reads), or a
// CurseForge project page, file page and CDN file. Call once the service has started.
void host_sample_packages(PackageHostRoutes& hosts, qm::ToolkitSnapshot& snapshot);

// The sample toolkit with every hostable package hosted here, signed once and set.
void serve_sample_packages(ToolkitRoutes& toolkit, PayloadRoutes& payloads, PackageHostRoutes& hosts);

}  // namespace fake_service
