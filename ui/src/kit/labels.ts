// The words the views show for package kinds and statuses.
import type { PackageStatusWord } from "@/native/records";

export type StatusKind = "ready" | "update" | "missing" | "optional" | "external" | "idle";
export type PackageKind = "addon" | "asset" | "config";
export type PackageAction = "install" | "update";

export const STATUS_DEFAULT_TEXT: Record<StatusKind, string> = {
  ready: "Ready",
  update: "Update",
  missing: "Missing",
  optional: "Optional",
  external: "Manual",
  idle: "Idle",
};

export function kindOf(kind?: string | null): PackageKind {
  const word = (kind ?? "").toLowerCase();
  if (word === "asset" || word === "import") return "asset";
  if (word === "config" || word === "profile") return "config";
  return "addon";
}

export function actionLabel(kind: string | null | undefined, action: PackageAction): string {
  switch (kindOf(kind)) {
    case "asset":
      return action === "install" ? "Import" : "Re-import";
    case "config":
      return action === "install" ? "Apply" : "Update";
    default:
      return action === "install" ? "Install" : "Update";
  }
}

// The page's own status word, for a package the player installs by hand.
export const INSTALL_EXTERNALLY = "Install externally";

// The statuses a package row shows: the scan's words and the page's own.
export type ShownStatus = PackageStatusWord | typeof INSTALL_EXTERNALLY;

const STATUS_KINDS: Record<ShownStatus, StatusKind> = {
  Ready: "ready",
  "Update Required": "update",
  Missing: "missing",
  "Optional Missing": "optional",
  Unknown: "idle",
  "Install externally": "external",
};

const SHORT_STATUS: Record<ShownStatus, string> = {
  Ready: "Ready",
  "Update Required": "Update",
  Missing: "Missing",
  "Optional Missing": "Optional",
  Unknown: "Unknown",
  "Install externally": "Manual",
};

// Any other text is shown as itself, in the idle kind.
const isShownStatus = (status: string): status is ShownStatus => Object.hasOwn(STATUS_KINDS, status);

export function statusKindOf(status: string): StatusKind {
  return isShownStatus(status) ? STATUS_KINDS[status] : "idle";
}

export function shortStatusLabel(status: string): string {
  return isShownStatus(status) ? SHORT_STATUS[status] : status;
}
