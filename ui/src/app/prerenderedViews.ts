// The first view of a returning player's main window is written into the page at build time, one
// copy for each form it can take, so the window shows it as soon as the document and its faces are
// there instead of once the app's script has run. The copy is the markup of the app's first render,
// which the app takes over as its own (showPrerenderedView.ts); what the player does on the copy
// meanwhile is made again once the app has it (firstViewInput.ts).
import { readStartingFlags, STORAGE_KEYS } from "@/shared/storage";
import { MOBILE_BREAKPOINT } from "@/kit/use-mobile";

// Each form by the page storage the app's first render reads. None says who the viewer is or where
// the folder is: the first render is drawn before start-up has read either.
export const PRERENDERED_VIEWS = {
  returning: { [STORAGE_KEYS.firstRunComplete]: "1" },
  "returning-banner-dismissed": { [STORAGE_KEYS.firstRunComplete]: "1", [STORAGE_KEYS.signInBannerDismissed]: "1" },
} as const satisfies Record<string, Record<string, string>>;

export type PrerenderedViewName = keyof typeof PRERENDERED_VIEWS;

// The attribute the page's root carries while it shows a prerendered view, naming it.
export const PRERENDERED_ATTRIBUTE = "data-prerendered";

// The views are rendered for a window as wide as it opens.
export const PRERENDERED_WINDOW_WIDTH = 1120;

// The form this window's first view takes, if it has one written into the page: none for the
// first-run setup, the overlay window or a window too narrow for the sidebar.
export function prerenderedViewFor(search: string, windowWidth: number): PrerenderedViewName | null {
  if (new URLSearchParams(search).has("overlay") || windowWidth < MOBILE_BREAKPOINT) return null;
  const { firstRunComplete, signInBannerDismissed } = readStartingFlags();
  if (!firstRunComplete) return null;
  return signInBannerDismissed ? "returning-banner-dismissed" : "returning";
}
