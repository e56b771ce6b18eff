import { nativeBridge } from "@/native/bridge";
import { shellApi } from "@/native/ipcApi";

export const OVERLAY_LABEL = "boss-tool-overlay-imperator-averzian-board-coach";

export const OVERLAY_WINDOW = {
  label: OVERLAY_LABEL,
  url: "/?overlay=averzian-board",
  title: "Averzian Board Coach",
  width: 320,
  height: 360,
  minWidth: 240,
  minHeight: 260,
  resizable: true,
  decorations: false,
  transparent: true,
  shadow: false,
  alwaysOnTop: true,
  skipTaskbar: true,
  focus: true,
  visible: true,
};

let opening: Promise<void> | null = null;

async function showOrCreate(): Promise<void> {
  const windows = await shellApi.allWindows();
  if (windows.includes(OVERLAY_LABEL)) {
    await shellApi.showWindow(OVERLAY_LABEL);
    await shellApi.setAlwaysOnTop(OVERLAY_LABEL, true);
    await shellApi.focusWindow(OVERLAY_LABEL);
    return;
  }
  await shellApi.createWebviewWindow(OVERLAY_WINDOW);
  await shellApi.setAlwaysOnTop(OVERLAY_LABEL, true);
}

// Shows the always-on-top board window, creating it the first time. One opening runs at a time; failures
// stay in the console.
export function openBoardOverlay(): Promise<void> {
  if (!nativeBridge()) return Promise.resolve();
  if (opening) return opening;
  opening = showOrCreate()
    .catch((error: unknown) => console.error("Failed to open Averzian board overlay", error))
    .finally(() => {
      opening = null;
    });
  return opening;
}
