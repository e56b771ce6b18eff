import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { RecruitScoutView } from "@/features/scout/RecruitScoutView";
import type { ScoutHandoff } from "@/shared/scoutHandoff";
import { scoutHandoffSlice } from "@/shared/useScoutHandoff";
import type { ScoreRequest, ScoutConfig } from "@/native/records";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { installBridge, type Answer } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";
import { scoutSettings } from "@tests/fixtures/records";
import { isolate } from "@/kit/isolate";

const config = scoutSettings;

const snapshotOf = (
  sessionId: string,
  names: string[][],
  extra: Partial<ApplicantSnapshot> = {},
): ApplicantSnapshot => ({
  sessionId,
  region: "EU",
  keystoneLevel: null,
  seq: 1,
  sessionClosed: false,
  seenAt: 0,
  applicants: names.map((members, index) => ({
    applicantId: index + 1,
    status: "applied",
    members: members.map((fullName) => ({
      fullName,
      realmSlug: "draenor",
      region: "EU",
      classFile: "PRIEST",
      specId: 256,
      role: "HEALER",
      itemLevel: 640,
    })),
  })),
  groupMembers: [],
  ...extra,
});

// Snapshot texts decode to the snapshot registered under their body.
const SNAPSHOTS = new Map<string, ApplicantSnapshot>();
function decodeAnswer(args: Record<string, unknown>) {
  const text = String(args.text);
  const body = text.replace(/^(ZAZUV1:|RID2:)/, "");
  const snapshot = SNAPSHOTS.get(body);
  if (!snapshot) throw "Snapshot is not valid base64: Invalid symbol 45, offset 3.";
  return snapshot;
}

// Scores every member by its place in the request: names ending in "take" are TAKE, "pass" PASS.
const scoreAll = (args: Record<string, unknown>) => {
  const request = args.request as ScoreRequest;
  return {
    scores: Object.fromEntries(
      request.members.map((m) => [
        m.key,
        {
          recommendation: m.fullName.endsWith("pass") ? "PASS" : m.fullName.endsWith("take") ? "TAKE" : "REVIEW",
          currentAvg: 80,
        },
      ]),
    ),
  };
};

// Scoring runs yield between chunks; on a busy machine that takes longer than the default second.
configure({ asyncUtilTimeout: 5000 });

let clipboard: { readText: ReturnType<typeof vi.fn> };

function setClipboard(read: () => Promise<string>) {
  clipboard.readText.mockImplementation(read);
}

function showView(answers: Record<string, Answer>, handoff: ScoutHandoff | null = null) {
  const { calls } = installBridge({
    scout_load_config: () => config(),
    scout_zones: () => [{ id: 44, name: "Liberation of Undermine", encounterCount: 8 }],
    scout_decode_snapshot: decodeAnswer,
    scout_score: scoreAll,
    scout_save_config: () => null,
    ...answers,
  });
  const { frame, setStatus, wrapper } = testFrame();
  const held = scoutHandoffSlice.of(frame);
  const onHandoffConsumed = vi.spyOn(held, "consume");
  held.handoff.set(handoff);
  const view = render(<RecruitScoutView />, { wrapper });
  const offer = (next: ScoutHandoff | null) => act(() => held.handoff.set(next));
  return { calls, setStatus, onHandoffConsumed, offer, view };
}

const callsNamed = (calls: { name: string; args: Record<string, unknown> }[], name: string) =>
  calls.filter((call) => call.name === name);
// The pill is named by what it shows.
const watcherPill = () => screen.getAllByRole("button").find((button) => button.hasAttribute("data-watcher"))!;
const focusWindow = () => act(async () => void window.dispatchEvent(new Event("focus")));

beforeEach(() => {
  SNAPSHOTS.clear();
  clipboard = { readText: vi.fn(async () => "") };
  Object.defineProperty(navigator, "clipboard", { value: clipboard, configurable: true });
  vi.spyOn(document, "hasFocus").mockReturnValue(true);
});
afterEach(() => {
  delete window.quillmarrow;
  vi.restoreAllMocks();
});

describe("RecruitScoutView clipboard", () => {
  it("imports a snapshot text from the clipboard once, trimmed, and scores it", async () => {
    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana-take"], ["Bo-pass", "Cy-take"]]));
    setClipboard(async () => "  ZAZUV1:one \n");
    const { calls, setStatus } = showView({});
    await waitFor(() =>
      expect(setStatus).toHaveBeenCalledWith("Scored 3 characters against heroic parses in the latest WCL zone."),
    );
    expect(callsNamed(calls, "scout_decode_snapshot").map((call) => call.args)).toEqual([{ text: "ZAZUV1:one" }]);
    expect(setStatus).toHaveBeenCalledWith("Imported 2 applicants from session sess-1.");
    expect(watcherPill()).toHaveTextContent("Imported 2 applicants");
    expect(screen.getByTestId("session-pill")).toHaveTextContent("Live · sess-1");
    expect(await screen.findByText("Take 1")).toBeInTheDocument();
    expect(screen.getByText("Pass 1")).toBeInTheDocument();
    expect(screen.getByText("2 tracked")).toBeInTheDocument();

    await focusWindow();
    await focusWindow();
    expect(callsNamed(calls, "scout_decode_snapshot")).toHaveLength(1);

    SNAPSHOTS.set("two", snapshotOf("sess-2", [["Di"]]));
    setClipboard(async () => "RID2:two");
    await focusWindow();
    await waitFor(() => expect(screen.getByTestId("session-pill")).toHaveTextContent("Live · sess-2"));
    expect(callsNamed(calls, "scout_decode_snapshot").at(-1)!.args).toEqual({ text: "RID2:two" });
  });

  it("ignores texts without a prefix, and a click on the pill says why", async () => {
    setClipboard(async () => "hello raid");
    const { calls } = showView({});
    await screen.findByText("Applicant parses");
    await focusWindow();
    expect(callsNamed(calls, "scout_decode_snapshot")).toHaveLength(0);
    fireEvent.click(watcherPill());
    await waitFor(() => expect(watcherPill()).toHaveTextContent("Snapshot rejected"));
    expect(watcherPill()).toHaveTextContent("Clipboard does not contain a ZAZUV1: snapshot.");
    setClipboard(async () => "   ");
    fireEvent.click(watcherPill());
    await waitFor(() => expect(watcherPill()).toHaveTextContent("Clipboard is empty."));
  });

  it("shows a blocked clipboard as blocked, and re-reads a seen snapshot on a click", async () => {
    setClipboard(async () => {
      throw new DOMException("Read permission denied.", "NotAllowedError");
    });
    const { calls } = showView({});
    await waitFor(() => expect(watcherPill()).toHaveTextContent("Clipboard blocked"));
    expect(watcherPill()).toHaveTextContent("Click to retry, or paste manually");
    expect(watcherPill()).toHaveAttribute("title", "Click to retry reading the clipboard.");

    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana"]]));
    setClipboard(async () => "ZAZUV1:one");
    fireEvent.click(watcherPill());
    await waitFor(() => expect(watcherPill()).toHaveTextContent("Imported 1 applicant"));
    fireEvent.click(watcherPill());
    await waitFor(() => expect(callsNamed(calls, "scout_decode_snapshot")).toHaveLength(2));
  });

  it("shows a rejected automatic import on the pill and a rejected manual one in the status line", async () => {
    setClipboard(async () => "ZAZUV1:bad");
    const { setStatus } = showView({});
    await waitFor(() => expect(watcherPill()).toHaveTextContent("Snapshot rejected"));
    expect(watcherPill()).toHaveTextContent("Snapshot is not valid base64: Invalid symbol 45, offset 3.");

    await userEvent.click(screen.getByRole("button", { name: "Paste manually instead" }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByRole("button", { name: "Import" })).toBeDisabled();
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Snapshot text" }), {
      target: { value: " ZAZUV1:worse " },
    });
    expect(within(dialog).getByText("14 chars")).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("button", { name: "Import" }));
    await waitFor(() =>
      expect(setStatus).toHaveBeenCalledWith(
        "Snapshot import failed: Snapshot is not valid base64: Invalid symbol 45, offset 3.",
      ),
    );
    expect(setStatus).toHaveBeenCalledWith("Decoding applicant snapshot…");
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });

  it("fills the import dialog from the clipboard, ignores a blocked read, and imports the pasted text once", async () => {
    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana"]]));
    setClipboard(async () => {
      throw new DOMException("denied", "NotAllowedError");
    });
    const { calls, setStatus } = showView({});
    // Without focus the watcher leaves the clipboard to the dialog.
    const focus = vi.spyOn(document, "hasFocus").mockReturnValue(false);
    await userEvent.click(await screen.findByRole("button", { name: "Paste manually" }));
    const dialog = await screen.findByRole("dialog");
    const field = within(dialog).getByRole("textbox", { name: "Snapshot text" });
    expect(field.getAttribute("placeholder")).toMatch(/^ZAZUV1:[A-Za-z0-9+/]+=*$/);
    await userEvent.click(within(dialog).getByRole("button", { name: "Read clipboard" }));
    expect(field).toHaveValue("");
    setClipboard(async () => " ZAZUV1:one ");
    await userEvent.click(within(dialog).getByRole("button", { name: "Read clipboard" }));
    await waitFor(() => expect(field).toHaveValue(" ZAZUV1:one "));
    await userEvent.click(within(dialog).getByRole("button", { name: "Import" }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Imported 1 applicant from session sess-1."));
    expect(callsNamed(calls, "scout_decode_snapshot").map((call) => call.args)).toEqual([{ text: "ZAZUV1:one" }]);
    focus.mockReturnValue(true);
    setClipboard(async () => "ZAZUV1:one");
    await focusWindow();
    expect(callsNamed(calls, "scout_decode_snapshot")).toHaveLength(1);
  });
});

describe("RecruitScoutView scoring", () => {
  it("asks for a primary zone before scoring and sends nothing", async () => {
    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana"]]));
    setClipboard(async () => "ZAZUV1:one");
    const { calls } = showView({ scout_load_config: () => config({ primaryZoneId: null, primaryZoneInput: "" }) });
    await screen.findByText("Applicant parses");
    await focusWindow();
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Scoring unavailable. Choose a primary raid zone in Settings before applicants can be scored.",
    );
    expect(callsNamed(calls, "scout_score")).toHaveLength(0);
    expect(screen.getByText("No primary zone set")).toBeInTheDocument();
  });

  it("scores 50 characters in chunks of 24, 24 and 2 with the settings and progress after each", async () => {
    const names = Array.from({ length: 50 }, (_, index) => [`Char${index}`]);
    SNAPSHOTS.set("big", snapshotOf("sess-big", names));
    setClipboard(async () => "ZAZUV1:big");
    const { calls, setStatus } = showView({
      scout_load_config: () =>
        config({
          primaryZoneId: 44,
          fallbackZoneId: 46,
          fallbackRaidSegment: "voidspire",
          parseDifficulty: "mythic",
          coverageRatio: 0.35,
        }),
    });
    await waitFor(() =>
      expect(setStatus).toHaveBeenCalledWith("Scored 50 characters against mythic parses in zone 44."),
    );
    const requests = callsNamed(calls, "scout_score").map((call) => call.args.request as ScoreRequest);
    expect(requests.map((request) => request.members.length)).toEqual([24, 24, 2]);
    expect(requests[0]).toMatchObject({
      region: "EU",
      primaryZoneId: 44,
      primaryRaidSegment: "all",
      fallbackZoneId: 46,
      fallbackRaidSegment: "voidspire",
      parseDifficulty: "mythic",
      threshold: 75,
      passThreshold: 50,
      coverageRatio: 0.35,
    });
    expect(requests[0]!.members[0]).toEqual({
      key: "1:Char0:256",
      fullName: "Char0",
      realmSlug: "draenor",
      classFile: "PRIEST",
      specId: 256,
      role: "HEALER",
    });
    const progress = setStatus.mock.calls.map(([text]) => text).filter((text) => text?.startsWith("Scored"));
    expect(progress).toEqual([
      "Scored 24/50 characters against mythic parses in zone 44.",
      "Scored 48/50 characters against mythic parses in zone 44.",
      "Scored 50/50 characters against mythic parses in zone 44.",
      "Scored 50 characters against mythic parses in zone 44.",
    ]);
    expect(screen.getByText(`Zone 44 · ${isolate("Liberation of Undermine")} · Mythic`)).toBeInTheDocument();
  });

  it("drops the answer of a run that a newer import replaced", async () => {
    const pending: ((value: unknown) => void)[] = [];
    SNAPSHOTS.set("old", snapshotOf("sess-old", [["Old-take"]]));
    SNAPSHOTS.set("new", snapshotOf("sess-new", [["New-pass"]]));
    setClipboard(async () => "ZAZUV1:old");
    const { calls } = showView({
      scout_score: (args) => new Promise((resolve) => pending.push(() => resolve(scoreAll(args)))),
    });
    await waitFor(() => expect(pending).toHaveLength(1));
    setClipboard(async () => "ZAZUV1:new");
    await focusWindow();
    await waitFor(() => expect(pending).toHaveLength(2));
    await act(async () => pending[0]!(null));
    await act(async () => pending[1]!(null));
    await waitFor(() => expect(screen.getByText("Pass 1")).toBeInTheDocument());
    expect(screen.getByText("Take 0")).toBeInTheDocument();
    expect(screen.queryByText("Old-take")).not.toBeInTheDocument();
    expect(callsNamed(calls, "scout_score")).toHaveLength(2);
  });

  it("sends no further chunk once the view is left", async () => {
    const pending: (() => void)[] = [];
    SNAPSHOTS.set(
      "big",
      snapshotOf(
        "sess-big",
        Array.from({ length: 30 }, (_, index) => [`Char${index}`]),
      ),
    );
    setClipboard(async () => "ZAZUV1:big");
    const { calls, view } = showView({
      scout_score: (args) => new Promise((resolve) => pending.push(() => resolve(scoreAll(args)))),
    });
    await waitFor(() => expect(pending).toHaveLength(1));
    view.unmount();
    await act(async () => pending[0]!());
    await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(callsNamed(calls, "scout_score")).toHaveLength(1);
  });

  it("shows a failed chunk in the banner and keeps earlier scores", async () => {
    const names = Array.from({ length: 30 }, (_, index) => [`Char${index}-take`]);
    SNAPSHOTS.set("big", snapshotOf("sess-big", names));
    setClipboard(async () => "ZAZUV1:big");
    let count = 0;
    const { setStatus } = showView({
      scout_score: (args) => {
        count += 1;
        if (count === 2) throw "Server returned 503 Service Unavailable when scoring applicants: busy";
        return scoreAll(args);
      },
    });
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Scoring unavailable. Server returned 503 Service Unavailable when scoring applicants: busy",
    );
    expect(setStatus).toHaveBeenLastCalledWith("Scoring failed — see Errors tab.");
    await waitFor(() => expect(screen.getByTestId("scout-toolbar")).toHaveTextContent("Take 24"));
  });

  it("hides group members, lists the group on the Roster tab and service errors on the Errors tab", async () => {
    SNAPSHOTS.set(
      "grp",
      snapshotOf("sess-g", [["Ana-take", "Mia"], ["Mia"], ["Zed"]], {
        groupMembers: [{ fullName: "MIA", realmSlug: "draenor", classFile: "MONK", role: "DAMAGER", specId: 269 }],
      }),
    );
    setClipboard(async () => "ZAZUV1:grp");
    showView({
      scout_score: (args) => {
        const request = args.request as ScoreRequest;
        return {
          scores: Object.fromEntries(
            request.members.map((m) => [
              m.key,
              m.fullName === "Zed"
                ? {
                    key: m.key,
                    reasonCode: "review_api_error",
                    errorDetail: "WCL timed out",
                    updatedAt: "2026-12-15T20:05:00Z",
                  }
                : { recommendation: "TAKE" },
            ]),
          ),
        };
      },
    });
    await screen.findByText("2 hidden in roster");
    expect(screen.getByRole("tab", { name: "Applicants 2" })).toBeInTheDocument();
    expect(screen.getAllByTestId("applicant-queue")[0]!.querySelectorAll("[data-applicant]")).toHaveLength(2);
    await waitFor(() => expect(screen.getByRole("tab", { name: "Errors 1" })).toBeInTheDocument());

    await userEvent.click(screen.getByRole("tab", { name: "Roster 1" }));
    expect(within(screen.getByTestId("group-roster")).getByText("MIA")).toBeInTheDocument();
    expect(within(screen.getByTestId("group-roster")).getByText("Damage")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("tab", { name: "Errors 1" }));
    const errors = screen.getByTestId("score-errors");
    expect(within(errors).getByText("3:Zed:256")).toBeInTheDocument();
    expect(within(errors).getByText("WCL timed out")).toBeInTheDocument();
  });

  it("re-scores with a newly chosen difficulty after saving it, and resets the session", async () => {
    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana"]]));
    setClipboard(async () => "ZAZUV1:one");
    const { calls, setStatus } = showView({});
    await waitFor(() => expect(callsNamed(calls, "scout_score")).toHaveLength(1));
    await userEvent.click(screen.getByRole("radio", { name: "Best available" }));
    await waitFor(() => expect(callsNamed(calls, "scout_score")).toHaveLength(2));
    expect(callsNamed(calls, "scout_save_config").at(-1)!.args).toEqual({
      config: config({ parseDifficulty: "best" }),
    });
    expect((callsNamed(calls, "scout_score")[1]!.args.request as ScoreRequest).parseDifficulty).toBe("best");
    await userEvent.click(screen.getByRole("radio", { name: "Best available" }));
    expect(callsNamed(calls, "scout_save_config")).toHaveLength(1);

    await userEvent.click(screen.getByRole("button", { name: "Reset" }));
    expect(setStatus).toHaveBeenLastCalledWith("Session reset.");
    expect(screen.getByTestId("session-pill")).toHaveTextContent("Idle");
    expect(screen.getByText("Watching the clipboard")).toBeInTheDocument();
  });

  it("re-scores after a difficulty save only the snapshot present when the save ends", async () => {
    SNAPSHOTS.set("one", snapshotOf("sess-1", [["Ana"]]));
    SNAPSHOTS.set("two", snapshotOf("sess-2", [["Bea"]]));
    setClipboard(async () => "ZAZUV1:one");
    const saves: (() => void)[] = [];
    const { calls, setStatus } = showView({
      scout_save_config: () => new Promise((resolve) => saves.push(() => resolve(null))),
    });
    await waitFor(() => expect(callsNamed(calls, "scout_score")).toHaveLength(1));
    const scoredMembers = () =>
      callsNamed(calls, "scout_score").map((call) =>
        (call.args.request as ScoreRequest).members.map((m) => m.fullName),
      );

    // Reset while the save is out: nothing is left to score.
    await userEvent.click(screen.getByRole("radio", { name: "Mythic" }));
    await userEvent.click(screen.getByRole("button", { name: "Reset" }));
    await act(async () => saves.shift()!());
    expect(scoredMembers()).toEqual([["Ana"]]);
    expect(setStatus).toHaveBeenLastCalledWith("Session reset.");

    // A snapshot imported while the save is out is the one scored.
    await userEvent.click(screen.getByRole("radio", { name: "Normal" }));
    setClipboard(async () => "ZAZUV1:two");
    await focusWindow();
    await waitFor(() => expect(screen.getByTestId("session-pill")).toHaveTextContent("Live · sess-2"));
    await act(async () => saves.shift()!());
    await waitFor(() =>
      expect(setStatus).toHaveBeenLastCalledWith("Scored 1 characters against normal parses in the latest WCL zone."),
    );
    expect(scoredMembers().slice(1)).toEqual([["Bea"], ["Bea"]]);
  });
});

describe("RecruitScoutView settings", () => {
  it("saves the whole record on every change and reports a failed save", async () => {
    let refuse = false;
    const { calls, setStatus } = showView({
      scout_save_config: () => {
        if (refuse) throw "Permission denied (os error 13)";
        return null;
      },
      scout_resolve_zone: (args) =>
        args.input === "Liberation of Undermine" ? { id: 44, name: "Liberation of Undermine", segment: "all" } : null,
    });
    await userEvent.click(await screen.findByRole("button", { name: "Scout settings" }));
    fireEvent.change(screen.getByRole("slider", { name: "Coverage" }), { target: { value: "35" } });
    expect(callsNamed(calls, "scout_save_config").at(-1)!.args.config).toMatchObject({ coverageRatio: 0.35 });

    const primary = screen.getByRole("textbox", { name: "Primary zone" });
    expect(primary).toHaveValue("latest");
    expect(primary).toHaveAttribute("placeholder", "latest, zone id, URL, or name");
    await userEvent.clear(primary);
    await userEvent.type(primary, "Liberation of Undermine{Enter}");
    await waitFor(() =>
      expect(
        screen.getByText(`Zone 44 · ${isolate("Liberation of Undermine")}`, { selector: "[data-zone-value]" }),
      ).toBeInTheDocument(),
    );
    expect(callsNamed(calls, "scout_save_config").at(-1)!.args.config).toMatchObject({
      primaryZoneInput: "Liberation of Undermine",
      primaryZoneId: 44,
      primaryRaidSegment: "all",
    });

    const fallback = screen.getByRole("textbox", { name: "Fallback zone" });
    await userEvent.type(fallback, "Nowhere{Enter}");
    await waitFor(() =>
      expect(callsNamed(calls, "scout_save_config").at(-1)!.args.config).toMatchObject({
        fallbackZoneInput: "Nowhere",
        fallbackZoneId: null,
      }),
    );
    const resolves = callsNamed(calls, "scout_resolve_zone").length;
    refuse = true;
    await userEvent.clear(fallback);
    fireEvent.blur(fallback);
    await waitFor(() =>
      expect(setStatus).toHaveBeenLastCalledWith("Failed to save scout config: Permission denied (os error 13)"),
    );
    expect(callsNamed(calls, "scout_resolve_zone")).toHaveLength(resolves);
    expect(callsNamed(calls, "scout_save_config").at(-1)!.args.config).toMatchObject({
      fallbackZoneInput: "",
      fallbackZoneId: null,
      fallbackRaidSegment: "all",
    });
    expect(screen.getByText("Not set", { selector: "[data-zone-value]" })).toBeInTheDocument();
  });

  it("keeps a slider change made while a zone is being resolved", async () => {
    let answer: (zone: unknown) => void = () => {};
    const { calls } = showView({ scout_resolve_zone: () => new Promise((resolve) => (answer = resolve)) });
    await userEvent.click(await screen.findByRole("button", { name: "Scout settings" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Fallback zone" }), "44{Enter}");
    fireEvent.change(screen.getByRole("slider", { name: "TAKE ≥" }), { target: { value: "90" } });
    await act(async () => answer({ id: 44, name: "Liberation of Undermine", segment: "all" }));
    await waitFor(() =>
      expect(callsNamed(calls, "scout_save_config").at(-1)!.args.config).toEqual(
        config({ threshold: 90, fallbackZoneInput: "44", fallbackZoneId: 44 }),
      ),
    );
  });

  it("stays on the loading screen while the settings are not in", async () => {
    const { calls } = showView({ scout_load_config: () => new Promise(() => {}) });
    await waitFor(() => expect(callsNamed(calls, "scout_zones")).toHaveLength(1));
    await act(async () => {});
    expect(screen.getByText("Loading configuration…")).toBeInTheDocument();
    expect(screen.queryByText("Applicant parses")).not.toBeInTheDocument();
  });
});

describe("RecruitScoutView hand-off from Raid Signups", () => {
  it("imports a hand-off once per key and scores it when the settings arrive", async () => {
    let loadConfig: (value: ScoutConfig) => void = () => {};
    const snapshot = snapshotOf("raid-signups-2026-12-15T23:00:00.000Z", [["Ana"], ["Bo"], ["Cy"]]);
    const handoff = { key: "raid-signups-2026-12-15T23:00:00.000Z:1797375600000", snapshot };
    const { calls, setStatus, onHandoffConsumed, offer } = showView(
      { scout_load_config: () => new Promise<ScoutConfig>((resolve) => (loadConfig = resolve)) },
      handoff,
    );
    expect(setStatus).toHaveBeenCalledWith("Imported 3 signups from Raid Signups.");
    expect(onHandoffConsumed).toHaveBeenCalledTimes(1);
    expect(callsNamed(calls, "scout_score")).toHaveLength(0);
    await act(async () => loadConfig(config()));
    await waitFor(() => expect(callsNamed(calls, "scout_score")).toHaveLength(1));
    expect((callsNamed(calls, "scout_score")[0]!.args.request as ScoreRequest).members.map((m) => m.key)).toEqual([
      "1:Ana:256",
      "2:Bo:256",
      "3:Cy:256",
    ]);

    offer(handoff);
    offer(null);
    offer({ ...handoff, key: "next" });
    await waitFor(() => expect(callsNamed(calls, "scout_score")).toHaveLength(2));
    expect(onHandoffConsumed).toHaveBeenCalledTimes(2);
  });
});
