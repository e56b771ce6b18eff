import { z } from "zod";

// The fixed word lists of the coach's frame descriptions, and the lenient readers for tone and priority.
export const SEVERITIES = ["info", "tip", "warning", "critical"] as const;
export const SCOPES = ["this-pull", "encounter", "session", "external"] as const;
export const CITATION_KINDS = ["wcl", "corpus", "web", "rle", "session"] as const;
export const DENSITIES = ["comfortable", "compact"] as const;
export const TONES = ["default", "muted", "evidence", "warning", "critical", "success"] as const;
export const TRENDS = ["up", "down", "flat", "bad", "good"] as const;
export const PRIORITIES = ["low", "normal", "high", "critical"] as const;
export const TEXT_TONES = ["default", "muted", "evidence", "warning"] as const;
export const LAYOUT_MODES = ["analysis", "timeline", "dossier", "plan"] as const;
export const TREND_DIRECTIONS = ["lower-is-better", "higher-is-better"] as const;
export const CANVAS_SLOTS = ["hero", "main", "dock"] as const;

export type CitationKind = (typeof CITATION_KINDS)[number];
type Tone = (typeof TONES)[number];
type Priority = (typeof PRIORITIES)[number];
export type CanvasSlot = (typeof CANVAS_SLOTS)[number];

const TONE_ALIASES: Record<Tone, string[]> = {
  default: ["default", "base", "plain", "neutral", "none", "info", "note", "primary"],
  muted: ["muted", "subtle", "quiet", "secondary", "dim"],
  evidence: ["evidence", "proof", "detail", "context"],
  warning: ["warning", "warn", "caution", "yellow", "amber", "bad", "down", "trending-down"],
  critical: ["critical", "danger", "error", "severe", "red", "fatal", "alert"],
  success: ["success", "good", "ok", "okay", "positive", "green", "up", "trending-up"],
};

const PRIORITY_ALIASES: Record<Priority, string[]> = {
  low: ["low", "p3", "p-3", "priority3"],
  normal: ["normal", "medium", "med", "p2", "p-2", "priority2"],
  high: ["high", "p1", "p-1", "priority1"],
  critical: ["critical", "urgent", "blocker", "must-fix", "p0", "p-0", "priority0"],
};

function aliasTable<T extends string>(aliases: Record<T, string[]>): Map<string, T> {
  const table = new Map<string, T>();
  for (const [word, names] of Object.entries(aliases) as [T, string[]][])
    names.forEach((name) => table.set(name, word));
  return table;
}

const TONE_TABLE = aliasTable(TONE_ALIASES);
const PRIORITY_TABLE = aliasTable(PRIORITY_ALIASES);

function normaliseWord(text: string): string {
  return text
    .trim()
    .toLowerCase()
    .replace(/[_\s]+/g, "-");
}

// Unknown tone words read as the plain look; null and blank count as absent.
function readTone(value: string | null | undefined): Tone | undefined {
  if (value === null || value === undefined || value.trim() === "") return undefined;
  return TONE_TABLE.get(normaliseWord(value)) ?? "default";
}

export const optionalToneSchema = z.string().nullable().optional().transform(readTone);
export const toneSchema = optionalToneSchema.transform((tone): Tone => tone ?? "default");

function priorityOfNumber(value: number): Priority {
  if (value <= 0) return "critical";
  if (value === 1) return "high";
  if (value === 2) return "normal";
  return "low";
}

export const prioritySchema = z
  .union([z.number(), z.string(), z.null()])
  .optional()
  .transform((value, ctx): Priority | undefined => {
    if (value === null || value === undefined) return undefined;
    if (typeof value === "number") return priorityOfNumber(value);
    if (value.trim() === "") return undefined;
    const priority = PRIORITY_TABLE.get(normaliseWord(value));
    if (priority) return priority;
    ctx.addIssue({ code: "custom", message: `unknown priority: ${value}` });
    return z.NEVER;
  });
