import type { CoachActivityEntry, Relayed } from "@/native/records";

// The coach model's activity as rows: one per tool call (its start and end paired), one per other step.
export const ACTIVITY_POLL_MS = 1500;
export const ACTIVITY_WINDOW_MS = 30 * 60 * 1000;

export type ToolRow = { type: "tool"; key: string; start?: CoachActivityEntry; end?: CoachActivityEntry };
export type EventRow = { type: "event"; key: string; entry: CoachActivityEntry };
export type ActivityRow = ToolRow | EventRow;
export type ToolStatus = "running" | "done" | "error";

const byCreatedAt = (a: CoachActivityEntry, b: CoachActivityEntry) => (a.createdAt ?? 0) - (b.createdAt ?? 0);

export function activityRows(entries: readonly CoachActivityEntry[]): ActivityRow[] {
  const rows: ActivityRow[] = [];
  const tools = new Map<string, ToolRow>();
  for (const entry of [...entries].sort(byCreatedAt)) {
    if (entry.kind !== "tool-start" && entry.kind !== "tool-end") {
      rows.push({ type: "event", key: entry.id, entry });
      continue;
    }
    const key = entry.toolCallId || entry.id;
    let row = tools.get(key);
    if (!row) {
      row = { type: "tool", key };
      tools.set(key, row);
      rows.push(row);
    }
    if (entry.kind === "tool-start") row.start = entry;
    else row.end = entry;
  }
  return rows;
}

export function toolName(row: ToolRow): string {
  return row.start?.toolName || row.end?.toolName || "?";
}

export function toolStatus(row: ToolRow): ToolStatus {
  if (!row.end) return "running";
  return row.end.isError ? "error" : "done";
}

export function toolDuration(row: ToolRow): string | undefined {
  return row.start && row.end ? `${(row.end.createdAt ?? 0) - (row.start.createdAt ?? 0)}ms` : undefined;
}

export function toolCounts(rows: readonly ActivityRow[]): { tools: number; running: number } {
  const tools = rows.filter((row): row is ToolRow => row.type === "tool");
  return { tools: tools.length, running: tools.filter((row) => !row.end).length };
}

// Only streamed entries of the panel's own guild are taken.
export function streamedEntryFor(payload: Relayed<CoachActivityEntry>, guildSlug: string): CoachActivityEntry | null {
  if (typeof payload !== "object" || payload === null || Array.isArray(payload)) return null;
  return payload.guildSlug === guildSlug ? payload : null;
}

// A streamed entry goes in front, replacing its id, and the list stays newest first.
export function mergeStreamedEntry(
  entries: readonly CoachActivityEntry[],
  entry: CoachActivityEntry,
): CoachActivityEntry[] {
  return [entry, ...entries.filter((other) => other.id !== entry.id)].sort((a, b) => byCreatedAt(b, a));
}

function toolLines(row: ToolRow): string[] {
  const lines = [toolName(row), toolStatus(row)];
  const duration = toolDuration(row);
  if (duration) lines.push(duration);
  if (row.start?.argsPreview) lines.push("args", row.start.argsPreview);
  if (row.end?.resultPreview) lines.push(row.end.isError ? "error" : "result", row.end.resultPreview);
  else if (!row.end) lines.push("(waiting for result)");
  return [...lines, ""];
}

function eventLines({ entry }: EventRow): string[] {
  if (entry.kind === "thinking") return ["thinking", ...(entry.text ? [entry.text] : []), ""];
  if (entry.kind === "error") {
    const detail = entry.text || entry.resultPreview;
    return ["error", ...(detail ? [detail] : []), ""];
  }
  return [entry.kind];
}

export function activityLogText(rows: readonly ActivityRow[]): string {
  return rows
    .flatMap((row) => (row.type === "tool" ? toolLines(row) : eventLines(row)))
    .join("\n")
    .replace(/\n+$/, "");
}
