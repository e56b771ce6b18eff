import { RotateCcw, Undo2, X } from "lucide-react";
import { useEffect, type PointerEvent } from "react";
import { Button } from "@/kit/button";
import { AverzianBoardCoach } from "@/features/bosses/AverzianBoardCoach";
import { useOverlayWindow } from "@/features/bosses/useOverlayWindow";

// The page of the small always-on-top window: the board, a drag bar and a resize grip.
export function BoardOverlayWindow() {
  const overlayWindow = useOverlayWindow();

  useEffect(() => {
    document.body.classList.add("overlay-window");
    return () => document.body.classList.remove("overlay-window");
  }, []);

  const startDrag = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest("button")) return;
    overlayWindow.startDrag();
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
            <Button size="icon-xs" variant="ghost" aria-label="Close" onClick={overlayWindow.close}>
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
          overlayWindow.startResize();
        }}
      />
    </div>
  );
}
