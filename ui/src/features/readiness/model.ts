// The readiness model the Raid Check and Packages views and the frame share: package rows from the scan,
// config rows from the mandatory presets, and the summary over both.
import { INSTALL_EXTERNALLY, type PackageAction, type ShownStatus } from "@/kit/labels";
import type { PackageStatus, PresetsOverview } from "@/native/records";
import { isolate } from "@/kit/isolate";

export interface ReadinessRow {
  id: string;
  name: string;
  kind: string;
  required: boolean;
  // The scan's words, or the page's own for a package the player installs by hand.
  status: ShownStatus;
  installedVersion: string;
  requiredVersion: string;
  source: string;
  details: string;
  canInstall: boolean;
  // The app can fix the row itself, as the scan judged it (the row's `installable`).
  installable: boolean;
}

export interface ReadinessSummary {
  state: "setup" | "ready" | "attention";
  required: ReadinessRow[];
  requiredReady: number;
  requiredTotal: number;
  requiredAttention: ReadinessRow[];
  bulkInstallable: ReadinessRow[];
  external: ReadinessRow[];
  configActions: ReadinessRow[];
  // Required rows that are not ready and that no other list offers an action for (an unknown
  // status, a missing package that cannot be installed, an excluded package): they still need
  // the player, so they are next actions too.
  unresolved: ReadinessRow[];
  optional: ReadinessRow[];
}

export const PRESET_SOURCE = "qmw-preset";
export const BULK_UPDATE_EXCLUDED_IDS = ["ExwindTools", "EXBoss", "MythicDungeonCasts"];

export function packageRowModel(status: PackageStatus): ReadinessRow {
  const pkg = status.package;
  return {
    id: pkg.id,
    name: pkg.name,
    kind: pkg.kind || "addon",
    required: pkg.required,
    status: status.status,
    installedVersion: status.installedVersion ?? (status.isInstalled ? "unknown" : "-"),
    requiredVersion: pkg.version || "-",
    source: pkg.source?.type || "-",
    details: status.details,
    canInstall: status.canInstall,
    installable: status.installable,
  };
}

const isMandatory = (enforcement?: string | null) => (enforcement ?? "").toLowerCase() === "mandatory";

export function configRows(presets: PresetsOverview | null | undefined): ReadinessRow[] {
  if (!presets) return [];
  const nameOf = (id: string, target: string) => `${isolate(target.trim() || id)} config`;
  const pending = presets.pending
    .filter((item) => isMandatory(item.enforcement))
    .map((item): ReadinessRow => {
      const previous = item.previousVersion ?? null;
      let details: string;
      if (item.state === "declined")
        details = "Required guild config was declined. Open Configs to review and apply it before raid.";
      else if (previous)
        details = `Applied v${previous}, required v${item.version}. Open Configs to review and stage the update.`;
      else
        details =
          (item.description ?? "").trim() ||
          "Required guild config has not been applied. Open Configs to review and stage it.";
      return {
        id: `preset:${item.id}`,
        name: nameOf(item.id, item.target ?? ""),
        kind: "config",
        required: true,
        status: previous ? "Update Required" : "Missing",
        installedVersion: previous ?? "-",
        requiredVersion: item.version || "-",
        source: PRESET_SOURCE,
        details,
        // A config is staged in Configs, never installed from here.
        canInstall: false,
        installable: false,
      };
    });
  const accepted = presets.accepted
    .filter((item) => isMandatory(item.enforcement))
    .map((item): ReadinessRow => ({
      id: `preset:${item.id}`,
      name: nameOf(item.id, item.target ?? ""),
      kind: "config",
      required: true,
      status: "Ready",
      installedVersion: item.version || "accepted",
      requiredVersion: item.version || "-",
      source: PRESET_SOURCE,
      details: "Required guild config has been accepted and staged.",
      canInstall: false,
      installable: false,
    }));
  return [...pending, ...accepted];
}

export const needsAction = (row: ReadinessRow) => row.status !== "Ready" && row.status !== "Optional Missing";
export const isOptional = (row: ReadinessRow) => row.status === "Optional Missing" || !row.required;

export function readinessModel(rows: ReadinessRow[]): ReadinessSummary {
  const required = rows.filter((row) => row.required);
  const requiredAttention = required.filter(needsAction);
  const bulkInstallable = rows.filter((row) => row.installable && !BULK_UPDATE_EXCLUDED_IDS.includes(row.id));
  const external = rows.filter((row) => row.status === INSTALL_EXTERNALLY);
  const configActions = requiredAttention.filter((row) => row.source === PRESET_SOURCE);
  const listed = new Set([...bulkInstallable, ...external, ...configActions]);
  return {
    state: rows.length === 0 ? "setup" : requiredAttention.length === 0 ? "ready" : "attention",
    required,
    requiredReady: required.filter((row) => row.status === "Ready").length,
    requiredTotal: required.length,
    requiredAttention,
    bulkInstallable,
    external,
    configActions,
    unresolved: requiredAttention.filter((row) => !listed.has(row)),
    optional: rows.filter(isOptional),
  };
}

export function nextActions(summary: ReadinessSummary): ReadinessRow[] {
  return [...summary.bulkInstallable, ...summary.external, ...summary.configActions, ...summary.unresolved];
}

export const actionOf = (row: ReadinessRow): PackageAction => (row.status === "Update Required" ? "update" : "install");

// The local time of a scan, or the text itself when it is not a date.
export function checkedAtText(value: string | null | undefined): string {
  if (!value) return "never";
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return value;
  return date.toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
}
