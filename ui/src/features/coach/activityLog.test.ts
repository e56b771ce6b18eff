import { describe, expect, it } from "vitest";
import {
  activityLogText,
  activityRows,
  mergeStreamedEntry,
  streamedEntryFor,
  toolCounts,
  toolDuration,
  toolName,
  toolStatus,
  type ToolRow,
} from "@/features/coach/activityLog";
import type { CoachActivityEntry } from "@/native/records";

const entry = (fields: Partial<CoachActivityEntry>): CoachActivityEntry => ({
  id: "e",
  guildSlug: "g",
  kind: "thinking",
  toolName: "",
  toolCallId: "",
  argsPreview: "",
  resultPreview: "",
  isError: false,
  text: "",
  createdAt: 0,
  ...fields,
});

describe("coach activity rows", () => {
  it("pairs a tool's start and end by call id, with a status and a duration", () => {
    const rows = activityRows([
      entry({ id: "2", kind: "tool-end", toolCallId: "c1", createdAt: 250, resultPreview: "12 deaths" }),
      entry({
        id: "1",
        kind: "tool-start",
        toolCallId: "c1",
        toolName: "wcl_report",
        createdAt: 100,
        argsPreview: "{code}",
      }),
      entry({ id: "3", kind: "tool-end", toolCallId: "c2", toolName: "wcl_fights", createdAt: 300, isError: true }),
      entry({ id: "4", kind: "tool-start", createdAt: 400 }),
      entry({ id: "5", kind: "tool-start", createdAt: 500 }),
    ]);
    expect(rows).toHaveLength(4);
    const [first, second, third] = rows as ToolRow[];
    expect([toolName(first!), toolStatus(first!), toolDuration(first!)]).toEqual(["wcl_report", "done", "150ms"]);
    expect([toolName(second!), toolStatus(second!), toolDuration(second!)]).toEqual(["wcl_fights", "error", undefined]);
    expect([toolName(third!), toolStatus(third!)]).toEqual(["?", "running"]);
    expect(toolCounts(rows)).toEqual({ tools: 4, running: 2 });
  });

  it("copies the log as plain text without trailing line feeds", () => {
    const rows = activityRows([
      entry({ id: "1", kind: "tool-start", toolCallId: "c", toolName: "wcl_report", argsPreview: "{a}", createdAt: 1 }),
      entry({ id: "2", kind: "thinking", text: "Checking soaks", createdAt: 2 }),
      entry({ id: "3", kind: "error", resultPreview: "rate limited", createdAt: 3 }),
      entry({ id: "4", kind: "heartbeat", createdAt: 4 }),
    ]);
    expect(activityLogText(rows)).toBe(
      [
        "wcl_report",
        "running",
        "args",
        "{a}",
        "(waiting for result)",
        "",
        "thinking",
        "Checking soaks",
        "",
        "error",
        "rate limited",
        "",
        "heartbeat",
      ].join("\n"),
    );
    expect(activityLogText(activityRows([entry({ kind: "thinking", text: "hmm" })]))).toBe("thinking\nhmm");
    expect(activityLogText(activityRows([entry({ kind: "error" })]))).toBe("error");
  });

  it("merges a streamed entry of the guild in front, replacing its id, newest first", () => {
    const shown = [entry({ id: "b", createdAt: 20 }), entry({ id: "a", createdAt: 10 })];
    const streamed = streamedEntryFor(entry({ id: "a", createdAt: 30, text: "again" }), "g");
    expect(mergeStreamedEntry(shown, streamed!).map((e) => [e.id, e.createdAt])).toEqual([
      ["a", 30],
      ["b", 20],
    ]);
    expect(streamedEntryFor(entry({ id: "c", guildSlug: "other" }), "g")).toBeNull();
    expect(streamedEntryFor("text", "g")).toBeNull();
  });
});
