// Page storage of what the frame remembers; a storage failure never stops the page.
export const STORAGE_KEYS = {
  // The game folder the player chose: the search cannot know a folder on another disk.
  chosenWowPath: "qmw.wowpath.chosen",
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

// What the app's first render reads of page storage: the first view it shows, and the prerendered
// copy of that view written into the page, are both decided from this alone.
export type StartingFlags = { firstRunComplete: boolean; signInBannerDismissed: boolean };

export function readStartingFlags(): StartingFlags {
  return {
    firstRunComplete: readFlag(STORAGE_KEYS.firstRunComplete),
    signInBannerDismissed: readFlag(STORAGE_KEYS.signInBannerDismissed),
  };
}

export function writeFlag(key: string, on: boolean): void {
  try {
    if (on) window.localStorage.setItem(key, "1");
    else window.localStorage.removeItem(key);
  } catch {
    // Ignored: the in-memory state still changes.
  }
}

export function readStoredText(key: string): string {
  try {
    return window.localStorage.getItem(key) ?? "";
  } catch {
    return "";
  }
}

// A blank text removes the key.
export function writeStoredText(key: string, value: string): void {
  try {
    if (value.trim()) window.localStorage.setItem(key, value);
    else window.localStorage.removeItem(key);
  } catch {
    // Ignored: the in-memory state still changes.
  }
}
