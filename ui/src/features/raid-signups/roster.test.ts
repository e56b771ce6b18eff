import { eventTimeText, loadedStatus, scoutHandoffSnapshot, signupClassName } from "@/features/raid-signups/roster";
import type { RaidEvent, RaidSignup } from "@/native/records";

const signup = (id: string, extra: Partial<RaidSignup> & { region?: string } = {}): RaidSignup => ({
  id,
  raidEventId: "",
  discordId: "",
  raidKey: "k",
  raidLabel: "K",
  characterName: id,
  fullName: `${id}-Area52`,
  realmSlug: "area-52",
  classFile: "MAGE",
  specName: "Fire",
  specId: 63,
  role: "DAMAGER",
  availability: "available",
  attendance: "unmarked",
  note: "",
  discordName: "",
  warcraftLogsUrl: "",
  createdAt: "",
  updatedAt: "",
  ...extra,
});

describe("raid roster helpers", () => {
  it.each([
    ["WARRIOR", "Warrior"],
    ["DEATHKNIGHT", "Death Knight"],
    ["DEMONHUNTER", "Demon Hunter"],
    ["DEMON_HUNTER", "Demon Hunter"],
    ["death  knight", "Death Knight"],
    ["arcane-mage", "Arcane Mage"],
  ])("names the class token %s as %s", (token, name) => {
    expect(signupClassName(token)).toBe(name);
  });

  it.each([
    [{ startsAt: "next tuesday" }, "next tuesday"],
    [{ startsAt: "soon", kind: "recurring", recurringRule: "weekly" }, "soon (weekly)"],
    [{ startsAt: "soon", kind: "recurring", recurringRule: "" }, "soon"],
    [{ startsAt: "soon", kind: "single", recurringRule: "weekly" }, "soon"],
  ])("writes the date of %o as %s", (extra, text) => {
    const event: RaidEvent = {
      id: "e",
      raidKey: "k",
      label: "L",
      kind: "single",
      recurringRule: "",
      active: true,
      createdAt: "",
      updatedAt: "",
      ...extra,
    };
    expect(eventTimeText(event)).toBe(text);
  });

  it("formats a readable date in the user's locale", () => {
    const event: RaidEvent = {
      id: "e",
      raidKey: "k",
      label: "L",
      kind: "single",
      recurringRule: "",
      active: true,
      createdAt: "",
      updatedAt: "",
      startsAt: "2026-12-16T19:30:00Z",
    };
    const expected = new Date("2026-12-16T19:30:00Z").toLocaleString(undefined, {
      dateStyle: "medium",
      timeStyle: "short",
    });
    expect(eventTimeText(event)).toBe(expected);
  });

  it.each([
    [0, "Loaded 0 raid signups."],
    [1, "Loaded 1 raid signup."],
    [2, "Loaded 2 raid signups."],
  ])("announces a total of %d", (total, text) => {
    expect(loadedStatus(total)).toBe(text);
  });

  it("builds the snapshot a decoded snapshot would give, numbered from 1, with no member region", () => {
    const now = new Date("2026-12-15T23:30:05.250Z");
    const result = scoutHandoffSnapshot(
      [signup("a", { attendance: "present" }), signup("b", { availability: "tentative", attendance: "bench" })],
      now,
    );
    expect(result).toEqual({
      snapshot: {
        sessionId: "raid-signups-2026-12-15T23:30:05.250Z",
        region: "US",
        keystoneLevel: null,
        seq: 1,
        sessionClosed: false,
        seenAt: 1797377405,
        groupMembers: [],
        applicants: [
          {
            applicantId: 1,
            status: "present",
            members: [
              {
                fullName: "a-Area52",
                realmSlug: "area-52",
                classFile: "MAGE",
                specId: 63,
                role: "DAMAGER",
                itemLevel: 0,
              },
            ],
          },
          {
            applicantId: 2,
            status: "tentative",
            members: [
              {
                fullName: "b-Area52",
                realmSlug: "area-52",
                classFile: "MAGE",
                specId: 63,
                role: "DAMAGER",
                itemLevel: 0,
              },
            ],
          },
        ],
      },
    });
  });

  it("takes a region the service adds, and refuses a mix of regions", () => {
    const one = scoutHandoffSnapshot([signup("a", { region: " eu " }), signup("b", { region: "EU" })]);
    expect("snapshot" in one && [one.snapshot.region, one.snapshot.applicants[0]!.members[0]!.region]).toEqual([
      "EU",
      " eu ",
    ]);
    expect(
      scoutHandoffSnapshot([
        signup("a", { region: "eu" }),
        signup("b"),
        signup("c", { region: " " }),
        signup("d", { region: "OCE" }),
      ]),
    ).toEqual({
      refusal:
        "Recruit Scout can only run one region at a time. Select signups from a single region (EU, US, OCE selected).",
    });
  });
});
