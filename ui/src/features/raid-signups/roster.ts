// What the raid sign-ups view derives from the roster: the chosen date's sign-ups, their counts,
// the class look, the date texts and the snapshot handed to Recruit Scout.
import type { RaidEvent, RaidSignup, RaidSignupList } from "@/native/records";
import type { Applicant, ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { GAME_CLASS_COLORS, UNKNOWN_CLASS_COLOR } from "@/kit/game-class-colors";
import { isolate } from "@/kit/isolate";

export const ATTENDANCE_CHOICES = [
  { value: "unmarked", label: "Unmarked" },
  { value: "present", label: "Present" },
  { value: "bench", label: "Bench" },
  { value: "absent", label: "Absent" },
] as const;

// Looked up exactly as stored: the service writes the game's capitalised token.
export const signupClassColor = (classFile: string) => GAME_CLASS_COLORS[classFile] ?? UNKNOWN_CLASS_COLOR;

export function signupClassName(classFile: string): string {
  if (classFile === "DEATHKNIGHT") return "Death Knight";
  if (classFile === "DEMONHUNTER") return "Demon Hunter";
  return classFile
    .toLowerCase()
    .split(/[_\s-]+/)
    .filter((piece) => piece !== "")
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join(" ");
}

export function eventTimeText(event: RaidEvent): string {
  const date = new Date(event.startsAt);
  const when = Number.isNaN(date.getTime())
    ? event.startsAt
    : date.toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short" });
  return event.kind === "recurring" && event.recurringRule !== "" ? `${when} (${event.recurringRule})` : when;
}

export const eventOptionText = (event: RaidEvent) =>
  `${isolate(event.label)} · ${eventTimeText(event)}${event.active ? "" : " · inactive"}`;

// A kept choice stays, even when the new list no longer has that date.
export function chooseEvent(current: string, events: RaidEvent[]): string {
  if (current !== "") return current;
  return (events.find((event) => event.active) ?? events[0])?.id ?? "";
}

export const rosterOf = (list: RaidSignupList | null, eventId: string): RaidSignup[] =>
  (list?.signups ?? []).filter((signup) => eventId === "" || signup.raidEventId === eventId);

export interface RosterCounts {
  total: number;
  available: number;
  tentative: number;
  present: number;
  bench: number;
}

export function rosterCounts(roster: RaidSignup[]): RosterCounts {
  const count = (test: (signup: RaidSignup) => boolean) => roster.filter(test).length;
  return {
    total: roster.length,
    available: count((s) => s.availability !== "tentative" && s.availability !== "absent"),
    tentative: count((s) => s.availability === "tentative"),
    present: count((s) => s.attendance === "present"),
    bench: count((s) => s.attendance === "bench"),
  };
}

export const availableIds = (roster: RaidSignup[]) =>
  new Set(roster.filter((s) => s.availability !== "absent" && s.attendance !== "absent").map((s) => s.id));

export const raiderName = (signup: RaidSignup) => signup.discordName || signup.characterName;

export const loadedStatus = (total: number) => `Loaded ${total} raid signup${total === 1 ? "." : "s."}`;

// The sign-up record carries no region today; one the service adds later is honoured.
function signupRegion(signup: RaidSignup): string | undefined {
  const region = (signup as RaidSignup & { region?: unknown }).region;
  return typeof region === "string" ? region : undefined;
}

const normalizedRegion = (signup: RaidSignup) => signupRegion(signup)?.trim().toUpperCase() || "US";

export type ScoutHandoffResult = { snapshot: ApplicantSnapshot } | { refusal: string };

// Builds the value Recruit Scout imports in place of a decoded snapshot; one region per run.
export function scoutHandoffSnapshot(signups: RaidSignup[], now = new Date()): ScoutHandoffResult {
  const regions = [...new Set(signups.map(normalizedRegion))];
  if (regions.length > 1) {
    return {
      refusal: `Recruit Scout can only run one region at a time. Select signups from a single region (${regions.join(", ")} selected).`,
    };
  }
  const applicants: Applicant[] = signups.map((signup, index) => {
    const region = signupRegion(signup);
    return {
      applicantId: index + 1,
      status: signup.attendance === "present" ? "present" : signup.availability,
      members: [
        {
          fullName: signup.fullName,
          realmSlug: signup.realmSlug,
          ...(region === undefined ? {} : { region }),
          classFile: signup.classFile,
          specId: signup.specId,
          role: signup.role,
          itemLevel: 0,
        },
      ],
    };
  });
  return {
    snapshot: {
      sessionId: `raid-signups-${now.toISOString()}`,
      region: regions[0] ?? "US",
      keystoneLevel: null,
      seq: 1,
      sessionClosed: false,
      seenAt: Math.floor(now.getTime() / 1000),
      groupMembers: [],
      applicants,
    },
  };
}
