// Texts the coach keeps in page storage; a storage failure never stops the view.
export const COACH_STORAGE = {
  guild: "qmw.coach.guild",
  wclUrl: "qmw.coach.wclUrl",
  sessionsOpen: "qmw.coach.sessions.open",
  activityOpen: "qmw.coach.activity.open",
} as const;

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
    // Ignored: the view keeps its own copy.
  }
}
