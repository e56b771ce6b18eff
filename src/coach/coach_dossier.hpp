/*
 * Plain records for one page of dossier observations, with the tables that tie each member to its
 * JSON key. The structs hold data and no behaviour; coach_list_dossiers_request names the page
 * record as the type its answer is read into, and the page in turn holds the observations.
 */
#pragma once
// The officers' long-term observations the coach keeps about a subject, and their page.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::coach {

struct CoachDossierObservation {
  std::string id;
  std::string guild_slug;
  std::string subject_type;
  std::string subject_key;
  // Optional, so an observation tied to no encounter stays distinct from one whose encounter id is
  // 0.
  std::optional<std::int64_t> encounter_id;
  std::string title;
  std::string body;
  json::Value source_refs;  // passed through as sent
  std::string visibility;
  double confidence = 0.0;
  std::string created_at;  // texts as the service wrote them
  std::string updated_at;
};

struct CoachDossierPage {
  std::vector<CoachDossierObservation> observations;
};

}  // namespace qm::coach

namespace qm::json {

// The strings are the service's camelCase keys and the pointers are local members, so a member can
// be renamed freely, while changing a string changes what is read. No field here is marked
// required() or omit_absent, unlike some in the finding records.
template <>
struct Layout<coach::CoachDossierObservation> {
  static constexpr std::string_view name = "CoachDossierObservation";
  static constexpr auto fields = std::tuple{
      field("id", &coach::CoachDossierObservation::id),
      field("guildSlug", &coach::CoachDossierObservation::guild_slug),
      field("subjectType", &coach::CoachDossierObservation::subject_type),
      field("subjectKey", &coach::CoachDossierObservation::subject_key),
      field("encounterId", &coach::CoachDossierObservation::encounter_id),
      field("title", &coach::CoachDossierObservation::title),
      field("body", &coach::CoachDossierObservation::body),
      field("sourceRefs", &coach::CoachDossierObservation::source_refs),
      field("visibility", &coach::CoachDossierObservation::visibility),
      field("confidence", &coach::CoachDossierObservation::confidence),
      field("createdAt", &coach::CoachDossierObservation::created_at),
      field("updatedAt", &coach::CoachDossierObservation::updated_at),
  };
};

template <>
struct Layout<coach::CoachDossierPage> {
  static constexpr std::string_view name = "CoachDossierPage";
  static constexpr auto fields = std::tuple{
      field("observations", &coach::CoachDossierPage::observations),
  };
};

}  // namespace qm::json
