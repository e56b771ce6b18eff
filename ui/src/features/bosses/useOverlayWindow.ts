// What the overlay window asks the shell to do with itself: stay above the game and off the
// taskbar while it shows, move or resize with the pointer, and close. A refused call leaves the
// window as it is.
import { useEffect, useMemo } from "react";
import { currentWindowLabel } from "@/native/bridge";
import { shellApi } from "@/native/ipcApi";

const ignore = () => {};

export function useOverlayWindow() {
  const label = currentWindowLabel();

  useEffect(() => {
    shellApi.setAlwaysOnTop(label, true).catch(ignore);
    shellApi.setSkipTaskbar(label, true).catch(ignore);
  }, [label]);

  return useMemo(
    () => ({
      startDrag: () => void shellApi.startDragging(label).catch(ignore),
      startResize: () => void shellApi.startResizeDragging(label, "SouthEast").catch(ignore),
      close: () => void shellApi.closeWindow(label).catch(ignore),
    }),
    [label],
  );
}
