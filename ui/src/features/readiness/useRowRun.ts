// Runs a row's action once at a time: further clicks are ignored until it ends.
import { useCallback, useRef, useState } from "react";
import type { ReadinessRow } from "@/features/readiness/model";

export type RowActionHandler = (row: ReadinessRow) => Promise<void> | void;

export function useRowRun(row: ReadinessRow, onRowAction: RowActionHandler) {
  const [running, setRunning] = useState(false);
  const runningRef = useRef(false);
  const run = useCallback(async () => {
    if (runningRef.current) return;
    runningRef.current = true;
    setRunning(true);
    try {
      await onRowAction(row);
    } finally {
      runningRef.current = false;
      setRunning(false);
    }
  }, [onRowAction, row]);
  return { running, run };
}
