import type { CoachFinding, Relayed } from "@/native/records";

// The findings list the coach view holds: one copy per id, oldest first.
export const FINDINGS_POLL_MS = 5000;
export const FINDINGS_WINDOW_MS = 6 * 60 * 60 * 1000;
export const LIVE_FINDING_MS = 90_000;

export function sortByCreatedAt(findings: readonly CoachFinding[]): CoachFinding[] {
  return [...findings].sort((a, b) => (a.createdAt ?? 0) - (b.createdAt ?? 0));
}

// A live payload as a finding of the watched guild; findings of other guilds are not ours.
export function liveFindingOf(payload: Relayed<CoachFinding>, guildSlug: string): CoachFinding | null {
  if (typeof payload !== "object" || payload === null || Array.isArray(payload)) return null;
  return payload.guildSlug === guildSlug ? payload : null;
}

// Live findings, in the order they came, merged as one at a time would be: each replaces the one with
// its id and takes its place by creation time, after those of the same time. One sort for the batch
// keeps a flood of findings from costing a sort each.
export function mergeLiveFindings(findings: readonly CoachFinding[], live: readonly CoachFinding[]): CoachFinding[] {
  const latest = new Map<string, CoachFinding>();
  for (const finding of live) {
    latest.delete(finding.id);
    latest.set(finding.id, finding);
  }
  return sortByCreatedAt([...findings.filter((other) => !latest.has(other.id)), ...latest.values()]);
}

export function isLiveFinding(finding: CoachFinding, now: number): boolean {
  return now - (finding.createdAt ?? 0) < LIVE_FINDING_MS;
}
