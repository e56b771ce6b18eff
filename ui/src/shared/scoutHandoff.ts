import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";

// A snapshot built by Raid Signups, waiting for Recruit Scout to take it; the key is imported once.
export interface ScoutHandoff {
  key: string;
  snapshot: ApplicantSnapshot;
}

export const handoffKey = (sessionId: string, nowMs = Date.now()) => `${sessionId}:${nowMs}`;
