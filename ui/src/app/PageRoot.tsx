import { StrictMode } from "react";
import { App } from "@/app/App";
import { BoardOverlayWindow } from "@/features/bosses/BoardOverlayWindow";

// The main window's page: the build prerenders its first view from it (prerenderViews.tsx), and
// the page takes that view over with it (mountPage.tsx), so the two must be the same tree.
export function MainWindowPage() {
  return (
    <StrictMode>
      <App />
    </StrictMode>
  );
}

// The overlay window loads the same page with "?overlay=averzian-board".
export function PageRoot() {
  const overlay = new URLSearchParams(window.location.search).get("overlay");
  return overlay === "averzian-board" ? (
    <StrictMode>
      <BoardOverlayWindow />
    </StrictMode>
  ) : (
    <MainWindowPage />
  );
}
