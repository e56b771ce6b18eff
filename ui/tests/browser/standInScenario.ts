// The stand-in bridge of the browser test, installed before the page's scripts (run.mjs builds this
// file into one script for that). The test sets the scenario (viewer tier, commands that are
// missing, presets to show) through page storage before loading the page.
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import {
  managedPackage,
  NO_PRESETS,
  packageStatus,
  scoutSettings,
  toolkitSnapshot,
  viewer,
} from "@tests/fixtures/records";
import { standInBridge, type Answer, type Call } from "@tests/standInBridge";

type Scenario = { tier?: string; missing?: string[]; presets?: boolean };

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

function scenarioAnswers(scenario: Scenario): Record<string, Answer> {
  const windows = ["main"];
  const signedIn = scenario.tier !== undefined && scenario.tier !== "pug";
  const pkg = (id: string, required: boolean) => managedPackage({ id, required });
  return {
    ...frameAnswers({
      retailPath: RETAIL,
      toolkit: toolkitSnapshot({ version: "2026.04.18-r3" }),
      statuses: [
        packageStatus(pkg("Quillmarrow", true)),
        packageStatus(pkg("BigWigs", true), {
          status: "Missing",
          installedVersion: null,
          isInstalled: false,
          action: "install",
          details: "Not installed",
        }),
      ],
      latestCheckedAt: "2026-12-15T20:00:00+00:00",
      summary: "Scan complete. 1 required packages need attention.",
    }),
    auth_viewer: () =>
      signedIn
        ? viewer({ state: "signed-in", tier: scenario.tier, discordId: "42", username: "Thalia", method: "discord" })
        : viewer(),
    list_presets: () => (scenario.presets ? PRESETS : NO_PRESETS),
    scout_load_config: () => scoutSettings(),
    scout_zones: () => [],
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
