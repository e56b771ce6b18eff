// The applicants Recruit Scout scores: a snapshot the native side decoded from the game, or one
// Raid Signups builds from the roster, whose members carry no region.
import type { ScoutApplicant, ScoutApplicantMember, ScoutSnapshot } from "@/native/records";

export type ApplicantMember = Omit<ScoutApplicantMember, "region"> & { region?: string };
export type Applicant = Omit<ScoutApplicant, "members"> & { members: ApplicantMember[] };
export type ApplicantSnapshot = Omit<ScoutSnapshot, "applicants"> & { applicants: Applicant[] };
