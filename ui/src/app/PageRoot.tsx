import { StrictMode } from "react";
import { App } from "@/app/App";
import { BoardOverlayWindow } from "@/features/bosses/BoardOverlayWindow";

// The page's tree, as the page renders it and the build prerenders its first view from it. The
// overlay window loads the same page with "?overlay=averzian-board".
export function PageRoot() {
  const overlay = new URLSearchParams(window.location.search).get("overlay");
  return <StrictMode>{overlay === "averzian-board" ? <BoardOverlayWindow /> : <App />}</StrictMode>;
}
