// The status line's wording rules.
import { COACH_NAME } from "@/shared/persona";
import { clockTime } from "@/shared/clockTime";

export type ReadinessState = "setup" | "ready" | "attention";

export function toServerDataWording(text: string): string {
  return text.replace(/\bManifest\b/g, "Server data").replace(/\bmanifest\b/g, "server data");
}

export function isUpdateServiceError(text: string): boolean {
  const lower = text.toLowerCase();
  return lower.includes("quillmarrow update service") || lower.includes("/v1/app/linux/latest");
}

export function readinessText(state: ReadinessState): string {
  if (state === "ready") return "Ready to raid.";
  if (state === "attention") return "Raid check needs attention.";
  return "Set up Quillmarrow.";
}

// No text (an operation that said nothing of its own) shows the readiness state.
export function statusLineText(text: string | null, view: string, state: ReadinessState): string {
  if (text === null) return readinessText(state);
  const wording = toServerDataWording(text);
  if (!isUpdateServiceError(wording)) return wording;
  if (view === "settings") return "Update service unavailable.";
  if (view === "coach") return `${COACH_NAME} ready.`;
  return readinessText(state);
}

export function formatSyncTime(value: string): string {
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return value;
  return clockTime(date);
}

// The last two components of the game folder, joined the way this system writes paths, or a note that none is chosen.
export function folderLabel(wowPath: string): string {
  const parts = wowPath.split(/[\\/]/).filter(Boolean);
  return parts.length ? parts.slice(-2).join("/") : "no folder selected";
}

export const firstLine = (text: string) => text.split("\n")[0];
