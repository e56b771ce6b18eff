// Turns a snapshot and the service's score entries into applicant rows, verdicts and counts, and
// holds the short class labels of the applicant queue.
import type { Applicant, ApplicantMember } from "@/shared/applicantSnapshot";
import type { ScoreResponse, ScoutGroupMember } from "@/native/records";
import { GAME_CLASS_COLORS, UNKNOWN_CLASS_COLOR } from "@/kit/game-class-colors";
import { checkedColor } from "@/kit/safe-color";

// One character's score as the web service defines it; the page reads the fields of the applicant
// queue display and ignores the rest.
export type ScoreEntry = ScoreResponse["scores"][string];

export type Recommendation = "TAKE" | "REVIEW" | "PASS";

export const applicantMemberKey = (applicantId: number, member: ApplicantMember) =>
  `${applicantId}:${member.fullName}:${member.specId}`;

export function hideGroupMembers(applicants: Applicant[], groupMembers: ScoutGroupMember[]) {
  const total = applicants.reduce((sum, applicant) => sum + applicant.members.length, 0);
  if (groupMembers.length === 0) return { visible: applicants, hiddenCount: 0 };
  const inGroup = new Set(groupMembers.map((member) => member.fullName.toLowerCase()));
  const visible = applicants
    .map((applicant) => ({
      ...applicant,
      members: applicant.members.filter((member) => !inGroup.has(member.fullName.toLowerCase())),
    }))
    .filter((applicant) => applicant.members.length > 0);
  const shown = visible.reduce((sum, applicant) => sum + applicant.members.length, 0);
  return { visible, hiddenCount: total - shown };
}

const LATAM_REALMS = ["azralon", "gallywix", "goldrinn", "nemesis", "tol-barad", "drakkari", "quelthalas", "ragnaros"];
const OCE_REALMS = [
  "amanthul",
  "barthilas",
  "caelestrasz",
  "dathremar",
  "dreadmaul",
  "frostmourne",
  "gundrak",
  "jubeithos",
  "khazgoroth",
  "nagrand",
  "saurfang",
  "thaurissan",
];

export function inferRealmRegion(realmSlug: string): string | undefined {
  const slug = realmSlug.toLowerCase().replace(/['’]/g, "").replace(/\s+/g, "-");
  if (LATAM_REALMS.includes(slug)) return "LATAM";
  if (OCE_REALMS.includes(slug)) return "OCE";
  return undefined;
}

export const regionDescription = (region: string) =>
  region === "LATAM" ? "Latin-American realm (BR Portuguese / LATAM Spanish)" : "Oceanic realm (Australia / NZ region)";

// The queue's short class labels.
const CLASS_LABELS: Record<string, string> = {
  WARRIOR: "WAR",
  PALADIN: "PAL",
  HUNTER: "HUN",
  ROGUE: "ROG",
  PRIEST: "PRI",
  DEATHKNIGHT: "DK",
  SHAMAN: "SHA",
  MAGE: "MAG",
  WARLOCK: "WLK",
  MONK: "MNK",
  DRUID: "DRU",
  DEMONHUNTER: "DH",
  EVOKER: "EVO",
};

export function classLook(classToken: string): { color: string; label: string } {
  const token = classToken.toUpperCase().replace(/\s+/g, "");
  return { color: GAME_CLASS_COLORS[token] ?? UNKNOWN_CLASS_COLOR, label: CLASS_LABELS[token] ?? token.slice(0, 3) };
}

export const MUTED_COLOR = "var(--text-tertiary)";
export const SECONDARY_COLOR = "var(--text-secondary)";

export function parseColor(percentile: number | undefined): string {
  if (percentile === undefined) return MUTED_COLOR;
  if (percentile >= 100) return "#e5cc80";
  if (percentile >= 99) return "#e268a8";
  if (percentile >= 95) return "#ff8000";
  if (percentile >= 75) return "#a335ee";
  if (percentile >= 50) return "#0070ff";
  if (percentile >= 25) return "#1eff00";
  return "#666666";
}

export function difficultyLook(difficulty: string | undefined): { color: string; label: string } {
  if (difficulty === undefined) return { color: MUTED_COLOR, label: "—" };
  const word = difficulty.toLowerCase();
  if (word === "mythic") return { color: "#ff8000", label: "Mythic" };
  if (word === "heroic") return { color: "#a335ee", label: "Heroic" };
  if (word === "normal") return { color: "#1eff00", label: "Normal" };
  if (word === "lfr" || word === "looking for raid") return { color: SECONDARY_COLOR, label: "LFR" };
  return { color: SECONDARY_COLOR, label: difficulty };
}

const SPEC_NAMES: Record<number, string> = {
  62: "Arcane",
  63: "Fire",
  64: "Frost",
  65: "Holy",
  66: "Protection",
  70: "Retribution",
  71: "Arms",
  72: "Fury",
  73: "Protection",
  102: "Balance",
  103: "Feral",
  104: "Guardian",
  105: "Restoration",
  250: "Blood",
  251: "Frost",
  252: "Unholy",
  253: "Beast Mastery",
  254: "Marksmanship",
  255: "Survival",
  256: "Discipline",
  257: "Holy",
  258: "Shadow",
  259: "Assassination",
  260: "Outlaw",
  261: "Subtlety",
  262: "Elemental",
  263: "Enhancement",
  264: "Restoration",
  265: "Affliction",
  266: "Demonology",
  267: "Destruction",
  268: "Brewmaster",
  269: "Windwalker",
  270: "Mistweaver",
  577: "Havoc",
  581: "Vengeance",
  1467: "Devastation",
  1468: "Preservation",
  1473: "Augmentation",
};

export const specNameOf = (specId: number): string | undefined => SPEC_NAMES[specId];

export function behaviourLook(score: number): { color: string; tone: "good" | "mid" | "bad"; label: string } {
  if (score >= 70) return { color: "#5deb6c", tone: "good", label: "Above peers" };
  if (score >= 40) return { color: "#ffce4d", tone: "mid", label: "On par" };
  return { color: "#ff7174", tone: "bad", label: "Below peers" };
}

export function abbreviateNumber(value: number | undefined): string {
  if (value === undefined) return "n/a";
  if (value >= 1_000_000) return `${(value / 1_000_000).toFixed(2)}M`;
  if (value >= 1_000) return `${(value / 1_000).toFixed(1)}K`;
  return String(value);
}

export function encounterShortName(name: string): string {
  const first = name.trim().split(/[\s,'-]+/)[0] ?? "";
  return first === "" ? "—" : first.slice(0, 4);
}

export const oneDecimal = (value: number) => value.toFixed(1);

// Typed reads of the service's score entry: a field of the wrong kind counts as absent.
export const numberField = (entry: unknown, key: string): number | undefined => {
  const value = (entry as Record<string, unknown> | undefined)?.[key];
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
};
export const textField = (entry: unknown, key: string): string | undefined => {
  const value = (entry as Record<string, unknown> | undefined)?.[key];
  return typeof value === "string" ? value : undefined;
};
// The service's colour for the Raider.IO score, when it is a colour.
export const raiderioScoreColor = (score: unknown): string | undefined =>
  checkedColor(textField(score, "raiderioScoreColor"));
export const objectField = (entry: unknown, key: string): Record<string, unknown> | undefined => {
  const value = (entry as Record<string, unknown> | undefined)?.[key];
  return value !== null && typeof value === "object" && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : undefined;
};
export const listField = (entry: unknown, key: string): Record<string, unknown>[] => {
  const value = (entry as Record<string, unknown> | undefined)?.[key];
  return Array.isArray(value) ? value.filter((each) => each !== null && typeof each === "object") : [];
};

export const recommendationOf = (score: ScoreEntry | undefined): Recommendation | undefined => {
  const value = textField(score, "recommendation");
  return value === "TAKE" || value === "REVIEW" || value === "PASS" ? value : undefined;
};

// RunAssessor figures, only when the service says they come from it.
export function behaviouralOf(score: ScoreEntry | undefined): Record<string, unknown> | undefined {
  const behavioural = objectField(score, "behavioral");
  return textField(behavioural, "source") === "runassessor" ? behavioural : undefined;
}

export const behaviourGrade = (behavioural: Record<string, unknown>) =>
  numberField(behavioural, "runAssessment") ?? numberField(behavioural, "combinedScore");

export function behaviourTooltip(score: ScoreEntry | undefined): string {
  const behavioural = behaviouralOf(score);
  if (!behavioural) return "M+ RunAssessor — no data available";
  const round = (value: number | undefined) => (value === undefined ? "—" : String(Math.round(value)));
  const parts = [`RunAssessor ${round(behaviourGrade(behavioural))}`];
  const damage = numberField(behavioural, "damageScore");
  if (damage !== undefined) parts.push(`damage ${round(damage)}`);
  parts.push(`interrupts ${round(numberField(behavioural, "interruptsScore"))}`);
  const sustain = numberField(behavioural, "selfSustainScore");
  if (sustain !== undefined) parts.push(`sustain ${round(sustain)}`);
  parts.push(`deaths ${round(numberField(behavioural, "deathsScore"))}`);
  return parts.join(" · ");
}

export interface CharacterRow {
  key: string;
  fullName: string;
  realmSlug: string;
  realmRegion: string | undefined;
  classFile: string;
  specId: number;
  role: string;
  itemLevel: number;
  specName: string | undefined;
  loading: boolean;
  score: ScoreEntry | undefined;
}

export interface ApplicantRow {
  applicantId: number;
  statusText: string;
  characters: CharacterRow[];
  currentAvg: number | undefined;
  recommendation: Recommendation;
}

export function applicantRecommendation(characters: { score: ScoreEntry | undefined }[]): Recommendation {
  if (characters.length === 0) return "REVIEW";
  const verdicts = characters.map((character) => recommendationOf(character.score));
  if (verdicts.includes("PASS")) return "PASS";
  if (verdicts.every((verdict) => verdict === "TAKE")) return "TAKE";
  return "REVIEW";
}

export function applicantStatusText(status: string): string {
  if (status === "") return "Unknown";
  if (status.toLowerCase() === "applied") return "Applied";
  return status.charAt(0).toUpperCase() + status.slice(1);
}

export function applicantRows(
  applicants: Applicant[],
  scores: Record<string, ScoreEntry>,
  loadingKeys: ReadonlySet<string>,
): ApplicantRow[] {
  return applicants.map((applicant) => {
    const characters = applicant.members.map((member): CharacterRow => {
      const key = applicantMemberKey(applicant.applicantId, member);
      const score = scores[key];
      return {
        key,
        fullName: member.fullName,
        realmSlug: member.realmSlug,
        realmRegion: member.realmRegion ?? inferRealmRegion(member.realmSlug),
        classFile: member.classFile,
        specId: member.specId,
        role: member.role,
        itemLevel: member.itemLevel,
        specName: textField(score, "resolvedSpecName"),
        loading: loadingKeys.has(key),
        score,
      };
    });
    const averages = characters
      .map((character) => numberField(character.score, "currentAvg"))
      .filter((value) => value !== undefined);
    const currentAvg =
      averages.length === 0
        ? undefined
        : Math.round((averages.reduce((sum, value) => sum + value, 0) / averages.length) * 10) / 10;
    return {
      applicantId: applicant.applicantId,
      statusText: applicantStatusText(applicant.status),
      characters,
      currentAvg,
      recommendation: applicantRecommendation(characters),
    };
  });
}

export function summaryCounts(rows: ApplicantRow[]) {
  const take = rows.filter((row) => row.recommendation === "TAKE").length;
  const pass = rows.filter((row) => row.recommendation === "PASS").length;
  return { take, pass, review: rows.length - take - pass, total: rows.length };
}

export const scoreErrors = (scores: Record<string, ScoreEntry>): ScoreEntry[] =>
  Object.values(scores).filter(
    (entry) => textField(entry, "reasonCode") === "review_api_error" && (textField(entry, "errorDetail") ?? "") !== "",
  );
