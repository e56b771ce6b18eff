// The words the Configs view derives from the preset records.
import type { PresetImpact, PresetItem } from "@/native/records";

export const TIMELINE_TARGET = "TimelineReminders";
export const MAX_TIMELINES_SHOWN = 4;
export const MAX_LABELS_SHOWN = 3;

export const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? "" : "s"}`;

export const isRequired = (enforcement: string) => enforcement === "mandatory";

export const stateTag = (item: PresetItem) => (item.state === "new" ? "New" : "Update");

// The files the preview names, or the one the target writes when it names none.
export function willWriteFiles(target: string, impact?: PresetImpact): string[] {
  if (impact?.writeFiles?.length) return impact.writeFiles;
  if (!target) return ["SavedVariables"];
  return [target.toLowerCase().endsWith(".lua") ? target : `${target}.lua`];
}

const TIMELINE_PRESERVED = [
  "Anchors and TimelineReminders settings",
  "Existing non-QMW reminders",
  "Edited QMW reminders",
];
const OTHER_PRESERVED = ["Personal reminders", "Notes & nicknames", "Saved profiles", "Custom keybinds"];

export function willPreserve(target: string, impact?: PresetImpact): string[] {
  if (impact?.preserveSummary?.length) return impact.preserveSummary;
  return target === TIMELINE_TARGET ? TIMELINE_PRESERVED : OTHER_PRESERVED;
}

export function description(item: PresetItem): string {
  const text = item.description?.trim();
  return text
    ? text
    : "Curated by your guild admin. Stage it to bring your settings in line with the rest of the team.";
}

// The audio switch only means something for reminder presets that carry audio cues.
export const offersAudioSwitch = (item: PresetItem) =>
  item.target === TIMELINE_TARGET && (item.impact?.audioCueCount ?? 0) > 0;
