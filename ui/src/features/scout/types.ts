// Recruit Scout's records exactly as the native commands answer and take them. Every key is
// present unless marked optional; a zone id of -1 stands for the latest Warcraft Logs raid zone.

export interface ScoutConfig {
  primaryZoneInput: string;
  primaryZoneId: number | null;
  primaryRaidSegment: string;
  fallbackZoneInput: string;
  fallbackZoneId: number | null;
  fallbackRaidSegment: string;
  parseDifficulty: string;
  threshold: number;
  passThreshold: number;
  coverageRatio: number;
}

export interface ScoutApplicantMember {
  fullName: string;
  realmSlug: string;
  // Always present in a decoded snapshot; absent in one built from raid sign-ups, which carry no region.
  region?: string;
  realmRegion?: string;
  classFile: string;
  specId: number;
  role: string;
  itemLevel: number;
}

export interface ScoutApplicant {
  applicantId: number;
  status: string;
  members: ScoutApplicantMember[];
}

export interface ScoutGroupMember {
  fullName: string;
  realmSlug: string;
  classFile: string;
  role: string;
  specId: number | null;
}

export interface ScoutSnapshot {
  sessionId: string;
  region: string;
  keystoneLevel: number | null;
  seq: number;
  sessionClosed: boolean;
  seenAt: number;
  applicants: ScoutApplicant[];
  groupMembers: ScoutGroupMember[];
}

export interface ZoneSummary {
  id: number;
  name: string;
  encounterCount: number;
}

export interface ResolvedZone {
  id: number;
  name: string;
  segment: string;
}

export interface ScoreMember {
  key: string;
  fullName: string;
  realmSlug: string;
  classFile: string;
  specId: number;
  role: string;
}

export interface ScoreRequest {
  region: string;
  primaryZoneId: number;
  primaryRaidSegment: string;
  fallbackZoneId?: number | null;
  fallbackRaidSegment: string;
  parseDifficulty: string;
  threshold: number;
  passThreshold: number;
  coverageRatio: number;
  members: ScoreMember[];
}

// One character's score as the web service defines it; the page reads the fields of the
// applicant queue display and ignores the rest.
export type ScoreEntry = Record<string, unknown>;

export interface ScoreResponse {
  scores: Record<string, ScoreEntry>;
}
