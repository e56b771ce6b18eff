// The choices of the coach's context bar, each with the note shown beside it in its list.
export type Choice<T extends string> = { value: T; label: string; note?: string };

export type AskTarget = "live" | "wcl-url";
export type AskScope = "this-pull" | "encounter" | "session" | "external";
export type AskPhase = "all" | "P1" | "P2" | "P3" | "P4";

export const TARGETS: Choice<AskTarget>[] = [
  { value: "live", label: "Live session", note: "watch the configured guild and active pulls" },
  { value: "wcl-url", label: "WCL URL", note: "pin analysis to one pasted report or fight" },
];

export const SCOPES: Choice<AskScope>[] = [
  { value: "this-pull", label: "This pull", note: "scope agent to the most recent pull" },
  { value: "encounter", label: "This encounter", note: "all pulls on this boss tonight" },
  { value: "session", label: "Tonight (session)", note: "all pulls in tonight's report" },
  { value: "external", label: "External research", note: "lean on web search + corpus" },
];

export const PHASES: Choice<AskPhase>[] = [
  { value: "all", label: "All phases" },
  { value: "P1", label: "P1" },
  { value: "P2", label: "P2" },
  { value: "P3", label: "P3" },
  { value: "P4", label: "P4" },
];
