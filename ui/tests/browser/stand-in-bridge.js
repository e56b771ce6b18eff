// A stand-in for the shell's page global, installed before the page's scripts. The test sets
// window.__qmScenario (viewer tier, failing commands) through page storage before loading.
(() => {
  const scenario = JSON.parse(localStorage.getItem("qm.test.scenario") || "{}");
  const calls = [];
  const listeners = {};
  const windows = ["main"];
  const viewer =
    scenario.tier && scenario.tier !== "pug"
      ? {
          state: "signed-in",
          tier: scenario.tier,
          discordId: "42",
          username: "Thalia",
          roles: [],
          method: "discord",
          lastResolvedAt: null,
        }
      : { state: "signed-out", tier: "pug", roles: [], method: "default" };
  const pkg = (id, name, required, kind) => ({
    id,
    name,
    kind,
    required,
    version: "1.0.0",
    source: { type: "github" },
  });
  const retail = "/home/raider/Games/wow/drive_c/Program Files/World of Warcraft/_retail_";
  const backupOf = (id, presetId) => ({
    id,
    createdAt: "2026-12-14T20:00:00+00:00",
    presetId,
    presetVersion: "3",
    files: [
      {
        addon: "TimelineReminders",
        accountKey: "ACC",
        originalPath: `${retail}/WTF/Account/ACC/SavedVariables/TimelineReminders.lua`,
        backupPath: `/data/Backups/saved-variables/${id}/TimelineReminders.lua`,
      },
    ],
  });
  // With "presets" in the scenario, the Configs view has one preset of each kind to show.
  const presetsOverview = {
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
  const answers = {
    resolve_wow_path: () => retail,
    auth_viewer: () => viewer,
    scan: () => ({
      retailPath: retail,
      toolkit: { version: "2026.04.18-r3", featureGates: {} },
      manifest: null,
      statuses: [
        {
          package: pkg("Quillmarrow", "Quillmarrow", true, "addon"),
          status: "Ready",
          installedVersion: "1.0.0",
          isInstalled: true,
          needsUpdate: false,
          canInstall: true,
          action: "none",
          details: "",
        },
        {
          package: pkg("BigWigs", "BigWigs", true, "addon"),
          status: "Missing",
          installedVersion: null,
          isInstalled: false,
          needsUpdate: false,
          canInstall: true,
          action: "install",
          details: "Not installed",
        },
      ],
      cleanupSuggestions: [],
      latestWarnings: [],
      latestCheckedAt: "2026-12-15T20:00:00+00:00",
      metadataPath: null,
      summary: "Scan complete. 1 required packages need attention.",
    }),
    list_presets: () => (scenario.presets ? presetsOverview : { pending: [], accepted: [], backups: [] }),
    scout_load_config: () => ({
      primaryZoneInput: "latest",
      primaryZoneId: -1,
      primaryRaidSegment: "all",
      fallbackZoneInput: "",
      fallbackZoneId: null,
      fallbackRaidSegment: "all",
      parseDifficulty: "heroic",
      threshold: 75,
      passThreshold: 50,
      coverageRatio: 0.5,
    }),
    scout_zones: () => [],
    check_app_update: () => ({
      currentVersion: "0.3.5",
      updateAvailable: false,
      warnings: [],
      checkedAt: "2026-12-15T20:00:00+00:00",
      source: null,
      supported: true,
    }),
    "plugin:window|get_all_windows": () => windows.slice(),
    "plugin:webview|create_webview_window": (args) => {
      if (windows.includes(args.label)) throw `a window with label ${args.label} already exists`;
      windows.push(args.label);
      return null;
    },
    "plugin:window|show": () => null,
    "plugin:window|set_focus": () => null,
    "plugin:window|set_always_on_top": () => null,
    "plugin:window|close": (args) => {
      windows.splice(windows.indexOf(args.label), 1);
      return null;
    },
  };
  window.__qmCalls = calls;
  window.quillmarrow = {
    windowLabel: new URLSearchParams(location.search).get("overlay")
      ? "boss-tool-overlay-imperator-averzian-board-coach"
      : "main",
    invoke(name, args = {}) {
      calls.push({ name, args: JSON.parse(JSON.stringify(args)) });
      const answer = answers[name];
      if (!answer || (scenario.missing || []).includes(name)) return Promise.reject(`command ${name} not found`);
      try {
        return Promise.resolve(JSON.parse(JSON.stringify(answer(args))));
      } catch (error) {
        return Promise.reject(String(error));
      }
    },
    listen(channel, handler) {
      (listeners[channel] ||= []).push(handler);
      return Promise.resolve(() => {
        listeners[channel] = listeners[channel].filter((other) => other !== handler);
      });
    },
  };
})();
