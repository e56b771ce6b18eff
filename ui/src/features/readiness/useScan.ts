// The last scan as the readiness views show it: what the frame keeps of it, the game folder it ran
// on, and the rows and summary made from it.
import { useMemo } from "react";
import { useGameFolder, useScanResults } from "@/shared/useFrame";
import { configRows, packageRowModel, readinessModel } from "@/features/readiness/model";

export function useScan() {
  const found = useScanResults();
  const wowPath = useGameFolder();
  const packageRows = useMemo(() => found.statuses.map(packageRowModel), [found.statuses]);
  const summary = useMemo(
    () => readinessModel([...packageRows, ...configRows(found.presets)]),
    [packageRows, found.presets],
  );
  return { ...found, wowPath, packageRows, summary };
}
