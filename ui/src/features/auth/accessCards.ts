// What the access card of each gated view says to a viewer below its tier.
import type { GateKey } from "@/shared/access";
import { COACH_NAME } from "@/shared/persona";

export interface AccessCard {
  featureLabel: string;
  badge?: string;
  headline?: string;
  pitch: string;
  bullets: string[];
}

export const ACCESS_CARDS: Partial<Record<GateKey, AccessCard>> = {
  "recruit-tools": {
    featureLabel: "Recruit Scout",
    pitch:
      "Recruit Scout reads applicants out of Premade Group Finder, auto-scores them against the guild's WCL parse + Raider.IO bar, and saves you opening a dozen tabs per.",
    bullets: [
      "Live applicant queue with WCL parses and Raider.IO scores",
      "Per-class/spec recommendations from the guild's threshold",
      "One-click TAKE / REVIEW / PASS triage during recruitment",
    ],
  },
  "raid-coach": {
    featureLabel: COACH_NAME,
    badge: "Beta",
    headline: `${COACH_NAME} is in beta.`,
    pitch:
      "A persistent server-hosted agent that watches your raid logs and pushes findings only when there is something to act on next pull.",
    bullets: [
      "Live wipe tracking against the configured guild's recent reports",
      "Compares against top-rank kills via the Warcraft Logs v2 API",
      "Cited findings with chips back to the source log or boss plan",
    ],
  },
  "boss-tools": {
    featureLabel: "Boss Tools",
    badge: "Beta",
    headline: "Boss Tools is in beta.",
    pitch:
      "Pull-time decision tools, one boss at a time. Starts with the Imperator Averzian board coach and grows from there.",
    bullets: [
      "Deterministic priority calls instead of vibes",
      "Per-boss hub with planner, coach, and tracker tools",
      "Copy that mirrors the raid plan so the call is teachable",
    ],
  },
};

export const BOSS_TOOLS_SIGNED_OUT_SUBTEXT =
  "Officers are kicking the tires now. Sign in — when we open it up, the tab shows up on next sync.";
