#include "coach/coach_endpoints.hpp"

#include "coach/coach_request.hpp"
#include "common/http/url.hpp"
#include "json/codec.hpp"

namespace qm::coach {
namespace {

// "{path}?guildSlug={slug}" with "&{name}={value}" only when a value is given.
template <class Integer>
std::string guild_query(std::string_view path, std::string_view guild_slug, std::string_view name,
                        std::optional<Integer> value) {
  std::string target = std::string(path) + "?guildSlug=" + percent_encode_all(guild_slug);
  if (value) target += "&" + std::string(name) + "=" + std::to_string(*value);
  return target;
}

// The record read straight from the answer text; an empty answer is JSON null, which no record is.
template <class Record>
Result<Record> read_answer(const Result<std::string>& answer) {
  if (!answer) return answer.failure();
  if (answer->empty()) return json::decode_value<Record>(json::Value());
  return json::decode<Record>(*answer);
}

// Any 2xx answer that is empty or one JSON document.
MaybeFailure discard_answer(const Result<std::string>& answer) {
  if (!answer) return answer.failure();
  if (answer->empty()) return std::nullopt;
  if (Result<json::Value> document = json::parse_value(*answer); !document) return document.failure();
  return std::nullopt;
}

json::Value guild_body(std::string_view guild_slug) { return json::Object{{"guildSlug", guild_slug}}; }

}  // namespace

Result<CoachSessionInfo> coach_start_session_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  return read_answer<CoachSessionInfo>(coach_post_json(credentials, "/v1/coach/sessions", guild_body(guild_slug)));
}

MaybeFailure coach_stop_session_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  return discard_answer(coach_request(credentials, "DELETE", "/v1/coach/sessions/" + percent_encode_all(guild_slug)));
}

Result<CoachActivityPage> coach_list_activity_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms) {
  return read_answer<CoachActivityPage>(
      coach_request(credentials, "GET", guild_query("/v1/coach/activity", guild_slug, "since", since_ms)));
}

Result<CoachDossierPage> coach_list_dossiers_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                     std::optional<std::int64_t> limit) {
  return read_answer<CoachDossierPage>(
      coach_request(credentials, "GET", guild_query("/v1/coach/dossiers", guild_slug, "limit", limit)));
}

Result<CoachFindingsPage> coach_list_findings_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms) {
  return read_answer<CoachFindingsPage>(
      coach_request(credentials, "GET", guild_query("/v1/coach/findings", guild_slug, "since", since_ms)));
}

Result<CoachAskAccepted> coach_ask_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                           std::string_view question) {
  json::Value body = json::Object{{"guildSlug", guild_slug}, {"text", question}};
  return read_answer<CoachAskAccepted>(coach_request(credentials, "POST", "/v1/coach/ask", std::move(body)));
}

MaybeFailure coach_clear_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  return discard_answer(coach_post_json(credentials, "/v1/coach/clear", guild_body(guild_slug)));
}

Result<CoachGuildReportsPage> coach_list_guild_reports_request(auth::CredentialStore& credentials,
                                                               std::string_view guild_slug,
                                                               std::optional<std::uint32_t> limit) {
  return read_answer<CoachGuildReportsPage>(
      coach_request(credentials, "GET", guild_query("/v1/coach/guild/reports", guild_slug, "limit", limit)));
}

Result<CoachReportFightsPage> coach_list_report_fights_request(auth::CredentialStore& credentials,
                                                               std::string_view report_code) {
  return read_answer<CoachReportFightsPage>(
      coach_request(credentials, "GET", "/v1/coach/wcl/fights?reportCode=" + percent_encode_all(report_code)));
}

}  // namespace qm::coach
