// One readiness scan, turned into what the frame keeps of it.
import { mergeFeatureGates } from "@/shared/access";
import type { ScanOutcome } from "@/shared/scanResults";
import { toServerDataWording } from "@/shared/statusText";
import type { ipcApi } from "@/native/ipcApi";
import type { InstallBatchResult, PresetsOverview } from "@/native/records";

type ScanApi = Pick<typeof ipcApi, "scan" | "listPresets">;

export function requiredConfigNote(presets: PresetsOverview | null): string {
  const count = (presets?.pending ?? []).filter(
    (item) => (item.enforcement ?? "").toLowerCase() === "mandatory",
  ).length;
  if (count === 0) return "";
  return ` ${count} required ${count === 1 ? "config" : "configs"} need review.`;
}

export async function scanAndLoad(api: ScanApi, folder: string, announce: boolean): Promise<ScanOutcome> {
  const result = await api.scan(folder === "" ? undefined : folder);
  const toolkitLoaded = Boolean(result.toolkit);
  let presets: PresetsOverview | null = null;
  if (toolkitLoaded) {
    try {
      presets = await api.listPresets();
    } catch {
      presets = null;
    }
  }
  const latestWarnings = result.latestWarnings ?? [];
  const outcome: ScanOutcome = {
    statuses: result.statuses ?? [],
    cleanupSuggestions: result.cleanupSuggestions ?? [],
    latestWarnings,
    latestCheckedAt: result.latestCheckedAt ?? null,
    toolkitLoaded,
    featureGates: mergeFeatureGates(result.toolkit?.featureGates),
    presets,
  };
  if (result.retailPath) outcome.wowPath = result.retailPath;
  if (toolkitLoaded && announce) {
    outcome.statusText = toServerDataWording(result.summary + requiredConfigNote(presets));
  } else if (!toolkitLoaded) {
    const warnings = latestWarnings.length ? ` ${latestWarnings.join(" | ")}` : "";
    outcome.statusText = toServerDataWording(result.summary + warnings);
  }
  return outcome;
}

// A batch failed when anything failed, or when nothing succeeded and something was skipped.
export function batchFailed(result: InstallBatchResult): boolean {
  return result.failures.length > 0 || (result.successes.length === 0 && result.skipped.length > 0);
}
