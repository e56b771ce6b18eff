// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { useRaidSignups } from "@/features/raid-signups/useRaidSignups";
import type { RaidSignup } from "@/native/records";
import { raidEvent as event, signup, signupList as listOf } from "@tests/fixtures/raidSignups";
import { installBridge, type Answer } from "@tests/standInBridge";
import { isolate } from "@/kit/isolate";

async function loaded(answers: Record<string, Answer>) {
  const { calls } = installBridge(answers);
  const setStatus = vi.fn();
  const onLaunchScout = vi.fn();
  const { result } = renderHook(() => useRaidSignups({ setStatus, onLaunchScout }));
  await waitFor(() => expect(result.current.loading).toBe(false));
  return { calls, setStatus, onLaunchScout, sheet: () => result.current };
}

const ids = (signups: RaidSignup[] | undefined) => signups?.map((each) => each.id);

afterEach(() => {
  cleanup();
  delete window.quillmarrow;
});

describe("useRaidSignups", () => {
  it("loads the list, preselects the first active date and says the service's total", async () => {
    const list = listOf([signup("1"), signup("4", { raidEventId: "sat" })], {
      events: [event("old", { active: false }), event("wed"), event("sat")],
    });
    list.totals.total = 1;
    const { calls, setStatus, sheet } = await loaded({ raid_signups: () => list });
    expect(calls).toEqual([{ name: "raid_signups", args: {} }]);
    expect(sheet().eventId).toBe("wed");
    expect(ids(sheet().list?.signups)).toEqual(["1", "4"]);
    expect(sheet().error).toBeNull();
    expect(setStatus).toHaveBeenLastCalledWith("Loaded 1 raid signup.");

    act(() => sheet().toggle("1", true));
    act(() => sheet().chooseDate("sat"));
    expect(sheet().eventId).toBe("sat");
    expect([...sheet().selection]).toEqual([]);
  });

  it("keeps the former list on a failed refresh and says why", async () => {
    let fail = false;
    const { setStatus, sheet } = await loaded({
      raid_signups: () => {
        if (fail) throw "Server returned 502 Bad Gateway when loading raid signups: down";
        return listOf([signup("1")]);
      },
    });
    fail = true;
    act(() => sheet().refresh());
    await waitFor(() => expect(sheet().error).toBe("Server returned 502 Bad Gateway when loading raid signups: down"));
    expect(setStatus).toHaveBeenLastCalledWith(
      "Failed to load raid signups: Server returned 502 Bad Gateway when loading raid signups: down",
    );
    expect(ids(sheet().list?.signups)).toEqual(["1"]);
    expect(sheet().loading).toBe(false);
  });

  it("keeps a chosen date that a refresh no longer lists, and drops selected sign-ups that are gone", async () => {
    let list = listOf([signup("1"), signup("2")], { events: [event("wed")] });
    const { sheet } = await loaded({ raid_signups: () => list });
    act(() => sheet().select(new Set(["1", "2"])));
    list = listOf([signup("2", { raidEventId: "fri" }), signup("9", { raidEventId: "fri" })], {
      events: [event("fri")],
    });
    act(() => sheet().refresh());
    await waitFor(() => expect(ids(sheet().list?.signups)).toEqual(["2", "9"]));
    expect(sheet().eventId).toBe("wed");
    expect([...sheet().selection]).toEqual(["2"]);
  });

  it("marks attendance with the service's record, and keeps the row on failure", async () => {
    let refuse = false;
    let answer: () => void = () => {};
    const { calls, setStatus, sheet } = await loaded({
      raid_signups: () => listOf([signup("1")]),
      raid_signup_mark_attendance: async (args) => {
        await new Promise<void>((resolve) => (answer = resolve));
        if (refuse) throw "Sign in with Discord as an officer to mark attendance.";
        return signup("1", { attendance: String(args.attendance), characterName: "Renamed" });
      },
    });
    act(() => sheet().markAttendance(sheet().list!.signups[0]!, "bench"));
    await waitFor(() => expect(sheet().busyId).toBe("1"));
    await act(async () => answer());
    await waitFor(() => expect(sheet().busyId).toBeNull());
    expect(calls.at(-1)).toEqual({ name: "raid_signup_mark_attendance", args: { id: "1", attendance: "bench" } });
    expect(setStatus).toHaveBeenLastCalledWith(`${isolate("Renamed")} marked bench.`);
    expect(sheet().list!.signups).toEqual([signup("1", { attendance: "bench", characterName: "Renamed" })]);

    refuse = true;
    act(() => sheet().markAttendance(sheet().list!.signups[0]!, "present"));
    await waitFor(() => expect(sheet().busyId).toBe("1"));
    await act(async () => answer());
    await waitFor(() => expect(sheet().error).toBe("Sign in with Discord as an officer to mark attendance."));
    expect(setStatus).toHaveBeenLastCalledWith(
      "Attendance update failed: Sign in with Discord as an officer to mark attendance.",
    );
    expect(sheet().list!.signups[0]!.attendance).toBe("bench");
    expect(sheet().busyId).toBeNull();
  });

  it("deletes a sign-up from the list and the selection at once; a refused delete changes nothing", async () => {
    let refuse = false;
    const { calls, setStatus, sheet } = await loaded({
      raid_signups: () => listOf([signup("1"), signup("2")]),
      raid_signup_delete: () => {
        if (refuse) throw "Server returned 403 Forbidden when deleting signup: officers only";
        return null;
      },
    });
    act(() => sheet().toggle("1", true));
    act(() => sheet().toggle("2", true));
    expect([...sheet().selection]).toEqual(["1", "2"]);

    act(() => sheet().remove(sheet().list!.signups[0]!));
    await waitFor(() => expect(ids(sheet().list?.signups)).toEqual(["2"]));
    expect(calls.at(-1)).toEqual({ name: "raid_signup_delete", args: { id: "1" } });
    expect(setStatus).toHaveBeenLastCalledWith(`${isolate("Char1")} removed from raid signups.`);
    expect([...sheet().selection]).toEqual(["2"]);

    refuse = true;
    act(() => sheet().remove(sheet().list!.signups[0]!));
    await waitFor(() =>
      expect(sheet().error).toBe("Server returned 403 Forbidden when deleting signup: officers only"),
    );
    expect(setStatus).toHaveBeenLastCalledWith(
      "Delete failed: Server returned 403 Forbidden when deleting signup: officers only",
    );
    expect(ids(sheet().list?.signups)).toEqual(["2"]);
    expect([...sheet().selection]).toEqual(["2"]);
    expect(sheet().busyId).toBeNull();
  });

  it("hands sign-ups to Recruit Scout as a snapshot in the order given, or says why not", async () => {
    const { onLaunchScout, setStatus, sheet } = await loaded({ raid_signups: () => listOf([]) });
    act(() =>
      sheet().sendToScout([
        signup("1", { attendance: "present", availability: "tentative" }),
        signup("2", { attendance: "bench", availability: "tentative" }),
        signup("3"),
      ]),
    );
    const [snapshot, sessionId] = onLaunchScout.mock.calls[0]!;
    expect(sessionId).toBe(snapshot.sessionId);
    expect(snapshot.applicants.map((a: { applicantId: number; status: string }) => [a.applicantId, a.status])).toEqual([
      [1, "present"],
      [2, "tentative"],
      [3, "available"],
    ]);

    act(() => sheet().sendToScout([signup("2")]));
    expect(onLaunchScout.mock.calls[1]![0].applicants).toHaveLength(1);
    expect(onLaunchScout.mock.calls[1]![0].applicants[0].members[0].fullName).toBe("Char2-Stormrage");

    const inRegion = (id: string, region: string) => ({ ...signup(id), region }) as RaidSignup;
    act(() => sheet().sendToScout([inRegion("1", "eu"), inRegion("2", "US")]));
    const refusal =
      "Recruit Scout can only run one region at a time. Select signups from a single region (EU, US selected).";
    expect(sheet().error).toBe(refusal);
    expect(setStatus).toHaveBeenLastCalledWith(refusal);
    expect(onLaunchScout).toHaveBeenCalledTimes(2);

    act(() => sheet().sendToScout([signup("3")]));
    expect(sheet().error).toBeNull();
    expect(onLaunchScout).toHaveBeenCalledTimes(3);
  });
});
