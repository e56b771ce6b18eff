import type { CoachFinding } from "@/native/records";

// The findings list the coach view holds: one copy per id, oldest first.
export const FINDINGS_POLL_MS = 5000;
export const FINDINGS_WINDOW_MS = 6 * 60 * 60 * 1000;
export const LIVE_FINDING_MS = 90_000;

export function sortByCreatedAt(findings: readonly CoachFinding[]): CoachFinding[] {
  return [...findings].sort((a, b) => (a.createdAt ?? 0) - (b.createdAt ?? 0));
}

// A live finding of the watched guild replaces the one with its id; findings of other guilds are not ours.
export function mergeLiveFinding(
  findings: readonly CoachFinding[],
  payload: unknown,
  guildSlug: string,
): CoachFinding[] | null {
  if (typeof payload !== "object" || payload === null || Array.isArray(payload)) return null;
  const finding = payload as CoachFinding;
  if (finding.guildSlug !== guildSlug) return null;
  return sortByCreatedAt([...findings.filter((other) => other.id !== finding.id), finding]);
}

export function isLiveFinding(finding: CoachFinding, now: number): boolean {
  return now - (finding.createdAt ?? 0) < LIVE_FINDING_MS;
}
