// The words the views show for package kinds and statuses.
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

const STATUS_KINDS: Record<string, StatusKind> = {
  Ready: "ready",
  "Update Required": "update",
  Missing: "missing",
  "Optional Missing": "optional",
  "Install externally": "external",
};

export function statusKindOf(status: string): StatusKind {
  return STATUS_KINDS[status] ?? "idle";
}

const SHORT_STATUS: Record<string, string> = {
  "Update Required": "Update",
  "Optional Missing": "Optional",
  "Install externally": "Manual",
};

export function shortStatusLabel(status: string): string {
  return SHORT_STATUS[status] ?? status;
}
