// The pieces of a scoring run that need no page state: the members sent, the request of one chunk
// and the texts that name what the run scores against.
import { applicantMemberKey } from "@/features/scout/scoutHelpers";
import type { ScoreMember, ScoreRequest, ScoutConfig } from "@/native/records";
import type { Applicant } from "@/shared/applicantSnapshot";
import { isolate } from "@/kit/isolate";

export const SCORE_CHUNK_SIZE = 24;
export const LATEST_ZONE_ID = -1;
export const SNAPSHOT_PREFIXES = ["ZAZUV1:", "RID2:"];
export const NO_PRIMARY_ZONE_ERROR = "Choose a primary raid zone in Settings before applicants can be scored.";

export const hasSnapshotPrefix = (trimmed: string) => SNAPSHOT_PREFIXES.some((prefix) => trimmed.startsWith(prefix));

export const PARSE_DIFFICULTIES = ["heroic", "mythic", "normal", "best"] as const;

export function difficultyLabel(difficulty: string): string {
  if (difficulty === "mythic") return "Mythic";
  if (difficulty === "normal") return "Normal";
  if (difficulty === "best") return "Best available";
  return "Heroic";
}

export const scoreMembersOf = (applicants: Applicant[]): ScoreMember[] =>
  applicants.flatMap((applicant) =>
    applicant.members.map((member) => ({
      key: applicantMemberKey(applicant.applicantId, member),
      fullName: member.fullName,
      realmSlug: member.realmSlug,
      classFile: member.classFile,
      specId: member.specId,
      role: member.role,
    })),
  );

export function chunksOf<T>(items: T[], size = SCORE_CHUNK_SIZE): T[][] {
  const chunks: T[][] = [];
  for (let start = 0; start < items.length; start += size) chunks.push(items.slice(start, start + size));
  return chunks;
}

export const scoreRequestOf = (
  region: string,
  settings: ScoutConfig,
  primaryZoneId: number,
  members: ScoreMember[],
): ScoreRequest => ({
  region,
  primaryZoneId,
  primaryRaidSegment: settings.primaryRaidSegment,
  fallbackZoneId: settings.fallbackZoneId ?? null,
  fallbackRaidSegment: settings.fallbackRaidSegment,
  parseDifficulty: settings.parseDifficulty,
  threshold: settings.threshold,
  passThreshold: settings.passThreshold,
  coverageRatio: settings.coverageRatio,
  members,
});

export function scoringTarget(settings: ScoutConfig): string {
  const label = difficultyLabel(settings.parseDifficulty).toLowerCase();
  return settings.primaryZoneId === LATEST_ZONE_ID
    ? `${label} parses in the latest WCL zone`
    : `${label} parses in zone ${settings.primaryZoneId}`;
}

export function zoneSummaryText(settings: ScoutConfig, zones: { id: number; name: string }[]): string {
  const id = settings.primaryZoneId;
  const label = difficultyLabel(settings.parseDifficulty);
  if (id === null || id === 0) return "No primary zone set";
  if (id === LATEST_ZONE_ID) return `Latest WCL zone · ${label}`;
  const zone = zones.find((each) => each.id === id);
  return zone ? `Zone ${id} · ${isolate(zone.name)} · ${label}` : `Zone ${id} · ${label}`;
}

export function zoneValueText(id: number | null, segment: string, zones: { id: number; name: string }[]): string {
  if (id === null) return "Not set";
  if (id === LATEST_ZONE_ID) return "Latest";
  const zone = zones.find((each) => each.id === id);
  return `Zone ${id}${zone ? ` · ${isolate(zone.name)}` : ""}${segment !== "all" ? ` (${segment})` : ""}`;
}

export const pluralS = (count: number) => (count === 1 ? "" : "s");
