/*
 * Declares the typed calls a caller uses to drive the coach service. Each takes the credential
 * store first, because the session is read from it anew for every request, and each returns once
 * its request has been answered or has failed. A call that yields a record gives a Result; one
 * that only acts gives a MaybeFailure.
 */
#pragma once
// One operation per coach endpoint. Guild slugs and report codes are percent-encoded wherever
// they stand in a path or query, and go into request bodies unchanged.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "coach/coach_activity.hpp"
#include "coach/coach_dossier.hpp"
#include "coach/coach_finding.hpp"
#include "coach/coach_session_records.hpp"
#include "coach/warcraft_logs_reports.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

// Both fields of the session record are marked required, so an answer without a slug or a start
// time is an error rather than a record of defaults.
Result<CoachSessionInfo> coach_start_session_request(auth::CredentialStore& credentials, std::string_view guild_slug);
// Nothing, or the error text.
MaybeFailure coach_stop_session_request(auth::CredentialStore& credentials, std::string_view guild_slug);

// With std::nullopt the query has no "since" at all; any given number is sent unchanged.
Result<CoachActivityPage> coach_list_activity_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms);
Result<CoachDossierPage> coach_list_dossiers_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                     std::optional<std::int64_t> limit);
Result<CoachFindingsPage> coach_list_findings_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms);

// Success means only that an answer was decoded: `ok` and `accepted` are not checked, so the
// caller must look at them.
Result<CoachAskAccepted> coach_ask_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                           std::string_view question);
// A returned value means failure here, so a truth test reads the other way round than on a Result.
MaybeFailure coach_clear_request(auth::CredentialStore& credentials, std::string_view guild_slug);

Result<CoachGuildReportsPage> coach_list_guild_reports_request(auth::CredentialStore& credentials,
                                                               std::string_view guild_slug,
                                                               std::optional<std::uint32_t> limit);
Result<CoachReportFightsPage> coach_list_report_fights_request(auth::CredentialStore& credentials,
                                                               std::string_view report_code);

}  // namespace qm::coach
