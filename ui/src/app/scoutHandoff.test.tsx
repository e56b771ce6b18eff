import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { App } from "@/app/App";
import type { RaidSignup, ScoreRequest, ViewerTier } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { scoutSettings, viewer } from "@tests/fixtures/records";

const RETAIL = "/home/raider/Games/World of Warcraft/_retail_";

const signup = (id: string, attendance: string): RaidSignup => ({
  id,
  raidEventId: "",
  discordId: "",
  raidKey: "k",
  raidLabel: "K",
  characterName: `Char${id}`,
  fullName: `Char${id}-Stormrage`,
  realmSlug: "stormrage",
  classFile: "PALADIN",
  specName: "Holy",
  specId: 65,
  role: "HEALER",
  availability: "available",
  attendance,
  note: "",
  discordName: `Raider${id}`,
  warcraftLogsUrl: "",
  createdAt: "",
  updatedAt: "",
});

const answers = (tier: ViewerTier): Record<string, Answer> => ({
  ...frameAnswers({ retailPath: RETAIL, summary: "" }),
  auth_viewer: () => viewer({ state: "signed-in", tier, method: "discord", username: "Thalia", discordId: "42" }),
  raid_signups: () => ({
    raidKey: "k",
    raidLabel: "K",
    events: [],
    signups: [signup("1", "present"), signup("2", "bench")],
    totals: { total: 2, available: 2, tentative: 0, absent: 0, present: 1, bench: 1, missingAttendance: 0 },
    officer: true,
  }),
  scout_load_config: () => scoutSettings(),
  scout_zones: () => [],
  scout_score: (args) => ({
    scores: Object.fromEntries((args.request as ScoreRequest).members.map((m) => [m.key, { recommendation: "TAKE" }])),
  }),
});

const navButton = (id: string) => document.querySelector(`[data-tour="nav-${id}"]`) as HTMLElement;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem("qmw.firstrun.complete", "1");
  localStorage.setItem("qmw.tour.complete", "1");
  Object.defineProperty(navigator, "clipboard", { value: { readText: async () => "" }, configurable: true });
});
afterEach(() => {
  delete window.quillmarrow;
});

describe("Raid Signups to Recruit Scout", () => {
  it("opens Recruit Scout with the selected sign-ups and scores them", async () => {
    const { calls } = installBridge(answers("officer"));
    render(<App />);
    await waitFor(() => expect(navButton("scout")).not.toHaveAttribute("data-locked"));
    await userEvent.click(navButton("raid-signups"));
    await userEvent.click(await screen.findByRole("checkbox", { name: "Select Raider2" }));
    await userEvent.click(screen.getByRole("button", { name: "Recruit Scout (1)" }));

    await waitFor(() => expect(document.querySelector(".qmw-view")).toHaveAttribute("data-view", "scout"));
    expect(await screen.findByText(/^Live · raid-signups-\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)).toBeInTheDocument();
    await waitFor(() => expect(calls.some((call) => call.name === "scout_score")).toBe(true));
    const request = calls.find((call) => call.name === "scout_score")!.args.request as ScoreRequest;
    expect(request.region).toBe("US");
    expect(request.members).toEqual([
      {
        key: "1:Char2-Stormrage:65",
        fullName: "Char2-Stormrage",
        realmSlug: "stormrage",
        classFile: "PALADIN",
        specId: 65,
        role: "HEALER",
      },
    ]);
    expect(calls.some((call) => call.name === "scout_decode_snapshot")).toBe(false);
    await waitFor(() =>
      expect(screen.getByTestId("status-text")).toHaveTextContent(
        "Scored 1 characters against heroic parses in the latest WCL zone.",
      ),
    );
  });

  it("offers no hand-off to an officer sheet viewer below the scout tier", async () => {
    installBridge(answers("raider"));
    render(<App />);
    await userEvent.click(navButton("raid-signups"));
    await screen.findByText("Raider1");
    expect(screen.queryByRole("button", { name: /^Recruit Scout \(/ })).not.toBeInTheDocument();
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
  });
});
