import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { RaidSignupsView } from "@/features/raid-signups/RaidSignupsView";
import type { RaidEvent, RaidSignup, RaidSignupList } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";

const signup = (id: string, extra: Partial<RaidSignup> = {}): RaidSignup => ({
  id,
  raidEventId: "wed",
  discordId: `d-${id}`,
  raidKey: "liberation",
  raidLabel: "Liberation of Undermine",
  characterName: `Char${id}`,
  fullName: `Char${id}-Stormrage`,
  realmSlug: "stormrage",
  classFile: "WARRIOR",
  specName: "Fury",
  specId: 72,
  role: "DAMAGER",
  availability: "available",
  attendance: "unmarked",
  note: "",
  discordName: `Raider${id}`,
  warcraftLogsUrl: "",
  createdAt: "2026-12-01T10:00:00Z",
  updatedAt: "2026-12-01T10:00:00Z",
  ...extra,
});

const event = (id: string, extra: Partial<RaidEvent> = {}): RaidEvent => ({
  id,
  raidKey: "liberation",
  label: `Raid ${id}`,
  startsAt: "2026-12-16T19:30:00Z",
  kind: "single",
  recurringRule: "",
  active: true,
  createdAt: "",
  updatedAt: "",
  ...extra,
});

const listOf = (signups: RaidSignup[], extra: Partial<RaidSignupList> = {}): RaidSignupList => ({
  raidKey: "liberation",
  raidLabel: "Liberation of Undermine",
  events: [],
  signups,
  totals: { total: signups.length, available: 0, tentative: 0, absent: 0, present: 0, bench: 0, missingAttendance: 0 },
  officer: true,
  ...extra,
});

function showView(answers: Record<string, Answer>, canScout = true) {
  const { calls } = installBridge(answers);
  const setStatus = vi.fn();
  const onLaunchScout = vi.fn();
  render(<RaidSignupsView setStatus={setStatus} canScout={canScout} onLaunchScout={onLaunchScout} />);
  return { calls, setStatus, onLaunchScout };
}

const count = (label: string) => document.querySelector(`[data-count="${label}"]`)?.textContent;
const rowOf = (name: string) => screen.getByText(name).closest("tr") as HTMLElement;

afterEach(() => {
  delete window.quillmarrow;
});

describe("RaidSignupsView", () => {
  it("preselects the first active date and counts that date's roster, not the service totals", async () => {
    const list = listOf(
      [
        signup("1"),
        signup("2", { availability: "tentative", attendance: "present" }),
        signup("3", { availability: "absent", attendance: "bench" }),
        signup("4", { raidEventId: "sat" }),
      ],
      { events: [event("old", { active: false }), event("wed"), event("sat")] },
    );
    list.totals.total = 1;
    const { setStatus } = showView({ raid_signups: () => list });
    await screen.findByText("Raider1");
    expect(screen.getByRole("combobox", { name: "Raid date" })).toHaveValue("wed");
    expect(screen.getByText("Raid wed", { selector: "[data-slot=card-title]" })).toBeInTheDocument();
    expect(screen.queryByText("Raider4")).not.toBeInTheDocument();
    expect([count("Total"), count("Available"), count("Tentative"), count("Present"), count("Bench")]).toEqual([
      "3",
      "1",
      "1",
      "1",
      "1",
    ]);
    expect(setStatus).toHaveBeenLastCalledWith("Loaded 1 raid signup.");
    expect(screen.getByText(/ · inactive$/)).toHaveTextContent("Raid old");

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Raid date" }), "sat");
    expect(screen.getByText("Raider4")).toBeInTheDocument();
    expect(count("Total")).toBe("1");
  });

  it.each([
    ["none active", [event("a", { active: false }), event("b", { active: false })], "Raid a"],
    ["no events", [], "Liberation of Undermine"],
  ])("titles the roster card with %s", async (_name, events, title) => {
    showView({ raid_signups: () => listOf([signup("1", { raidEventId: "a" })], { events }) });
    await screen.findByText("Raider1");
    expect(screen.getByText(title, { selector: "[data-slot=card-title]" })).toBeInTheDocument();
    expect(screen.queryByRole("combobox", { name: "Raid date" }) !== null).toBe(events.length > 0);
  });

  it("hides officer columns, ids, check boxes and counts from the public view", async () => {
    showView({ raid_signups: () => listOf([signup("1", { note: "late" })], { officer: false, raidLabel: "" }) });
    await screen.findByText("Raider1");
    expect(screen.getByText("Signup sheet")).toBeInTheDocument();
    expect(screen.getByText("Main raid")).toBeInTheDocument();
    const headers = screen.getAllByRole("columnheader").map((cell) => cell.textContent);
    expect(headers).toEqual(["Raider", "Character", "Status"]);
    expect(screen.queryByText("d-1")).not.toBeInTheDocument();
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Recruit Scout/ })).not.toBeInTheDocument();
    expect(count("Present")).toBeUndefined();
  });

  it("gives an officer below the scout tier every officer column but no scout actions", async () => {
    showView({ raid_signups: () => listOf([signup("1")]) }, false);
    await screen.findByText("Raider1");
    const headers = screen.getAllByRole("columnheader").map((cell) => cell.textContent);
    expect(headers).toEqual(["Discord", "Warcraft Logs", "Character", "Status", "Attendance", "Note", "Actions"]);
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Select available" })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Scout" })).not.toBeInTheDocument();
  });

  it("shows each row's class, status badge and placeholders", async () => {
    showView({
      raid_signups: () =>
        listOf([
          signup("1", { classFile: "DEATH_KNIGHT", discordId: "", availability: "absent" }),
          signup("2", {
            classFile: "DEMONHUNTER",
            availability: "tentative",
            warcraftLogsUrl: "https://www.warcraftlogs.com/character/us/x/y",
          }),
          signup("3", { classFile: "PRIEST", discordName: "", availability: "late" }),
        ]),
    });
    await screen.findByText("Raider1");
    const first = within(rowOf("Raider1"));
    expect(first.getByText("Death Knight · Fury")).toBeInTheDocument();
    expect(first.getByText("Absent", { selector: "[data-slot=badge]" })).toBeInTheDocument();
    expect(first.getAllByText("—")).toHaveLength(3);
    expect(rowOf("Raider1").querySelector("[data-class-dot]")).toHaveStyle({ backgroundColor: "#888" });
    const second = within(rowOf("Raider2"));
    expect(second.getByText("Demon Hunter · Fury")).toBeInTheDocument();
    expect(second.getByText("Tentative")).toBeInTheDocument();
    expect(second.getByRole("link", { name: "Profile" })).toHaveAttribute("rel", expect.stringContaining("noreferrer"));
    const third = within(rowOf("Char3"));
    expect(third.getByText("Available")).toBeInTheDocument();
    expect(rowOf("Char3").querySelector("[data-class-dot]")).toHaveStyle({ backgroundColor: "#FFFFFF" });
  });

  it("keeps the former list on a failed refresh and shows the error", async () => {
    let fail = false;
    const { setStatus } = showView({
      raid_signups: () => {
        if (fail) throw "Server returned 502 Bad Gateway when loading raid signups: down";
        return listOf([signup("1")]);
      },
    });
    await screen.findByText("Raider1");
    fail = true;
    await userEvent.click(screen.getByRole("button", { name: "Refresh" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Server returned 502 Bad Gateway when loading raid signups: down",
    );
    expect(setStatus).toHaveBeenLastCalledWith(
      "Failed to load raid signups: Server returned 502 Bad Gateway when loading raid signups: down",
    );
    expect(screen.getByText("Raider1")).toBeInTheDocument();
  });

  it("keeps a chosen date that a refresh no longer lists, and shows the empty roster", async () => {
    let list = listOf([signup("1")], { events: [event("wed")] });
    showView({ raid_signups: () => list });
    await screen.findByText("Raider1");
    list = listOf([signup("9", { raidEventId: "fri" })], { events: [event("fri")] });
    list.totals.total = 0;
    await userEvent.click(screen.getByRole("button", { name: "Refresh" }));
    expect(await screen.findByText("No signups yet")).toBeInTheDocument();
    expect(
      screen.getByText("Post https://quillmarrow.example/signup in Discord and raiders will appear here."),
    ).toBeInTheDocument();
  });

  it("marks attendance with the service's record, and keeps the row on failure", async () => {
    let refuse = false;
    const { calls, setStatus } = showView({
      raid_signups: () => listOf([signup("1")]),
      raid_signup_mark_attendance: (args) => {
        if (refuse) throw "Sign in with Discord as an officer to mark attendance.";
        return signup("1", { attendance: String(args.attendance), characterName: "Renamed" });
      },
    });
    await screen.findByText("Raider1");
    const attendance = () => screen.getByRole("combobox", { name: "Attendance for Raider1" });
    await userEvent.selectOptions(attendance(), "bench");
    await waitFor(() => expect(attendance()).toHaveValue("bench"));
    expect(calls.at(-1)).toEqual({ name: "raid_signup_mark_attendance", args: { id: "1", attendance: "bench" } });
    expect(setStatus).toHaveBeenLastCalledWith("Renamed marked bench.");
    expect(count("Bench")).toBe("1");

    refuse = true;
    await userEvent.selectOptions(attendance(), "present");
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Sign in with Discord as an officer to mark attendance.",
    );
    expect(setStatus).toHaveBeenLastCalledWith(
      "Attendance update failed: Sign in with Discord as an officer to mark attendance.",
    );
    expect(attendance()).toHaveValue("bench");
    expect(attendance()).toBeEnabled();
  });

  it("deletes a selected sign-up at once, lowering the scout count; a refused delete changes nothing", async () => {
    let refuse = false;
    const { calls, setStatus } = showView({
      raid_signups: () => listOf([signup("1"), signup("2")]),
      raid_signup_delete: () => {
        if (refuse) throw "Server returned 403 Forbidden when deleting signup: officers only";
        return null;
      },
    });
    await screen.findByText("Raider1");
    await userEvent.click(screen.getByRole("checkbox", { name: "Select Raider1" }));
    await userEvent.click(screen.getByRole("checkbox", { name: "Select Raider2" }));
    expect(screen.getByRole("button", { name: "Recruit Scout (2)" })).toBeEnabled();

    await userEvent.click(screen.getByRole("button", { name: "Delete Raider1" }));
    await waitFor(() => expect(screen.queryByText("Raider1")).not.toBeInTheDocument());
    expect(calls.at(-1)).toEqual({ name: "raid_signup_delete", args: { id: "1" } });
    expect(setStatus).toHaveBeenLastCalledWith("Char1 removed from raid signups.");
    expect(screen.getByRole("button", { name: "Recruit Scout (1)" })).toBeInTheDocument();

    refuse = true;
    await userEvent.click(screen.getByRole("button", { name: "Delete Raider2" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Server returned 403 Forbidden when deleting signup: officers only",
    );
    expect(setStatus).toHaveBeenLastCalledWith(
      "Delete failed: Server returned 403 Forbidden when deleting signup: officers only",
    );
    expect(screen.getByText("Raider2")).toBeInTheDocument();
  });

  it("selects everyone not absent by availability or attendance", async () => {
    showView({
      raid_signups: () =>
        listOf([
          signup("1"),
          signup("2", { availability: "tentative" }),
          signup("3", { availability: "absent" }),
          signup("4", { attendance: "absent" }),
        ]),
    });
    await screen.findByText("Raider1");
    expect(screen.getByRole("button", { name: "Recruit Scout (0)" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Select available" }));
    const ticked = screen.getAllByRole("checkbox").filter((box) => (box as HTMLInputElement).checked);
    expect(ticked.map((box) => box.getAttribute("aria-label"))).toEqual(["Select Raider1", "Select Raider2"]);
  });

  it("hands the selected roster to Recruit Scout as a snapshot, in roster order", async () => {
    const { onLaunchScout } = showView({
      raid_signups: () =>
        listOf([
          signup("1", { attendance: "present", availability: "tentative" }),
          signup("2", { attendance: "bench", availability: "tentative" }),
          signup("3"),
        ]),
    });
    await screen.findByText("Raider1");
    for (const name of ["Raider3", "Raider1", "Raider2"])
      await userEvent.click(screen.getByRole("checkbox", { name: `Select ${name}` }));
    await userEvent.click(screen.getByRole("button", { name: "Recruit Scout (3)" }));
    const [snapshot, sessionId] = onLaunchScout.mock.calls[0]!;
    expect(sessionId).toBe(snapshot.sessionId);
    expect(snapshot.applicants.map((a: { applicantId: number; status: string }) => [a.applicantId, a.status])).toEqual([
      [1, "present"],
      [2, "tentative"],
      [3, "available"],
    ]);

    await userEvent.click(within(rowOf("Raider2")).getByRole("button", { name: "Scout" }));
    expect(onLaunchScout.mock.calls[1]![0].applicants).toHaveLength(1);
    expect(onLaunchScout.mock.calls[1]![0].applicants[0].members[0].fullName).toBe("Char2-Stormrage");
  });
});
