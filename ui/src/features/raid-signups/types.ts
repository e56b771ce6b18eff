// The raid roster records exactly as the native commands answer them: every key is always present.

export interface RaidSignup {
  id: string;
  raidEventId: string;
  discordId: string;
  raidKey: string;
  raidLabel: string;
  characterName: string;
  fullName: string;
  realmSlug: string;
  classFile: string;
  specName: string;
  specId: number;
  role: string;
  availability: string;
  attendance: string;
  note: string;
  discordName: string;
  warcraftLogsUrl: string;
  createdAt: string;
  updatedAt: string;
}

export interface RaidEvent {
  id: string;
  raidKey: string;
  label: string;
  startsAt: string;
  kind: string;
  recurringRule: string;
  active: boolean;
  createdAt: string;
  updatedAt: string;
}

export interface SignupTotals {
  total: number;
  available: number;
  tentative: number;
  absent: number;
  present: number;
  bench: number;
  missingAttendance: number;
}

export interface RaidSignupList {
  raidKey: string;
  raidLabel: string;
  events: RaidEvent[];
  signups: RaidSignup[];
  totals: SignupTotals;
  officer: boolean;
}
