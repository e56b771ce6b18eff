// Whether the first-run setup is done; finishing it syncs, and settings can show it again.
import { useCallback, useState } from "react";
import { endFirstView } from "@/shared/firstFrame";
import { readStartingFlags, STORAGE_KEYS, writeFlag } from "@/shared/storage";
import { useFrame } from "@/shared/useFrame";

export function useFirstRun() {
  const { runBusy, load } = useFrame();
  const [firstRunComplete, setFirstRunComplete] = useState(() => readStartingFlags().firstRunComplete);

  const completeFirstRun = useCallback(() => {
    endFirstView();
    writeFlag(STORAGE_KEYS.firstRunComplete, true);
    setFirstRunComplete(true);
    void runBusy("Syncing server data…", () => load(undefined, false));
  }, [load, runBusy]);

  const replaySetup = useCallback(() => {
    writeFlag(STORAGE_KEYS.firstRunComplete, false);
    setFirstRunComplete(false);
  }, []);

  return { firstRunComplete, completeFirstRun, replaySetup };
}
