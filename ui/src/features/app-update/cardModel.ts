// What the app update card shows and how its phase moves, apart from the calls it makes.
import type { StatusKind } from "@/kit/labels";
import { formatRelativeTime } from "@/shared/relativeTime";
import { formatBytes } from "@/features/app-update/format";
import type { AppUpdateProgress, AppUpdateProgressPhase, AppUpdateStatus } from "@/native/records";

export type CardPhase =
  "idle" | "checking" | "ready-to-download" | "downloading" | "verifying" | "staged" | "installing" | "error";

export const isBusy = (phase: CardPhase) =>
  phase === "checking" || phase === "downloading" || phase === "verifying" || phase === "installing";

export const isOffered = (status: AppUpdateStatus | null) => Boolean(status?.updateAvailable && status.latest);

export const isUnsupported = (status: AppUpdateStatus | null) => status?.supported === false;

// The check reached no verdict: it answered with a problem and no offer, or the command itself failed
// before any status came. Such a check never reads as up to date.
export const checkFailed = (status: AppUpdateStatus | null, phase: CardPhase) =>
  status === null ? phase === "error" : !isOffered(status) && status.warnings.length > 0;

// The phase a progress event moves the card to; nothing moves it once the install has started, and
// a phase this page does not know leaves it alone.
export function phaseAfterProgress(current: CardPhase, progressPhase: AppUpdateProgressPhase): CardPhase {
  switch (progressPhase) {
    case "connecting":
    case "downloading":
      return "downloading";
    case "verifying":
      return "verifying";
    case "staged":
    case "cached":
      return current === "installing" ? current : "staged";
    default:
      return current;
  }
}

export function progressPercent(progress: AppUpdateProgress | null): number | null {
  const percent = progress?.percent;
  if (typeof percent !== "number" || !Number.isFinite(percent)) return null;
  return Math.min(100, Math.max(0, percent));
}

const PHASE_LABELS: Record<AppUpdateProgressPhase, string> = {
  connecting: "Connecting…",
  downloading: "Downloading…",
  verifying: "Verifying signature…",
  staged: "Ready to install",
  cached: "Verified from cache",
};

export function progressLine(progress: AppUpdateProgress | null): string {
  // A phase this page does not know is shown as it is.
  const label = progress ? (PHASE_LABELS[progress.phase] ?? progress.phase) : "Preparing…";
  const total = progress?.totalBytes ? ` / ${formatBytes(progress.totalBytes)}` : "";
  return `${label} · ${formatBytes(progress?.downloadedBytes)}${total}`;
}

export type CardHead = { badgeKind: StatusKind; badgeText: string; headline: string; subLine: string };

export function cardHead(status: AppUpdateStatus | null, phase: CardPhase, appVersion: string, now?: number): CardHead {
  const latest = status?.latest;
  let head: Omit<CardHead, "subLine"> & { subText: string };
  if (isOffered(status) && latest) {
    head = {
      badgeKind: "update",
      badgeText: "Update",
      headline: `Quillmarrow ${latest.version} is available`,
      subText: latest.publishedAt
        ? `Published ${formatRelativeTime(latest.publishedAt, now)} · ${formatBytes(latest.sizeBytes)}`
        : "A new release is ready to download.",
    };
  } else if (isUnsupported(status)) {
    head = {
      badgeKind: "idle",
      badgeText: "Unavailable",
      headline: "Automatic updates not available on this platform",
      subText: "Automatic installer delivery is currently Windows-only.",
    };
  } else if (checkFailed(status, phase)) {
    head = {
      badgeKind: "idle",
      badgeText: "Not checked",
      headline: "Could not check for updates",
      subText: status ? `Tried ${formatRelativeTime(status.checkedAt, now)}` : "The check did not answer.",
    };
  } else if (!status) {
    head = {
      badgeKind: "idle",
      badgeText: "Checking",
      headline: "Checking for updates…",
      subText: "No answer from the release feed yet.",
    };
  } else {
    head = {
      badgeKind: "ready",
      badgeText: "Ready",
      headline: "Quillmarrow is up to date",
      subText: `Last checked ${formatRelativeTime(status.checkedAt, now)}`,
    };
  }
  const target = isOffered(status) && latest ? ` → v${latest.version}` : "";
  const { subText, ...shown } = head;
  return { ...shown, subLine: `current v${appVersion}${target} · ${subText}` };
}

// The status line after a successful check.
export function checkedStatusText(status: AppUpdateStatus): string {
  if (isOffered(status) && status.latest) return `Update available: Quillmarrow ${status.latest.version}`;
  return status.warnings[0] ?? "Quillmarrow is up to date.";
}
