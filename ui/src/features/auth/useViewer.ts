// Who the viewer is, as the shell last said.
import { useCallback, useRef, useState } from "react";
import { SIGNED_OUT_VIEWER } from "@/shared/access";
import { ipcApi } from "@/native/ipcApi";
import type { AuthViewer } from "@/native/records";

export function useViewer() {
  const [viewer, setViewer] = useState<AuthViewer>(SIGNED_OUT_VIEWER);

  // Sign-in, sign-out and role refreshes say who the viewer is now. A viewer read that was asked
  // before one of them answered is older news, even when it answers later, and is not stored.
  const viewerChanges = useRef(0);
  const setChangedViewer = useCallback((next: AuthViewer) => {
    viewerChanges.current += 1;
    setViewer(next);
  }, []);

  const refreshViewer = useCallback(async () => {
    const changesBefore = viewerChanges.current;
    let next: AuthViewer;
    try {
      next = await ipcApi.authViewer();
    } catch {
      next = SIGNED_OUT_VIEWER;
    }
    if (viewerChanges.current === changesBefore) setViewer(next);
    return next;
  }, []);

  return { viewer, setChangedViewer, refreshViewer };
}
