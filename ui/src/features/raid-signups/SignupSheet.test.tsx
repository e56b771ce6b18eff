import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { SignupSheet } from "@/features/raid-signups/SignupSheet";
import type { RaidSignups } from "@/features/raid-signups/useRaidSignups";
import type { RaidSignupList } from "@/native/records";
import { raidEvent as event, signup, signupList as listOf } from "@tests/fixtures/raidSignups";
import { isolate } from "@/kit/isolate";

// The sheet as its hook gives it once the list is in; its handlers record their calls and stay
// the same across a rerender with other values.
function showSheet(list: RaidSignupList | null, values: Partial<RaidSignups> = {}, canScout = true) {
  const handlers = {
    refresh: vi.fn(),
    chooseDate: vi.fn(),
    toggle: vi.fn(),
    select: vi.fn(),
    markAttendance: vi.fn(),
    remove: vi.fn(),
    sendToScout: vi.fn(),
  };
  const sheetOf = (shown: RaidSignupList | null, more: Partial<RaidSignups>): RaidSignups => ({
    list: shown,
    eventId: "",
    selection: new Set(),
    loading: false,
    busyId: null,
    error: null,
    ...handlers,
    ...more,
  });
  const view = render(<SignupSheet sheet={sheetOf(list, values)} canScout={canScout} />);
  const rerender = (shown: RaidSignupList | null, more: Partial<RaidSignups> = {}) =>
    view.rerender(<SignupSheet sheet={sheetOf(shown, more)} canScout={canScout} />);
  return { ...handlers, rerender };
}

const count = (label: string) => document.querySelector(`[data-count="${label}"]`)?.textContent;
const rowOf = (name: string) => screen.getByText(name).closest("tr") as HTMLElement;
const ticked = () =>
  screen
    .getAllByRole("checkbox")
    .filter((box) => (box as HTMLInputElement).checked)
    .map((box) => box.getAttribute("aria-label"));

describe("SignupSheet", () => {
  it("counts the chosen date's roster, not the service totals, and asks for another date", async () => {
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
    const { chooseDate, rerender } = showSheet(list, { eventId: "wed" });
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
    expect(screen.getByText(/ · inactive$/)).toHaveTextContent("Raid old");

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Raid date" }), "sat");
    expect(chooseDate).toHaveBeenCalledWith("sat");
    rerender(list, { eventId: "sat" });
    expect(screen.getByText("Raider4")).toBeInTheDocument();
    expect(count("Total")).toBe("1");
  });

  it.each([
    ["none active", [event("a", { active: false }), event("b", { active: false })], "a", "Raid a"],
    ["no events", [], "", "Liberation of Undermine"],
  ])("titles the roster card with %s", (_name, events, eventId, title) => {
    showSheet(listOf([signup("1", { raidEventId: "a" })], { events }), { eventId });
    expect(screen.getByText("Raider1")).toBeInTheDocument();
    expect(screen.getByText(title, { selector: "[data-slot=card-title]" })).toBeInTheDocument();
    expect(screen.queryByRole("combobox", { name: "Raid date" }) !== null).toBe(events.length > 0);
  });

  it("hides officer columns, ids, check boxes and counts from the public view", () => {
    showSheet(listOf([signup("1", { note: "late" })], { officer: false, raidLabel: "" }));
    expect(screen.getByText("Signup sheet")).toBeInTheDocument();
    expect(screen.getByText("Main raid")).toBeInTheDocument();
    const headers = screen.getAllByRole("columnheader").map((cell) => cell.textContent);
    expect(headers).toEqual(["Raider", "Character", "Status"]);
    expect(screen.queryByText("d-1")).not.toBeInTheDocument();
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Recruit Scout/ })).not.toBeInTheDocument();
    expect(count("Present")).toBeUndefined();
  });

  it("gives an officer below the scout tier every officer column but no scout actions", () => {
    showSheet(listOf([signup("1")]), {}, false);
    const headers = screen.getAllByRole("columnheader").map((cell) => cell.textContent);
    expect(headers).toEqual(["Discord", "Warcraft Logs", "Character", "Status", "Attendance", "Note", "Actions"]);
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Select available" })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Scout" })).not.toBeInTheDocument();
  });

  it("shows each row's class, status badge and placeholders", () => {
    showSheet(
      listOf([
        signup("1", { classFile: "DEATH_KNIGHT", discordId: "", availability: "absent" }),
        signup("2", {
          classFile: "DEMONHUNTER",
          availability: "tentative",
          warcraftLogsUrl: "https://www.warcraftlogs.com/character/us/x/y",
        }),
        signup("3", { classFile: "PRIEST", discordName: "", availability: "late" }),
      ]),
    );
    const first = within(rowOf("Raider1"));
    expect(first.getByText(`Death Knight · ${isolate("Fury")}`)).toBeInTheDocument();
    expect(first.getByText("Absent", { selector: "[data-slot=badge]" })).toBeInTheDocument();
    expect(first.getAllByText("—")).toHaveLength(3);
    expect(rowOf("Raider1").querySelector("[data-class-dot]")).toHaveStyle({ backgroundColor: "#888" });
    const second = within(rowOf("Raider2"));
    expect(second.getByText(`Demon Hunter · ${isolate("Fury")}`)).toBeInTheDocument();
    expect(second.getByText("Tentative")).toBeInTheDocument();
    expect(second.getByRole("link", { name: "Profile" })).toHaveAttribute("rel", expect.stringContaining("noreferrer"));
    const third = within(rowOf("Char3"));
    expect(third.getByText("Available")).toBeInTheDocument();
    expect(rowOf("Char3").querySelector("[data-class-dot]")).toHaveStyle({ backgroundColor: "#FFFFFF" });
  });

  it("shows an error above the roster it keeps, and refreshes on request", async () => {
    const { refresh } = showSheet(listOf([signup("1")]), {
      error: "Server returned 502 Bad Gateway when loading raid signups: down",
    });
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Server returned 502 Bad Gateway when loading raid signups: down",
    );
    expect(screen.getByText("Raider1")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Refresh" }));
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it("says the roster is loading while the first answer is out, and how to fill an empty one", () => {
    const { rerender } = showSheet(null, { loading: true });
    expect(screen.getByText("Loading signups…")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Refresh" })).toBeDisabled();

    // A chosen date that the list no longer has.
    rerender(listOf([signup("9", { raidEventId: "fri" })], { events: [event("fri")] }), { eventId: "wed" });
    expect(screen.getByText("No signups yet")).toBeInTheDocument();
    expect(
      screen.getByText("Post https://quillmarrow.example/signup in Discord and raiders will appear here."),
    ).toBeInTheDocument();
  });

  it("marks attendance, showing the row's mark and holding it while its call runs", async () => {
    const list = listOf([signup("1")]);
    const { markAttendance, rerender } = showSheet(list);
    const attendance = () => screen.getByRole("combobox", { name: "Attendance for Raider1" });
    await userEvent.selectOptions(attendance(), "bench");
    expect(markAttendance).toHaveBeenCalledWith(list.signups[0], "bench");

    rerender(list, { busyId: "1" });
    expect(attendance()).toBeDisabled();
    expect(screen.getByRole("button", { name: "Delete Raider1" })).toBeDisabled();

    rerender(listOf([signup("1", { attendance: "bench" })]), {
      error: "Sign in with Discord as an officer to mark attendance.",
    });
    expect(attendance()).toHaveValue("bench");
    expect(attendance()).toBeEnabled();
    expect(count("Bench")).toBe("1");
    expect(screen.getByRole("alert")).toHaveTextContent("Sign in with Discord as an officer to mark attendance.");
  });

  it("ticks the selection, counts it on the scout button and deletes a sign-up", async () => {
    const list = listOf([signup("1"), signup("2")]);
    const { toggle, remove, rerender } = showSheet(list);
    await userEvent.click(screen.getByRole("checkbox", { name: "Select Raider1" }));
    expect(toggle).toHaveBeenCalledWith("1", true);

    rerender(list, { selection: new Set(["1", "2"]) });
    expect(ticked()).toEqual(["Select Raider1", "Select Raider2"]);
    expect(screen.getByRole("button", { name: "Recruit Scout (2)" })).toBeEnabled();
    await userEvent.click(screen.getByRole("checkbox", { name: "Select Raider2" }));
    expect(toggle).toHaveBeenLastCalledWith("2", false);

    await userEvent.click(screen.getByRole("button", { name: "Delete Raider1" }));
    expect(remove).toHaveBeenCalledWith(list.signups[0]);
    rerender(listOf([signup("2")]), { selection: new Set(["2"]) });
    expect(screen.queryByText("Raider1")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Recruit Scout (1)" })).toBeInTheDocument();
  });

  it("selects everyone not absent by availability or attendance", async () => {
    const list = listOf([
      signup("1"),
      signup("2", { availability: "tentative" }),
      signup("3", { availability: "absent" }),
      signup("4", { attendance: "absent" }),
    ]);
    const { select, rerender } = showSheet(list);
    expect(screen.getByRole("button", { name: "Recruit Scout (0)" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Select available" }));
    const chosen = vi.mocked(select).mock.calls[0]![0] as ReadonlySet<string>;
    expect([...chosen]).toEqual(["1", "2"]);
    rerender(list, { selection: chosen });
    expect(ticked()).toEqual(["Select Raider1", "Select Raider2"]);
  });

  it("hands the selected roster to Recruit Scout in roster order, or one row from its own button", async () => {
    const list = listOf([signup("1"), signup("2"), signup("3")]);
    const { sendToScout } = showSheet(list, { selection: new Set(["3", "1", "2"]) });
    await userEvent.click(screen.getByRole("button", { name: "Recruit Scout (3)" }));
    expect(sendToScout).toHaveBeenCalledWith(list.signups);

    await userEvent.click(within(rowOf("Raider2")).getByRole("button", { name: "Scout" }));
    expect(sendToScout).toHaveBeenLastCalledWith([list.signups[1]]);
  });
});
