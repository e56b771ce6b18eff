// The stand-in bridge of the browser test, installed before the page's scripts (run.mjs builds this
// file into one script for that). The test sets the scenario (viewer tier, commands that are
// missing, presets to show, names and notes of a real catalogue's length) through page storage
// before loading the page.
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { signup, signupList } from "@tests/fixtures/raidSignups";
import {
  managedPackage,
  NO_PRESETS,
  packageStatus,
  scoutSettings,
  toolkitSnapshot,
  viewer,
} from "@tests/fixtures/records";
import { standInBridge, type Answer, type Call } from "@tests/standInBridge";
import { GAME_CLASS_COLORS } from "@/kit/game-class-colors";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import type { PackageStatus, ScanResult, ViewerTier } from "@/native/records";

// `many` adds that many missing packages, for the long lists; `reversing` gives the server's names a
// right-to-left override (U+202E) that they leave open.
type Scenario = {
  tier?: ViewerTier;
  missing?: string[];
  presets?: boolean;
  long?: boolean;
  many?: number;
  reversing?: boolean;
};

const RLO = "\u202E";

declare global {
  interface Window {
    __qmCalls?: Call[];
  }
}

const RETAIL = "/home/raider/Games/wow/drive_c/Program Files/World of Warcraft/_retail_";

const backupOf = (id: string, presetId: string) => ({
  id,
  createdAt: "2026-12-14T20:00:00+00:00",
  presetId,
  presetVersion: "3",
  files: [
    {
      addon: "TimelineReminders",
      accountKey: "ACC",
      originalPath: `${RETAIL}/WTF/Account/ACC/SavedVariables/TimelineReminders.lua`,
      backupPath: `/data/Backups/saved-variables/${id}/TimelineReminders.lua`,
    },
  ],
  absentFiles: [],
});

// With "presets" in the scenario, the Configs view has one preset of each kind to show.
const PRESETS = {
  pending: [
    {
      id: "council-reminders",
      target: "TimelineReminders",
      kind: "timeline",
      version: "4",
      enforcement: "mandatory",
      description: "Council of the Voidspire, mythic timings.",
      state: "update",
      previousVersion: "3",
      impact: {
        writeSummary: "12 QMW reminders",
        writeFiles: ["TimelineReminders.lua"],
        reminderCount: 12,
        audioCueCount: 4,
        timelines: [
          {
            encounterId: "3129",
            difficulty: "16",
            profile: "QMW Mythic",
            reminderCount: 12,
            audioCueCount: 4,
            labels: ["Pull", "P2"],
          },
        ],
      },
    },
  ],
  accepted: [
    {
      id: "trash-notes",
      target: "TimelineReminders",
      version: "3",
      enforcement: "optional",
      acceptedAt: "2026-12-14T20:00:00+00:00",
      backupId: "20261214-200000-000",
    },
  ],
  backups: [backupOf("20261214-200000-000", "trash-notes")],
};

const missing = { status: "Missing", installedVersion: null, isInstalled: false, action: "Install" } as const;

// Packages whose names, details and versions run as long as a real catalogue's.
const LONG_STATUSES = [
  packageStatus(
    managedPackage({
      id: "RaidFramesExtended",
      name: "Raid Frames Extended: Cooldown Tracker, Interrupt Rotation and Dispel Assistant for Mythic Progression",
    }),
    {
      ...missing,
      details:
        "Not installed. Required by the guild for every mythic progression night, together with its cooldown profiles.",
    },
  ),
  packageStatus(managedPackage({ id: "BigWigs", version: "v400.2.1-alpha-20261214-release-candidate" }), {
    status: "Update Required",
    installedVersion: "v399.0.0-20261101-long-build-tag",
    needsUpdate: true,
    action: "Update",
    details:
      "Installed v399.0.0-20261101-long-build-tag; the guild requires v400.2.1-alpha-20261214-release-candidate.",
  }),
  packageStatus(
    managedPackage({
      id: "WeakAurasCompanionProfiles",
      name: "WeakAuras Companion Profiles for the Liberation of Undermine Mythic Raid Team",
      kind: "asset",
      source: { type: "manual" },
    }),
    { ...missing, canInstall: false, details: "Install it from the guild's own page; it cannot be fetched here." },
  ),
];

const LONG_NOTE =
  "Can only make the first two hours on Wednesdays because of work, will swap to healer if we are short, has the Mythic curve on Ret and Holy, and asks that pulls start on time so the late reset does not eat into sleep before an early shift.";

const signupsOf = (officer: boolean, long: boolean, reversing: boolean) =>
  signupList(
    [
      signup("1", {
        ...(reversing ? { characterName: `Thalia${RLO}` } : {}),
        discordName: long ? "Thaliandrel the Unyielding Warden of the Ashen Vale" : "Thalia",
        note: long ? LONG_NOTE : "",
        warcraftLogsUrl: "https://www.warcraftlogs.com/character/eu/stormrage/thalia",
      }),
      signup("2", {
        availability: "tentative",
        classFile: "PALADIN",
        specName: "Holy",
        note: long ? "Late by ten minutes." : "",
      }),
    ],
    { officer },
  );

// Any snapshot pasted into Recruit Scout decodes to one applicant of every class, the Death Knight
// first, whose red is the darkest to write on: the first rows are the ones axe sees.
const SCOUT_QUEUE: ApplicantSnapshot = {
  sessionId: "sess-1",
  region: "EU",
  keystoneLevel: null,
  seq: 1,
  sessionClosed: false,
  seenAt: 0,
  applicants: ["DEATHKNIGHT", ...Object.keys(GAME_CLASS_COLORS).filter((token) => token !== "DEATHKNIGHT")].map(
    (classFile, index) => ({
      applicantId: index + 1,
      status: "applied",
      members: [
        {
          fullName: `Applicant${index + 1}-Draenor`,
          realmSlug: "draenor",
          region: "EU",
          classFile,
          specId: 250,
          role: "DAMAGER",
          itemLevel: 640,
        },
      ],
    }),
  ),
  groupMembers: [],
};

function scenarioAnswers(scenario: Scenario): Record<string, Answer> {
  const windows = ["main"];
  const signedIn = scenario.tier !== undefined && scenario.tier !== "pug";
  const pkg = (id: string, required: boolean) => managedPackage({ id, required });
  const statuses = [
    packageStatus(pkg("Quillmarrow", true)),
    ...(scenario.long
      ? LONG_STATUSES
      : [packageStatus(pkg("BigWigs", true), { ...missing, details: "Not installed" })]),
    ...Array.from({ length: scenario.many ?? 0 }, (_, n) =>
      packageStatus(pkg(`GuildPack${String(n).padStart(4, "0")}`, true), { ...missing, details: "Not installed" }),
    ),
  ];
  // What the page installs is there at the next scan.
  const installed = new Set<string>();
  const frame = frameAnswers({
    retailPath: RETAIL,
    toolkit: toolkitSnapshot({ version: "2026.04.18-r3" }),
    statuses,
    cleanupSuggestions: scenario.reversing
      ? [
          {
            item: { id: "OldTimers", kind: "addon", name: `Old Timers${RLO}` },
            fingerprint: "addon:OldTimers",
            installed: true,
            canRemove: true,
            details: "Retired by the guild.",
          },
        ]
      : scenario.long
        ? [
            {
              item: {
                id: "OldRaidTimersClassic",
                kind: "addon",
                name: "Old Raid Timers Classic: Legacy Encounter Pack",
              },
              fingerprint: "addon:OldRaidTimersClassic",
              installed: true,
              canRemove: true,
              details: "Retired by the guild in favour of BigWigs; its folder is still in Interface/AddOns.",
            },
          ]
        : [],
    latestCheckedAt: "2026-12-15T20:00:00+00:00",
    summary: `Scan complete. ${statuses.length - 1} required packages need attention.`,
  });
  return {
    ...frame,
    scan: async (args) => {
      const result = (await frame.scan!(args)) as ScanResult;
      const now = (status: PackageStatus) =>
        installed.has(status.package.id) ? packageStatus(status.package, { details: "Installed." }) : status;
      return { ...result, statuses: result.statuses.map(now) };
    },
    install_package: (args) => {
      installed.add(String(args.packageId));
      return { message: `Installed ${String(args.packageId)}.`, successes: [], failures: [], skipped: [] };
    },
    auth_viewer: () =>
      signedIn
        ? viewer({ state: "signed-in", tier: scenario.tier, discordId: "42", username: "Thalia", method: "discord" })
        : viewer(),
    list_presets: () => (scenario.presets ? PRESETS : NO_PRESETS),
    scout_load_config: () => scoutSettings(),
    scout_zones: () => [],
    scout_decode_snapshot: () => SCOUT_QUEUE,
    scout_score: () => ({ scores: {} }),
    // Marshal 14's session starts and stays quiet, so its running controls are drawn.
    coach_start_session: (args) => ({ guildSlug: String(args.guildSlug), startedAt: 1 }),
    coach_list_findings: () => ({ findings: [] }),
    coach_list_activity: () => ({ activity: [] }),
    coach_list_dossiers: () => ({ observations: [] }),
    coach_start_event_streams: () => null,
    coach_stop_event_streams: () => null,
    raid_signups: () => signupsOf(scenario.tier === "officer", scenario.long === true, scenario.reversing === true),
    keep_retired_item: () => null,
    check_app_update: () => ({
      currentVersion: "0.3.5",
      updateAvailable: false,
      warnings: [],
      checkedAt: "2026-12-15T20:00:00+00:00",
      source: "",
      supported: true,
    }),
    "plugin:window|get_all_windows": () => windows.slice(),
    "plugin:webview|create_webview_window": (args) => {
      const label = String(args.label);
      if (windows.includes(label)) throw `a window with label ${label} already exists`;
      windows.push(label);
      return null;
    },
    "plugin:window|show": () => null,
    "plugin:window|set_focus": () => null,
    "plugin:window|set_always_on_top": () => null,
    "plugin:window|close": (args) => {
      windows.splice(windows.indexOf(String(args.label)), 1);
      return null;
    },
  };
}

function installScenario(): void {
  const scenario = JSON.parse(localStorage.getItem("qm.test.scenario") || "{}") as Scenario;
  const answers = scenarioAnswers(scenario);
  for (const name of scenario.missing ?? []) delete answers[name];
  const overlay = new URLSearchParams(location.search).get("overlay");
  const standIn = standInBridge(answers, overlay ? "boss-tool-overlay-imperator-averzian-board-coach" : "main");
  window.__qmCalls = standIn.calls;
  window.quillmarrow = standIn.bridge;
}

installScenario();
