import { render, renderHook, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { ConfigsView } from "@/features/presets/ConfigsView";
import { usePresets } from "@/features/presets/usePresets";
import type { AcceptedPresetItem, PresetBackup, PresetImpact, PresetItem, PresetsOverview } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";

const RETAIL = "/home/raider/Games/wow/_retail_";
const HOUR = 60 * 60 * 1000;
const ago = (ms: number) => new Date(Date.now() - ms).toISOString();

const reminderImpact = (extra: Partial<PresetImpact> = {}): PresetImpact => ({
  writeSummary: "Writes 3 reminders into TimelineReminders.",
  writeFiles: ["TimelineReminders.lua"],
  preserveSummary: ["Your anchors"],
  reminderCount: 3,
  audioCueCount: 2,
  timelines: [
    {
      encounterId: "3009",
      difficulty: "16",
      profile: "Main",
      reminderCount: 3,
      audioCueCount: 2,
      labels: ["Soak", "Spread"],
    },
  ],
  ...extra,
});

const pendingItem = (id: string, extra: Partial<PresetItem> = {}): PresetItem => ({
  id,
  target: "TimelineReminders",
  kind: "reminders",
  version: "2",
  enforcement: "mandatory",
  description: null,
  state: "new",
  previousVersion: null,
  impact: reminderImpact(),
  ...extra,
});

const backupOf = (id: string, presetId: string, createdAt = ago(2 * HOUR)): PresetBackup => ({
  id,
  createdAt,
  presetId,
  presetVersion: "1",
  files: [
    {
      addon: "TimelineReminders",
      accountKey: "ACC",
      originalPath: `${RETAIL}/WTF/Account/ACC/SavedVariables/TimelineReminders.lua`,
      backupPath: `/data/backups/${id}/ACC/TimelineReminders.lua`,
    },
  ],
  absentFiles: [],
});

const acceptedItem = (id: string, backupId: string): AcceptedPresetItem => ({
  id,
  target: "TimelineReminders",
  version: "1",
  enforcement: "optional",
  acceptedAt: ago(3 * 24 * HOUR),
  backupId,
});

const overviewOf = (extra: Partial<PresetsOverview> = {}): PresetsOverview => ({
  pending: [],
  accepted: [],
  backups: [],
  ...extra,
});

function showView(answers: Record<string, Answer>, retailPath = RETAIL) {
  const { calls } = installBridge(answers);
  const { frame, setStatus, wrapper } = testFrame();
  frame.setWowPath(retailPath);
  const onOverview = vi.spyOn(frame, "setPresets");
  render(<ConfigsView />, { wrapper });
  return { calls, setStatus, onOverview, names: () => calls.map((call) => call.name) };
}

afterEach(() => {
  delete window.quillmarrow;
});

describe("ConfigsView", () => {
  it("shows the loading text, then a failed load's error", async () => {
    showView({ list_presets: () => new Promise(() => {}) });
    expect(screen.getByText("Guild-curated SavedVariables")).toBeInTheDocument();
    expect(screen.getByText("Loading configs…")).toBeInTheDocument();

    delete window.quillmarrow;
    showView({ list_presets: () => Promise.reject("Sync server data before listing presets.") });
    expect(await screen.findByText("Sync server data before listing presets.")).toBeInTheDocument();
  });

  it("loads once though its caller hands a new callback on every render", async () => {
    const { calls } = installBridge({ list_presets: () => overviewOf() });
    const hook = renderHook(({ onOverview }) => usePresets({ retailPath: RETAIL, setStatus: () => {}, onOverview }), {
      initialProps: { onOverview: (_: PresetsOverview) => {} },
    });
    await waitFor(() => expect(hook.result.current.overview).toEqual(overviewOf()));
    const latest = vi.fn();
    hook.rerender({ onOverview: latest });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(calls.map((call) => call.name)).toEqual(["list_presets"]);
  });

  it("previews the selected preset's impact and hands the overview to the frame", async () => {
    const overview = overviewOf({
      pending: [
        pendingItem("raid-reminders"),
        pendingItem("old-target", {
          target: "OtherAddon",
          state: "declined",
          previousVersion: "1",
          enforcement: "",
          impact: { writeSummary: "Unsupported config target.", warnings: ["Unsupported target OtherAddon"] },
        }),
      ],
    });
    const { onOverview } = showView({ list_presets: () => overview });

    const detail = await screen.findByLabelText("Preset detail");
    expect(within(detail).getByRole("heading")).toHaveTextContent("New preset · v2");
    expect(within(detail).getByText(/Curated by your guild admin\./)).toBeInTheDocument();
    expect(within(detail).getByText("Writes 3 reminders into TimelineReminders.")).toBeInTheDocument();
    expect(within(detail).getAllByText("TimelineReminders.lua")).toHaveLength(2); // the list and the note
    expect(within(detail).getByTestId("staging-note").textContent).toBe(
      "Close World of Warcraft before staging. A snapshot of your current TimelineReminders.lua is saved to backups/, " +
        "then the desktop app writes a QMW-managed block for next login. Restorable in one click from the Backups tab.",
    );
    expect(within(detail).getByText("Your anchors")).toBeInTheDocument();
    expect(within(detail).getByText("E3009")).toBeInTheDocument();
    expect(within(detail).getByText("3 reminders · 2 audio · Soak · Spread")).toBeInTheDocument();
    expect(onOverview).toHaveBeenCalledWith(overview);
    expect(screen.getByRole("tab", { name: "Pending 2" })).toBeInTheDocument();

    // A declined preset waits as an update; without a preview of its own the target's defaults show.
    await userEvent.click(screen.getByRole("button", { name: /OtherAddon/ }));
    expect(within(detail).getByRole("heading")).toHaveTextContent("Update available · v2 from v1");
    expect(within(detail).getByText("OtherAddon.lua", { selector: "li" })).toBeInTheDocument();
    expect(within(detail).getByText("Custom keybinds")).toBeInTheDocument();
    expect(within(detail).getByText("Unsupported target OtherAddon")).toBeInTheDocument();
    const card = screen.getByRole("button", { name: /OtherAddon/ });
    expect(card).toHaveTextContent("Update");
    expect(card).not.toHaveTextContent("required");
    expect(card).toHaveTextContent("v1v2");
  });

  it("limits timeline coverage to four and counts the rest", async () => {
    const timelines = Array.from({ length: 6 }, (_, index) => ({
      encounterId: String(100 + index),
      difficulty: "16",
      profile: "Main",
      reminderCount: 1,
      audioCueCount: 0,
      labels: ["a", "b", "c", "d"],
    }));
    showView({
      list_presets: () => overviewOf({ pending: [pendingItem("many", { impact: reminderImpact({ timelines }) })] }),
    });
    expect(await screen.findByText("+2 more timelines")).toBeInTheDocument();
    expect(screen.getAllByTestId("timeline")).toHaveLength(4);
    expect(screen.getAllByText("1 reminder · a · b · c")).toHaveLength(4);
  });

  it("accepts after the confirmation, sending the audio switch, and shows the answer", async () => {
    const accepted = overviewOf({
      accepted: [acceptedItem("raid-reminders", "b1")],
      backups: [backupOf("b1", "raid-reminders")],
    });
    const { calls, setStatus, onOverview } = showView({
      list_presets: () => overviewOf({ pending: [pendingItem("raid-reminders")] }),
      accept_preset: () => accepted,
    });

    await userEvent.click(await screen.findByRole("button", { name: "Accept & stage" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Stage TimelineReminders config")).toBeInTheDocument();
    expect(
      within(dialog).getByText(
        /Accept raid-reminders v2 \(mandatory\)\. Quillmarrow will back up your current TimelineReminders SavedVariables/,
      ),
    ).toBeInTheDocument();
    expect(
      within(dialog).getByText("TTS, sound, and countdown fields from this config will be written."),
    ).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("switch"));
    expect(
      within(dialog).getByText("QMW will write these reminders with TTS, sound, and countdown muted."),
    ).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("button", { name: "Back up & stage" }));

    await waitFor(() =>
      expect(setStatus).toHaveBeenCalledWith(
        "Accepted raid-reminders. Backup saved · SavedVariables staged for next login.",
      ),
    );
    expect(calls.find((call) => call.name === "accept_preset")?.args).toEqual({
      presetId: "raid-reminders",
      retailPath: RETAIL,
      audioCuesEnabled: false,
    });
    expect(onOverview).toHaveBeenLastCalledWith(accepted);
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(screen.getByText("Nothing pending")).toBeInTheDocument();
    expect(screen.getByText("Rollback safety")).toBeInTheDocument();
    expect(screen.getByText(/1 applied · 1 backup kept/)).toBeInTheDocument();
    expect(screen.getByText("Last backup · 2h ago")).toBeInTheDocument();
  });

  it("hides the audio switch for presets without cues but still sends its value", async () => {
    const { calls } = showView({
      list_presets: () =>
        overviewOf({
          pending: [pendingItem("quiet", { impact: reminderImpact({ audioCueCount: undefined }), enforcement: "" })],
        }),
      accept_preset: () => overviewOf(),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Accept & stage" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText(/\(optional\)/)).toBeInTheDocument();
    expect(within(dialog).queryByRole("switch")).not.toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("button", { name: "Back up & stage" }));
    await waitFor(() =>
      expect(calls.find((call) => call.name === "accept_preset")?.args).toEqual({
        presetId: "quiet",
        retailPath: RETAIL,
        audioCuesEnabled: true,
      }),
    );
  });

  it("asks for a game folder before any dialog or command", async () => {
    const { names } = showView({ list_presets: () => overviewOf({ pending: [pendingItem("raid-reminders")] }) }, "");
    await userEvent.click(await screen.findByRole("button", { name: "Accept & stage" }));
    expect(screen.getByText("Set your WoW folder in Settings before accepting configs.")).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(names()).toEqual(["list_presets"]);

    await userEvent.click(screen.getByRole("button", { name: "Dismiss error" }));
    expect(screen.queryByText("Set your WoW folder in Settings before accepting configs.")).not.toBeInTheDocument();
  });

  it("skips a version and shows a refused accept's error", async () => {
    const { setStatus, names } = showView({
      list_presets: () => overviewOf({ pending: [pendingItem("raid-reminders")] }),
      decline_preset: () => overviewOf(),
      accept_preset: () => Promise.reject("Close World of Warcraft before accepting configs."),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Accept & stage" }));
    await userEvent.click(screen.getByRole("button", { name: "Back up & stage" }));
    expect(await screen.findByText("Close World of Warcraft before accepting configs.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Accept & stage" })).toBeEnabled();

    await userEvent.click(screen.getByRole("button", { name: "Skip this version" }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Declined raid-reminders."));
    expect(names()).toEqual(["list_presets", "accept_preset", "decline_preset"]);
    expect(screen.getByText("Nothing pending")).toBeInTheDocument();
  });

  it("adds what the answer has to say about the state file to the status", async () => {
    const notice =
      "presets-state.json could not be read; it was kept as presets-state.json.unreadable-1 and a new one was written.";
    const { setStatus } = showView({
      list_presets: () => overviewOf({ pending: [pendingItem("raid-reminders")] }),
      decline_preset: () => ({ ...overviewOf(), notice }),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Skip this version" }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith(`Declined raid-reminders. ${notice}`));
  });

  it("restores a backup and loads the overview again", async () => {
    let listed = 0;
    const overview = overviewOf({
      accepted: [acceptedItem("raid-reminders", "b2"), acceptedItem("gone-backup", "b-missing")],
      backups: [backupOf("b1", "first", ago(9 * 24 * HOUR)), backupOf("b2", "raid-reminders")],
    });
    const { calls, setStatus } = showView({
      list_presets: () => {
        listed += 1;
        return overview;
      },
      restore_preset_backup: () => 1,
    });

    await userEvent.click(await screen.findByRole("tab", { name: "Applied 2" }));
    const rows = within(screen.getByLabelText("Applied presets")).getAllByRole("listitem");
    expect(rows[0]).toHaveTextContent("Applied 3d ago · Backup b2");
    expect(within(rows[1]).queryByRole("button", { name: "Restore" })).not.toBeInTheDocument();
    expect(rows[1]).not.toHaveTextContent("Backup");

    await userEvent.click(screen.getByRole("tab", { name: "Backups 2" }));
    expect(screen.getByText("Quillmarrow/backups/")).toBeInTheDocument();
    const backups = within(screen.getByLabelText("Backups")).getAllByRole("listitem");
    expect(backups[0]).toHaveTextContent("b2 · raid-reminders v1");
    expect(backups[1]).toHaveTextContent("Created 1w ago · 1 file");
    expect(backups[1]).toHaveTextContent("/data/backups/b1/ACC/TimelineReminders.lua");

    await userEvent.click(within(backups[1]).getByRole("button", { name: "Restore" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Restore SavedVariables backup")).toBeInTheDocument();
    expect(within(dialog).getByText(/Restore files from backup b1\./)).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("button", { name: "Restore backup" }));

    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Restored 1 file from b1."));
    await waitFor(() => expect(listed).toBe(2));
    expect(calls.find((call) => call.name === "restore_preset_backup")?.args).toEqual({ backupId: "b1" });
  });

  it("counts a file the config created among the files its backup restores", async () => {
    const original = `${RETAIL}/WTF/Account/ACC/SavedVariables/TimelineReminders.lua`;
    const created = { ...backupOf("b1", "first"), files: [] };
    created.absentFiles = [{ addon: "TimelineReminders", accountKey: "ACC", originalPath: original }];
    showView({ list_presets: () => overviewOf({ backups: [created] }) });
    await userEvent.click(await screen.findByRole("tab", { name: "Backups 1" }));
    const backup = within(screen.getByLabelText("Backups")).getByRole("listitem");
    expect(backup).toHaveTextContent("1 file");
    expect(backup).toHaveTextContent(original);
    expect(backup).toHaveTextContent("none: there was no file before this config");
  });

  it("shows a failed restore's error", async () => {
    showView({
      list_presets: () => overviewOf({ backups: [backupOf("b1", "first")] }),
      restore_preset_backup: () => Promise.reject("backup b1 not found"),
    });
    await userEvent.click(await screen.findByRole("tab", { name: "Backups 1" }));
    await userEvent.click(screen.getByRole("button", { name: "Restore" }));
    await userEvent.click(screen.getByRole("button", { name: "Restore backup" }));
    expect(await screen.findByText("backup b1 not found")).toBeInTheDocument();
  });

  it.each([
    ["applied", "Applied 0", "No configs applied yet"],
    ["backups", "Backups 0", "No backups yet"],
  ])("shows the empty %s tab", async (_, tab, title) => {
    showView({ list_presets: () => overviewOf() });
    await userEvent.click(await screen.findByRole("tab", { name: tab }));
    expect(screen.getByText(title)).toBeInTheDocument();
    expect(
      screen.getByText(/Backup-first staging\. File-level restore stays available from Backups\./),
    ).toBeInTheDocument();
    expect(screen.queryByText("Rollback safety")).not.toBeInTheDocument();
    expect(screen.getByText("Last backup · —")).toBeInTheDocument();
  });
});
