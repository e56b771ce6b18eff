import { RotateCcw, Undo2, X } from "lucide-react";
import { useEffect, type PointerEvent } from "react";
import { Button } from "@/kit/button";
import { currentWindowLabel } from "@/native/bridge";
import { shellApi } from "@/native/ipcApi";
import { AverzianBoardCoach } from "@/features/bosses/AverzianBoardCoach";

const ignore = () => {};

// The page of the small always-on-top window: the board, a drag bar and a resize grip.
export function BoardOverlayWindow() {
  const label = currentWindowLabel();

  useEffect(() => {
    document.body.classList.add("overlay-window");
    shellApi.setAlwaysOnTop(label, true).catch(ignore);
    shellApi.setSkipTaskbar(label, true).catch(ignore);
    return () => document.body.classList.remove("overlay-window");
  }, [label]);

  const startDrag = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest("button")) return;
    shellApi.startDragging(label).catch(ignore);
  };

  return (
    <div className="overlay-root">
      <AverzianBoardCoach
        variant="overlay"
        chrome={({ reset, undo, canUndo }) => (
          <div className="overlay-bar" onPointerDown={startDrag}>
            <Button size="icon-xs" variant="ghost" aria-label="Reset board" onClick={reset}>
              <RotateCcw />
            </Button>
            <Button size="icon-xs" variant="ghost" aria-label="Undo claim" onClick={undo} disabled={!canUndo}>
              <Undo2 />
            </Button>
            <span className="flex-1" />
            <Button
              size="icon-xs"
              variant="ghost"
              aria-label="Close"
              onClick={() => shellApi.closeWindow(label).catch(ignore)}
            >
              <X />
            </Button>
          </div>
        )}
      />
      <div
        className="overlay-grip"
        role="button"
        aria-label="Resize overlay"
        onPointerDown={(event) => {
          event.preventDefault();
          shellApi.startResizeDragging(label, "SouthEast").catch(ignore);
        }}
      />
    </div>
  );
}
