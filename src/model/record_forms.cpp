// The JSON forms of the shared records, instantiated here once: the record headers declare them
// extern, so the files that read or write a record call these instead of compiling their own.
#include "json/record.hpp"
#include "model/auth_viewer.hpp"
#include "model/cleanup_suggestion.hpp"
#include "model/install_target.hpp"
#include "model/managed_package.hpp"
#include "model/manifest_document.hpp"
#include "model/mplus_trash_saved_variable.hpp"
#include "model/operation_result.hpp"
#include "model/package_download.hpp"
#include "model/package_source.hpp"
#include "model/package_status.hpp"
#include "model/preset_definition.hpp"
#include "model/readiness_report.hpp"
#include "model/report_package_row.hpp"
#include "model/required_weakaura.hpp"
#include "model/retired_item.hpp"
#include "model/scan_result.hpp"
#include "model/toolkit_snapshot.hpp"
#include "model/toolkit_sync_result.hpp"

namespace qm {

// Each line is the explicit instantiation definition that pairs with an `extern template`
// declaration in a record's header. Drop one and the files that use that codec are left with
// unresolved symbols at link time; repeat one in another file and the one-definition rule is
// broken. A new record needs its header included above, so that its json::Layout specialisation is
// seen before its codec is instantiated.
template struct json::RecordCodec<AuthViewer>;
template struct json::RecordCodec<DesktopExchangeResponse>;
template struct json::RecordCodec<CleanupSuggestion>;
template struct json::RecordCodec<InstallTarget>;
template struct json::RecordCodec<ManagedPackage>;
template struct json::RecordCodec<ManifestDocument>;
template struct json::RecordCodec<MplusTrashSavedVariable>;
template struct json::RecordCodec<OperationResult>;
template struct json::RecordCodec<PackageDownload>;
template struct json::RecordCodec<PackageSource>;
template struct json::RecordCodec<PackageStatus>;
template struct json::RecordCodec<PresetDefinition>;
template struct json::RecordCodec<ReadinessReport>;
template struct json::RecordCodec<ReportPackageRow>;
template struct json::RecordCodec<RequiredWeakAura>;
// Shares a header with RequiredWeakAura but is a separate type with its own Layout, so it needs
// its own line. Explicit instantiation compiles the whole codec, although this record is only
// written.
template struct json::RecordCodec<BasicRequiredWeakAura>;
template struct json::RecordCodec<RetiredItem>;
template struct json::RecordCodec<ScanResult>;
template struct json::RecordCodec<ToolkitSnapshot>;
template struct json::RecordCodec<ToolkitSyncResult>;

}  // namespace qm
