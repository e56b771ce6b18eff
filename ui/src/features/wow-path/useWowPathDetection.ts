// The first-run setup's search for the game folder: the shell looks for it as it does at start-up,
// and a folder found becomes the frame's. Whether a search runs, and why the last one found none.
import { useCallback, useState } from "react";
import { ipcApi } from "@/native/ipcApi";

export const NOT_FOUND_TEXT = "We couldn't find a _retail_ folder automatically. Pick it manually.";
export const DETECT_FAILED_TEXT = "Auto-detect failed. Pick the folder manually.";

export type WowPathDetection = ReturnType<typeof useWowPathDetection>;

export function useWowPathDetection(setWowPath: (folder: string) => void) {
  const [detecting, setDetecting] = useState(false);
  const [detectError, setDetectError] = useState<string | null>(null);

  // The folder found, or null when none was.
  const detect = useCallback(async (): Promise<string | null> => {
    setDetecting(true);
    setDetectError(null);
    try {
      const folder = await ipcApi.resolveWowPath();
      if (folder) setWowPath(folder);
      else setDetectError(NOT_FOUND_TEXT);
      return folder || null;
    } catch {
      setDetectError(DETECT_FAILED_TEXT);
      return null;
    } finally {
      setDetecting(false);
    }
  }, [setWowPath]);

  return { detecting, detectError, detect };
}
