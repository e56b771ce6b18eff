// Start-up, once, after the first frame: the shell's answers never hold back the first view.
import { useEffect, useRef } from "react";
import { afterNextPaint } from "@/shared/firstFrame";
import { useFrame } from "@/shared/useFrame";
import { ipcApi } from "@/native/ipcApi";
import { readStoredText, STORAGE_KEYS } from "@/shared/storage";

export function useStartup() {
  const { runBusy, startUp } = useFrame();
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    afterNextPaint(
      () =>
        void runBusy("Connecting to server data…", () =>
          // The folder the player chose is tried first; the search follows when it is gone.
          startUp(ipcApi.resolveWowPath(readStoredText(STORAGE_KEYS.chosenWowPath) || undefined).catch(() => null)),
        ),
    );
  }, [runBusy, startUp]);
}
