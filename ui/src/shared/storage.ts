// Page storage of the flags the frame remembers; a storage failure never stops the page.
export const STORAGE_KEYS = {
  firstRunComplete: "qmw.firstrun.complete",
  signInBannerDismissed: "qmw.signin.banner.dismissed",
  tourComplete: "qmw.tour.complete",
} as const;

export function readFlag(key: string): boolean {
  try {
    return window.localStorage.getItem(key) === "1";
  } catch {
    return false;
  }
}

export function writeFlag(key: string, on: boolean): void {
  try {
    if (on) window.localStorage.setItem(key, "1");
    else window.localStorage.removeItem(key);
  } catch {
    // Ignored: the in-memory state still changes.
  }
}
