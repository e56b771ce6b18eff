// Ages shown by the coach views, in whole units, truncated.
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

export function relativeTime(at: number, now: number = Date.now()): string {
  const elapsed = Math.max(0, now - at);
  if (elapsed < MINUTE) return "just now";
  if (elapsed < HOUR) return `${Math.floor(elapsed / MINUTE)}m ago`;
  if (elapsed < DAY) return `${Math.floor(elapsed / HOUR)}h ago`;
  return `${Math.floor(elapsed / DAY)}d ago`;
}

// Report ages also count months of 30 days; a missing start reads as a dash.
export function reportAge(startTime: number | null | undefined, now: number = Date.now()): string {
  if (!startTime) return "—";
  const days = Math.floor(Math.max(0, now - startTime) / DAY);
  return days < 30 ? relativeTime(startTime, now) : `${Math.floor(days / 30)}mo ago`;
}
