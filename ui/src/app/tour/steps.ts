import type { ViewId } from "@/shared/viewId";

export type Placement = "right" | "left" | "bottom" | "top" | "center";

export interface TourStep {
  id: string;
  target: string | null;
  view: ViewId;
  placement: Placement;
  title: string;
  body: string;
  button?: string;
  inGamePreview?: boolean;
}

export const TOUR_STEPS: TourStep[] = [
  {
    id: "welcome",
    target: '[data-tour="brand"]',
    view: "check",
    placement: "right",
    title: "Welcome to Quillmarrow.",
    body: "A 30-second tour of the app. You can skip any time and replay it from Settings → Help & tips.",
    button: "Start tour",
  },
  {
    id: "raid-check",
    target: '[data-tour="hero"]',
    view: "check",
    placement: "bottom",
    title: "Raid Check is the only screen you need before pull.",
    body: "Single verdict: Ready, or how many things still need attention. The required-addons ring fills as packages get squared away.",
  },
  {
    id: "packages",
    target: '[data-tour="addons-header"]',
    view: "packages",
    placement: "bottom",
    title: "Packages — the full list with statuses.",
    body: "Every required addon, asset, and config the server says you need. Filter by Needs action / Ready / Optional. Install or update one-by-one or in bulk.",
  },
  {
    id: "scout",
    target: '[data-tour="scout-header"]',
    view: "scout",
    placement: "bottom",
    title: "Recruit Scout filters Warcraft Logs applicants.",
    body: "Paste a WCL profile or import a snapshot from a Premade Group. Auto-flags applicants below your parse and coverage thresholds.",
  },
  {
    id: "configs",
    target: '[data-tour="configs-header"]',
    view: "presets",
    placement: "bottom",
    title: "Configs — guild-curated TimelineReminders.",
    body: "Mythic-tested SavedVariables presets from your guild library. Nothing applies without your OK — your existing settings get backed up first, restorable in one click.",
  },
  {
    id: "bosses",
    target: null,
    view: "bosses",
    placement: "center",
    title: "Boss Tools — per-boss raid helpers.",
    body: "Pull-time decision tools, one boss at a time. Starts with the Imperator Averzian board coach. Officers can open the tab to the rest of the raid from the admin UI when it's ready.",
  },
  {
    id: "ingame",
    target: null,
    view: "presets",
    placement: "center",
    title: "There's a companion in-game addon, too.",
    body: "Quillmarrow installs a companion addon to Interface\\AddOns\\Quillmarrow. In-game, type /qmw or click the minimap button to open it. Same readiness data, surfaced where you actually raid.",
    inGamePreview: true,
  },
  {
    id: "settings",
    target: '[data-tour="nav-settings"]',
    view: "settings",
    placement: "right",
    title: "Settings — WoW folder, sync, and this tour.",
    body: "Re-pair your install, force a server sync, or replay this tour any time from Help & tips.",
    button: "Finish",
  },
];

export const tourEyebrow = (index: number) => `Tour · ${index + 1} of ${TOUR_STEPS.length}`;
