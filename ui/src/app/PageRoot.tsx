import { App } from "@/app/App";
import { BoardOverlayWindow } from "@/features/bosses/BoardOverlayWindow";

// The overlay window loads the same page with "?overlay=averzian-board".
export function PageRoot() {
  const overlay = new URLSearchParams(window.location.search).get("overlay");
  return overlay === "averzian-board" ? <BoardOverlayWindow /> : <App />;
}
