// Start-up, once, after the first frame: the shell's answers never hold back the first view.
import { useEffect, useRef } from "react";
import { afterNextPaint } from "@/shared/firstFrame";
import type { Load } from "@/shared/operations";
import type { RunBusy } from "@/shared/operations";
import { ipcApi } from "@/native/ipcApi";
import type { AuthViewer } from "@/native/records";

interface StartupDeps {
  runBusy: RunBusy;
  refreshViewer: () => Promise<AuthViewer>;
  setWowPath: (folder: string) => void;
  load: Load;
}

export function useStartup({ runBusy, refreshViewer, setWowPath, load }: StartupDeps) {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    afterNextPaint(
      () =>
        void runBusy("Connecting to server data…", async () => {
          let folder: string | null;
          try {
            folder = await ipcApi.resolveWowPath();
          } catch {
            folder = null;
          }
          await refreshViewer();
          setWowPath(folder ?? "");
          await load(folder ?? "", false);
        }),
    );
  }, [runBusy, refreshViewer, setWowPath, load]);
}
