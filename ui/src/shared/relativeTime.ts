// How long ago a time was, in whole units taken downwards: "just now", then minutes, hours and
// days. Where it shows decides what no time reads as and how a time older than its days reads.
interface TimeAgoForm {
  missing: string;
  maxDays: number;
  older: (time: number, days: number) => string;
}

function timeAgoIn(form: TimeAgoForm, value: string | null | undefined, now: number): string {
  if (!value) return form.missing;
  const time = new Date(value).getTime();
  if (Number.isNaN(time)) return value;
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  if (days < form.maxDays) return `${days}d ago`;
  return form.older(time, days);
}

const updateCardForm: TimeAgoForm = {
  missing: "never",
  maxDays: 30,
  older: (time) => new Date(time).toLocaleDateString(),
};

const presetForm: TimeAgoForm = { missing: "—", maxDays: 7, older: (_time, days) => `${Math.floor(days / 7)}w ago` };

// As the update cards show it: "never" without a time, the date after a month.
export function formatRelativeTime(value: string | null | undefined, now: number = Date.now()): string {
  return timeAgoIn(updateCardForm, value, now);
}

// As the presets show it: "—" without a time, whole weeks after a week.
export function timeAgo(value: string | null | undefined, now: number = Date.now()): string {
  return timeAgoIn(presetForm, value, now);
}
