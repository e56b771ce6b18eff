/*
 * Turns each coach operation into one HTTP call and one typed result. An operation builds its path
 * and perhaps a JSON body, sends it through coach_request or coach_post_json, and hands the answer
 * text to read_answer or discard_answer through and_then. A failed request therefore skips the
 * reader and comes back with its own error text. Nothing is kept between calls.
 */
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
  // Only the slug is encoded; path and name are joined as they are, so they must be fixed texts
  // that need no encoding.
  std::string target = std::string(path) + "?guildSlug=" + percent_encode_all(guild_slug);
  // The test is for presence, not for zero: a since of 0 is sent as "&since=0", while std::nullopt
  // leaves the target ending at the slug.
  if (value) target += "&" + std::string(name) + "=" + std::to_string(*value);
  return target;
}

// The record read straight from the answer text; an empty answer is JSON null, which no record is.
template <class Record>
Result<Record> read_answer(const std::string& answer) {
  // An empty text is no JSON document, so parsing it would report a syntax error; decoding a null
  // value instead lets the record's own decoding report the failure.
  if (answer.empty()) return json::decode_value<Record>(json::Value());
  return json::decode<Record>(answer);
}

// Any 2xx answer that is empty or one JSON document.
MaybeFailure discard_answer(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  // The parsed value is dropped; parsing only makes a 2xx answer with a malformed body an error
  // instead of a silent success.
  QM_TRY(json::parse_value(answer));
  return std::nullopt;
}

// The slug stays unencoded because JSON writing does its own escaping; percent-encoding it too
// would change the slug the service reads.
json::Value guild_body(std::string_view guild_slug) { return json::Object{{"guildSlug", guild_slug}}; }

}  // namespace

Result<CoachSessionInfo> coach_start_session_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  return coach_post_json(credentials, "/v1/coach/sessions", guild_body(guild_slug))
      .and_then(read_answer<CoachSessionInfo>);
}

MaybeFailure coach_stop_session_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  // Here the slug is a path segment rather than a query value; a raw "/" or "?" in it would change
  // which resource the DELETE addresses.
  return coach_request(credentials, "DELETE", "/v1/coach/sessions/" + percent_encode_all(guild_slug))
      .and_then(discard_answer);
}

Result<CoachActivityPage> coach_list_activity_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms) {
  return coach_request(credentials, "GET", guild_query("/v1/coach/activity", guild_slug, "since", since_ms))
      .and_then(read_answer<CoachActivityPage>);
}

Result<CoachDossierPage> coach_list_dossiers_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                     std::optional<std::int64_t> limit) {
  return coach_request(credentials, "GET", guild_query("/v1/coach/dossiers", guild_slug, "limit", limit))
      .and_then(read_answer<CoachDossierPage>);
}

Result<CoachFindingsPage> coach_list_findings_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                                      std::optional<std::int64_t> since_ms) {
  return coach_request(credentials, "GET", guild_query("/v1/coach/findings", guild_slug, "since", since_ms))
      .and_then(read_answer<CoachFindingsPage>);
}

Result<CoachAskAccepted> coach_ask_request(auth::CredentialStore& credentials, std::string_view guild_slug,
                                           std::string_view question) {
  // Built as a named value and then moved into the temporary optional that coach_request takes by
  // const reference; that temporary lives until the whole call expression is done.
  json::Value body = json::Object{{"guildSlug", guild_slug}, {"text", question}};
  return coach_request(credentials, "POST", "/v1/coach/ask", std::move(body)).and_then(read_answer<CoachAskAccepted>);
}

MaybeFailure coach_clear_request(auth::CredentialStore& credentials, std::string_view guild_slug) {
  return coach_post_json(credentials, "/v1/coach/clear", guild_body(guild_slug)).and_then(discard_answer);
}

Result<CoachGuildReportsPage> coach_list_guild_reports_request(auth::CredentialStore& credentials,
                                                               std::string_view guild_slug,
                                                               std::optional<std::uint32_t> limit) {
  return coach_request(credentials, "GET", guild_query("/v1/coach/guild/reports", guild_slug, "limit", limit))
      .and_then(read_answer<CoachGuildReportsPage>);
}

Result<CoachReportFightsPage> coach_list_report_fights_request(auth::CredentialStore& credentials,
                                                               std::string_view report_code) {
  // This request is keyed by a report code and carries no guild slug, so the query is written here
  // instead of through guild_query.
  return coach_request(credentials, "GET", "/v1/coach/wcl/fights?reportCode=" + percent_encode_all(report_code))
      .and_then(read_answer<CoachReportFightsPage>);
}

}  // namespace qm::coach
