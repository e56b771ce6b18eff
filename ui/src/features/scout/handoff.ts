import type { ScoutSnapshot } from "@/features/scout/types";

// A snapshot built by Raid Signups, waiting for Recruit Scout to take it; the key is imported once.
export interface ScoutHandoff {
  key: string;
  snapshot: ScoutSnapshot;
}

export const handoffKey = (sessionId: string, nowMs = Date.now()) => `${sessionId}:${nowMs}`;
