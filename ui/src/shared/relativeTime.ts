// How long ago a time was, in whole units taken downwards: "just now", then minutes, hours and
// days. Where it shows decides what no time reads as and how a time older than its days reads.
interface OlderForm {
  afterDays: number;
  text: (time: number, days: number) => string;
}

function timeAgoIn(time: number, now: number, older?: OlderForm): string {
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  if (!older || days < older.afterDays) return `${days}d ago`;
  return older.text(time, days);
}

// A time written as text; one that names no time reads as it is.
function timeAgoOfText(value: string | null | undefined, now: number, missing: string, older: OlderForm): string {
  if (!value) return missing;
  const time = new Date(value).getTime();
  if (Number.isNaN(time)) return value;
  return timeAgoIn(time, now, older);
}

const AS_DATE: OlderForm = { afterDays: 30, text: (time) => new Date(time).toLocaleDateString() };
const IN_WEEKS: OlderForm = { afterDays: 7, text: (_time, days) => `${Math.floor(days / 7)}w ago` };
const IN_MONTHS: OlderForm = { afterDays: 30, text: (_time, days) => `${Math.floor(days / 30)}mo ago` };

// As the update cards show it: "never" without a time, the date after a month.
export function formatRelativeTime(value: string | null | undefined, now: number = Date.now()): string {
  return timeAgoOfText(value, now, "never", AS_DATE);
}

// As the presets show it: "—" without a time, whole weeks after a week.
export function timeAgo(value: string | null | undefined, now: number = Date.now()): string {
  return timeAgoOfText(value, now, "—", IN_WEEKS);
}

// As the coach shows its findings and activity, from a time in milliseconds: days however many.
export function coachTimeAgo(at: number, now: number = Date.now()): string {
  return timeAgoIn(at, now);
}

// As the coach shows a report's age: "—" without a start, months of 30 days after a month.
export function reportAge(startTime: number | null | undefined, now: number = Date.now()): string {
  return startTime ? timeAgoIn(startTime, now, IN_MONTHS) : "—";
}
