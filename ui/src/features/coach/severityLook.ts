// How a severity word shows as a badge of the design kit; other words keep the secondary look.
export type BadgeLook = "default" | "secondary" | "outline" | "destructive";

const SEVERITY_BADGES: Record<string, BadgeLook> = {
  info: "secondary",
  tip: "default",
  warning: "outline",
  critical: "destructive",
};

export function severityBadge(severity: string): BadgeLook {
  return SEVERITY_BADGES[severity] ?? "secondary";
}
