// The readiness scan's results, the game folder it ran on, and the load that runs it again.
import { useCallback, useMemo, useState } from "react";
import { DEFAULT_FEATURE_GATES } from "@/shared/access";
import { scanAndLoad } from "@/features/readiness/scanAndLoad";
import type { ScanOutcome } from "@/shared/scanResults";
import { useLatest } from "@/kit/use-latest";
import type { Load } from "@/shared/operations";
import { ipcApi } from "@/native/ipcApi";
import type { AuthViewer, CleanupSuggestion, PackageStatus, PresetsOverview } from "@/native/records";
import type { FeatureGates } from "@/native/types";
import { configRows, packageRowModel, readinessModel } from "@/features/readiness/model";

export function useScan(setStatusText: (text: string | null) => void, refreshViewer: () => Promise<AuthViewer>) {
  const [wowPath, setWowPath] = useState("");
  const [scanned, setScanned] = useState(false);
  const [toolkitLoaded, setToolkitLoaded] = useState(false);
  const [statuses, setStatuses] = useState<PackageStatus[]>([]);
  const [cleanupSuggestions, setCleanupSuggestions] = useState<CleanupSuggestion[]>([]);
  const [presets, setPresets] = useState<PresetsOverview | null>(null);
  const [latestCheckedAt, setLatestCheckedAt] = useState<string | null>(null);
  const [latestWarnings, setLatestWarnings] = useState<string[]>([]);
  const [featureGates, setFeatureGates] = useState<FeatureGates>(DEFAULT_FEATURE_GATES);
  const wowPathRef = useLatest(wowPath);

  const packageRows = useMemo(() => statuses.map(packageRowModel), [statuses]);
  const summary = useMemo(() => readinessModel([...packageRows, ...configRows(presets)]), [packageRows, presets]);

  const applyScan = useCallback(
    (outcome: ScanOutcome) => {
      setScanned(true);
      setStatuses(outcome.statuses);
      setCleanupSuggestions(outcome.cleanupSuggestions);
      setLatestWarnings(outcome.latestWarnings);
      setLatestCheckedAt(outcome.latestCheckedAt);
      setToolkitLoaded(outcome.toolkitLoaded);
      setFeatureGates(outcome.featureGates);
      setPresets(outcome.presets);
      if (outcome.wowPath !== undefined) setWowPath(outcome.wowPath);
      if (outcome.statusText !== undefined) setStatusText(outcome.statusText);
    },
    [setStatusText],
  );

  const load: Load = useCallback(
    async (folder = wowPathRef.current, announce = true) => {
      const outcome = await scanAndLoad(ipcApi, folder, announce);
      applyScan(outcome);
      void refreshViewer();
    },
    [applyScan, refreshViewer, wowPathRef],
  );

  return {
    wowPath,
    setWowPath,
    wowPathRef,
    scanned,
    toolkitLoaded,
    statuses,
    packageRows,
    summary,
    cleanupSuggestions,
    setCleanupSuggestions,
    setPresets,
    latestCheckedAt,
    latestWarnings,
    featureGates,
    load,
  };
}
