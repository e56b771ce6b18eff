// Rows for the view tests, built through the same model the frame uses.
import type { ReadinessRow } from "@/features/readiness/model";

export function row(overrides: Partial<ReadinessRow> & { id: string }): ReadinessRow {
  return {
    name: overrides.id,
    kind: "addon",
    required: true,
    status: "Ready",
    installedVersion: "1.0.0",
    requiredVersion: "1.0.0",
    source: "githubRepository",
    details: `${overrides.id} details`,
    canInstall: true,
    ...overrides,
  };
}
